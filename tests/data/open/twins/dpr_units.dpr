-1
0 25 x 75 m asl
ignored
1 1
100 101 102 103 m asl
