Area A01

  MsgName     A_ONE
  MsgInfo     A_ONE
  MsgAccess   Disgrace
  Echomail    C:\A1
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area B01

  MsgName     B_ONE
  MsgInfo     B_ONE
  MsgAccess   Disgrace
  Echomail    C:\B1
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area A02

  MsgName     A_TWO
  MsgInfo     A_TWO
  MsgAccess   Disgrace
  Echomail    C:\A2
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area FDSYSP

  MsgName     FIDO_SYSOP
  MsgInfo     FIDO_SYSOP
  MsgAccess   Disgrace
  Echomail    C:\F1
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area FDSYSP01

  MsgName     FIDO-SYSOP
  MsgInfo     FIDO-SYSOP
  MsgAccess   Disgrace
  Echomail    C:\F2
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area Fido_Sysop

  MsgName     Fido_Sysop
  MsgInfo     Fido_Sysop
  MsgAccess   Disgrace
  Echomail    C:\F3
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area 01

  MsgName     PLAIN1
  MsgInfo     PLAIN1
  MsgAccess   Disgrace
  Echomail    C:\P1
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area 02

  MsgName     PLAIN3
  MsgInfo     PLAIN3
  MsgAccess   Disgrace
  Echomail    C:\P3
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area N01X

  MsgName     NX
  MsgInfo     NX
  MsgAccess   Disgrace
  Echomail    C:\NX
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area 03

  MsgName     EMPTYPREFIX
  MsgInfo     EMPTYPREFIX
  MsgAccess   Disgrace
  Echomail    C:\E
  Type        *.Msg  
  Public Only
  Origin  0  

End Area


Area 04

  MsgName     EXTRA
  MsgInfo     EXTRA
  MsgAccess   Disgrace
  Echomail    C:\X
  Type        *.Msg  
  Public Only
  Origin  0  
  STYLE QUOTE

End Area


