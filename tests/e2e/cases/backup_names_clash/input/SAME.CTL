Old content
