-1
410
ignored
1
112.86
