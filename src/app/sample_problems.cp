UTF-8
// Sample compositions that come with Tessarine: direct mates in two, three
// and four moves, composed for the program. Each one has a single key move,
// given after "Answer:". Open a problem, press F5 and compare.
// Lines like these are comments: the program keeps them when it saves.

1 #2
{
	Description: Tessarine sample 1, mate in two moves
	FEN: 8/4N3/4R1Bk/5K2/1p6/7p/6b1/1Q6
	Answer: Kf5-f6
}

2 #2
{
	Description: Tessarine sample 2, mate in two moves
	FEN: 8/2p3p1/4Q1Bb/5K2/k7/8/8/N3R3
	Answer: Re1-b1
}

3 #2
{
	Description: Tessarine sample 3, mate in two moves
	FEN: 7k/7N/4K3/2R5/5Q1p/7p/5b2/4B3
	Answer: Qf4-h6
}

4 #3
{
	Description: Tessarine sample 4, mate in three moves
	FEN: 1K6/8/5Q2/k7/8/2N5/p4n2/8
	Answer: Qf6-d4
}

5 #3
{
	Description: Tessarine sample 5, mate in three moves
	FEN: k7/8/3R2p1/K6B/8/8/3p4/8
	Answer: Ka5-b6
}

6 #4
{
	Description: Tessarine sample 6, mate in four moves
	FEN: 6k1/4K3/8/8/7p/R7/8/5N2
	Answer: Ke7-f6
}

7 #4
{
	Description: Tessarine sample 7, mate in four moves
	FEN: 8/2R2N2/p7/8/4K3/8/8/6k1
	Answer: Ke4-f3
}
