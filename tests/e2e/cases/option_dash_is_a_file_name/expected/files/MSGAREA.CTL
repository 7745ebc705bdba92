Area 01

  MsgName     A
  MsgInfo     A
  MsgAccess   Disgrace
  Echomail    /msg/a
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


