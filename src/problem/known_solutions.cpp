/*
 * Turns a constant list of chess placements and move lines into a table that gives, for each
 * placement, the set of lines listed for it. The rows are plain C strings;
 * BuildKnownSolutionsTable copies them into a new table, and g_KnownSolutions keeps the one built
 * during static initialisation. Neither placements nor lines are checked on the way, so a row is
 * stored exactly as it is typed.
 */
#include "problem/known_solutions.h"

namespace {

// One line of a composition; a null line lists the key alone.
struct TKnownSolutionRow {
  // The placement field of a FEN alone, without side to move or castling rights, ranks running
  // from the eighth down to the first. In "8/8/8/8/7R/7P/6p1/2B1K1kb" the last rank reads two
  // empty squares, B on c1, one empty, K on e1, one empty, k on g1 and b on h1, which fits its
  // line "1. Bc1-a3 Kg1-h2".
  const char* m_szKey;
  // Kept as text, with its blanks. The spacing differs between rows ("1. Qd8-f8 " but "1.Ka8-b8"),
  // and strings that differ only in blanks are different members of a set, so a comparison with a
  // line must allow for that.
  const char* m_szLine;
};

// A placement with several lines has one row for each: the one starting "K7/6p1/2Q3Pb" has three
// rows and ends as one entry with three lines. Long lines are split into adjacent literals that
// the compiler joins without adding a blank, so "7. " at the end of a piece supplies the blank
// before "Re3-e5 ". For the same reason a comma forgotten after a key would glue the line to the
// key and leave the line null.
const TKnownSolutionRow KNOWN_SOLUTION_ROWS[] = {
    {"1K1R4/Bp1Np2B/4p3/2pkN2p/1q1p4/1r1p3n/2P2Pn1/b2R4", nullptr},
    {"1N1Q3K/nNp4p/2rp3p/Bkp3Pr/4pP2/bP1pP3/P2Pn1q1/8", nullptr},
    {"1Nb5/2p1pp2/5np1/1pp1rp2/2R4P/1N2kpP1/1K1R4/8", nullptr},
    {"1R1nN3/K1pP1nr1/B1k2Np1/3b4/P4P2/ppPpp1P1/2R5/6r1", nullptr},
    {"1b3K2/r1p1B3/2P1p3/1P2k3/8/P1P1NbPp/3N1P2/8", nullptr},
    {"1b5r/p3pN2/p2B1p2/p6p/Bp6/kP6/1p6/1K6", nullptr},
    {"1bn4q/p2R2pp/4p3/3p2N1/8/3KNP1P/1R5p/4k1n1", nullptr},
    {"1r6/1n2NNp1/5p2/R1p2B2/4pk1P/2P4R/1Bp3p1/3n1bK1", nullptr},
    {"2K1R1R1/P4p2/3p1k1p/1p2b3/rPpB2P1/1p1P4/rP6/8", nullptr},
    {"2K3bN/6n1/kbQ1p3/p6n/p5p1/8/6p1/8", nullptr},
    {"2R2K2/r2ppB2/1B1k3n/1Pp2P1P/4pP1R/rpN5/nN1P1b2/1q3b2", nullptr},
    {"2b2b2/2B2p1r/1n1r3p/8/1P1P1P2/2n1P1k1/1N3N2/4K2Q", nullptr},
    {"2b3BB/r2p4/p3P3/1n1N1kpP/2r1N1p1/R2P4/2q1P2P/4b2K", nullptr},
    {"2n1r1n1/pQ2p2B/Pp1bP3/6p1/rpP2pPp/8/7P/k6K", nullptr},
    {"2r5/1p1p3p/5p1B/3NP3/n2PB2P/P1p4p/1p1p2n1/1rbk1K2", nullptr},
    {"2rr4/3pp3/R1p1p2N/8/1pp2BR1/5p1k/4pP2/4K1nb", nullptr},
    {"3K1nbr/1p3pp1/6kp/2p2p1R/1p3P2/3Pb3/p1Q1B3/R2N2B1", nullptr},
    {"3Q4/r1pP4/n3p3/BNprpbR1/4kbN1/1P3pP1/1nR2p2/5B1K", "1. Qd8-f8 "},
    {"3n2r1/3B4/P4b2/rPN1pp2/pB1kP1P1/P4p2/2R2P2/1K6", nullptr},
    {"3n4/8/B4R2/4N3/4NK2/p1p3p1/pbPp1PPp/kb1R2rq", nullptr},
    {"3n4/K1B2P1q/2p1N1pp/6p1/1p1p2B1/1p1rkP2/R1PbN1R1/3r4", nullptr},
    {"3qr3/1p1pB2p/1P1P4/Pnb2B1N/p5P1/r1p1kN2/P3P3/5K2", nullptr},
    {"4K3/p7/6Rp/1NppkB1r/nBP1p3/4N2n/3p1P2/2b2R2", nullptr},
    {"4N3/p3b3/6p1/p7/Bp6/kP6/8/1K6", nullptr},
    {"4Nk1b/p2KN3/6P1/1pPp4/2p5/1P2BP2/1PP1P2r/3rq3", nullptr},
    {"4b3/K1pN1r2/pPpR1P2/8/1rp2N2/bB4P1/5P2/3R2Bk", nullptr},
    {"4n3/4K3/3BpNp1/1R1bP3/pPPk1pr1/2R3pQ/2PPr2n/q4Bb1", nullptr},
    {"4r2n/1R6/2n1p1P1/b3p1Bb/p1ppN1p1/rp3kNp/B1P4P/6K1", nullptr},
    {"5Q2/8/p7/1p6/8/5K2/3r4/4k1b1", nullptr},
    {"5R2/8/1p2pBp1/5k2/Bppppp2/1rr2b1P/8/3n2K1", nullptr},
    {"5r1b/1pR4n/5kp1/1pNp2p1/R2P1P1P/4N1Pr/2P5/K4b2", nullptr},
    {"6Q1/8/8/5r2/2p5/4K3/7p/7k", nullptr},
    {"6n1/p2r2P1/3N3p/1P1KR2n/3p1k1N/3r2pP/1p2p3/1R1Bb3", nullptr},
    {"7R/n1p1pBk1/2r2pP1/1qN5/3rP1PP/4p1Kb/1Bn5/bQ6", nullptr},
    {"7k/4KR2/5Pq1/8/3B4/5B2/8/8", nullptr},
    {"7n/6p1/2KNNpP1/3P2r1/pp3p1P/k1pppP2/nrb1P3/2q5", nullptr},
    {"7r/k1N2p2/4b3/4p2r/2R5/4PK2/8/7R", nullptr},
    {"7r/p1N1Pb1B/P2p3r/3P1Pp1/3B2Pb/p1Pk1Pp1/P2N2Rp/7K", nullptr},
    {"8/1p1Rp2r/1Pn1P1p1/2pBk1P1/3pN1K1/3P2n1/3P4/3N4", nullptr},
    {"8/1p4Pp/1p6/1p6/1p5p/5r1k/5p1p/5Kbr", nullptr},
    {"8/3p1p1p/3p1p2/3p1B2/8/6pN/5pP1/3K1kbn",
     "1. Nh3-f4 Bg1-h2 2. Bf5-h3 Kf1-g1 3. Nf4-e2+ Kg1-f1 4. Ne2-d4 Kf1-g1 5. Nd4-f3+ Kg1-f1 "},
    {"8/3p4/1KBpk3/3p4/P4P2/5P2/1NPPNP2/8", nullptr},
    {"8/3prq2/6pQ/4pb1p/2P5/P1pp1P1k/R4P1p/2B3bK", nullptr},
    {"8/4N3/3pn3/8/4k1K1/2Q2p2/b1p5/8", nullptr},
    {"8/5kP1/p1Q5/8/2pp1K2/5p2/4qP2/8", nullptr},
    {"8/6p1/2K2pP1/p3pP2/4P3/PBPpP3/1ppRp3/krrbB3", nullptr},
    {"8/6p1/8/8/8/7p/2KB2n1/k6B", nullptr},
    {"8/6pq/p3P1pr/1p1N1p1p/bP2pB1k/1p2N3/1P4K1/8", nullptr},
    {"8/8/5N2/8/3K1N1p/1p3knR/1Pp2prb/n1B2b1B", nullptr},
    {"8/8/6p1/5qR1/4QNp1/5R1p/5Kbk/5B1r", nullptr},
    {"8/8/8/5Q2/5p2/p7/1p2p3/kN1K4", nullptr},
    {"8/8/8/8/6R1/2B2p1K/5b2/7k", nullptr},
    {"8/8/8/8/7R/7P/6p1/2B1K1kb",
     "1. Bc1-a3 Kg1-h2 2. Ba3-d6+ Kh2-g1 3. Rh4-f4 Kg1-h2 4. Rf4-f3+ Kh2-g1 5. Rf3-g3 Kg1-h2 6. Rg3-e3+ Kh2-g1 7. "
     "Re3-e5 "},
    {"8/8/8/8/7R/7P/6p1/2B1K1kb",
     "1. Rh4-g4 Kg1-h2 2. Ke1-f2 g2-g1Q+ 3. Rg4:g1 Kh2:h3 4. Rg1:h1+ Kh3-g4 5. Rh1-e1 Kg4-f5 6. Kf2-f3 Kf5-g6 7. "
     "Kf3-f4 Kg6-f6 8. Bc1-b2+ "},
    {"8/N1PP4/3P4/pp6/1P6/p1p5/rkPp2p1/qn1K2Rb", nullptr},
    {"8/k1B4K/3N4/pppppppp/8/8/1b6/5R2", nullptr},
    {"8/pp1p4/rrbQ4/kp1n4/1p6/8/P1N5/K7",
     "1. Ka1-b2, 2. Kb2-c1, 3. Kc1-d2, 4. Kd2-e1, 5. Ke1-f2, 6. Kf2-g3, 7. Kg3-h4, 8. Kh4-g5, 9. Kg5-h6, 10.Kh6-g7, "
     "11.Kg7-h7, 12.Kh7-h6, 13.Kh6-g5, 14.Kg5-h4, 15.Kh4-g3, 16.Kg3-f2, 17.Kf2-e1, 18.Ke1-d2, 19.Kd2-c1, 20.Kc1-b2, "
     "21.Nc2-e1"},
    {"8/pp2p1K1/4p3/3pPp2/1P1BkP2/4Pp2/2PpnP1P/3Nb3", nullptr},
    {"B2K2n1/3P1p2/np1pk3/4p1RN/2Rp3P/rP5q/4P3/bb6", nullptr},
    {"K4br1/B1p1pnp1/2p5/k1N1n3/8/p1p5/Np2B3/6R1", nullptr},
    {"K7/6p1/2Q3Pb/6p1/6Pp/2Pb3p/6pr/4B2k",
     "1.Ka8-b8 Bd3-e2 2.Qc6-e4 Be2-d3 3.Qe4-a8 Kh1-g1 4.Qa8-f3 Rh2-h1 5.Qf3:d3 Kg1-h2 6.Qd3-d6+ Kh2-g1 7.Qd6-d4+ "
     "Kg1-h2 8.Qd4-e5+ Kh2-g1 9.Be1-d2 Kg1-f2 10.Qe5-e3+ Kf2-f1 11.Qe3-e1x"},
    {"K7/6p1/2Q3Pb/6p1/6Pp/2Pb3p/6pr/4B2k",
     "1.Ka8-b8 Bd3-f5 2.g4:f5 Kh1-g1 3.Qc6-c5+ Kg1-h1 4.Qc5-d5 g5-g4 5.Be1-f2 Bh6-f4+ 6.Kb8-b7 Bf4-d2 7.Bf2-c5 g4-g3 "
     "8.Qd5-d4 Bd2-e3 9.Qd4:e3 g2-g1Q 10.Qe3:g1x"},
    {"K7/6p1/2Q3Pb/6p1/6Pp/2Pb3p/6pr/4B2k",
     "1.Ka8-b8 Kh1-g1 2.Qc6-f3 Rh2-h1 3.Qf3:d3 Kg1-h2 4.Qd3-d6+ Kh2-g1 5.Qd6-d4+"},
    {"n1B2b1r/5p1n/1pK2pb1/1N4pq/2p1k1p1/1p4B1/1R1P2P1/2N5", nullptr},
    {"n2b4/4B1pN/p7/4pBp1/rpb2kP1/1p6/P2P3P/3KN3", nullptr},
    {"n4N1n/1p1B1p2/1P5p/2Pk4/1P1p3r/K2PpNp1/2P3R1/6B1", nullptr},
    {"n4b2/2p5/6P1/7K/R2p1p2/pp1k1np1/N3Rp2/5B2",
     "1. g6-g7 Bf8:g7 2. Na2-b4+ Kd3-c3 3. Nb4-d5+ Kc3-d3 4. Nd5:f4+ Kd3-c3 5. Ra4-c4+ Kc3:c4 6. Re2-c2++ Kc4-b4 7. "
     "Nf4-d5+ Kb4-a4 8. Rc2-c4+ Ka4-a5 9. Rc4-c5+ Ka5-a4 10. Bf1-b5+ Ka4-a5 11. Bb5-c6+ "},
    {"n7/3p1p1b/3R1p1r/BN2P3/p5Bq/3pN3/2p1P2n/K1k5", nullptr},
    {"n7/6nb/BB1P1pNq/2PkPN2/5pP1/4pP1p/P1p2bp1/2K5", nullptr},
    {"n7/brp1K3/2R3p1/4Q2P/pkPpN2P/pp3p2/qr6/3b4", nullptr},
    {"n7/p4RB1/2p1R1B1/r1p3P1/P1P3Pp/2Pp3P/bnP2pNK/3r1k2", nullptr},
    {"r1B5/5p1P/P2p2n1/B1P5/P2R2p1/1k2p3/1pN1P1rq/1Kn4b", nullptr},
    {"r5k1/1p1p2p1/N7/1p4N1/1p4p1/8/7Q/bK4n1", nullptr},
    {"r7/8/2K1Q3/6q1/8/5R2/7p/7k", nullptr},
    {"rb2k3/2p1p1P1/2P4n/PpQP3r/bR2p3/6Bp/1npP4/4K2R",
     "1. 0-0 c2-c1Q 2. Qc5:c1 Bb8-a7+ 3. d2-d4 0-0-0 4. Qc1-f4 e7-e5 5. d5:e6 Ba7-b8 6. e6-e7 Rh5-f5 7. e7:d8Q+ Kc8:d8 "
     "8. Bg3-h4+ Kd8-e8 9. Qf4:f5 "},
    {"rb2k3/2p1p1P1/2P4n/PpQP3r/bR2p3/6Bp/1npP4/4K2R",
     "1. 0-0 c2-c1Q 2. Qc5:c1 Bb8-a7+ 3. d2-d4 e4:d3+ 4. Kg1-h1 0-0-0 5. Qc1-f4 e7-e5 6. d5:e6 Ba7-b8 7. e6-e7 Rh5-d5 "
     "8. e7:d8Q+ Rd5:d8 9. g7-g8Q "},
    {"rb2k3/2p1p1P1/2P4n/PpQP3r/bR2p3/6Bp/1npP4/4K2R",
     "1. 0-0 c2-c1Q 2. Qc5:c1 Bb8-a7+ 3. d2-d4 e4:d3+ 4. Kg1-h1 0-0-0 5. Qc1-f4 e7-e5 6. d5:e6 Rd8-d6 7. e6-e7 Rd6:c6 "
     "8. e7-e8Q+ Kc8-b7 9. Qe8:c6+ "},
    {"rn4b1/2p3p1/1pB5/p1nP3N/R1P1kBpN/2P5/2KP2P1/2b5", nullptr},
};

}  // namespace

// Each call builds a separate table from the rows; the order of the rows does not affect the
// result, since the lines of a set are sorted by their text.
TKnownSolutionsTable BuildKnownSolutionsTable() {
  TKnownSolutionsTable table;
  for (const TKnownSolutionRow& row : KNOWN_SOLUTION_ROWS) {
    // Indexing creates the entry with an empty set when the key is new. This has to happen before
    // the null test, or the placements listed without a line would be missing from the table.
    std::set<std::string>& lines = table[row.m_szKey];
    // A std::string must not be made from a null pointer, hence the test. Inserting a line the set
    // already holds changes nothing.
    if (row.m_szLine) lines.insert(row.m_szLine);
  }
  return table;
}

// Built at run time before it can be used, not by the compiler. The order against objects
// initialised in other source files is not fixed, so their initialisers must not read this table.
// It is const afterwards, and threads can read it without a lock.
const TKnownSolutionsTable g_KnownSolutions = BuildKnownSolutionsTable();
