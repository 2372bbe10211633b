[Array 1]
abscissa = 10 20 40 80
a1m = 9 19 39 79
a1n = 11 21 41 81
b1m = 11; 21; 41; 81
b1n = 9 19 39 79
symmetric = yes
[Point 1]
name = VES 12
array = 1
data = 100 200 300 400
ip = 1 2 3 4
model ro = 100 10 1000
model h = 5 20
[Point 2]
name = North
distance = 40
altitude = 95
data = * 60 70 80
