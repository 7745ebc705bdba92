% Maximus control file
System Section
        Name            My BBS
        Address 1:1/1           % Primary
	Address 1:1/2
        ;Address 1:1/9
        Addresses are kept

   
  ADDRESS 1:1/3
        SysOp           Sysop	
End System Section