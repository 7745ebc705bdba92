Area E01

  MsgName     FIDO_SYSOP
  MsgInfo     Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun,
  MsgAccess   Disgrace
  Echomail    /msg/sysop
  Type        Squish 
  Public Only
  Origin  0  

End Area


Area E02

  MsgName     FIDO_CHAT
  MsgInfo     Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun, Talk about everything under the sun,
  MsgAccess   Disgrace
  Echomail    /msg/chat
  Type        Squish 
  Public Only
  Origin  0  

End Area


