1
25
ignored
1 1
152.3 m asl
153 m asl
151.8 m asl
