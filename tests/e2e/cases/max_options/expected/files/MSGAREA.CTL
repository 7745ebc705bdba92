Area 01

  MsgName     ACCESS
  MsgInfo     ACCESS
  MsgAccess   Normal/18A
  Echomail    C:\MSG\ACCESS
  Type        *.Msg  
  Private and Public
  Origin  0  My BBS -  Call us
  STYLE QUOTE
  RENUM DAYS 30
  PUBLIC ONLY PLEASE

End Area


Area 02

  MsgName     FLAGS
  MsgInfo     FLAGS
  MsgAccess   Priviledged/1
  Echomail    C:\MSG\FLAGS
  Type        *.Msg  
  Private and Public
  Read-Only
  Use Realname
  Anonymous OK
  Origin  0  

End Area


Area E01

  MsgName     PRIVONLY
  MsgInfo     Echo areas of the net
  MsgAccess   Disgrace
  Echomail    C:\MSG\PRIV
  Type        *.Msg  
  Private Only
  Origin  0  

End Area


Area X01

  MsgName     NEITHER
  MsgInfo     tabbed   description
  MsgAccess   Disgrace
  Echomail    C:\MSG\NEI
  Type        *.Msg  
  Origin  0  

End Area


