[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
[Point]
Name of point = E1
Distance of point = 25
Altitude of point = 120
data = 100; 110; 120; 130
[Point]
Name of the station = E2
distance, altitude = 50, 121
data = 200; 210; 220; 230
[Point]
name = E3
distance to the road = 300
distance = 75
altitude of the base = 90
altitude = 122
data = 300; 310; 320; 330
