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
data = 77; 18; 95.9; *
ip = 1; 2; *; *
[Point]
name = E2
distance = 50
data = 200; 210; 220; *
ip = 5; 6; 7; 8
