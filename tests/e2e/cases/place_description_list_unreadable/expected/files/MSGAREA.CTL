Area 01

  MsgName     SU.GENERAL
  MsgInfo     SU.GENERAL
  MsgAccess   Disgrace
  Echomail    /msg/su_gen
  Type        Squish 
  Public Only
  Origin  0  

End Area


