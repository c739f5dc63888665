#pragma once
// The checks, exposures and counts that both make-moves need, once for each
// colour: `White` is the side that moves. Internal to the two make-moves.

#include <array>
#include <cassert>
#include <cstdint>

#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/figure_codes.h"
#include "board/line_rights.h"
#include "board/search_context.h"

namespace make_move_side {

using board_geometry::FirstManAlong;
using board_geometry::FirstManBeyondVacated;
using board_geometry::IsStraightStep;
using board_geometry::LineFromTo;
using board_geometry::TLineStep;

template <bool White>
struct TSide {
  // The mover's sliders, the opponent's sliders, and the rank step of the
  // mover's pawn captures toward the opponent's king.
  static constexpr TFigureCode kRookOrQueen = White ? WHITE_ROOK_OR_QUEEN : BLACK_ROOK_OR_QUEEN;
  static constexpr TFigureCode kBishopOrQueen = White ? WHITE_BISHOP_OR_QUEEN : BLACK_BISHOP_OR_QUEEN;
  static constexpr TFigureCode kOpponentRookOrQueen = White ? BLACK_ROOK_OR_QUEEN : WHITE_ROOK_OR_QUEEN;
  static constexpr TFigureCode kOpponentBishopOrQueen = White ? BLACK_BISHOP_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
  static constexpr int kPawnCaptureRankStep = White ? 1 : -1;
};

// The count index of a captured opponent's man of the kind, -1 for a king.
template <bool White>
int CapturedCountIndex(std::uint8_t kind) {
  switch (kind) {
    case KIND_QUEEN:
      return White ? FC_BLACK_QUEENS : FC_WHITE_QUEENS;
    case KIND_ROOK:
      return White ? FC_BLACK_ROOKS : FC_WHITE_ROOKS;
    case KIND_BISHOP:
      return White ? FC_BLACK_BISHOPS : FC_WHITE_BISHOPS;
    case KIND_KNIGHT:
      return White ? FC_BLACK_KNIGHTS : FC_WHITE_KNIGHTS;
    case KIND_PAWN:
      return White ? FC_BLACK_PAWNS : FC_WHITE_PAWNS;
    default:
      return -1;
  }
}

// A captured opponent's man leaves the counts (the capture-only pawn 0xA2
// was never counted), and the first three captures of the mover's side in
// the line are recorded with their squares.
template <bool White>
[[gnu::always_inline]] inline void UncountAndRecordCapture(TChessboard* b, TSearchStatePlain& st, TFigureCode captured,
                                                           int capturedSquare) {
  if (!White || captured != BLACK_CAPTURE_ONLY_PAWN) {
    const int index = CapturedCountIndex<White>(KindOf(captured));
    assert(index >= 0 && b->m_ucFigureCounts[index] > 0);
    if (index >= 0 && b->m_ucFigureCounts[index] > 0) --b->m_ucFigureCounts[index];
  }
  constexpr std::uint8_t kMask = White ? PF_WHITE_CAPTURES : PF_BLACK_CAPTURES;
  constexpr int kShift = White ? PF_WHITE_CAPTURES_SHIFT : PF_BLACK_CAPTURES_SHIFT;
  const int recorded = (b->m_ucPlayFlags & kMask) >> kShift;
  if (recorded < 3) {
    (White ? st.m_Line.m_ucWhiteCapturedCodes : st.m_Line.m_ucBlackCapturedCodes)[recorded] = captured;
    (White ? st.m_Line.m_ucWhiteCaptureSquares : st.m_Line.m_ucBlackCaptureSquares)[recorded] =
        static_cast<std::uint8_t>(capturedSquare);
    b->m_ucPlayFlags = static_cast<std::uint8_t>(b->m_ucPlayFlags + (1 << kShift));
  }
}

inline void AddChecker(std::int8_t& checker, int square) {
  if (checker == CHECKER_NONE)
    checker = static_cast<std::int8_t>(square);
  else if (checker != square)
    checker = CHECKER_DOUBLE;
}

// The reach bits (board_geometry::kReachTable) by which a man of the
// mover's of each kind gives check; none for the king.
template <bool White>
struct TCheckReach {
  static constexpr std::array<std::uint8_t, 32> Make() {
    std::array<std::uint8_t, 32> bits{};
    bits[KIND_PAWN] = White ? board_geometry::kWhitePawnReach : board_geometry::kBlackPawnReach;
    bits[KIND_BISHOP] = KIND_BISHOP;
    bits[KIND_ROOK] = KIND_ROOK;
    bits[KIND_QUEEN] = KIND_QUEEN;
    bits[KIND_KNIGHT] = KIND_KNIGHT;
    return bits;
  }
  static constexpr std::array<std::uint8_t, 32> kByKind = Make();
};

// Whether the mover's man on `square` gives check to the king on `king` by
// its own move rule.
template <bool White>
[[gnu::always_inline]] inline bool ManChecks(const TChessboard* b, int square, int king) {
  const std::uint8_t kind = KindOf(b->m_ucSquares[square]);
  if ((board_geometry::kReachTable.kinds[square][king] & TCheckReach<White>::kByKind[kind]) == 0) return false;
  return (kind & KIND_QUEEN) == 0 || board_geometry::IsAlignedWalkClear(b, square, king);
}

// A move on a board without plies, or with more than the stack holds,
// would make a child outside the stack.
[[gnu::always_inline]] inline bool HasPliesToSpend(const TChessboard* b) {
  return b->m_usPliesLeft != 0 && b->m_usPliesLeft < NODE_STACK_SIZE;
}

// The move as the board records it, with its en-passant mark, which the
// caller's move is given too. The move is read as one word before its mark
// byte is written (a whole read after that byte's store would wait for the
// store), and kept as one word to be stored whole.
[[gnu::always_inline]] inline TMove MarkMade(TMove& move, bool enPassant) {
  const std::uint32_t word = (move.AsWord() & 0x00FFFFFFU) | static_cast<std::uint32_t>(enPassant) << 24;
  move.m_ucExtra = enPassant ? 1 : 0;
  return TMove::FromWord(word);
}

// A king's step that needs no rare step (no castling, no promotion): the
// king stands on the target, and the man it takes, if any, is returned.
template <bool White>
[[gnu::always_inline]] inline TFigureCode StepKing(TChessboard* b, const TMove& move) {
  const TFigureCode captured = b->m_ucSquares[move.m_ucTo];
  b->m_ucSquares[move.m_ucTo] = White ? WHITE_KING : BLACK_KING;
  b->m_ucSquares[move.m_ucFrom] = EMPTY;
  return captured;
}

// The mover's slider that now sees the king through the vacated square, or -1.
// Without a slider of the line's kind nothing can be discovered.
template <bool White>
[[gnu::always_inline]] inline int DiscoveredChecker(const TChessboard* b, int vacated, int king) {
  const TLineStep line = LineFromTo(king, vacated);
  if (line.step == 0) return -1;
  const bool straight = IsStraightStep(line.step);
  const auto* c = b->m_ucFigureCounts;
  const int queens = c[White ? FC_WHITE_QUEENS : FC_BLACK_QUEENS];
  const int others =
      straight ? c[White ? FC_WHITE_ROOKS : FC_BLACK_ROOKS] : c[White ? FC_WHITE_BISHOPS : FC_BLACK_BISHOPS];
  if (queens + others == 0) return -1;
  const int s = FirstManBeyondVacated(b, king, vacated, line);
  if (s < 0) return -1;
  const TFigureCode mask = straight ? TSide<White>::kRookOrQueen : TSide<White>::kBishopOrQueen;
  return (b->m_ucSquares[s] & mask) == mask ? s : -1;
}

// The men that give check to the opponent's king after the move: the man on
// the checking square and the sliders behind the one or two vacated squares.
template <bool White>
[[gnu::always_inline]] inline std::int8_t FindOpponentKingChecker(const TChessboard* b, int checkingSquare, int from,
                                                                  int alsoVacated) {
  const int king = White ? b->BlackKingSquare() : b->WhiteKingSquare();
  std::int8_t checker = CHECKER_NONE;
  if (ManChecks<White>(b, checkingSquare, king)) AddChecker(checker, checkingSquare);
  const int d1 = DiscoveredChecker<White>(b, from, king);
  if (d1 >= 0) AddChecker(checker, d1);
  if (alsoVacated >= 0) {
    const int d2 = DiscoveredChecker<White>(b, alsoVacated, king);
    if (d2 >= 0) AddChecker(checker, d2);
  }
  return checker;
}

// The steps every made move ends its board work with: record the move,
// find the check it gives the opponent's king, spend the ply. The short roads
// record the move as soon as they mark it and end with the other two.
template <bool White>
[[gnu::always_inline]] inline void RecordCheckAndPly(TChessboard* b, int checkingSquare, int from, int alsoVacated) {
  (White ? b->m_cBlackKingChecker : b->m_cWhiteKingChecker) =
      FindOpponentKingChecker<White>(b, checkingSquare, from, alsoVacated);
  --b->m_usPliesLeft;
}
template <bool White>
[[gnu::always_inline]] inline void RecordMove(TChessboard* b, TMove made, int checkingSquare, int from,
                                              int alsoVacated) {
  b->m_LastMove = made;
  RecordCheckAndPly<White>(b, checkingSquare, from, alsoVacated);
}

// The mover's king would stand in check along the line through the vacated
// square. Only the line through that square can have opened.
template <bool White>
[[gnu::always_inline]] inline bool ExposesOwnKing(const TChessboard* b, int vacated) {
  const int king = White ? b->WhiteKingSquare() : b->BlackKingSquare();
  const TLineStep line = LineFromTo(king, vacated);
  if (line.step == 0) return false;
  const auto* c = b->m_ucFigureCounts;
  const bool straight = IsStraightStep(line.step);
  const int rooks = White ? c[FC_BLACK_ROOKS] : c[FC_WHITE_ROOKS];
  const int bishops = White ? c[FC_BLACK_BISHOPS] : c[FC_WHITE_BISHOPS];
  const int queens = White ? c[FC_BLACK_QUEENS] : c[FC_WHITE_QUEENS];
  if (straight && rooks + queens == 0) return false;
  if (!straight && bishops + queens == 0) return false;
  const int s = FirstManAlong(b, king, line);
  if (s < 0) return false;
  const TFigureCode mask = straight ? TSide<White>::kOpponentRookOrQueen : TSide<White>::kOpponentBishopOrQueen;
  return (b->m_ucSquares[s] & mask) == mask;
}

// The castling rook's square must hold the root's man, and no move of the
// line may have landed on it.
inline bool MayCastleWithRook(const TChessboard* b, int rookSquare) {
  const TChessboard* root = b->m_pSearchContext->m_State->m_Line.m_pRootNode;
  const TChessboard* parent = b->m_pParent != nullptr ? b->m_pParent : b;
  if (root == nullptr || parent->m_ucSquares[rookSquare] != root->m_ucSquares[rookSquare]) return false;
  return b->m_pParent == nullptr || !HasLineMoveLandedOn(b->m_pParent, rookSquare);
}

}  // namespace make_move_side
