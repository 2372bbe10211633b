-1
№ 1 0
PK 2 25
No. 3 50
ignored
1 1
№ 1 100
PK 2 101
VES 3 102
