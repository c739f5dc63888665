/*
 * Collects the men of one side that attack a square, and the sliders lined up behind them, as
 * one-byte entries. ListWithXRays serves both colours through a TSide; it visits pawns, knights,
 * diagonals and lines in that order, while TXRayList appends what is found and tests each entry
 * against the pin rule. The figure counts let it skip whole groups, so they must agree with the
 * squares.
 */
#include "predicates/attacker_xray_lists.h"

#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"

namespace {

struct TSide {
  bool white;
  TFigureCode knight, bishopMask, rookMask;
};
constexpr TSide WHITE_SIDE{true, WHITE_KNIGHT, WHITE_BISHOP_OR_QUEEN, WHITE_ROOK_OR_QUEEN};
constexpr TSide BLACK_SIDE{false, BLACK_KNIGHT, BLACK_BISHOP_OR_QUEEN, BLACK_ROOK_OR_QUEEN};

struct TRay {
  int df, dr;
};
constexpr TRay WHITE_DIAGONALS[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr TRay BLACK_DIAGONALS[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
constexpr TRay LINES[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

class TXRayList {
 public:
  TXRayList(const TChessboard* board, const TSide& side, int target, TAttackerList& out)
      : m_pBoard(board), m_Side(side), m_iTarget(target), m_Out(out) {}

  std::uint8_t Count() const { return static_cast<std::uint8_t>(m_iCount); }

  void Add(int square, bool behind) {
    // A full list drops further men without a sign to the caller.
    if (m_iCount >= ATTACKER_LIST_CAPACITY) return;
    const bool allowed = m_Side.white ? PinRuleAllowsWhiteMove(m_pBoard, square, m_iTarget)
                                      : PinRuleAllowsBlackMove(m_pBoard, square, m_iTarget);
    // A square needs six bits, which leaves 64 and 128 for the flags: square 12, pinned and behind
    // another man, is stored as 204.
    m_Out[m_iCount++] =
        static_cast<std::uint8_t>(square | (allowed ? 0 : ATTACKER_PINNED) | (behind ? ATTACKER_BEHIND : 0));
  }

  // Every slider of the mask along the ray from (file, rank), the first
  // plain unless behind is set; the first other man ends the walk.
  void WalkRay(int file, int rank, const TRay& ray, TFigureCode mask, bool behind) {
    for (int f = file + ray.df, r = rank + ray.dr; OnBoard(f, r); f += ray.df, r += ray.dr) {
      const int s = SquareAt(f, r);
      const TFigureCode c = m_pBoard->m_ucSquares[s];
      if (c == EMPTY) continue;
      // Every bit of the mask must be set, not just one; a king ends the walk even if its code
      // would pass.
      if ((c & mask) != mask || KindOf(c) == KIND_KING) return;
      Add(s, behind);
      behind = true;
    }
  }

 private:
  const TChessboard* m_pBoard;
  TSide m_Side;
  int m_iTarget;
  TAttackerList& m_Out;
  int m_iCount = 0;
};

bool IsSidePawn(const TSide& side, TFigureCode c) { return side.white ? c == WHITE_PAWN : IsBlackPawnCode(c); }

std::uint8_t ListWithXRays(const TChessboard* board, const TSide& side, int a, int b, TAttackerList& out) {
  const int target = SquareAt(a, b);
  TXRayList list(board, side, target, out);
  const std::uint8_t* n = board->m_ucFigureCounts;
  const int own = side.white ? 0 : 1;
  const bool diagonalSliders = n[FC_WHITE_QUEENS + own] + n[FC_WHITE_BISHOPS + own] > 0;
  const bool lineSliders = n[FC_WHITE_QUEENS + own] + n[FC_WHITE_ROOKS + own] > 0;
  // Pawns and the diagonal sliders behind each.
  const int pawnRank = side.white ? b - 1 : b + 1;
  // White pawns never stand on the first rank, so a target below rank index 2 has none under it;
  // for Black the same holds above 5.
  const bool pawnsReach = side.white ? b >= 2 : b <= 5;
  if (n[FC_WHITE_PAWNS + own] > 0 && pawnsReach) {
    for (const int df : {-1, 1}) {
      const int f = a + df;
      if (!OnBoard(f, pawnRank) || !IsSidePawn(side, board->m_ucSquares[SquareAt(f, pawnRank)])) continue;
      list.Add(SquareAt(f, pawnRank), false);
      // Continues the pawn's capture line away from the target: for e4 and a pawn on d3 the step
      // is (-1, -1), on to c2 and b1. The diagonal walk from the target stops at the pawn, so
      // these men are not listed twice.
      if (diagonalSliders) list.WalkRay(f, pawnRank, TRay{df, pawnRank - b}, side.bishopMask, true);
    }
  }
  // Knights.
  if (side.white && board->m_bWhiteListsValid) {
    const int listed = n[FC_WHITE_KNIGHTS] < 2 ? n[FC_WHITE_KNIGHTS] : 2;
    for (int i = 0; i < listed; ++i) {
      const int s = board->m_ucWhiteKnights[i];
      const int df = FileOf(s) - a, dr = RankOf(s) - b;
      // 5 is 1 + 4, a knight's jump, and no other pair of whole distances gives it.
      if (df * df + dr * dr == 5) list.Add(s, false);
    }
  } else {
    const int cls = KnightMoveClassBySquare[target];
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
      // There is no board-edge test here: the offsets of the target's class must already stay on
      // the board.
      const int s = target + KnightMoveOffsetsByClass[cls][i];
      if (board->m_ucSquares[s] == side.knight) list.Add(s, false);
    }
  }
  // Diagonals, then lines.
  if (diagonalSliders)
    for (const TRay& ray : side.white ? WHITE_DIAGONALS : BLACK_DIAGONALS)
      list.WalkRay(a, b, ray, side.bishopMask, false);
  if (!lineSliders) return list.Count();
  for (const TRay& ray : LINES) list.WalkRay(a, b, ray, side.rookMask, false);
  return list.Count();
}

}  // namespace

std::uint8_t ListWhiteAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return ListWithXRays(board, WHITE_SIDE, file, rank, out);
}

std::uint8_t ListBlackAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return ListWithXRays(board, BLACK_SIDE, file, rank, out);
}
