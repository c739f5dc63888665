UTF-8
// Problems composed for the solve tests; the brute-force reference confirms
// every key (solve_session_test.cpp).

// The rook check from h8 is the try: Kxh8.
1 #2
{ FEN: 6k1/4Rpp1/7R/8/8/3r4/5K2/8 }
2 #2
{ FEN: 8/4P3/8/6k1/4B3/6B1/5Q2/7K }
3 #2
{ FEN: 1k6/6P1/R7/2R5/8/8/8/5K2 }
4 #2
{ FEN: 8/2q5/8/8/1Q6/1Q1R4/p1q5/k3K2R }
5 #3
{ FEN: 6N1/8/1P6/8/8/B7/7p/k3K2R }
6 #3
{ FEN: k7/P7/1BR5/8/7K/8/8/8 }
7 #3
{ FEN: 7B/8/8/8/4RR1K/8/5p2/5k2 }
8 #4
{ FEN: 8/8/8/8/8/8/1k1N2R1/RBn1K2R }
9 #4
{ FEN: 8/8/8/8/5k2/8/6K1/4Q3 }
10 #4
{ FEN: 3K4/5p2/5R2/5r1k/8/2Q5/8/8 }
