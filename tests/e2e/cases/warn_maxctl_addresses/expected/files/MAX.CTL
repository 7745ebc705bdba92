System Section
 Address 2:5020/1
 Address 2:5020/2
 Address 2:5020/3
 Address 2:5020/4
 Address 2:5020/5
 Address 2:5020/6
 Address 2:5020/7
 Address 2:5020/8
 Address 2:5020/9
 Address 2:5020/10
 Address 2:5020/11
 Address 2:5020/12
 Address 2:5020/13
 Address 2:5020/14
 Address 2:5020/15
 Address 2:5020/16
End System Section
