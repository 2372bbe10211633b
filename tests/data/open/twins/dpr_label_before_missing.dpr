-1
pos x 25 50 75
ignored
1 1
z x 101 102 103
