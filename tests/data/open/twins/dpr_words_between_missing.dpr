-1
0 ft 25 ft * 75 ft
ignored
1 1
PK1 101 PK2 * PK3 103 PK4 104
