// Windows-1250 text, CR LF line ends
1 #3 NoMirror StopOnDual
//#TAGS
//#miniatura ¹
{
	Desc: Zaœ 1935
	White: Kb6, Qc2, Ng5
	Black: Ka8, Pb7
	Solution: Qc2-h7
}
2 s#2 { W: Kg1, Rh2 B: Kh8, Ph7 }
