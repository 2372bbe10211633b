[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
a1n = 11; 21; 41; 81
b1m = 11; 21; 41; 81
b1n = 9; 19; 39; 79
symmetric = yes
[Point]
name = E1
data: 100 200 x 400
