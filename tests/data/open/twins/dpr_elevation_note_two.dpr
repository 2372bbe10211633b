-1
0 25
ignored
1 1
152.3 Baltic
153.1
