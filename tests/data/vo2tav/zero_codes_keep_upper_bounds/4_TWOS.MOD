VORAN 3+ Model "codes 2 2 2"
(
[ "G" @0,0 "goal" use: pairwise conn( @1,0 @1,1 @1,2 ) comp( 2 2 2 ) ]
[ "A" @1,0 "d" ]
[ "B" @1,1 "d" ]
[ "C" @1,2 "d" ]
)
