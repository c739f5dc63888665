/*
 * Rates what the side to move can win at once: 9 for a promotion, otherwise the value of the
 * dearest enemy man it can take, or 0. The promotion test comes first because no capture scores
 * higher. White's promotions come from the seventh-rank scan, while Black's are tried here by
 * lifting each second-rank pawn and looking at its target squares.
 */
#include "predicates/immediate_gain.h"

#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "predicates/man_capture_tests.h"
#include "predicates/white_promotion_scan.h"

namespace {

constexpr std::uint8_t kPromotionGain = 9;
// Index of h2; a higher square is above the second rank.
constexpr int SECOND_RANK_LAST = 15;

// One value shared by up to two figure codes; a kind that stands alone repeats its code.
struct TCategory {
  TFigureCode first;
  TFigureCode second;
  std::uint8_t value;
};

// Ordered from dearest to cheapest, because BestCapture returns at the first hit; another order
// would no longer give the highest value.
constexpr TCategory kBlackCategories[] = {{BLACK_QUEEN, BLACK_QUEEN, 9},
                                          {BLACK_ROOK, BLACK_ROOK, 5},
                                          {BLACK_BISHOP, BLACK_KNIGHT, 3},
                                          {BLACK_PAWN, BLACK_PAWN, 1}};
constexpr TCategory kWhiteCategories[] = {{WHITE_QUEEN, WHITE_QUEEN, 9},
                                          {WHITE_ROOK, WHITE_ROOK, 5},
                                          {WHITE_BISHOP, WHITE_KNIGHT, 3},
                                          {WHITE_PAWN, WHITE_PAWN, 1}};

bool HasMenOf(const TChessboard* board, const TCategory& category) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  // Only the first code of a category is looked up, so the bishop entry must answer for knights
  // too. A category led by a knight would fall to the default and count White pawns.
  switch (category.first) {
    case BLACK_QUEEN:
      return c[FC_BLACK_QUEENS] != 0;
    case BLACK_ROOK:
      return c[FC_BLACK_ROOKS] != 0;
    case BLACK_BISHOP:
      return c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] != 0;
    case BLACK_PAWN:
      return c[FC_BLACK_PAWNS] != 0;
    case WHITE_QUEEN:
      return c[FC_WHITE_QUEENS] != 0;
    case WHITE_ROOK:
      return c[FC_WHITE_ROOKS] != 0;
    case WHITE_BISHOP:
      return c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] != 0;
    default:
      return c[FC_WHITE_PAWNS] != 0;
  }
}

// The table must list the men of the side being taken. The result is the taken man's value, with
// nothing deducted for a recapture.
template <bool WhiteTakes>
std::uint8_t BestCapture(TChessboard* board, const TCategory (&categories)[4]) {
  for (const TCategory& category : categories) {
    if (!HasMenOf(board, category)) continue;
    for (const int s : board_geometry::kAllSquares) {
      const TFigureCode man = board->m_ucSquares[s];
      if (man != category.first && man != category.second) continue;
      if (WhiteTakes ? IsManCapturableByWhite(board, s) : IsManCapturableByBlack(board, s)) return category.value;
    }
  }
  return 0;
}

// With the pawn lifted: a Black pawn promoting onto the target that White
// cannot take, legal for the pin.
bool BlackPromotesOnto(TChessboard* board, int pawn, int target) {
  // With the pawn off e2, a White rook on e5 bears on e1, so a promotion there is refused.
  return !IsManCapturableByWhite(board, target) && PinRuleAllowsBlackMove(board, pawn, target);
}

bool CanBlackPromoteSafely(TChessboard* board) {
  const std::int8_t checker = board->m_cBlackKingChecker;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    // The squares run upward from a1, so once a pawn stands above h2 no later one can be on the
    // second rank.
    if (s > SECOND_RANK_LAST) return false;
    const int f = FileOf(s);
    board->m_ucSquares[s] = EMPTY;
    bool promotes = false;
    if (checker != CHECKER_NONE) {
      // In check, only taking the checker is tried. On the first rank its square number equals its
      // file, so a pawn on b2 can take a checker on 0 (a1) or 2 (c1).
      if (checker <= 7 && ((f > 0 && checker == f - 1) || (f < 7 && checker == f + 1)))
        promotes = BlackPromotesOnto(board, s, checker);
    } else {
      if (board->m_ucSquares[s - 8] == EMPTY) promotes = BlackPromotesOnto(board, s, s - 8);
      for (const int side : {-1, 1}) {
        const int target = s - 8 + side;
        // The file test must come before the board is read: for a pawn on a2 the left target is 8
        // - 8 - 1 = -1.
        if (promotes || f + side < 0 || f + side > 7 || !IsWhite(board->m_ucSquares[target])) continue;
        promotes = BlackPromotesOnto(board, s, target);
      }
    }
    // The pawn goes back before the result is looked at, so both ways out leave the board as it
    // was.
    board->m_ucSquares[s] = BLACK_PAWN;
    if (promotes) return true;
  }
  return false;
}

}  // namespace

std::uint8_t GetImmediateGainOfSideToMove(TChessboard* board) {
  if (board->IsWhiteToMove()) {
    // The promotion stage is the seventh-rank scan in its plain mode.
    if (FindPromotableWhitePawn(board, TPromotionScanMode::Plain) != 0) return kPromotionGain;
    return BestCapture<true>(board, kBlackCategories);
  }
  if (CanBlackPromoteSafely(board)) return kPromotionGain;
  return BestCapture<false>(board, kWhiteCategories);
}
