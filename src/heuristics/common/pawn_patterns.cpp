/*
 * Recognises two blockade-like positions and fills the kept-blocked list with Black men. Both
 * pattern tests run from cheap count checks to board scans and give up at the first condition that
 * fails. The bishop test examines each Black pawn's single step, while the queen test compares
 * fixed squares round both kings before it asks about mobility and promotion. The two list fillers
 * share one loop and differ in the codes they take.
 */
#include "heuristics/common/pawn_patterns.h"

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "heuristics/common/pass_first_predicates.h"
#include "heuristics/common/sound_move_counts.h"
#include "predicates/pawn_race_tests.h"

namespace {

constexpr int kPawnBarrierMinPlies = 16;

// A pin needs the pawn on a rank, file or diagonal of its king, so other squares are turned away
// before the pin test is called.
bool IsPinnedBlackPawn(const TChessboard* board, int s) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int df = FileOf(s) - kf, dr = RankOf(s) - kr;
  if (df != 0 && dr != 0 && df != dr && df != -dr) return false;
  return IsPinnedToBlackKing(board, FileOf(s), RankOf(s));
}

bool CanBlackPawnCapture(const TChessboard* board, int s) {
  const int f = FileOf(s), r = RankOf(s);
  if (r == 0) return false;
  for (const int df : {-1, 1})
    if (f + df >= 0 && f + df < 8 && IsWhite(board->m_ucSquares[SquareAt(f + df, r - 1)])) return true;
  return false;
}

bool HasWhiteBishopAmong(const TChessboard* board, const TAttackerList& list, int n) {
  // Entries carry flag bits beside the square, so they are masked before they index the board.
  for (int i = 0; i < n; ++i)
    if (board->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK] == WHITE_BISHOP) return true;
  return false;
}

std::uint8_t AddAll(TChessboard* board, bool figures) {
  std::uint8_t added = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    const bool take = figures ? (IsBlack(c) && c > BLACK_PAWN) : c == BLACK_PAWN;
    // Men the list does not take are left out of the count, so the result can be lower than the
    // number of matching men.
    if (take && AddDontLetFigureUnblockSquareWithKey(board, s) != KEPT_BLOCKED_NOT_ADDED) ++added;
  }
  return added;
}

}  // namespace

bool AreBlackPawnMovesLosingToBishops(TChessboard* board) {
  if (board->m_usPliesLeft < kPawnBarrierMinPlies || board->m_ucFigureCounts[FC_WHITE_BISHOPS] == 0 ||
      board->m_ucFigureCounts[FC_BLACK_PAWNS] < 3 || HasBlackNonKingSafeMove(board))
    return false;
  int counted = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlackPawnCode(board->m_ucSquares[s])) continue;
    // Stands before the filters below, so a capture by a pinned or capture-only pawn also ends the
    // pattern.
    if (CanBlackPawnCapture(board, s)) return false;
    if (board->m_ucSquares[s] != BLACK_PAWN || RankOf(s) == 0) continue;
    const int front = s - 8;
    // A blocked or pinned pawn is passed over: it neither counts nor spoils the pattern.
    if (board->m_ucSquares[front] != EMPTY || IsPinnedBlackPawn(board, s)) continue;
    for (const int df : {-1, 1}) {
      const int f = FileOf(s) + df;
      // An unpinned pawn beside this one guards its front square and could recapture there. For a
      // pawn on e5 the front is e4, which pawns on d5 and f5 both cover.
      if (f >= 0 && f < 8 && IsBlackPawnCode(board->m_ucSquares[SquareAt(f, RankOf(s))]) &&
          !IsPinnedBlackPawn(board, SquareAt(f, RankOf(s))))
        return false;
    }
    // The pawn is lifted from s for this test because it will have left that square when Black
    // recaptures.
    if (IsSquareCapturableByBlackWithout(board, FileOf(front), RankOf(front), s)) return false;
    TAttackerList attackers;
    const int n = ListUnpinnedWhiteAttackers(board, FileOf(front), RankOf(front), attackers);
    if (!HasWhiteBishopAmong(board, attackers, n)) return false;
    ++counted;
  }
  return counted > 2;
}

std::uint8_t AddBlackFiguresToFiguresNotToUnblock(TChessboard* board) { return AddAll(board, true); }
std::uint8_t AddBlackPawnsToFiguresNotToUnblock(TChessboard* board) { return AddAll(board, false); }

std::uint8_t IsQueenAgainstPawnBlockadePattern(TChessboard* board) {
  const std::uint8_t* n = board->m_ucFigureCounts;
  if (n[FC_WHITE_QUEENS] != 1 || n[FC_WHITE_ROOKS] + n[FC_WHITE_BISHOPS] + n[FC_WHITE_KNIGHTS] != 0 ||
      n[FC_WHITE_PAWNS] == 0)
    return 0;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  // Rank indexes start at 0, so the king must stand on the fourth rank or higher, one step from
  // the nearest edge.
  if (board->EdgeDistanceOfBlackKing() != 1 || kr < 3) return 0;
  int pawns = 0;
  for (int f = kf - 1; f <= kf + 1; ++f)
    for (int r = kr - 1; r <= kr + 1; ++r)
      if (OnBoard(f, r) && IsBlackPawnCode(board->m_ucSquares[SquareAt(f, r)])) ++pawns;
  if (pawns != 3) return 0;
  // Squares off the board read as a White king, which fails the empty test and both pawn tests.
  const auto at = [&](int f, int r) { return OnBoard(f, r) ? board->m_ucSquares[SquareAt(f, r)] : WHITE_KING; };
  // With the king on g4 this asks for a White pawn on g2, a Black pawn on g3, and f3 and h3 empty.
  // The other two pawns of the three then stand beside or above the king.
  if (at(kf, kr - 2) != WHITE_PAWN || !IsBlackPawnCode(at(kf, kr - 1)) || at(kf - 1, kr - 1) != EMPTY ||
      at(kf + 1, kr - 1) != EMPTY)
    return 0;
  const int wf = board->m_cWhiteKingFile;
  // The White king is held by a Black pawn directly in front of it that another Black man guards.
  // In the g4 example, a king on f1 faces a pawn on f2 covered from g3.
  if (board->m_cWhiteKingRank != 0 || !IsBlackPawnCode(at(wf, 1)) || !IsSquareAttackedByBlackWithoutKing(board, wf, 1))
    return 0;
  if (HasMobileBlackFigure(board) != 0) return 0;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_PAWN && IsWhitePawnPromotionUnstoppable(board, s)) return 0;
  return kr == 3 ? 255 : 1;
}
