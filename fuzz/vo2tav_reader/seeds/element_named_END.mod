VORAN 3+ Model "an element named END"
(
[ "Car" @0,0 "top" use: pairwise
  conn( @1,0 @1,1 @1,2 )
  comp( -2 3 5 ) ]
[ "Compact" @1,0 "small" ]
[ "END" @1,1 "a name that closes the lists of a TAV file" ]
[ "Estate" @1,2 "large" ]
)
