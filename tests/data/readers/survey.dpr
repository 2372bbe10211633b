1
10
ignored
1
50 51 52
