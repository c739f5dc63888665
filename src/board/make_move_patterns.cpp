/*
 * Answers yes-or-no questions about material, pawn endings and pawn structure from the squares,
 * the figure counts and the stored king files and ranks. These must already agree with each other,
 * so the make-move asks only after it has updated them. The ending tests find their pawn and
 * bishop through the two search helpers and trust the caller for the material. HasBlackPawnMoved
 * also reads the parent boards, and RemoveIrrelevantWhiteMinorPiece alone changes the board.
 */
#include "board/make_move_patterns.h"

#include <cstdlib>

#include "board/board_geometry.h"
#include "board/solve_control.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

int WhiteFigureCount(const TChessboard* b) {
  return b->m_ucFigureCounts[FC_WHITE_PAWNS] + b->m_ucFigureCounts[FC_WHITE_KNIGHTS] +
         b->m_ucFigureCounts[FC_WHITE_BISHOPS] + b->m_ucFigureCounts[FC_WHITE_ROOKS] +
         b->m_ucFigureCounts[FC_WHITE_QUEENS];
}

bool IsRootOfLine(const TChessboard* b) { return b->m_usPliesLeft == b->m_usRootPlies; }

}  // namespace

int FindFirstWhitePawn(const TChessboard* board) {
  // Pawns stand only on squares 8 to 55, so the scan skips both end ranks; the pawn on the lowest
  // rank is found first.
  for (int s = 8; s < 56; ++s)
    if (board->m_ucSquares[s] == WHITE_PAWN) return s;
  return -1;
}

int FindFirstWhiteBishop(const TChessboard* board) {
  // The count must be asked before the list: when the last bishop is captured, entry 0 keeps its
  // old square.
  if (board->m_ucFigureCounts[FC_WHITE_BISHOPS] == 0) return -1;
  if (board->m_bWhiteListsValid) return board->m_ucWhiteBishops[0];
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_BISHOP) return s;
  return -1;
}

bool AreAllWhiteBishopsOnOneColor(const TChessboard* board) {
  const int count = board->m_ucFigureCounts[FC_WHITE_BISHOPS];
  if (count == 0) return false;
  // The count settles a lone bishop first, because entry 1 may still name a captured one.
  if (board->m_bWhiteListsValid) {
    // Valid lists never hold two bishops of one colour, but compare anyway.
    return count < 2 || SquareColor(board->m_ucWhiteBishops[0]) == SquareColor(board->m_ucWhiteBishops[1]);
  }
  int color = -1;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != WHITE_BISHOP) continue;
    if (color < 0)
      color = SquareColor(s);
    else if (color != SquareColor(s))
      return false;
  }
  return true;
}

int CountBlackMenNextToBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile;
  const int kr = board->m_cBlackKingRank;
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df | dr) == 0 || !OnBoard(kf + df, kr + dr)) continue;
      if (IsBlack(board->m_ucSquares[SquareAt(kf + df, kr + dr)])) ++n;
    }
  return n;
}

bool IsBlackKingInCorner(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile;
  const int kr = board->m_cBlackKingRank;
  return (kf == 0 || kf == 7) && (kr == 0 || kr == 7);
}

bool IsLightMaterialPattern(const TChessboard* board) {
  const auto* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] > 0) return false;
  if (c[FC_WHITE_KNIGHTS] + c[FC_WHITE_BISHOPS] > 1) return false;
  if (c[FC_WHITE_PAWNS] == 0) return false;
  const int around = CountBlackMenNextToBlackKing(board);
  // With a lone Black pawn on h7, a king on h8 fails (one neighbour, none allowed) and a king on
  // g8 passes.
  return IsBlackKingInCorner(board) ? around == 0 : around <= 1;
}

// Expects one White pawn against a bare Black king, with White to move, as after a Black king
// move. False means only that no draw was recognised.
bool IsSinglePawnEndingDrawn(const TChessboard* board) {
  const int pawn = FindFirstWhitePawn(board);
  if (pawn < 0) return false;
  const int pf = FileOf(pawn), pr = RankOf(pawn);
  const int bf = board->m_cBlackKingFile, br = board->m_cBlackKingRank;
  const int wf = board->m_cWhiteKingFile, wr = board->m_cWhiteKingRank;

  // Step 1: a rook pawn is held by a king in front of it.
  if (pf == 0 || pf == 7) return Abs(bf - pf) <= 1 && br > pr;
  // Step 2: a pawn on its starting rank is never judged drawn
  if (pr <= 1) return false;
  // Step 3: the king blockades the pawn.
  const int blackKing = SquareAt(bf, br);
  // Example: against a pawn on e6 (44), a king on e7 (52) holds, but on e8 (60 = 44 + 16) it is on
  // the last rank and no draw is claimed.
  if (blackKing == pawn + 8 || blackKing == pawn + 16) return br != 7;
  // Step 4: otherwise only a pawn below its sixth rank, the Black king beside the square before it, can be held
  if (pr >= 5) return false;
  if (KingDistance(blackKing, pawn + 8) != 1) return false;
  // Step 5: the White king already stands two ranks ahead beside the file.
  if (wr == pr + 2 && Abs(wf - pf) <= 1) return false;
  // Step 6: otherwise drawn unless the White king stands by the pawn's other side, on one of the ranks below that win
  const int c = bf == pf - 1 ? pf + 1 : pf - 1;
  if (Abs(wf - c) > 1) return true;
  // A Black king level with the pawn lets White win from one rank lower too. Pawn e4, White king
  // f3: with Black on d4 the rank gap is 1 and the result false; with Black on d5 the gaps are 2
  // and 3 and it is drawn.
  if (br == pr) {
    if (Abs(wr - pr) <= 1) return false;
    return Abs(wr - (pr + 2)) > 1;
  }
  if (Abs(wr - (pr + 1)) <= 1 || Abs(wr - (pr + 2)) <= 1) return false;
  return true;
}

bool IsWrongBishopRookPawnDrawn(const TChessboard* board) {
  const int pawn = FindFirstWhitePawn(board);
  if (pawn < 0) return false;
  const int pf = FileOf(pawn), pr = RankOf(pawn);
  const int bf = board->m_cBlackKingFile, br = board->m_cBlackKingRank;
  if ((pf != 0 && pf != 7) || Abs(bf - pf) > 1 || br <= pr) return false;
  const int bishop = FindFirstWhiteBishop(board);
  if (bishop < 0) return false;
  // Parity of the promotion corner: 7 & 1 = 1 for a8, 14 & 1 = 0 for h8.
  if (SquareColor(bishop) == ((pf + 7) & 1)) return false;  // the right bishop
  const int blackKing = SquareAt(bf, br);
  if (KingDistance(blackKing, SquareAt(pf, 7)) <= 1) return true;
  const int guard = pf == 0 ? SquareAt(1, 6) : SquareAt(6, 6);
  const int whiteKing = SquareAt(board->m_cWhiteKingFile, board->m_cWhiteKingRank);
  // Black must be two steps nearer to b7 or g7, since White moves next: 2 against 4 is drawn, 2
  // against 3 is not.
  return KingDistance(blackKing, guard) < KingDistance(whiteKing, guard) - 1;
}

// True when every White pawn is ruled out, and so also without pawns; the first pawn that may
// still matter returns false.
bool TestWhitePawnsAgainstPlies(const TChessboard* board) {
  const int m = (board->m_usPliesLeft + 1) / 2;
  const int bf = board->m_cBlackKingFile, br = board->m_cBlackKingRank;
  for (int s = 8; s < 56; ++s) {
    if (board->m_ucSquares[s] != WHITE_PAWN) continue;
    const int pf = FileOf(s), pr = RankOf(s);
    const bool home = pr == 1;
    int t;
    if (home) {
      // Six ranks to promotion less one for the double step; any other pawn needs 7 - pr moves.
      if (m >= 5) return false;
      t = 1;
    } else {
      if (m >= 7 - pr) return false;
      t = pr;
    }
    // A pawn changes file only by capturing: m moves shift it m files at most, and its attack
    // reaches one further.
    if (Abs(bf - pf) > m + 1) continue;
    if (br > pr) {
      // Example: pawn e2, king e7 gives d = 4, then 3 for the double step. Three plies (m = 2)
      // rule the pawn out, five (m = 3) do not.
      int d = Abs(br - t) - 1;
      if (home && d != 0) --d;
      if (m < d) continue;
      return false;
    }
    if (board->m_usPliesLeft == 1) return false;
    if (t - br + 3 > m) continue;
    return false;
  }
  return true;
}

bool HasBlackPawnsInRookPawnCone(const TChessboard* board, int pawnSquare) {
  const int pf = FileOf(pawnSquare), pr = RankOf(pawnSquare);
  int spare = WhiteFigureCount(board) - 2;
  if (spare < 0) spare = 0;
  const int knightFile = pf == 0 ? 1 : 6;
  for (int s = 8; s < 56; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    const int rank = RankOf(s);
    const int fileGap = Abs(FileOf(s) - pf);
    if (rank <= pr || fileGap > rank - pr) continue;
    // Each file a Black pawn must shift costs a White man, and both pawns draw on the same spare
    // men. Pawn a2 with three White men leaves one spare: b7 costs 0 and c6 costs 1, so the pair
    // fits.
    const int e = Abs(fileGap - 1);
    if (e > spare) continue;
    for (int s2 = 8; s2 < 56; ++s2) {
      if (s2 == s || board->m_ucSquares[s2] != BLACK_PAWN) continue;
      const int rank2 = RankOf(s2);
      if (rank2 < pr + 2) continue;
      const int f = Abs(FileOf(s2) - knightFile);
      if (f <= rank2 - (pr + 2) && f <= spare - e) return true;
    }
  }
  return false;
}

bool CanWhitePawnCapture(const TChessboard* board) {
  const TMove last = board->m_LastMove;
  for (int s = 8; s < 56; ++s) {
    if (board->m_ucSquares[s] != WHITE_PAWN) continue;
    const int f = FileOf(s), r = RankOf(s);
    for (int side = -1; side <= 1; side += 2) {
      // Without this test a pawn on h7 (55) would read square 64, past the board.
      if (f + side < 0 || f + side > 7) continue;
      if (IsBlack(board->m_ucSquares[s + 8 + side])) return true;
      // En passant: the Black pawn beside it has just made its double step.
      const int beside = s + side;
      if (r == 4 && board->m_ucSquares[beside] == BLACK_PAWN && last.m_ucTo == beside && last.m_ucFrom == beside + 16)
        return true;
    }
  }
  return false;
}

bool AreAllWhitePawnsOnOneRookFile(const TChessboard* board) {
  const int first = FindFirstWhitePawn(board);
  // No pawns count as true.
  if (first < 0) return true;
  const int pf = FileOf(first);
  if (pf != 0 && pf != 7) return false;
  for (int s = first + 1; s < 56; ++s)
    if (board->m_ucSquares[s] == WHITE_PAWN && FileOf(s) != pf) return false;
  return true;
}

bool HasBlackPawnOnFile(const TChessboard* board, int file) {
  // A file off the board gives false, so a neighbouring file can be asked without a test.
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0 || file < 0 || file > 7) return false;
  for (int r = 1; r <= 6; ++r)
    if (board->m_ucSquares[SquareAt(file, r)] == BLACK_PAWN) return true;
  return false;
}

// Follows the man on the square back through its own moves. It expects a board where Black has
// just moved, since it then goes up two plies at a time.
bool HasBlackPawnMoved(const TChessboard* board, int square) {
  // Step 1: the line starts at the root unless a shown position is analysed.
  if (IsRootOfLine(board)) {
    if (board->m_pParent == nullptr) return false;
    if (!IsPositionAnalysis(board)) return false;
  }
  // A board of the line always has a parent; without one there is no history.
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr) return false;
  // Step 2: a man that just came to the square is followed back over that move
  int s = square;
  if (board->m_LastMove.m_ucTo == s) {
    // The parent still shows what left the from-square, so a promoted man is recognised as a
    // former pawn.
    if (parent->m_ucSquares[board->m_LastMove.m_ucFrom] == BLACK_PAWN) return true;
    s = board->m_LastMove.m_ucFrom;
  }
  // Step 3: the boards two, four, ... plies up carry Black's moves.
  for (const TChessboard* b = parent->m_pParent; b != nullptr && b->m_pParent != nullptr; b = b->m_pParent->m_pParent) {
    if (b->m_LastMove.m_ucTo == s) {
      if (b->m_pParent->m_ucSquares[b->m_LastMove.m_ucFrom] == BLACK_PAWN) return true;
      s = b->m_LastMove.m_ucFrom;
    }
  }
  return false;
}

// Takes the only White minor piece off unless it masks a line to the Black king. Returns its code
// and square for putting it back, or 0 with outSquare unwritten; the count is lowered, the piece
// lists are not touched.
TFigureCode RemoveIrrelevantWhiteMinorPiece(TChessboard* board, std::uint8_t* outSquare) {
  auto* counts = board->m_ucFigureCounts;
  if (counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] != 1) return 0;
  int square = -1;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_BISHOP || board->m_ucSquares[s] == WHITE_KNIGHT) {
      square = s;
      break;
    }
  if (square < 0) return 0;
  const TFigureCode code = board->m_ucSquares[square];
  const int king = SquareAt(board->m_cBlackKingFile, board->m_cBlackKingRank);
  const int df = FileOf(king) - FileOf(square);
  const int dr = RankOf(king) - RankOf(square);
  const bool straight = df == 0 || dr == 0;
  const bool diagonal = !straight && Abs(df) == Abs(dr);
  // A bishop can only unmask a rook's line, a knight any line.
  const bool onLine = code == WHITE_BISHOP ? straight : (straight || diagonal);
  if (onLine && board_geometry::IsWalkClear(board, square, king)) {
    // Looks from the piece away from the king: king e8, knight e5, rook e1 finds the rook, so the
    // knight stays.
    const int behind = board_geometry::FirstManOnRay(board, FileOf(square), RankOf(square), -Sign(df), -Sign(dr));
    if (behind >= 0) {
      const TFigureCode mask = straight ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
      if ((board->m_ucSquares[behind] & mask) == mask) return 0;
    }
  }
  board->m_ucSquares[square] = EMPTY;
  --counts[code == WHITE_BISHOP ? FC_WHITE_BISHOPS : FC_WHITE_KNIGHTS];
  *outSquare = static_cast<std::uint8_t>(square);
  return code;
}
