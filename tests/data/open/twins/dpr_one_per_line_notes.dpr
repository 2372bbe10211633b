-1
0 west end
25 middle
50
ignored
1 1
152.3 m asl
153 Baltic
151.8
