[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
a1n = 11; 21; 41; 81
b1m = 11; 21; 41; 81
b1n = 9; 19; 39; 79
symmetric = yes
[Point]
name = E1
distance along line = 250
data Ohm m = 100 110 120 130
ip mrad = 5 6 7 8
altitude masl = 152
[Point]
name = E2
distance along the profile, m = 300
altitude m asl = 152
data = 50; 60; 70; 80
IP mrad = 1; 2; 3; 4
[Point]
name = E3
distance = 350
altitude a.s.l. = 155
Data Ohm.m = 51; 61; 71; 81
