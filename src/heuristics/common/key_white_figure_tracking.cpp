#include "heuristics/common/key_white_figure_tracking.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/search_context.h"
#include "predicates/check_sequences.h"

namespace {

using board_geometry::Sign;

struct TKeyLine {
  TFigureCode pinnable1, pinnable2, pinning;
};

constexpr TKeyLine kRookLine{BLACK_KNIGHT, BLACK_BISHOP, WHITE_ROOK};
constexpr TKeyLine kBishopLine{BLACK_ROOK, BLACK_KNIGHT, WHITE_BISHOP};

// From the square next to the Black king to the edge: White men and empty
// squares are passed until a pinnable Black man is met (any other Black man
// ends the walk); beyond it the first pinning figure is the key figure.
std::uint8_t WalkToKeyFigure(const TChessboard* board, int df, int dr, const TKeyLine& line) {
  bool pinned = false;
  for (int f = board->m_cBlackKingFile + df, r = board->m_cBlackKingRank + dr; OnBoard(f, r); f += df, r += dr) {
    const int s = SquareAt(f, r);
    const TFigureCode code = board->m_ucSquares[s];
    if (pinned) {
      if (code == line.pinning) return static_cast<std::uint8_t>(s);
    } else if (IsBlack(code)) {
      if (code != line.pinnable1 && code != line.pinnable2) return NO_SQUARE;
      pinned = true;
    }
  }
  return NO_SQUARE;
}

// The Black king has just stepped off the rook's file or rank, and White
// still has checks that force mate.
bool HasKingLeftRookLine(const TChessboard* board, int key) {
  const TChessboard* parent = board->m_pParent;
  if (board->m_ucSquares[key] != WHITE_ROOK || parent == nullptr) return false;
  if (board->m_LastMove.m_ucTo != board->BlackKingSquare()) return false;
  if (parent->m_cBlackKingRank != RankOf(key) && parent->m_cBlackKingFile != FileOf(key)) return false;
  TMove check{};
  // The forcing-check search plays on child slots only and restores them.
  return FindCheckForcingBlackReturn(const_cast<TChessboard*>(board), &check) != 0;
}

}  // namespace

std::uint8_t* FindKeyWhiteFigure(const TChessboard* board, std::uint8_t* out) {
  out[0] = NO_SQUARE;
  out[1] = 0;
  const THeuristicSettings& settings = HeuristicSettingsOf(board);
  const int key = settings.m_ucKeyWhiteFigureSquare;
  if (key > 63) return out;
  const bool rook = settings.m_bKeyWhiteFigureIsRook;
  const int kf = FileOf(key), kr = RankOf(key);
  const int bf = board->m_cBlackKingFile, br = board->m_cBlackKingRank;
  if (kf == bf) {
    if (rook) out[0] = WalkToKeyFigure(board, 0, kr > br ? 1 : -1, kRookLine);
  } else if (kr == br) {
    if (rook) out[0] = WalkToKeyFigure(board, Sign(kf - bf), 0, kRookLine);
  } else if (board_geometry::Abs(kf - bf) == board_geometry::Abs(kr - br)) {
    if (!rook) out[0] = WalkToKeyFigure(board, Sign(kf - bf), Sign(kr - br), kBishopLine);
  } else if (rook && HasKingLeftRookLine(board, key)) {
    out[0] = static_cast<std::uint8_t>(key);
    out[1] = 1;
  }
  return out;
}
