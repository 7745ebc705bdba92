Area 01

  MsgName     FIDO_SYSOP
  MsgInfo     FIDO_SYSOP
  MsgAccess   Disgrace
  Echomail    D:\MSG\SYSOP
  Type        Squish 
  Public Only
  Origin  0  

End Area


Area 02

  MsgName     RENUM
  MsgInfo     RENUM
  MsgAccess   Disgrace
  Echomail    D:\MSG\RENUM
  Type        Squish 
  Renum Days  30
  Renum Max   500
  Public Only
  Origin  0  

End Area


Area 03

  MsgName     AFTERNODE
  MsgInfo     AFTERNODE
  MsgAccess   Disgrace
  Echomail    D:\MSG\AFTER
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area 04

  MsgName     ORIGINTWO
  MsgInfo     ORIGINTWO
  MsgAccess   Disgrace
  Echomail    D:\MSG\TWO
  Type        *.Msg  
  Public Only
  Origin  1  

End Area


Area 05

  MsgName     NOWHERE
  MsgInfo     NOWHERE
  MsgAccess   Disgrace
  Echomail    D:\MSG\NW
  Type        *.Msg  
  Public Only
  Origin  -1  

End Area


Area 06

  MsgName     REPEAT
  MsgInfo     REPEAT
  MsgAccess   Disgrace
  Echomail    D:\MSG\SECOND
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area 07

  MsgName     LOCAL
  MsgInfo     LOCAL
  MsgAccess   Disgrace
  Local       D:\MSG\LOCAL
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area 08

  MsgName     BAD_MSGS
  MsgInfo     BAD_MSGS
  MsgAccess   Disgrace
  Local       D:\MSG\BAD
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area 09

  MsgName     NETMAIL
  MsgInfo     NETMAIL
  MsgAccess   Disgrace
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area 10

  MsgName     NOPATH
  MsgInfo     NOPATH
  MsgAccess   Disgrace
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


