[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
[Point]
name = A1
distance = 30
data = 100; *; 300; 400
ip = 1; 2; 3; 4
[Point]
name = A2
distance = 40
data = 200; *; 220; 230
[Point]
name = A3
distance = 50
data = 77; 18; 95.9
