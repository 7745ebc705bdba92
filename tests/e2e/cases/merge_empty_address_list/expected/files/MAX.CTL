Name My BBS
End
