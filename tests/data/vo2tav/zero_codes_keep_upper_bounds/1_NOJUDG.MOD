VORAN 3+ Model "no judgment"
(
[ "G" @0,0 "goal" use: pairwise conn( @1,0 @1,1 @1,2 ) ]
[ "A" @1,0 "d" ]
[ "B" @1,1 "d" ]
[ "C" @1,2 "d" ]
)
