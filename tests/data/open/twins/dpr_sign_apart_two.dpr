-1
PK 1 0
PK 2 25
ignored
1 1
№ 1 100
№ 2 101
