Area 01

  MsgName     FIDO_SYSOP
  MsgInfo     FIDO_SYSOP
  MsgAccess   Normal/18A
  Echomail    C:\MSG\SYSOP
  Type        Squish 
  Public Only
  Origin  0  

End Area


Area 02

  MsgName     LOCAL
  MsgInfo     LOCAL
  MsgAccess   Normal
  Local       C:\MSG\LOCAL
  Type        *.Msg  
  Private and Public
  Origin  0  The Cave

End Area


