VORAN 3+ Model "codes 0 0 0"
(
[ "G" @0,0 "goal" use: pairwise conn( @1,0 @1,1 @1,2 ) comp( 0 0 0 ) ]
[ "A" @1,0 "d" ]
[ "B" @1,1 "d" ]
[ "C" @1,2 "d" ]
)
