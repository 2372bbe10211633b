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
ip mrad = 10; 20; 30; 40
[Point]
name = E2
data = 50; 60; 70; 80
ip, mV/V = 15; 25; 35; 45
[Point]
name = E3
data = 51; 61; 71; 81
ip ‰ = 5 6 7 8
model ro = 100; 10
model ip (mrad) = 20; 40
