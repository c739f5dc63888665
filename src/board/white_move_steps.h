#pragma once
// The steps of a White move that the search's make-move (make_white_move.cpp)
// and the mate tests' quick one (search/quick_white_move.cpp) share, written
// once. Each make-move keeps its own step list; the steps are forced inline
// ([[gnu::always_inline]]), so that both compile to the code they had when
// each wrote its steps out.
// With `Plain` a step judges by chess alone: no locked-area bishop lifted at
// the root, no single-queen-mate king rule, no refusal by the material rules.

#include <cstdint>

#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/chessboard.h"
#include "board/line_rights.h"
#include "board/make_move_patterns.h"
#include "board/make_move_side.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"

namespace white_move_steps {

[[gnu::always_inline]] inline bool ListContains(const std::uint8_t* squares, int count, int capacity, int square) {
  if (count > capacity) count = capacity;
  for (int i = 0; i < count; ++i)
    if (squares[i] == square) return true;
  return false;
}

// The special rules of the problem: one-colour play, or locked-area play,
// where the Black bishop whose colour makes the area takes no part and the
// search lifts it off the board at the root.
template <bool Plain>
[[gnu::always_inline]] inline bool PassesSpecialRules(TChessboard* b, const TMove& move) {
  const int mode = b->m_ucPlayFlags & PF_SPECIAL_RULES;
  if (mode == 0) return true;
  const int from = move.m_ucFrom, to = move.m_ucTo;
  if (mode != 3) {
    if (SquareColor(to) != (mode & 1)) return false;
    return !(b->m_ucSquares[from] == WHITE_PAWN && to == from + 16);
  }
  const TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  if (!Plain && b->m_usPliesLeft == b->m_usRootPlies) {
    for (const int s : board_geometry::kAllSquares)
      if (b->m_ucSquares[s] == BLACK_BISHOP) {
        b->m_ucSquares[s] = EMPTY;
        if (b->m_ucFigureCounts[FC_BLACK_BISHOPS] > 0) --b->m_ucFigureCounts[FC_BLACK_BISHOPS];
        break;
      }
  }
  const int targets = st.m_Root.m_ucForbiddenTargetCount;
  const int paths = st.m_Root.m_ucForbiddenPathCount;
  constexpr int kTargetCapacity = sizeof st.m_Root.m_ucForbiddenTargetSquares;
  constexpr int kPathCapacity = sizeof st.m_Root.m_ucForbiddenPathSquares;
  if (ListContains(st.m_Root.m_ucForbiddenTargetSquares, targets, kTargetCapacity, to)) return false;
  if (ListContains(st.m_Root.m_ucForbiddenPathSquares, paths, kPathCapacity, to)) return false;
  // Black's last move left a lock square: the lock is broken for good.
  if (b->m_pParent != nullptr && b->m_pParent->m_pParent != nullptr &&
      ListContains(st.m_Root.m_ucForbiddenTargetSquares, targets, kTargetCapacity, b->m_LastMove.m_ucFrom))
    return false;
  const std::uint8_t kind = KindOf(b->m_ucSquares[from]);
  if (kind != KIND_KING && kind != KIND_KNIGHT && board_geometry::AreAligned(from, to)) {
    using board_geometry::Sign;
    const int step = 8 * Sign(RankOf(to) - RankOf(from)) + Sign(FileOf(to) - FileOf(from));
    for (int s = from + step; s != to; s += step)
      if (ListContains(st.m_Root.m_ucForbiddenPathSquares, paths, kPathCapacity, s)) return false;
  }
  return true;
}

// Whether the move takes en passant: a pawn moving aside onto an empty square.
[[gnu::always_inline]] inline bool IsEnPassant(std::uint8_t kind, TFigureCode captured, int from, int to) {
  return (kind == KIND_PAWN) & (captured == EMPTY) & (FileOf(from) != FileOf(to));
}

// Places the moving man on the target square, or the promoted one with its
// counts, and empties the square it left.
[[gnu::always_inline]] inline void PlaceMovingMan(TChessboard* b, const TMove& move, int from, int to,
                                                  TFigureCode moving, std::uint8_t promotion) {
  if (promotion != 0) {
    b->m_ucSquares[to] = static_cast<TFigureCode>(promotion | WHITE);
    UpdateCountsAfterWhitePromotion(b, move);
    if (promotion == KIND_QUEEN) b->m_usStateFlags |= SF_WHITE_QUEEN_PROMOTED;
    // A rook or queen ends light material; a minor piece ends it when the
    // pattern no longer holds.
    if ((promotion & KIND_ROOK) || ((b->m_usNodeFlags & NF_LIGHT_MATERIAL) && !IsLightMaterialPattern(b)))
      b->m_usNodeFlags &= static_cast<std::uint16_t>(~NF_LIGHT_MATERIAL);
  } else {
    b->m_ucSquares[to] = moving;
  }
  b->m_ucSquares[from] = EMPTY;
}

// The king's move: castling moves its rook, which becomes the checking
// square; the single-queen-mate rule keeps the king on its squares; the king
// may not step into check. False refuses. The search asks the castling rook
// of the root board and the line's moves, and lists the rook on its new
// square in place of the second rook when it was not listed; with
// LineCastling (the mate tests) king and rook are asked of the line's
// history, the board standing for the root when it has no parent, and an
// unlisted rook stays unlisted.
template <bool Plain, bool LineCastling>
[[gnu::always_inline]] inline bool MoveWhiteKing(TChessboard* b, const TSearchStatePlain& st, int from, int to,
                                                 int& checkingSquare) {
  constexpr int kShortCastlingRook = 7;  // h1
  constexpr int kLongCastlingRook = 0;   // a1
  if (FileOf(from) == 4 && board_geometry::Abs(FileOf(to) - FileOf(from)) == 2) {
    const bool kingside = FileOf(to) == 6;
    const int rookFrom = kingside ? kShortCastlingRook : kLongCastlingRook;
    const int rookTo = kingside ? 5 : 3;
    if constexpr (LineCastling) {
      if (!AreCastlingMenUnmoved(b->m_pParent != nullptr ? b->m_pParent : b, E1, rookFrom)) return false;
    } else {
      if (!make_move_side::MayCastleWithRook(b, rookFrom)) return false;
    }
    b->m_ucSquares[rookTo] = b->m_ucSquares[rookFrom];
    b->m_ucSquares[rookFrom] = EMPTY;
    std::uint8_t* rooks = b->m_ucWhiteRooks;
    if (rooks[0] == rookFrom)
      rooks[0] = static_cast<std::uint8_t>(rookTo);
    else if (!LineCastling || rooks[1] == rookFrom)
      rooks[1] = static_cast<std::uint8_t>(rookTo);
    checkingSquare = rookTo;
  }
  if (!Plain && (b->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) &&
      ListContains(st.m_Root.m_ucPosTypeMenSquares, st.m_Root.m_ucPosTypeMenCount, 64, from))
    return false;
  if (IsSquareAttackedByBlack(b, FileOf(to), RankOf(to))) return false;
  b->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(to));
  b->m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(to));
  return true;
}

// Any other man's move: its list follows it (a promoted man was listed by
// the promotion), a pawn taken en passant leaves the board (capturedSquare
// and captured then name it), and the White king may not be left in check.
// False refuses.
// The list of a White man other than the king follows it. A pawn has no
// list; any other man's list is chosen and written without branches, a man
// with no list writing one of its own that names no square.
[[gnu::always_inline]] inline void MoveWhiteManInList(TChessboard* b, std::uint8_t kind, int from, int to) {
  if (kind == KIND_PAWN) return;
  std::uint8_t unlisted[2] = {NO_SQUARE, NO_SQUARE};
  std::uint8_t* list = kind == KIND_BISHOP   ? b->m_ucWhiteBishops
                       : kind == KIND_ROOK   ? b->m_ucWhiteRooks
                       : kind == KIND_KNIGHT ? b->m_ucWhiteKnights
                                             : unlisted;
  const bool first = list[0] == from;
  const bool second = !first & (list[1] == from);
  list[0] = first ? static_cast<std::uint8_t>(to) : list[0];
  list[1] = second ? static_cast<std::uint8_t>(to) : list[1];
  b->m_ucWhiteQueen = kind == KIND_QUEEN ? static_cast<std::uint8_t>(to) : b->m_ucWhiteQueen;
}

[[gnu::always_inline]] inline bool MoveWhiteMan(TChessboard* b, std::uint8_t kind, int from, int to, bool enPassant,
                                                int& capturedSquare, TFigureCode& captured) {
  MoveWhiteManInList(b, kind, from, to);
  if (enPassant) {
    capturedSquare = SquareAt(FileOf(to), RankOf(from));
    b->m_ucSquares[capturedSquare] = EMPTY;
    captured = BLACK_PAWN;
  }
  if (b->m_cWhiteKingChecker >= 0) return !IsSquareAttackedByBlack(b, b->m_cWhiteKingFile, b->m_cWhiteKingRank);
  if (make_move_side::ExposesOwnKing<true>(b, from)) return false;
  return !(enPassant && make_move_side::ExposesOwnKing<true>(b, capturedSquare));
}

// The wrong-bishop state (a rook's pawn with the bishop of the wrong
// colour) after a capture. Out of line in both make-moves.
void UpdateWrongBishopAfterCapture(TChessboard* b, bool pawnMoved, int to);

// The bookkeeping of a captured Black man: its count, the capture record,
// a Black promotion it undoes, the bare Black king. False refuses a capture
// that leaves a bare Black king against bishops that cannot mate.
template <bool Plain>
[[gnu::always_inline]] inline bool BookCapture(TChessboard* b, TSearchStatePlain& st, TFigureCode captured,
                                               int capturedSquare, bool pawnMoved, int to) {
  make_move_side::UncountAndRecordCapture<true>(b, st, captured, capturedSquare);
  const int promotions = b->m_usStateFlags & SF_BLACK_PROMOTIONS;
  if (captured != BLACK_PAWN && (promotions == 1 || promotions == 2) && b->m_pParent != nullptr &&
      HasBlackPawnMoved(b->m_pParent, to))
    b->m_usStateFlags = static_cast<std::uint16_t>(b->m_usStateFlags - 1);
  const auto* c = b->m_ucFigureCounts;
  if (c[FC_BLACK_PAWNS] + c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] == 0) {
    if (!Plain && c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] + c[FC_WHITE_KNIGHTS] + c[FC_WHITE_PAWNS] == 0 &&
        (c[FC_WHITE_BISHOPS] < 2 || AreAllWhiteBishopsOnOneColor(b)))
      return false;
    b->m_usNodeFlags |= NF_BLACK_BARE_KING;
  }
  // Only a White force of bishops and pawns, or a wrong bishop already
  // found, has a wrong-bishop state to update.
  if ((b->m_usStateFlags & SF_WRONG_BISHOP) || c[FC_WHITE_ROOKS] + c[FC_WHITE_KNIGHTS] + c[FC_WHITE_QUEENS] == 0)
    UpdateWrongBishopAfterCapture(b, pawnMoved, to);
  return true;
}

}  // namespace white_move_steps
