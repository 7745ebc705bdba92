Area 1
  MsgName OLD
End Area
