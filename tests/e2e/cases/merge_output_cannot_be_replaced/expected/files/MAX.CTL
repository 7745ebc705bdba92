 Address 2:123/456
