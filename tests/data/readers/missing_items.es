[Array 1]
abscissa = 10; 20; 40; 80
a1m = 9; 19; 39; 79
a1n = 11; 21; 41; 81
b1m = 11; 21; 41; 81
b1n = 9; 19; 39; 79
symmetric = yes
[Point]
name = E1
data = 100.123; *; 300.456; 400.789
ip = 1.234; 2.345; nan; 4.567
[Point]
name = E2
data = 50; 60; 70; 80
ip = *; 2.5; 3.5; 4.5
[Point]
name = E3
data = *; *; *; *
ip = 1; 2; 3; 4
