-1
0 1 000 2 000 3 000
elevations follow
1
100 110 120 130
