-1
x 25 50 75 (moved 2 m)
ignored
1 1
100 101 102 103
