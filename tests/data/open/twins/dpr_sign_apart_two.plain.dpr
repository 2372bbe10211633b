-1
0 25
ignored
1 1
100 101
