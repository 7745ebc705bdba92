 Address 2:123/456
 Address 2:123/456.1
