VORAN 3+ Model "Family car, Anna"
Convmode: Noconv
(
[ "Car" @0,0 "Which car the family buys" use: pairwise
  conn( @1,0 @1,1 @1,2 )
  comp( -2 3 5 ) ]
[ "Price" @1,0 "Purchase and running costs" use: pairwise
  conn( @2,0 @2,1 @2,2 @2,3 )
  comp( 2 4 2 6 3 2 ) ]
[ "Safety" @1,1 "Crash tests and assistance" use: pairwise
  conn( @2,0 @2,1 @2,2 @2,3 )
  comp( -3 -4 -2 -5 -2 -1 ) ]
[ "Comfort" @1,2 "Space, noise and ride" use: pairwise
  conn( @2,0 @2,1 @2,2 @2,3 )
  comp( -2 -3 -2 -4 -2 -1 ) ]
[ "Compact" @2,0 "Small five-door" attrib( ["price" 16500] ["seats" 5] ) ]
[ "Sedan" @2,1 "Mid-size saloon" attrib( ["price" 24900] ["seats" 5] ) ]
[ "Estate" @2,2 "Mid-size estate" attrib( ["price" 27400] ["seats" 5] ) ]
[ "Minivan" @2,3 "Seven-seat van" attrib( ["price" 31800] ["seats" 7] ) ]
)
