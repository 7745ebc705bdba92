% Maximus control file
System Section
        Name            My BBS
 Address 2:123/456
 Address 2:123/456.1
 Address 2:123/456.2
 Address 1:2/3@fidonet
        ;Address 1:1/9
        Addresses are kept

   
        SysOp           Sysop	
End System Section
