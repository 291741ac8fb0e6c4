VORAN Model "mm" ( [ "G" @0,0 "d" use: pairwise conn( @1,0 @1,1 ) comp( -3 ) valfn[ up smooth-y 1point 0 0.5 0 0 1 0 1 "a" ] ] [ "A" @1,0 "x" ] [ "B" @1,1 "y" ]
