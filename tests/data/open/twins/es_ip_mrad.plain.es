[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
a1n = 11; 21; 41; 81
b1m = 11; 21; 41; 81
b1n = 9; 19; 39; 79
symmetric = yes
[Point]
name = E1
distance = 10
data = 100; 200; 300; 400
ip = 0.1; 0.2; 0.3; 0.4
altitude = 100
[Point]
name = E2
distance = 50
altitude = 90
data = 50; 60; 70; 80
ip = 5; 6; 7; 8
