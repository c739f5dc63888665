UTF-8
1 #2 GUICHECK THREADS 4^2 SCHEDULERLEVELS 0
{ W: Ke1, Ra1, Rh1, Pd7 B: Ke8
  Answer: 0-0, 0-0-0, d7-d8Q, Ra1:a8
  ExpectedSortWhiteMoves: Rh1-h8, Ra1-a8 }
2 #2 USEMAINVARIANTASSORTINDICATIONS
//!VARIANTS
//!{Main variant} Qd1-d7+[check] Ke8-f8 Qd7-f7x
//!{Try} Qd1-h5
{ W: Ke1, Qd1 B: Ke8 EXPECTEDSORTWHITEMOVESONLY: Qd1-d7 }
