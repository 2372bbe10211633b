-1
0 metres 25 metres 50 metres 75 metres
ignored
1 1
101 m. 102 m. 103 m. 104 m.
