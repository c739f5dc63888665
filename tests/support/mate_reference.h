#pragma once
// The answer the short-mate solvers are checked against: plain minimax over
// the kernel's legal moves. Moves come from the figure generators and the
// legal-move filters; each child is played square by square and its summary
// rebuilt, so neither make-move nor any mate test of the engine is asked.
// Only the rules of chess count: no special heuristics, no material rules.

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "board/board_summary.h"
#include "board/evasions.h"
#include "board/line_rights.h"
#include "board/move_generators.h"
#include "board/search_context.h"

namespace materef {

// Room for every pseudo-legal move of one side.
inline constexpr int kMoveRoom = 256;

// The legal moves of the side to move (White when the plies are odd).
inline int LegalMoves(TChessboard* b, TMove* out) {
  const bool white = b->IsWhiteToMove();
  int count = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = b->m_ucSquares[square];
    if (white ? !IsWhite(code) : !IsBlack(code)) continue;
    TMove buffer[32];
    const int n = white ? GenerateWhiteFigureMoves(b, square, buffer) : GenerateBlackFigureMoves(b, square, buffer);
    std::memcpy(out + count, buffer, sizeof(TMove) * static_cast<std::size_t>(n));
    count += n;
  }
  const auto n = static_cast<std::uint8_t>(count);
  return white ? DropIllegalWhiteMoves(b, out, n) : DropIllegalBlackMoves(b, out, n);
}

// The squares after the move (en passant and castling included).
inline void PlayOnSquares(const TFigureCode* before, TMove m, TFigureCode* sq) {
  std::memcpy(sq, before, 64);
  const TFigureCode mover = sq[m.m_ucFrom];
  const int from = m.m_ucFrom, to = m.m_ucTo;
  if (KindOf(mover) == KIND_PAWN && FileOf(from) != FileOf(to) && sq[to] == EMPTY)
    sq[SquareAt(FileOf(to), RankOf(from))] = EMPTY;
  if (KindOf(mover) == KIND_KING && (FileOf(to) - FileOf(from) == 2 || FileOf(from) - FileOf(to) == 2)) {
    const int rank = RankOf(from);
    const int rookFrom = SquareAt(FileOf(to) == 6 ? 7 : 0, rank), rookTo = SquareAt(FileOf(to) == 6 ? 5 : 3, rank);
    sq[rookTo] = sq[rookFrom];
    sq[rookFrom] = EMPTY;
  }
  const TFigureCode colour = mover & (WHITE | BLACK);
  sq[to] = m.PromotionKind() ? static_cast<TFigureCode>(colour | m.PromotionKind()) : mover;
  sq[from] = EMPTY;
}

// Whether a White man attacks the square, by the rules alone.
inline bool IsAttackedByWhite(const TFigureCode* sq, int target) {
  const int tf = FileOf(target), tr = RankOf(target);
  const int knight[8][2] = {{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
  for (const auto& j : knight)
    if (OnBoard(tf + j[0], tr + j[1]) && sq[SquareAt(tf + j[0], tr + j[1])] == WHITE_KNIGHT) return true;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const bool diagonal = df != 0 && dr != 0;
      for (int f = tf + df, r = tr + dr, steps = 1; OnBoard(f, r); f += df, r += dr, ++steps) {
        const TFigureCode c = sq[SquareAt(f, r)];
        if (c == EMPTY) continue;
        if (!IsWhite(c)) break;
        const std::uint8_t kind = KindOf(c);
        if (steps == 1 && kind == KIND_KING) return true;
        if (steps == 1 && kind == KIND_PAWN && diagonal && dr == -1) return true;
        if (kind == KIND_QUEEN || (kind == KIND_BISHOP && diagonal) || (kind == KIND_ROOK && !diagonal)) return true;
        break;
      }
    }
  return false;
}

// The position after the move, on the board's child slot, linked to it.
// The slots go by the plies left: the child of a board without plies left
// has its plies wrapped round, and a move played on it would land far
// outside the board stack.
inline TChessboard* PlayOnChild(TChessboard* parent, TMove m) {
  if (parent->m_usPliesLeft >= NODE_STACK_SIZE)
    throw std::logic_error("materef: a move played below the last ply of the board stack");
  TChessboard* child = ChildSlotOf(parent);
  *child = *parent;
  auto& sq = child->m_ucSquares;
  const TFigureCode mover = sq[m.m_ucFrom];
  const int from = m.m_ucFrom, to = m.m_ucTo;
  const bool pawn = KindOf(mover) == KIND_PAWN;
  if (pawn && FileOf(from) != FileOf(to) && sq[to] == EMPTY) sq[SquareAt(FileOf(to), RankOf(from))] = EMPTY;
  if (KindOf(mover) == KIND_KING && (FileOf(to) - FileOf(from) == 2 || FileOf(from) - FileOf(to) == 2)) {
    const int rank = RankOf(from);
    const int rookFrom = SquareAt(FileOf(to) == 6 ? 7 : 0, rank), rookTo = SquareAt(FileOf(to) == 6 ? 5 : 3, rank);
    sq[rookTo] = sq[rookFrom];
    sq[rookFrom] = EMPTY;
  }
  const TFigureCode colour = mover & (WHITE | BLACK);
  sq[to] = m.PromotionKind() ? static_cast<TFigureCode>(colour | m.PromotionKind()) : mover;
  sq[from] = EMPTY;
  RecomputeChessboardSummary(child, false);
  child->m_LastMove = m;
  child->m_pParent = parent;
  child->m_usPliesLeft = static_cast<std::uint16_t>(parent->m_usPliesLeft - 1);
  return child;
}

// A question of more plies than the board has would play on past its
// stack's last slot.
inline void RequirePlies(const TChessboard* b, int plies) {
  if (plies > b->m_usPliesLeft) throw std::logic_error("materef: the board has fewer plies left than asked");
}

inline bool InCheck(const TChessboard* b) {
  return (b->IsWhiteToMove() ? b->m_cWhiteKingChecker : b->m_cBlackKingChecker) != CHECKER_NONE;
}

inline bool IsCheckmate(TChessboard* b) {
  TMove moves[kMoveRoom];
  return InCheck(b) && LegalMoves(b, moves) == 0;
}

namespace detail {

// A position as far as the mate question goes: the squares, the plies left,
// and the rights the squares do not show (en passant, castling of the line).
struct TMemoKey {
  std::array<std::uint8_t, 64> squares;
  std::uint16_t plies;
  std::uint8_t rights;
  bool operator==(const TMemoKey&) const = default;
};

struct TMemoKeyHash {
  std::size_t operator()(const TMemoKey& k) const {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t c : k.squares) h = (h ^ c) * 1099511628211ull;
    h = (h ^ k.plies) * 1099511628211ull;
    return static_cast<std::size_t>((h ^ k.rights) * 1099511628211ull);
  }
};

inline std::uint8_t LineRights(const TChessboard* b) {
  std::uint8_t rights = 0;
  if (AreCastlingMenUnmoved(b, 4, 7)) rights |= 1;
  if (AreCastlingMenUnmoved(b, 4, 0)) rights |= 2;
  if (AreCastlingMenUnmoved(b, 60, 63)) rights |= 4;
  if (AreCastlingMenUnmoved(b, 60, 56)) rights |= 8;
  // En passant: the square of a Black double step just made (a root board
  // has no last move to allow it).
  const TMove m = b->m_LastMove;
  if (b->m_pParent != nullptr && m.m_ucFrom - m.m_ucTo == 16 && b->m_ucSquares[m.m_ucTo] == BLACK_PAWN)
    rights = static_cast<std::uint8_t>(rights | (1 + FileOf(m.m_ucTo)) << 4);
  return rights;
}

// What one question remembers while it runs: the answers of positions
// reached before, and per depth the reply that last refuted a White move
// (tried first at that depth; only the order of the search changes).
struct TMemo {
  std::unordered_map<TMemoKey, bool, TMemoKeyHash> answers;
  TMove killers[16] = {};
};

// Puts the killer (when it is in the list) first.
inline void KillerFirst(TMove* replies, int count, TMove killer) {
  for (int j = 1; j < count; ++j)
    if (MovesEqual(replies[j], killer)) {
      std::swap(replies[0], replies[j]);
      return;
    }
}

inline bool WhiteMatesWithin(TChessboard* b, int plies, TMemo& memo) {
  if (plies < 1) return false;
  TMemoKey key{};
  if (plies >= 3) {
    std::memcpy(key.squares.data(), b->m_ucSquares, 64);
    key.plies = static_cast<std::uint16_t>(plies);
    key.rights = LineRights(b);
    const auto found = memo.answers.find(key);
    if (found != memo.answers.end()) return found->second;
  }
  TMove moves[kMoveRoom];
  const int n = LegalMoves(b, moves);
  bool mate = false;
  for (int i = 0; i < n && !mate; ++i) {
    // Only a check mates at once; with one ply left nothing else counts,
    // and the squares tell whether the move checks.
    if (plies < 3) {
      TFigureCode sq[64];
      PlayOnSquares(b->m_ucSquares, moves[i], sq);
      if (!IsAttackedByWhite(sq, b->BlackKingSquare())) continue;
    }
    TChessboard* after = PlayOnChild(b, moves[i]);
    TMove replies[kMoveRoom];
    const int r = LegalMoves(after, replies);
    if (r == 0) {
      mate = InCheck(after);  // else stalemate
      continue;
    }
    if (plies < 3) continue;
    TMove& killer = memo.killers[plies & 15];
    KillerFirst(replies, r, killer);
    bool all = true;
    for (int j = 0; j < r && all; ++j) {
      all = WhiteMatesWithin(PlayOnChild(after, replies[j]), plies - 2, memo);
      if (!all) killer = replies[j];
    }
    mate = all;
  }
  if (plies >= 3) memo.answers.emplace(key, mate);
  return mate;
}

}  // namespace detail

// White to move: White mates within `plies` (odd; 1 is mate in one). The
// board's own plies must be at least `plies`; its child slots are used.
inline bool WhiteMatesWithin(TChessboard* b, int plies) {
  RequirePlies(b, plies);
  detail::TMemo memo;
  return detail::WhiteMatesWithin(b, plies, memo);
}

// The plies left of the board, at most `plies`.
inline int Capped(const TChessboard* b, int plies) { return b->m_usPliesLeft < plies ? b->m_usPliesLeft : plies; }

// White mates within the board's plies left.
inline bool ReferenceMates(TChessboard* b) { return WhiteMatesWithin(b, b->m_usPliesLeft); }

// White mates in two moves, or sooner where fewer plies are left.
inline bool ReferenceMateInTwo(TChessboard* b) { return WhiteMatesWithin(b, Capped(b, 3)); }

// White to move: a check after which Black is mated at once or, with
// `plies` at least 3, every reply allows a mate in one. The mate of two
// moves whose first move checks.
inline bool WhiteMatesByCheckWithin(TChessboard* b, int plies) {
  RequirePlies(b, plies);
  TMove moves[kMoveRoom];
  const int n = LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = PlayOnChild(b, moves[i]);
    if (!InCheck(after)) continue;
    TMove replies[kMoveRoom];
    const int r = LegalMoves(after, replies);
    if (r == 0) return true;
    if (plies < 3) continue;
    bool all = true;
    for (int j = 0; j < r && all; ++j) all = WhiteMatesWithin(PlayOnChild(after, replies[j]), 1);
    if (all) return true;
  }
  return false;
}

}  // namespace materef
