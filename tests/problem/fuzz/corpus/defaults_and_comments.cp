//!default #3 AllSolutions
/* a block
   comment */ 1 #3 { W: Kc6, Qd4 B: Ka8 } // end of line
//@ a comment of another kind
2 #3 SH_KEYSQUARE (e4 d5) SH_ZUGZWANG OFF
{ Desc: Mate in three
 W: Kc6, Qd4 B: Ka8 }
