[Array 1]
abscissa 1/2AB = 10; 20; 40; 80
a1m AM1 = 9; 19; 39; 79
a1n AN1 = 11; 21; 41; 81
b1m = 11; 21; 41; 81
b1n = 9; 19; 39; 79
symmetric = yes
[Array 2]
abscissa L/2 = 10; 20; 40; 80
a1m = 9; 19; 39; 79
[Array 3]
abscissa AB2 = 10; 20; 40; 80
a1m = 9; 19; 39; 79
[Point]
name = E1
data rho1 = 100 110 120 130
ip ch2 = 5 6 7 8
[Point]
name = E2
array = 2
distance = 25
data rho1 = 200 210 220 230
[Point]
name = E3
array = 3
distance = 50
data = 300 310 320 330
