; Maximus control file
Name Test BBS
Address 1:1/1
Sysop Test
