#pragma once
// A cheap look at a checking move before it is made: if a square next to
// the Black king is free now and the move can neither cover it nor open a
// line onto it, the king steps there after the move and the move does not
// mate. The squares' attack status is worked out once per position, and only
// for the squares a candidate asks about. The gate also keeps the walk's
// occupied squares, read once (every trial puts the board back).

#include <bit>
#include <cstdint>

#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/square_attacks.h"
#include "board/square_masks.h"
#include "board/square_set_tables.h"

namespace checking_moves {

// Active is false for walks whose candidates may win without mating: then
// every candidate passes.
template <bool Active>
class TMateFlightGate {
 public:
  explicit TMateFlightGate(TChessboard* b) : m_pBoard(b) {}

  std::uint64_t Occupied() {
    if (!m_bOccupiedKnown) {
      m_Occupied = OccupiedSquares(m_pBoard);
      m_bOccupiedKnown = true;
    }
    return m_Occupied;
  }

  // False when the move of the White man of `kind` (no king, no promotion,
  // no en passant) from s to t certainly leaves the Black king a step.
  [[gnu::always_inline]] bool MayMate(int s, int t, std::uint8_t kind) {
    if constexpr (!Active) {
      return true;
    } else {
      if (!m_bOpened) Open();
      if (!m_bUsable) return true;
      return CoversEveryFlight(s, t, kind);
    }
  }

 private:
  [[gnu::noinline]] void Open() {
    m_bOpened = true;
    const TChessboard* b = m_pBoard;
    // Special rules may change the board inside the make-move.
    m_bUsable = (b->m_ucPlayFlags & PF_SPECIAL_RULES) == 0 && b->m_cWhiteKingChecker < 0;
    if (!m_bUsable) return;
    m_iKing = b->BlackKingSquare();
    for (std::uint64_t n = square_set_tables::kKingNeighbours[static_cast<std::size_t>(m_iKing)]; n != 0; n &= n - 1) {
      const int square = std::countr_zero(n);
      if (!IsBlack(b->m_ucSquares[square])) m_Unknown |= 1ULL << square;
    }
    const std::uint8_t* c = b->m_ucFigureCounts;
    m_ucLineSliders = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS];
    m_ucDiagonalSliders = c[FC_WHITE_QUEENS] + c[FC_WHITE_BISHOPS];
  }

  bool CoversEveryFlight(int s, int t, std::uint8_t kind) {
    // The king is lifted and the man has left s.
    m_Blockers = Occupied() & ~(1ULL << m_iKing) & ~(1ULL << s);
    const std::uint64_t open = ~(1ULL << t);
    for (std::uint64_t f = m_Free & open; f != 0; f &= f - 1)
      if (!MayTake(s, t, kind, std::countr_zero(f))) return false;
    for (std::uint64_t f = m_Unknown & open; f != 0; f &= f - 1) {
      const int square = std::countr_zero(f);
      if (!MayTake(s, t, kind, square) && !IsAttackedNow(square)) return false;
    }
    return true;
  }

  // Attacked by White with the king lifted (which only adds attacks); the
  // answer is kept.
  [[gnu::noinline]] bool IsAttackedNow(int square) {
    TChessboard* b = m_pBoard;
    const std::uint64_t bit = 1ULL << square;
    m_Unknown &= ~bit;
    b->m_ucSquares[m_iKing] = EMPTY;
    const bool attacked = IsSquareAttackedByWhite(b, FileOf(square), RankOf(square));
    b->m_ucSquares[m_iKing] = BLACK_KING;
    if (!attacked) m_Free |= bit;
    return attacked;
  }

  // After the move f may be attacked: by the man from t, or along a line
  // through the vacated square s that another White slider might hold.
  bool MayTake(int s, int t, std::uint8_t kind, int f) const {
    using board_geometry::LineKind;
    using square_set_tables::Between;
    if (kind == KIND_KNIGHT) {
      if (board_geometry::IsKnightJump(t, f)) return true;
    } else if (kind == KIND_PAWN) {
      if (RankOf(f) == RankOf(t) + 1 && (FileOf(f) == FileOf(t) + 1 || FileOf(f) == FileOf(t) - 1)) return true;
    } else if ((LineKind(t, f) & kind) && (Between(t, f) & m_Blockers) == 0) {
      return true;
    }
    const std::uint8_t line = LineKind(s, f);
    if (line == 0) return false;
    const int sliders = line == KIND_ROOK ? m_ucLineSliders : m_ucDiagonalSliders;
    return sliders > ((kind & line) != 0 ? 1 : 0);
  }

  TChessboard* m_pBoard;
  std::uint64_t m_Occupied = 0;
  std::uint64_t m_Blockers = 0;
  std::uint64_t m_Free = 0;
  std::uint64_t m_Unknown = 0;
  int m_iKing = 0;
  std::uint8_t m_ucLineSliders = 0;
  std::uint8_t m_ucDiagonalSliders = 0;
  bool m_bOccupiedKnown = false;
  bool m_bOpened = false;
  bool m_bUsable = false;
};

}  // namespace checking_moves
