/*
 * Tests how exposed White's men are, using attacker scans, pin tests and trial moves. The queen
 * test finds her square, lists the Black men attacking her, then branches on the check White
 * stands in. The threat test and the rook-and-queen check test come down to whether Black can take
 * the man concerned, with the king as taker only where White has no cover. Where the queen or the
 * Black king would leave its square, it is lifted during the scan, so that lines through that
 * square count as open.
 */
#include "heuristics/common/white_attack_tests.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/king_shelter_tests.h"
#include "predicates/side_move_lists.h"
#include "predicates/threat_moves.h"

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

namespace {

bool OnEdgeLine(int square) {
  return FileOf(square) == 0 || FileOf(square) == 7 || RankOf(square) == 0 || RankOf(square) == 7;
}

// Whether the pin test applies to the man on the square at all: a man on
// an edge line can be pinned only along that edge, with the king on it.
bool IsPinTestApplicable(int man, int king) {
  if (!OnEdgeLine(man)) return true;
  if (!OnEdgeLine(king)) return false;
  // A man on a4 with the king on e1 fails both tests, since no slider can stand beyond the edge;
  // with the king on a1 the shared file makes the pin test worthwhile.
  const bool sameEdgeFile = FileOf(man) == FileOf(king) && (FileOf(man) == 0 || FileOf(man) == 7);
  const bool sameEdgeRank = RankOf(man) == RankOf(king) && (RankOf(man) == 0 || RankOf(man) == 7);
  return sameEdgeFile || sameEdgeRank;
}

// The step from `from` to `to` keeps to the line through `king` and `from`.
bool MovesAlongLine(int king, int from, int to) {
  // Compares the two directions by cross product, so steps towards and away from the king both
  // pass. With the king on e1, e2 to e4 gives 0 on both sides and passes; e2 to d3 gives -1
  // against 0 and fails.
  const int df = FileOf(from) - FileOf(king), dr = RankOf(from) - RankOf(king);
  const int sf = FileOf(to) - FileOf(from), sr = RankOf(to) - RankOf(from);
  return sf * dr == sr * df;
}

// A White pawn that has just made its double step can be taken en passant
// by a Black pawn beside it without exposing the Black king.
bool CanBlackTakeDoubleStepEnPassant(TChessboard* board, int square) {
  const TMove last = board->m_LastMove;
  if (board->m_ucSquares[square] != WHITE_PAWN || last.m_ucTo != square || RankOf(square) != 3 ||
      last.m_ucFrom + 16 != square || board->IsWhiteToMove())
    return false;
  for (const int df : {-1, 1}) {
    const int f = FileOf(square) + df;
    if (!OnBoard(f, 3) || board->m_ucSquares[SquareAt(f, 3)] != BLACK_PAWN) continue;
    // The capture lands on the square the pawn skipped: after 12 to 28 that is 20, one rank behind
    // the pawn.
    if (!DoesBlackMoveExposeKing(board, MakeMove(SquareAt(f, 3), square - 8))) return true;
  }
  return false;
}

// A White man on the square is safe for the uncapturable-check test.
bool IsCheckingManSafe(TChessboard* board, int square) {
  const std::int8_t checker = board->m_cBlackKingChecker;
  if (checker == CHECKER_NONE || checker == square) return !IsWhiteManCapturable(board, square);
  // Here another man gives the check, or the check is double, so only the king is weighed as taker
  // and a man two or more squares away counts as safe.
  if (KingDistance(square, board->BlackKingSquare()) > 1) return true;
  TSquareLift king(board, board->BlackKingSquare());
  return IsSquareAttackedByWhiteScanning(board, FileOf(square), RankOf(square));
}

bool GivesUncapturableCheckFrom(TChessboard* board, int man) {
  const int king = board->BlackKingSquare();
  const int df = Abs(FileOf(man) - FileOf(king)), dr = Abs(RankOf(man) - RankOf(king));
  if (df <= 1 && dr <= 1) {
    // With White to move, a man beside the king on its file or rank counts without a safety test.
    // A diagonal neighbour passes on to the line tests below.
    if (!board->IsWhiteToMove() && !IsCheckingManSafe(board, man)) return false;
    if (df == 0 || dr == 0) return true;
  }
  if (df == 1 && ReachesLineBeyondBlackKing(board, man, true)) return IsCheckingManSafe(board, man);
  if (dr == 1 && ReachesLineBeyondBlackKing(board, man, false)) return IsCheckingManSafe(board, man);
  return false;
}

}  // namespace

int SingleWhiteQueenSquare(const TChessboard* board) {
  const int queens = board->m_ucFigureCounts[FC_WHITE_QUEENS];
  if (queens == 0) return NO_SQUARE;
  // A valid piece list answers even with several queens; without one, only a lone queen can be
  // found by the scan.
  if (board->m_bWhiteListsValid) return board->m_ucWhiteQueen;
  if (queens > 1) return NO_SQUARE;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_QUEEN) return s;
  return NO_SQUARE;
}

bool IsWhiteManCapturable(const TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  if (KingDistance(square, board->BlackKingSquare()) == 1 && !IsSquareAttackedByWhite(board, f, r)) return true;
  std::uint8_t taker;
  return FindUnpinnedBlackAttacker(board, f, r, &taker);
}

bool IsWhiteManSafeAfterMove(TChessboard* child, int square) {
  if (IsWhiteManCapturable(child, square)) return false;
  return !CanBlackTakeDoubleStepEnPassant(child, square);
}

bool IsWhiteQueenLost(TChessboard* board, std::uint8_t* singleDefence) {
  if (singleDefence != nullptr) *singleDefence = 0;
  // Step 1: the queen.
  const int queen = SingleWhiteQueenSquare(board);
  if (queen == NO_SQUARE) return false;
  const int qf = FileOf(queen), qr = RankOf(queen);
  // Step 2: what attacks it.
  TAttackerList attackers;
  const int n = ListBlackAttackersForExchange(board, qf, qr, attackers);
  if (n == 0) return false;
  // Step 3: a double check leaves no time.
  const std::int8_t checker = board->m_cWhiteKingChecker;
  if (checker == CHECKER_DOUBLE) return true;
  // Step 4: not in check, the queen runs to a square Black cannot take on.
  if (checker == CHECKER_NONE) {
    TMove moves[FIGURE_MOVES_CAPACITY];
    std::uint8_t count = GenerateWhiteFigureMoves(board, queen, moves);
    count = DropWhiteMovesLeavingPinLine(board, moves, count);
    // The moves are judged without being made, so the queen must be off her square: otherwise she
    // would shield the squares behind her from a rook on the same file, and would count as cover
    // for her own destination.
    TSquareLift lift(board, queen);
    for (int i = 0; i < count; ++i) {
      const int d = moves[i].m_ucTo;
      std::uint8_t taker;
      if (FindUnpinnedBlackAttacker(board, FileOf(d), RankOf(d), &taker)) continue;
      if (KingDistance(d, board->BlackKingSquare()) != 1) return false;
      if (IsSquareAttackedByWhiteScanning(board, FileOf(d), RankOf(d))) return false;
    }
    return true;
  }
  // Step 5: a single check; the queen helps only when it sees the checker.
  if (!AreAligned(queen, checker) || !IsWalkClear(board, queen, checker)) return true;
  TAttackerList guards, takers;
  const int k = ListBlackAttackersForExchange(board, FileOf(checker), RankOf(checker), guards);
  const int w = ListWhiteAttackersForExchange(board, FileOf(checker), RankOf(checker), takers);
  if (k == 0) return false;
  // The checker is the queen's only attacker, so taking it ends both troubles. With two or more
  // White takers the queen need not recapture herself and is not lost; with at most one, the
  // guarded checker costs her.
  if (n == 1 && (attackers[0] & ATTACKER_SQUARE_MASK) == checker) {
    if (w <= 1) {
      if (singleDefence != nullptr) *singleDefence = 1;
      return true;
    }
    return false;
  }
  // The queen survives here only with a single attacker and more White takers than guards on the
  // checker: two takers against one guard keep her, two against two do not, and a second attacker
  // always loses her.
  return !(n == 1 && w > k);
}

std::uint8_t DropWhiteMovesLeavingPinLine(TChessboard* board, TMove* moves, std::uint8_t count) {
  if ((board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) != 0) return DropIllegalWhiteMoves(board, moves, count);
  const int king = board->WhiteKingSquare();
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const int from = moves[i].m_ucFrom, to = moves[i].m_ucTo;
    // The cheap geometric tests run first, so the pin lookup is made only for men that really
    // leave a line through the king. King moves pass unfiltered here. Kept moves slide down within
    // the same array, which is sound because kept never exceeds i.
    const bool dropped = from != king && AreAligned(from, king) && !MovesAlongLine(king, from, to) &&
                         IsPinTestApplicable(from, king) && IsPinnedToWhiteKing(board, FileOf(from), RankOf(from));
    if (!dropped) moves[kept++] = moves[i];
  }
  return static_cast<std::uint8_t>(kept);
}

bool HasSafeWhiteThreatMove(TChessboard* board) {
  // White's threat moves exist only with White to move.
  if (!board->IsWhiteToMove()) return false;
  TMove moves[MAX_MOVES];
  const int count = ListThreatMoves(board, moves);
  return SomeListedWhiteMovePasses(board, moves, count, [](TChessboard* child, TMove move) {
    const std::int8_t checker = child->m_cBlackKingChecker;
    const int to = move.m_ucTo;
    if (checker == CHECKER_DOUBLE) {
      if (KingDistance(to, child->BlackKingSquare()) > 1) return true;
      TSquareLift king(child, child->BlackKingSquare());
      return IsSquareAttackedByWhiteScanning(child, FileOf(to), RankOf(to));
    }
    // After a discovered check the man Black would have to take is the checker, not the man that
    // moved. The double check is settled above because only the king can then reply.
    const int judged = checker == CHECKER_NONE ? to : checker;
    return IsWhiteManSafeAfterMove(child, judged);
  });
}

bool CanWhiteRookOrQueenGiveUncapturableCheck(TChessboard* board) {
  const auto scan = [&](TFigureCode code, const std::uint8_t* listed, int listedCount) {
    if (board->m_bWhiteListsValid) {
      for (int i = 0; i < listedCount; ++i)
        if (GivesUncapturableCheckFrom(board, listed[i])) return true;
      return false;
    }
    for (const int s : board_geometry::kAllSquares)
      if (board->m_ucSquares[s] == code && GivesUncapturableCheckFrom(board, s)) return true;
    return false;
  };
  // With valid lists at most two rooks are tried; the board scan used otherwise has no such cap.
  // The queen is a single field passed as a list of one, so its count must not exceed 1.
  const int rooks = board->m_ucFigureCounts[FC_WHITE_ROOKS] < 2 ? board->m_ucFigureCounts[FC_WHITE_ROOKS] : 2;
  if (scan(WHITE_ROOK, board->m_ucWhiteRooks, rooks)) return true;
  const int queens = board->m_ucFigureCounts[FC_WHITE_QUEENS] > 0 ? 1 : 0;
  return scan(WHITE_QUEEN, &board->m_ucWhiteQueen, queens);
}
