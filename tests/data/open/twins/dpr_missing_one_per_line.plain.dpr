-1
0
*
50
ignored
1 1
101
*
103
