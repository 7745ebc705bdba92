Name My BBS
 Address 1:1/1
 Address 1:1/2
End
