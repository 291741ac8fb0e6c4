VORAN 3+ Model "v"
Convmode: AHPVal
(
[ "G" @0,0 "goal" use: pairwise conn( @1,0 @1,1 @1,2 @2,0 ) dirwg( 0.1 0.2 0.3 0.4 ) comp( 1 -2 3 0 9 -9 )
  valfn[ down up linear-y 3point 1 2 3 4 5 6 7 "attr" ] ]
[ "A" @1,0 "d" attrib( ["p " 1.5e2] ["q" -.5] ["p" 3] ) ]
[ "B" @1,1 "d" conn( @2,0 ) comp( ) ]
[ "C" @1,2 "d" use: undef conn( @2,0 ) ]
[ "L" @2,0 "d" ]
)
cmpscale( 9 8 7 6 5 4 3 2 1 )
