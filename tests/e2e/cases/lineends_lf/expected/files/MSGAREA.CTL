Area 01

  MsgName     FIDO_SYSOP
  MsgInfo     FIDO_SYSOP
  MsgAccess   Disgrace
  Echomail    /msg/sysop
  Type        Squish 
  Public Only
  Origin  0  

End Area


