[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
a1n = 11; 21; 41; 81
b1m = 11; 21; 41; 81
b1n = 9; 19; 39; 79
symmetric = yes
[Point]
name = E1
data = 100; 200; 300; 400
ip = 1; 2; 3; 4
[Point]
name = E2
data = 50; 60; 70; 80
ip = 1.5; 2.5; 3.5; 4.5
[Point]
name = E3
data = 51; 61; 71; 81
ip = 0.5 0.6 0.7 0.8
model ro = 100; 10
model ip = 2; 4
