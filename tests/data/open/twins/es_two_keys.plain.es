[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
a1n = 11; 21; 41; 81
b1m = 11; 21; 41; 81
b1n = 9; 19; 39; 79
symmetric = yes
[Point]
name = E1
distance = 25
altitude = 120
data = 100; 200; 300; 400
[Point]
name = E2
distance = 75
altitude = 121
data = 50; 60; 70; 80
ip = 1; 2; 3; 4
[Point]
name = E3
distance = 125
altitude = 95
array = 1
data = 51; 61; 71; 81
ip = 5; 6; 7; 8
