[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
a1n = 11; 21; 41; 81
b1m = 11; 21; 41; 81
b1n = 9; 19; 39; 79
symmetric = yes
[Point]
name = E1
distance = 250
data = 100; 110; 120; 130
ip = 0.5; 0.6; 0.7; 0.8
altitude = 152
[Point]
name = E2
distance = 300
altitude = 152
data = 50; 60; 70; 80
ip = 0.1; 0.2; 0.3; 0.4
[Point]
name = E3
distance = 350
altitude = 155
data = 51; 61; 71; 81
