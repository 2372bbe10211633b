[Array 1]
a1m = 9; 19; 39
a1n = 11; 21; 41
b1m = 11; 21; 41
b1n = 9; 19; 39
abscissa = 10; 20; 40
symmetric = yes
[Point]
name = E1
array = 1
data = 100; 200; 300
ip = 1; 2; 3
model h = 5
model ro = 10; 100
[Point]
name = E2
array = 1
data = *; 200
[Point]
name = E3
distance = 50
array = 1
data = 110; 210; 310
model h = 4; 8
model ro = 20; 200; 2000
