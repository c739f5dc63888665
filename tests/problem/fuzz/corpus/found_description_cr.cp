1 #2{D:a
W:Ke1 B:Ke8}