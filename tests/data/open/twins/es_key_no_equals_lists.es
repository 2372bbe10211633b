[Array 1]
abscissa AB/2, m 10 20 40 80
a1m 9 19 39 79
a1n (AN) 11 21 41 81
b1m 11; 21; 41; 81
b1n 9 19 39 79
symmetric yes
[Point 1]
name VES 12
array 1
data 100 200 300 400
ip (model) 5 6 7 8
ip 1 2 3 4
model ro 100 10 1000
model h 5 20
[Point 2]
name North
distance 40
altitude 95
data * 60 70 80
altitude of the base 90
