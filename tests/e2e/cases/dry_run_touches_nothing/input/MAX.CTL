; Maximus control file
Address 1:1/1
Sysop Test
