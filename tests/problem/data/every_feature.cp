UTF-8
//!default #3 AllSolutions
//!default #3 allsolutions

/* A collection that uses every part of the format:
   options, tags, variants, sort indications, both position forms,
   a move sequence, answers and expected orders of White's moves. */

// Mate in 2 with every option word the reader knows.
1 #2 NoMirror MirrorOnly AllSolutions StopOnDual StopOn3Sol StopOn4Sol UseMainVariantAsSortIndications
  GUICHECK 3 GUICHECKBESTDEFENCE 3 THREADS 2^1 SafeMode RequiresSyzygy AllSolutionsRequiresSyzygy
  UsePredefinedSettings HybridBruteForce BruteForce Requires KQK OnlyIfAvail KRK NoGlobReg
  SchedulerLevels 1 GlobRegMB 64 LichessLevels 1 StopRelaxHeuristicsOnFirstSolution
  AllSolutionsRequires KQKR SH_KEYSQUARE (e4, d5) SH_KEYLINE off sh_dontletfigureunblock (e4 d5)
  SH_SEASNAKE ( a1 ) SH_ZUGZWANG ()
//#TAGS
//#roszada
//#favourites
//#my own tag
//!VARIANTS
//!{Main variant} Qd1-d7+[the key, a check] Ke8-f8 Qd7-f7x
//!{Try} Qd1-h5 Ke8-e7[the king runs]
//!ENDVARIANTS
//@SortIndications: ~1.Qd1-d7+; 2.Q:f7*; e4; Nb1>c3; 0-0; e7-e8Q++; -3.a2-a4
{
	Description:   A mate in two — ąęśćźżół, Ĝ and 中文   
	White: Ke1, Qd1, Pa2, b2, Rh1
	Black: Ke8, Pa7 /* a comment inside the lists */
	Answer: Qd1-d7, Qd1:h5 0-0, 0-0-0, e7-e8Q
}

// A selfmate from a FEN placement, lower-case keywords, an unset thread
// count with levels, and an expected order of White's first moves.
2 s#3 THREADS 255^2 GUICHECKBESTDEFENCEANDAUX ALLSOLUTIONS
{
	desc: Selfmate read from a FEN placement
	fen: 4k3/8/8/8/8/8/8/R3K2R
	ExpectedSortWhiteMovesOnly: Ke1-f2, Ra1:a8, 0-0
}

// A game: the position before the moves is replaced by the initial one.
3 NoMirror
{
	D: An opening with en passant and castling on both sides
	WH: Ke1
	BL: Ke8
	Moves: e2-e4 d7-d5 e4-e5 f7-f5 e5:f6 Ng8:f6 Ng1-f3 e7-e6 Bf1-e2 Bf8-e7 0-0 0-0
	A: Qd1-d3
	ExpectedSortWhiteMoves: Nb1-c3, d2-d4
}

// Polish figure letters, a Polish main variant, a variant block that ends
// without its closing line, and the default clause for three moves.
5 #3
//!VARIANTS
//!{Wariant główny} Hd1-h5 Ke8-e7 Hh5-e5x
//!{no comments} Hd1-d8 Ke8:d8
{
	W: Ke1, Hd1, Sb1, Gc1, Wa1, e2
	Black: Ke8, Pd7
	SOLUTION: Hd1-h5
}

// Redefined: the second block of a number replaces the first.
7 #1
{
	W: Kh1
	B: Kh8
}

7 #4 Requires KPK
{
	White: Kb6, Pb7
	Black: Ka8 }
