[Array 1]
abscissa AB/2, m = 15; 25; 45; 85
a1m = 9; 19; 39; 79
a1n = 11; 21; 41; 81
b1m = 11; 21; 41; 81
b1n = 9; 19; 39; 79
symmetric = yes
[Point]
name = E1
distance = 25m
altitude = 150m
data = 100; 200; 300; 400
