; Maximus control file
Name Test BBS
 Address 2:5020/1
 Address 2:5020/1.1
Sysop Test
