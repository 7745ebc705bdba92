System Section
 Address 9:9/9
End System Section
