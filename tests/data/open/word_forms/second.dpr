-1
2nd 0 25
elevations follow
0
