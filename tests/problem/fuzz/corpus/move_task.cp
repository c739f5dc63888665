UTF-8

7 
//#TAGS
//#opening
//!VARIANTS
//!{Main variant} e2-e4 e7-e5 Ng1-f3
//!ENDVARIANTS
//@SortIndications: e2-e4; 2.Ng1-f3
{
	Description: a line from the initial position
	FEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR
   Moves:     e2-e4 e7-e5 Ng1-f3 Nb8-c6 Bf1-c4 Ng8-f6 0-0 Bf8-c5
}
