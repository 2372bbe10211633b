-1
0 ft 25 ft 50 ft 75 ft
ignored
1 1
101 ft 102 ft 103 ft 104 ft
