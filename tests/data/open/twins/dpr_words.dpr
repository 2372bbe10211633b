-1
0 25 x 75
ignored
1 1
z 101 102 103
