System Section
 Address 2:5020/1
End System Section
