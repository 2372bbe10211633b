[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
a1n = 11; 21; 41; 81
b1m = 11; 21; 41; 81
b1n = 9; 19; 39; 79
symmetric = yes
[Array 2]
abscissa = 5; 10; 20; 40
a1m = 4; 9; 19; 39
a1n = 6; 11; 21; 41
b1m = 6; 11; 21; 41
b1n = 4; 9; 19; 39
symmetric = yes
[Point]
name = E1
distance = 10
altitude = 100
data = 100; 200; 300; 400
ip = 1; 2; 3; 4
[Point]
name = E2
array = 2
altitude = 90
data = 50; 60; 70; 80
[Point]
name = E3
distance = 300
altitude = 95
data = 51; 61; 71; 81
