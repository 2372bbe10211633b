-1
PK0 PK25 PK50 PK75
elevations follow
1
100 110 120 130
