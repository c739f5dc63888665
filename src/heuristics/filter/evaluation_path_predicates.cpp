/*
 * Answers narrow yes/no, count and square questions about one position for the candidate scoring.
 * The geometric tests walk the squares array with a file step and a rank step. The tests that
 * depend on legality or on Black's replies play moves on a child slot or a local copy and read the
 * result there. "No answer" is coded differently from function to function (NO_SQUARE, EDGE_NONE,
 * 0, or 9 for an unclear reply), so a caller has to test for the value of the function it calls.
 * The last two functions read score bytes instead of a board.
 */
#include "heuristics/filter/evaluation_path_predicates.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/filter/queen_against_rooks_white_half.h"
#include "predicates/filter_geometry_services.h"
#include "predicates/side_move_lists.h"

namespace {

using board_geometry::IsEdgeSquare;
using board_geometry::Sign;

using board_geometry::IsWalkClear;

using board_geometry::OnOneLine;

// The cap at 8 bounds the loops that index m_ucKeptBlockedSquares with this count. The count comes
// from the search state, while the squares themselves are read from the board.
int KeptBlockedCount(const TChessboard* board) {
  return std::min<int>(StateOf(board).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 8);
}

// The first man from (f, r) along the step, NO_SQUARE when none.
int FirstManFrom(const TChessboard* board, int f, int r, int sf, int sr) {
  // The walk steps before it reads, so the start square is never reported. At least one step must
  // be nonzero, or a walk from an empty square would not end.
  for (f += sf, r += sr; OnBoard(f, r); f += sf, r += sr)
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return SquareAt(f, r);
  return NO_SQUARE;
}

}  // namespace

// Walks both ways from the square, towards the king and away from it, and adds up the empty
// squares until a man or the border stops each walk. With the king on e8, the square e4 and the
// e-file otherwise empty, e5 to e7 and e3 to e1 give 6. The square itself is not counted.
// Alignment with the king is not checked: off a common line the walk simply follows the signs of
// the differences.
int CountEmptySquaresOnBlackKingLine(const TChessboard* board, int square) {
  const int df = Sign(board->m_cBlackKingFile - FileOf(square)), dr = Sign(board->m_cBlackKingRank - RankOf(square));
  if (df == 0 && dr == 0) return 0;
  int n = 0;
  for (const int dir : {1, -1})
    for (int f = FileOf(square) + dir * df, r = RankOf(square) + dir * dr;
         OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == EMPTY; f += dir * df, r += dir * dr)
      ++n;
  return n;
}

bool IsRookAtOrOpenToBlackKing(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  if (KingDistance(square, king) <= 1) return true;
  const int df = FileOf(king) - FileOf(square), dr = RankOf(king) - RankOf(square);
  int fileStep = 0, rankStep = 0;
  using board_geometry::Abs;
  using board_geometry::Sign;
  // A rook on a7 against a king on e8 differs by four files and one rank, so it walks along the
  // seventh rank and succeeds on d7, provided b7, c7 and d7 are empty. A rook at least two files
  // and two ranks away has no such walk and answers false.
  if (Abs(df) >= 2 && Abs(dr) <= 1)
    fileStep = Sign(df);
  else if (Abs(df) <= 1)
    rankStep = Sign(dr);
  else
    return false;
  // A square next to the king counts only when the rook can stand on it.
  for (int f = FileOf(square) + fileStep, r = RankOf(square) + rankStep; OnBoard(f, r); f += fileStep, r += rankStep) {
    const int s = SquareAt(f, r);
    if (board->m_ucSquares[s] != EMPTY) return false;
    if (KingDistance(s, king) <= 1) return true;
  }
  return false;
}

// Counts the sliders on the whole ray out to the border; men standing between them do not stop the
// count. A figure matches when its code holds all bits of the mask for that direction.
bool AreTwoWhiteSlidersOnBlackKingRay(const TChessboard* board, int fileStep, int rankStep) {
  // A zero step would stay on the king's square and the loop below would never leave the board.
  if (fileStep == 0 && rankStep == 0) return false;
  const TFigureCode mask = fileStep != 0 && rankStep != 0 ? WHITE_BISHOP_OR_QUEEN : WHITE_ROOK_OR_QUEEN;
  int n = 0;
  for (int f = board->m_cBlackKingFile + fileStep, r = board->m_cBlackKingRank + rankStep; OnBoard(f, r);
       f += fileStep, r += rankStep)
    if ((board->m_ucSquares[SquareAt(f, r)] & mask) == mask) ++n;
  return n > 1;
}

// Looks from the move's target through the square to the first man behind it. With target d1,
// square d4, a clear walk between them and a Black rook on d8 as the next man, the answer is true.
// The move's origin plays no part, and the board is read as it stands, without making the move.
bool IsBlackSliderBehindSquare(const TChessboard* board, TMove move, int square) {
  const int t = move.m_ucTo;
  if (square == t || !OnOneLine(t, square) || !IsWalkClear(board, t, square)) return false;
  const int sf = Sign(FileOf(square) - FileOf(t)), sr = Sign(RankOf(square) - RankOf(t));
  const int beyond = FirstManFrom(board, FileOf(square), RankOf(square), sf, sr);
  if (beyond == NO_SQUARE) return false;
  const TFigureCode mask = sf != 0 && sr != 0 ? BLACK_BISHOP_OR_QUEEN : BLACK_ROOK_OR_QUEEN;
  return (board->m_ucSquares[beyond] & mask) == mask;
}

// Looks for a corner square c that shares a diagonal with the king and another with t, and lies on
// the line through s at right angles to the king's line. King e8, s e4 and t c2 give c = a4: four
// files and four ranks from e8, two and two from c2. The walks a4-e4 and a4-c2 must then be clear;
// the diagonal from c to the king is not tested.
bool IsBlackKingAlignedWithPath(const TChessboard* board, int s, int t) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const bool onFile = FileOf(s) == kf;
  if (!onFile && RankOf(s) != kr) return false;
  for (int x = 0; x < 8; ++x) {
    // The corner c of the path: on s's rank (s on the king's file) or on
    // s's file (s on the king's rank).
    const int c = onFile ? SquareAt(x, RankOf(s)) : SquareAt(FileOf(s), x);
    const bool fits = onFile ? std::abs(x - kf) == std::abs(RankOf(s) - kr) &&
                                   std::abs(x - FileOf(t)) == std::abs(RankOf(t) - RankOf(s))
                             : std::abs(x - kr) == std::abs(FileOf(s) - kf) &&
                                   std::abs(x - RankOf(t)) == std::abs(FileOf(t) - FileOf(s));
    if (!fits) continue;
    const bool straight = c == s || IsWalkClear(board, c, s);
    const bool diagonal = c == t || (OnOneLine(c, t) && IsWalkClear(board, c, t));
    // The first corner that fits decides, even when its walks are blocked; a second fitting corner
    // is not tried.
    return straight && diagonal;
  }
  return false;
}

// From (file, rank) the walk goes towards the king's rank or file, and a White rook or queen must
// be the first man beyond it. For d1 and a king on e5, d2 to d4 must be empty and the first man
// from d6 upwards must be the rook or queen. The file case is decided first; when it applies, the
// rank case is not consulted.
bool IsBlackKingLineCutByWhiteRook(const TChessboard* board, int file, int rank) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (std::abs(file - kf) <= 1 && rank != kr) {
    const int s = Sign(kr - rank);
    for (int r = rank + s; r != kr; r += s)
      if (board->m_ucSquares[SquareAt(file, r)] != EMPTY) return false;
    // The search starts one step past the king's rank, so whatever stands level with the king,
    // possibly the king itself, is skipped.
    const int beyond = FirstManFrom(board, file, kr, 0, s);
    return beyond != NO_SQUARE && (board->m_ucSquares[beyond] & WHITE_ROOK_OR_QUEEN) == WHITE_ROOK_OR_QUEEN;
  }
  if (std::abs(rank - kr) <= 1 && file != kf) {
    const int s = Sign(kf - file);
    for (int f = file + s; f != kf; f += s)
      if (board->m_ucSquares[SquareAt(f, rank)] != EMPTY) return false;
    const int beyond = FirstManFrom(board, kf, rank, s, 0);
    return beyond != NO_SQUARE && (board->m_ucSquares[beyond] & WHITE_ROOK_OR_QUEEN) == WHITE_ROOK_OR_QUEEN;
  }
  return false;
}

// Each rank has a byte with one bit per file. For b2 the rank index 1 reads 66, and shifting by
// file 1 leaves a set low bit, so the answer is true; c2 shifts by 2 and gives false.
bool IsOnMainDiagonal(int square) {
  static constexpr std::uint8_t kRankMasks[8] = {129, 66, 36, 24, 24, 36, 66, 129};
  return (kRankMasks[RankOf(square)] >> FileOf(square)) & 1;
}

// Expects a square on one of the long diagonals; one that is not on a1-h8 is treated as lying on
// h1-a8. The walk starts on the first rank, so of several Black men the lowest is returned.
std::uint8_t FindBlackManOnMainDiagonal(const TChessboard* board, int square) {
  const bool rising = FileOf(square) == RankOf(square);
  for (int i = 0; i < 8; ++i) {
    const int s = rising ? 9 * i : 7 + 7 * i;
    if (IsBlack(board->m_ucSquares[s])) return static_cast<std::uint8_t>(s);
  }
  return NO_SQUARE;
}

std::uint8_t IsSquareAwayFromBlackKingAlongEdge(const TChessboard* board, int square) {
  const std::uint8_t e = GetBlackKingEdge(board);
  if (e == EDGE_NONE) return EDGE_NONE;
  // An odd edge code measures the gap in ranks, an even one in files. A gap of exactly 1 still
  // counts as near and gives 0.
  if (e & 1) return std::abs(RankOf(square) - board->m_cBlackKingRank) > 1 ? 1 : 0;
  return std::abs(FileOf(square) - board->m_cBlackKingFile) > 1 ? 1 : 0;
}

bool IsWhitePawnOnSeventhNearBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile;
  // Clamping the files keeps a king on the a- or h-file from reading squares of the neighbouring
  // rank. The square in front of the pawn must be empty, so a king standing there rules that pawn
  // out.
  for (int f = std::max(kf - 1, 0); f <= std::min(kf + 1, 7); ++f)
    if (board->m_ucSquares[48 + f] == WHITE_PAWN && board->m_ucSquares[56 + f] == EMPTY) return true;
  return false;
}

// Tests the squares above the given rank up to the seventh; the promotion square is not included.
// For rank index 3 these are the indices 6, 5 and 4, and from index 6 on the answer is false.
bool IsPawnPathAttackedByBlack(const TChessboard* board, int file, int rank) {
  for (int r = 6; r > rank; --r)
    if (IsSquareAttackedByBlack(board, file, r)) return true;
  return false;
}

// A square on the first rank has nothing below it and answers true.
bool IsFileBelowEmptyAndUnguarded(const TChessboard* board, int square) {
  for (int s = square - 8; s >= 0; s -= 8)
    if (board->m_ucSquares[s] != EMPTY || IsSquareAttackedByWhite(board, FileOf(s), RankOf(s))) return false;
  return true;
}

// The pawn must stand directly below the square with no White man of any kind beside it, and no
// Black man may stand beside the square itself. On the a- and h-file there is one neighbour to
// check.
bool IsLoneWhitePawnBelowSquare(const TChessboard* board, int file, int rank) {
  if (rank < 1 || board->m_ucSquares[SquareAt(file, rank - 1)] != WHITE_PAWN) return false;
  for (const int df : {-1, 1}) {
    if (!OnBoard(file + df, rank)) continue;
    if (IsWhite(board->m_ucSquares[SquareAt(file + df, rank - 1)])) return false;
    if (IsBlack(board->m_ucSquares[SquareAt(file + df, rank)])) return false;
  }
  return true;
}

bool IsBlackPawnAheadOnFile(const TChessboard* board, int file, int rank) {
  for (int r = rank + 1; r <= 6; ++r)
    if (IsBlackPawnCode(board->m_ucSquares[SquareAt(file, r)])) return true;
  return false;
}

// A pawn counts as blocked when any man stands in front of it and no White man stands on its two
// capture squares. A capture that a pin would forbid still makes it free here. Pawns on the second
// rank are not looked at.
bool HasBlockedBlackPawnOnFile(const TChessboard* board, int file) {
  for (int r = 1; r <= 5; ++r) {
    if (!IsBlackPawnCode(board->m_ucSquares[SquareAt(file, r + 1)]) || board->m_ucSquares[SquareAt(file, r)] == EMPTY)
      continue;
    bool free = false;
    for (const int df : {-1, 1})
      if (OnBoard(file + df, r) && IsWhite(board->m_ucSquares[SquareAt(file + df, r)])) free = true;
    if (!free) return true;
  }
  return false;
}

// Finds the nearest pawn of either colour. 0 can stand for "none" because pawns never stand on the
// first rank. The flag passedMen is set but never cleared, so the caller must start it as false;
// it may be set even when no pawn is found.
int FindPawnBelowOnFile(const TChessboard* board, int file, int rank, bool* passedMen) {
  for (int r = rank - 1; r >= 0; --r) {
    const TFigureCode c = board->m_ucSquares[SquareAt(file, r)];
    if (KindOf(c) == KIND_PAWN) return r;
    if (c != EMPTY) *passedMen = true;
  }
  return 0;
}

int CountBlackPawnMovesFromSquare(const TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  // Below the second rank the reads at s - 8 and s - 9 would fall outside the board.
  if (rank == 0) return 0;
  // One step and two captures, each with four promotion kinds, fill twelve entries.
  TMove moves[12];
  int n = 0;
  const auto add = [&](int to) {
    if (!PinRuleAllowsBlackMove(board, s, to)) return;
    // A move to the first rank is counted once per promotion kind, so a single push can add
    // several moves.
    if (RankOf(to) == 0)
      for (const std::uint8_t kind : PromotionKinds) moves[n++] = MakeMove(s, to, kind);
    else
      moves[n++] = MakeMove(s, to);
  };
  // The step needs the plain pawn code on the square, while the two captures do not look at what
  // stands there.
  if (board->m_ucSquares[s - 8] == EMPTY && board->m_ucSquares[s] == BLACK_PAWN) add(s - 8);
  if (file > 0 && IsWhite(board->m_ucSquares[s - 9])) add(s - 9);
  if (file < 7 && IsWhite(board->m_ucSquares[s - 7])) add(s - 7);
  // Without a check the pin rule is enough. In check the list must also be filtered for moves that
  // answer it, which is done on a copy since the board is const.
  if (board->m_cBlackKingChecker == CHECKER_NONE) return n;
  TChessboard copy = *board;
  return DropIllegalBlackMoves(&copy, moves, static_cast<std::uint8_t>(n));
}

int CountBlackPawnMoves(TChessboard* board) {
  const int checker = board->m_cBlackKingChecker;
  // Against a double check the king alone can move, so no pawn move is possible.
  if (checker == CHECKER_DOUBLE) return 0;
  if (checker == CHECKER_NONE) {
    int n = 0;
    for (int s = 8; s < 64; ++s)
      if (IsBlackPawnCode(board->m_ucSquares[s])) n += CountBlackPawnMovesFromSquare(board, FileOf(s), RankOf(s));
    return n;
  }
  // In a single check the evasions are generated once for the whole side, and the legal ones that
  // start from a pawn are counted.
  TMove evasions[MAX_MOVES];
  std::uint8_t k = GenerateBlackEvasions(board, evasions);
  k = DropIllegalBlackMoves(board, evasions, k);
  int n = 0;
  for (int i = 0; i < k; ++i)
    if (IsBlackPawnCode(board->m_ucSquares[evasions[i].m_ucFrom])) ++n;
  return n;
}

// Gives 0 for a figure that is not shut in, and for any man other than a bishop or rook. A shut-in
// rook gives 1, a shut-in bishop 1 or 2. The bishop case also requires a Black rook or queen on
// the board and a bishop on the edge, with pawns of either colour on all its diagonal neighbours.
std::uint8_t IsBlackFigureShutIn(TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  const int f = FileOf(square), r = RankOf(square);
  const std::uint8_t* fc = board->m_ucFigureCounts;
  if (code == BLACK_BISHOP) {
    if (fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] == 0 || !IsEdgeSquare(square)) return 0;
    for (const int df : {-1, 1})
      for (const int dr : {-1, 1})
        if (OnBoard(f + df, r + dr) && KindOf(board->m_ucSquares[SquareAt(f + df, r + dr)]) != KIND_PAWN) return 0;
    const int wkf = board->m_cWhiteKingFile;
    if (r != 0 || board->m_cWhiteKingRank != 0 || wkf == f) return 1;
    // Walks away from the White king: with the king on c1 and the bishop on f1, a Black pawn on g2
    // or h2 gives 2. The test above has excluded equal files, so the step is not zero.
    for (int x = f + Sign(f - wkf); x >= 0 && x <= 7; x += Sign(f - wkf))
      if (IsBlackPawnCode(board->m_ucSquares[SquareAt(x, 1)])) return 2;
    return 1;
  }
  if (code != BLACK_ROOK) return 0;
  // With the rook lifted, the guard test below asks whether some other Black man defends the
  // neighbour.
  const TSquareLift lift(board, square);
  for (const auto& [df, dr] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
    if (!OnBoard(f + df, r + dr)) continue;
    const int n = SquareAt(f + df, r + dr);
    const TFigureCode c = board->m_ucSquares[n];
    if (!IsBlack(c)) return 0;
    bool stuck = false;
    if (IsBlackPawnCode(c)) {
      const int nf = FileOf(n), nr = RankOf(n);
      // A neighbouring pawn is stuck when its front square is occupied and it has no White man to
      // take. A neighbouring bishop is stuck when all its diagonal neighbours are Black pawns; any
      // other Black man counts as able to move.
      stuck = nr > 0 && board->m_ucSquares[n - 8] != EMPTY && !(nf > 0 && IsWhite(board->m_ucSquares[n - 9])) &&
              !(nf < 7 && IsWhite(board->m_ucSquares[n - 7]));
    } else if (c == BLACK_BISHOP) {
      stuck = true;
      for (const int ef : {-1, 1})
        for (const int er : {-1, 1})
          if (OnBoard(FileOf(n) + ef, RankOf(n) + er) &&
              !IsBlackPawnCode(board->m_ucSquares[SquareAt(FileOf(n) + ef, RankOf(n) + er)]))
            stuck = false;
    }
    if (!stuck || !IsSquareAttackedByBlack(board, FileOf(n), RankOf(n))) return 0;
  }
  return 1;
}

bool AreFreeBlackFiguresOnlyRookByKing(const TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const int n = KeptBlockedCount(board);
  // With two kept-blocked figures listed, Black must have exactly three figures besides king and
  // pawns. The loop then requires each unlisted one to be a rook next to the king.
  if (fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] + fc[FC_BLACK_KNIGHTS] != n + 1) return false;
  const int king = board->BlackKingSquare();
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (!IsBlack(c) || KindOf(c) < KIND_BISHOP) continue;
    bool listed = false;
    for (int i = 0; i < n; ++i) listed = listed || board->m_ucKeptBlockedSquares[i] == s;
    if (!listed && (c != BLACK_ROOK || KingDistance(s, king) != 1)) return false;
  }
  return true;
}

bool IsBlockedFigureNextToSquare(const TChessboard* board, int square) {
  if (!(board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return false;
  const int n = KeptBlockedCount(board);
  for (int i = 0; i < n; ++i) {
    const std::uint8_t s = board->m_ucKeptBlockedSquares[i];
    // The bound passes over entries that hold no square. A blocked figure on the square itself has
    // distance 0 and does not count.
    if (s < 64 && KingDistance(s, square) == 1) return true;
  }
  return false;
}

// Climbs from the board towards the root, at most nine nodes with the moves of both sides counted,
// and takes the newest move by a Black figure other than king or pawn.
std::uint8_t FindLastMovedBlackFigure(const TChessboard* board) {
  constexpr int kSteps = 9;
  const TChessboard* b = board;
  for (int i = 0; i < kSteps && b != nullptr && b->m_pParent != nullptr && b->m_usPliesLeft < b->m_usRootPlies;
       ++i, b = b->m_pParent) {
    const TMove last = b->m_LastMove;
    if (last.IsNull()) continue;
    const TFigureCode code = b->m_ucSquares[last.m_ucTo];
    if (!IsBlack(code) || code == BLACK_KING || KindOf(code) == KIND_PAWN) continue;
    // That newest move decides alone: if its figure has since been taken or replaced, the answer
    // is NO_SQUARE and no older move is tried.
    return board->m_ucSquares[last.m_ucTo] == code ? last.m_ucTo : NO_SQUARE;
  }
  return NO_SQUARE;
}

// The list includes the king and X-ray attackers, so a count of 1 means nothing else backs the
// pawn up. The pawn itself must also be unguarded by Black. 0 can mean "none" because no pawn
// stands on a1.
std::uint8_t FindLoneAttackingBlackPawn(const TChessboard* board, int square) {
  TAttackerList list;
  if (ListUnpinnedBlackAttackersWithKingAndXRays(board, FileOf(square), RankOf(square), list) != 1) return 0;
  const int p = list[0] & ATTACKER_SQUARE_MASK;
  if (!IsBlackPawnCode(board->m_ucSquares[p]) || IsSquareAttackedByBlack(board, FileOf(p), RankOf(p))) return 0;
  return static_cast<std::uint8_t>(p);
}

bool IsEdgeSquareGuardedOnlyByKingAndKnight(const TChessboard* board, int square) {
  if (!IsEdgeSquare(square)) return false;
  TAttackerList list;
  const int n = ListUnpinnedBlackAttackersWithKing(board, FileOf(square), RankOf(square), list);
  int knights = 0;
  for (int i = 0; i < n; ++i) {
    const TFigureCode c = board->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK];
    if (c == BLACK_KNIGHT)
      ++knights;
    else if (c != BLACK_KING)
      return false;
  }
  if (knights == 0) return false;
  // With the Black king at least two steps away the knight's guard is enough; with the king
  // closer, White must attack the square too.
  return KingDistance(square, board->BlackKingSquare()) >= 2 ||
         IsSquareAttackedByWhite(board, FileOf(square), RankOf(square));
}

// Checks line of sight, pins and king safety but not whether the figure can move that way at all,
// so the move must already fit its figure. King moves need just an unattacked target.
bool IsWhiteMoveSafeAndUnpinned(const TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  if (IsWhite(board->m_ucSquares[to]) || !IsWhite(board->m_ucSquares[from])) return false;
  if (OnOneLine(from, to) && !IsWalkClear(board, from, to)) return false;
  if (board->m_ucSquares[from] == WHITE_KING) return !IsSquareAttackedByBlack(board, FileOf(to), RankOf(to));
  if (!PinRuleAllowsWhiteMove(board, from, to)) return false;
  const int bk = board->BlackKingSquare();
  // A figure reported as pinned to the Black king may move along its ray on the same side. From e4
  // with the king on e8, e6 keeps the direction; a4 also shares a line with e8, but a different
  // one, and is refused.
  if (OnOneLine(from, bk)) {
    const bool along = OnOneLine(to, bk) && (Sign(FileOf(to) - FileOf(bk)) == Sign(FileOf(from) - FileOf(bk))) &&
                       (Sign(RankOf(to) - RankOf(bk)) == Sign(RankOf(from) - RankOf(bk)));
    if (!along && IsPinnedToBlackKing(board, FileOf(from), RankOf(from))) return false;
  }
  return true;
}

// Compares two moves two plies apart, both by the same side, whose rooks changed places by file or
// by rank. Ra1-h1 followed by Rh2-a2 fits: the files mirror each other. Both targets must still
// hold White rooks, so one rook going there and back does not count. The older target goes into
// the high byte: h1 (7) and a2 (8) give 7 * 256 + 8 = 1800. 0 means no shuttle.
std::uint16_t FindWhiteRookShuttle(const TChessboard* board) {
  const TChessboard* p = board->m_pParent;
  if (p == nullptr || p->m_pParent == nullptr || p->m_pParent->m_pParent == nullptr) return 0;
  const TMove a = p->m_LastMove;
  const TMove c = p->m_pParent->m_pParent->m_LastMove;
  if (board->m_ucSquares[a.m_ucTo] != WHITE_ROOK || board->m_ucSquares[c.m_ucTo] != WHITE_ROOK) return 0;
  if (FileOf(a.m_ucFrom) != FileOf(a.m_ucTo)) {
    if (FileOf(c.m_ucFrom) == FileOf(c.m_ucTo) || FileOf(a.m_ucFrom) != FileOf(c.m_ucTo) ||
        FileOf(a.m_ucTo) != FileOf(c.m_ucFrom))
      return 0;
  } else if (FileOf(c.m_ucFrom) != FileOf(c.m_ucTo) || RankOf(a.m_ucFrom) != RankOf(c.m_ucTo) ||
             RankOf(a.m_ucTo) != RankOf(c.m_ucFrom)) {
    return 0;
  }
  return static_cast<std::uint16_t>((c.m_ucTo << 8) | a.m_ucTo);
}

// Plays the move on the child slot and reads the checker there. A missing slot or a refused move
// answers false, the same as a move without check.
bool DoesWhiteMoveGiveCheck(TChessboard* board, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return false;
  TMove made = move;
  return MakeWhiteMove(child, made) != MAKE_MOVE_REFUSED && child->m_cBlackKingChecker != CHECKER_NONE;
}

bool IsLastWhiteCaptureNearBlackKingSafe(TChessboard* board, int distance) {
  const TMove last = board->m_LastMove;
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr || last.IsNull() || parent->m_ucSquares[last.m_ucTo] == EMPTY) return false;
  const int t = last.m_ucTo, tf = FileOf(t), tr = RankOf(t);
  const int king = board->BlackKingSquare();
  if (KingDistance(t, king) > distance) return false;
  const int checker = board->m_cBlackKingChecker;
  // When another man gives the check, the capturer must stand next to the king and be guarded with
  // the king lifted off. Black's other possible takers are not asked about in this case.
  if (checker != CHECKER_NONE && checker != t) {
    if (KingDistance(t, king) != 1) return false;
    const TSquareLift lift(board, king);
    return IsSquareAttackedByWhiteScanning(board, tf, tr);
  }
  // Next to the king an unguarded capturer could be taken by the king itself.
  if (KingDistance(t, king) == 1 && !IsSquareAttackedByWhite(board, tf, tr)) return false;
  std::uint8_t taker;
  if (FindUnpinnedBlackAttacker(board, tf, tr, &taker)) return false;
  if (board->m_ucSquares[t] == WHITE_PAWN && tr == 3 && last.m_ucFrom == t - 16)
    for (const int df : {-1, 1})
      if (OnBoard(tf + df, 3) && IsBlackPawnCode(board->m_ucSquares[t + df]) &&
          !DoesBlackMoveExposeKing(board, MakeMove(t + df, t - 8)))
        return false;
  return true;
}

int MaxBlackKingFlightsAfterReply(TChessboard* board) {
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  int best = 0;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    // 9 is more than the eight squares around a king, so it cannot be confused with a real count.
    if (child == nullptr) return 9;
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    // A refused reply is passed over, while a doubtful one makes the whole answer 9. If no reply
    // can be played, the result is 0.
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return 9;
    // Lifting the king lets White's line pieces reach through its square, so a step back along the
    // line is not counted as a flight.
    const TSquareLift lift(child, child->BlackKingSquare());
    best = std::max<int>(best, CountBlackKingFlightSquares(child));
  }
  return best;
}

int FindShortestQueenWinDepth(TChessboard* board, TMove* out, int limit) {
  *out = TMove{};
  // Depths are tried in rising order, which is what makes the first success the shortest.
  for (int d = 1; d <= limit; ++d)
    if (FindWhiteMoveWinningRookWithQueen(board, static_cast<std::uint16_t>(d), out)) return d;
  return 0;
}

// Looks at Black pawns on the second to fourth ranks, from the lowest square up, and returns the
// first that qualifies. Several findings veto the whole search with NO_SQUARE: a White queen
// directly in front of a pawn, a Black guard on the front square of a pawn that otherwise
// qualifies, or a White pawn diagonally in front.
std::uint8_t FindWeakBlackPawnSquare(const TChessboard* board) {
  std::uint8_t answer = NO_SQUARE;
  const int wk = board->WhiteKingSquare();
  for (int p = 8; p < 32; ++p) {
    if (!IsBlackPawnCode(board->m_ucSquares[p])) continue;
    const int f = FileOf(p), r = RankOf(p);
    const TFigureCode below = board->m_ucSquares[p - 8];
    if (IsWhite(below)) {
      if (below == WHITE_QUEEN) return NO_SQUARE;
      continue;
    }
    // Once a pawn is found, the rest of its rank is still examined since a pawn there may veto it;
    // an unblocked pawn on a higher rank ends the search.
    if (answer != NO_SQUARE && r > RankOf(answer)) break;
    const int white = CountWhitePawnsInArea(board, std::max(f - 1, 0), 0, std::min(f + 1, 7), r - 1);
    if (white == 0) {
      // For a pawn on d4 (rank index 3) the White king must be more than four steps away.
      if (KingDistance(wk, p) > r + 1) {
        if (IsSquareAttackedByBlack(board, f, r - 1)) return NO_SQUARE;
        if (answer == NO_SQUARE) answer = static_cast<std::uint8_t>(p);
      }
    } else {
      for (const int df : {-1, 1})
        if (OnBoard(f + df, r - 1) && board->m_ucSquares[SquareAt(f + df, r - 1)] == WHITE_PAWN) return NO_SQUARE;
    }
  }
  return answer;
}

// Bytes 3, 3, 3, 7 give 3. An empty list gives 0 without an entry being read.
int CountLeadingEqualScores(const TMove* moves, int count) {
  int n = 1;
  while (n < count && moves[n].m_ucExtra == moves[0].m_ucExtra) ++n;
  return count == 0 ? 0 : n;
}

// Finds the longest run anywhere in the list: 2, 5, 5, 5, 9 gives 3. Unlike the count above, an
// empty list gives 1.
int LongestRunOfEqualScores(const TMove* moves, int count) {
  int longest = count > 0 ? 1 : 0, run = 1;
  for (int i = 1; i < count; ++i) {
    run = moves[i].m_ucExtra == moves[i - 1].m_ucExtra ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  return std::max(longest, 1);
}
