-1
0 m, , 50 m, 75 m
ignored
1 1
101 m; ; 103 m; 104 m
