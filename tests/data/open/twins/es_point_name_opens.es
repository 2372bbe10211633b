[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
Point name = E1
distance = 0
data = 100; 110; 120; 130
Point name = E2
Point distance = 25
Point altitude = 101
data = 200; 210; 220; 230
Point name = E3
distance = 50
data = 300; 310; 320; 330
