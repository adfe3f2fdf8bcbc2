/* open comment
technique