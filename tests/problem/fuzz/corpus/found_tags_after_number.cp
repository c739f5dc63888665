1#8//#TAGS
//#
{W:e1
B:e8	Moves:}