VORAN 3+ Model "Family car, Clara"
(
[ "Car" @0,0 "Which car the family buys" use: pairwise
  conn( @1,0 @1,1 @1,2 )
  comp( 1 4 3 ) ]
[ "Price" @1,0 "Purchase and running costs" use: pairwise
  conn( @2,0 @2,1 @2,2 @2,3 )
  comp( 2 3 2 5 3 1 ) ]
[ "Safety" @1,1 "Crash tests and assistance" use: pairwise
  conn( @2,0 @2,1 @2,2 @2,3 )
  comp( -2 -2 -1 -3 -2 -1 ) ]
[ "Comfort" @1,2 "Space, noise and ride" use: pairwise
  conn( @2,0 @2,1 @2,2 @2,3 )
  comp( -2 -2 -1 -3 -2 -2 ) ]
[ "Compact" @2,0 "Small five-door" ]
[ "Sedan" @2,1 "Mid-size saloon" ]
[ "Estate" @2,2 "Mid-size estate" ]
[ "Minivan" @2,3 "Seven-seat van" ]
)
Clara judges on a compressed scale: code 9 means 5 times, code 2 means 1.5 times.
cmpscale( 5 4.5 4 3.5 3 2.5 2 1.5 1 )
