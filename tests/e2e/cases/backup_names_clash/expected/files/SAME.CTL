!Sysop
$/msg/sysop               FIDO_SYSOP     2:5020/2 
