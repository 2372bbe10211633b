[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
a1n = 11; 21; 41; 81
b1m = 11; 21; 41; 81
b1n = 9; 19; 39; 79
symmetric = yes
[Array 2]
abscissa = 5; 10; 20; 40
a1m = 4; 9; 19; 39
a1n = 6; 11; 21; 41
b1m = 6; 11; 21; 41
b1n = 4; 9; 19; 39
symmetric = yes
[Point]
Station name = E1
Distance from start = 10
Altitude above sea level = 100
Measured data = 100; 200; 300; 400
IP measured = 1; 2; 3; 4
data logger = 5
[Point]
Point name = E2
Array No. = 2
Altitude amsl = 90
Observed data = 50; 60; 70; 80
[Point]
Sounding name = E3
Distance along the line = 300
Altitude (m a.s.l.) = 95
Data, Ohm.m = 51; 61; 71; 81
