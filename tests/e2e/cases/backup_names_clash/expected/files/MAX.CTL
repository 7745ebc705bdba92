 Address 2:5020/1
