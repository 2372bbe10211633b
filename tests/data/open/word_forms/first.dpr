-1
1st 0 25 50 75
elevations follow
1
100 110 120 130
