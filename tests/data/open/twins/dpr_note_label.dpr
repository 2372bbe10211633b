-1
x 25 50 75 (retry) 2
ignored
1 1
100 101 102 x [rep] 2
