-1
Station A 0
Station B 25
Station C 50
ignored
1 1
North end 101
Middle 102
Top of hill 103
