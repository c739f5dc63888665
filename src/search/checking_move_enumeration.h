#pragma once
// The checking moves of White, worked out from the geometry instead of from
// full move lists: for every White man the moves that check directly by its
// kind, the moves that uncover a slider aimed at the Black king, castling
// that checks with the rook, en passant and promotions. The mate-in-one test
// and the two mate-by-checks tests walk the same candidates and differ only
// in how one candidate is judged (the Leaf of the template).
//
// A Leaf has these static members, each answering whether the candidate
// wins (which ends the walk):
//   Move(board, move)                     a move record (evasions, pawn
//                                         pushes, queen moves, the moves of a
//                                         man that uncovers a check)
//   Coords(board, ff, fr, tf, tr)         a move given by coordinates
//   Squares(board, from, to)              a move given by squares
//   Promotion(board, from, to, kind)      a promotion (kind 0: no promotion)
//   Castling(board, kingTarget)           castling from e1 to g1 or c1
//   Rook/Bishop/Knight(board, ff, fr, tf, tr)  a direct check by that man
// A Leaf that wins only by a mate in one says so with
//   static constexpr bool kMatesOnly = true;
// and the walk then skips the direct checks that leave the king a step.
// The board is White to move with its search context; the Leaf may change
// it only if it puts it back before it returns.

#include <bit>
#include <cstdint>
#include <utility>

#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/evasions.h"
#include "board/line_rights.h"
#include "board/move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "board/square_masks.h"
#include "board/square_set_tables.h"
#include "predicates/black_king_flight_map.h"
#include "predicates/queen_line_table.h"
#include "search/mate_flight_gate.h"

namespace checking_moves {

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

constexpr int kDoubleStep = 16;

template <typename Leaf>
constexpr bool kMatesOnly = [] {
  if constexpr (requires { Leaf::kMatesOnly; })
    return Leaf::kMatesOnly;
  else
    return false;
}();

template <typename Leaf>
using TGateOf = TMateFlightGate<kMatesOnly<Leaf>>;

// What the flight squares of the Black king allow before any move is tried.
enum class TRefutation : std::uint8_t { kNoMate, kPawnChecksOnly, kEveryMan };

// Light White material against a Black king away from the edges. It applies
// only where White has no slider at all: then one White move can take no
// flight square from the king. A pawn or knight that checks attacks no
// square next to the king other than (for the knight) one; a capture
// leaves the captured man's square guarded only if it was guarded before;
// no line opens and no square behind the king comes under attack. So with
// king and pawns alone any free square refutes, and with one knight two
// free squares do (the table kept for the knight is the stricter one of
// three squares, with pawn checks only when they lie on one rank). With a
// rook or a bishop a single move can take three squares (a check from next
// to the king, the square behind the king, a discovered line), so no
// refutation is made there.
inline TRefutation FastRefutation(const TChessboard* b) {
  const auto* c = b->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] != 0 || (b->m_usNodeFlags & NF_PARALLEL_THRESHOLD) || !b->m_bWhiteListsValid)
    return TRefutation::kEveryMan;
  if (c[FC_WHITE_ROOKS] != 0 || c[FC_WHITE_BISHOPS] != 0 || c[FC_WHITE_KNIGHTS] > 1) return TRefutation::kEveryMan;
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  if (kf < 1 || kf > 6 || kr < 1 || kr > 6) return TRefutation::kEveryMan;
  for (int s = A7; s <= H7; ++s)
    if (b->m_ucSquares[s] == WHITE_PAWN) return TRefutation::kEveryMan;
  std::uint8_t diagonalPair = 0, fullRank = 0;
  const int free = ComputeBlackKingFlightMap(b, &diagonalPair, &fullRank);
  if (c[FC_WHITE_KNIGHTS] == 0) return free > 0 ? TRefutation::kNoMate : TRefutation::kEveryMan;
  if (free > 3) return TRefutation::kNoMate;
  if (free == 3) return fullRank ? TRefutation::kPawnChecksOnly : TRefutation::kNoMate;
  return TRefutation::kEveryMan;
}

// The man on `from` may leave for `to` as far as a pin to the White king is
// concerned (the make-move refuses a pinned man anyway; this saves the copy).
inline bool PinAllows(const TChessboard* b, int from, int to) { return PinRuleAllowsWhiteMove(b, from, to); }

// The last move was a Black pawn's double step; its square, else -1.
inline int BlackDoubleStepSquare(const TChessboard* b) {
  if (b->m_pParent == nullptr) return -1;
  const TMove m = b->m_LastMove;
  if (m.m_ucFrom - m.m_ucTo != kDoubleStep || b->m_ucSquares[m.m_ucTo] != BLACK_PAWN) return -1;
  return m.m_ucTo;
}

// The square is empty, or the squares strictly between a and b are empty
// with `ignored` counted as empty.
inline bool IsWalkClearIgnoring(const TChessboard* b, int from, int to, int ignored) {
  if (!AreAligned(from, to)) return false;
  const int step = 8 * Sign(RankOf(to) - RankOf(from)) + Sign(FileOf(to) - FileOf(from));
  for (int s = from + step; s != to; s += step)
    if (s != ignored && b->m_ucSquares[s] != EMPTY) return false;
  return true;
}

// Castling gives check with the rook: on the file it lands on, or along the
// first rank (the king's square e1 is empty after castling).
inline bool CastlingRookChecks(const TChessboard* b, int rookTo) {
  const int king = b->BlackKingSquare();
  const int kf = FileOf(king), kr = RankOf(king);
  if (kf == FileOf(rookTo)) return IsWalkClear(b, rookTo, king);
  // On the first rank the castled king stands on the rook's other side.
  if (kr != 0 || (rookTo == F1 ? kf > FileOf(F1) : kf < FileOf(D1))) return false;
  return IsWalkClearIgnoring(b, rookTo, king, E1);
}

template <typename Leaf>
[[gnu::noinline]] bool TryCastlings(TChessboard* b) {
  const TFigureCode* sq = b->m_ucSquares;
  // The squares first: the rights walk the whole line.
  const bool shortChecks = sq[F1] == EMPTY && sq[G1] == EMPTY && CastlingRookChecks(b, F1);
  const bool longChecks = sq[B1] == EMPTY && sq[C1] == EMPTY && sq[D1] == EMPTY && CastlingRookChecks(b, D1);
  if (!shortChecks && !longChecks) return false;
  const std::uint8_t rights = CastlingRightsFromHistory(b);
  // Kingside: the rook lands on f1, the king crosses f1 to g1.
  if (shortChecks && (rights & CASTLE_WHITE_SHORT) && !IsSquareAttackedByBlack(b, FileOf(G1), 0) &&
      !IsSquareAttackedByBlack(b, FileOf(F1), 0) && Leaf::Castling(b, G1))
    return true;
  // Queenside: the rook lands on d1, the king crosses d1 to c1.
  return longChecks && (rights & CASTLE_WHITE_LONG) && !IsSquareAttackedByBlack(b, FileOf(D1), 0) &&
         !IsSquareAttackedByBlack(b, FileOf(C1), 0) && Leaf::Castling(b, C1);
}

// Promotions of the pawn on (f, 6) to T that check directly.
template <typename Leaf>
bool TryPromotionTo(TChessboard* b, int from, int target) {
  const int king = b->BlackKingSquare();
  const int kf = FileOf(king), kr = RankOf(king);
  if (!PinAllows(b, from, target)) return false;
  if (AreAligned(target, king) && IsWalkClearIgnoring(b, target, king, from)) {
    if (Leaf::Promotion(b, from, target, KIND_QUEEN)) return true;
    const bool straight = FileOf(target) == kf || RankOf(target) == kr;
    if (Leaf::Promotion(b, from, target, straight ? KIND_ROOK : KIND_BISHOP)) return true;
  }
  return Abs(kf - FileOf(target)) * Abs(kr - RankOf(target)) == 2 && Leaf::Promotion(b, from, target, KIND_KNIGHT);
}

template <typename Leaf>
[[gnu::noinline]] bool TryPawnChecks(TChessboard* b, int s) {
  const TFigureCode* sq = b->m_ucSquares;
  const int f = FileOf(s), r = RankOf(s);
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  const int doubleStep = r == 4 ? BlackDoubleStepSquare(b) : -1;
  const bool besideDoubleStep = doubleStep >= 0 && Abs(doubleStep - s) == 1;
  // En passant that uncovers a line through the captured pawn's square.
  if (besideDoubleStep) {
    const int df = Abs(FileOf(doubleStep) - kf), dr = Abs(RankOf(doubleStep) - kr);
    if ((df == dr || dr == 0) && Leaf::Coords(b, f, r, FileOf(doubleStep), 5)) return true;
  }
  if (kr - r == 2) {
    const int ahead = SquareAt(f, r + 1);
    if (Abs(kf - f) == 1 && sq[ahead] == EMPTY) {
      if (Leaf::Move(b, MakeMove(s, ahead))) return true;
    } else if (kf == f) {
      if (f > 0 && IsBlack(sq[ahead - 1]) && Leaf::Move(b, MakeMove(s, ahead - 1))) return true;
      if (f < 7 && IsBlack(sq[ahead + 1]) && Leaf::Move(b, MakeMove(s, ahead + 1))) return true;
    }
    if (Abs(kf - f) == 2) {
      const int middle = (f + kf) / 2;
      if (IsBlack(sq[SquareAt(middle, r + 1)]) && Leaf::Coords(b, f, r, middle, r + 1)) return true;
    }
    if (besideDoubleStep) {
      const int capturedFile = FileOf(doubleStep);
      if (capturedFile == f + 1 && (kf == f || kf == f + 2) && Leaf::Squares(b, s, SquareAt(f + 1, 5))) return true;
      if (capturedFile == f - 1 && (kf == f || kf == f - 2) && Leaf::Squares(b, s, SquareAt(f - 1, 5))) return true;
    }
  }
  if (kr - r == 3 && r == 1 && Abs(kf - f) == 1 && sq[s + 8] == EMPTY && sq[s + 16] == EMPTY &&
      Leaf::Move(b, MakeMove(s, s + 16)))
    return true;
  if (r == 6) {
    const int ahead = s + 8;
    if (sq[ahead] == EMPTY && TryPromotionTo<Leaf>(b, s, ahead)) return true;
    if (f > 0 && IsBlack(sq[ahead - 1]) && TryPromotionTo<Leaf>(b, s, ahead - 1)) return true;
    if (f < 7 && IsBlack(sq[ahead + 1]) && TryPromotionTo<Leaf>(b, s, ahead + 1)) return true;
  }
  return false;
}

// The crossing of the bishop's diagonal through (f, r) in direction
// (fileStep, rankStep) with the king's other diagonal, reached over empty
// squares, itself empty or Black, with a clear diagonal to the king.
template <typename Leaf>
bool TryBishopCrossing(TChessboard* b, TGateOf<Leaf>& gate, int f, int r, int steps, int fileStep, int rankStep) {
  const int tf = f + steps * fileStep, tr = r + steps * rankStep;
  if (!OnBoard(tf, tr)) return false;
  for (int i = 1; i < steps; ++i)
    if (b->m_ucSquares[SquareAt(f + i * fileStep, r + i * rankStep)] != EMPTY) return false;
  const int target = SquareAt(tf, tr);
  if (IsWhite(b->m_ucSquares[target]) || !IsWalkClear(b, target, b->BlackKingSquare())) return false;
  return gate.MayMate(SquareAt(f, r), target, KIND_BISHOP) && Leaf::Bishop(b, f, r, tf, tr);
}

template <typename Leaf>
[[gnu::noinline]] bool TryBishopChecks(TChessboard* b, TGateOf<Leaf>& gate, int s) {
  const int f = FileOf(s), r = RankOf(s);
  const int king = b->BlackKingSquare();
  const int kf = FileOf(king), kr = RankOf(king);
  if (((f + r) & 1) != ((kf + kr) & 1)) return false;
  const int dx = kf - f, dy = kr - r;
  if (Abs(dx) == Abs(dy)) {
    const int first = FirstManOnRay(b, f, r, Sign(dx), Sign(dy));
    return first >= 0 && first != king && IsBlack(b->m_ucSquares[first]) && IsWalkClear(b, first, king) &&
           gate.MayMate(s, first, KIND_BISHOP) && Leaf::Bishop(b, f, r, FileOf(first), RankOf(first));
  }
  // The bishop's diagonal of slope +1 meets the king's diagonal of slope -1
  // after t steps, its diagonal of slope -1 the king's of slope +1 after u.
  const int t = (dx + dy) / 2, u = (dx - dy) / 2;
  struct TCrossing {
    int steps, fileStep, rankStep;
  };
  TCrossing a{Abs(t), Sign(t), Sign(t)}, c{Abs(u), Sign(u), -Sign(u)};
  // Toward the king's rank, the lower file first; else toward its file,
  // the lower rank first.
  const bool byFile = Abs(dx) <= Abs(dy);
  const int keyA = byFile ? a.fileStep : a.rankStep, keyC = byFile ? c.fileStep : c.rankStep;
  if (keyC < keyA) std::swap(a, c);
  return TryBishopCrossing<Leaf>(b, gate, f, r, a.steps, a.fileStep, a.rankStep) ||
         TryBishopCrossing<Leaf>(b, gate, f, r, c.steps, c.fileStep, c.rankStep);
}

template <typename Leaf>
[[gnu::noinline]] bool TryRookChecks(TChessboard* b, TGateOf<Leaf>& gate, int s) {
  const int f = FileOf(s), r = RankOf(s);
  const int king = b->BlackKingSquare();
  const int kf = FileOf(king), kr = RankOf(king);
  if (f == kf || r == kr) {
    const int first = FirstManOnRay(b, f, r, Sign(kf - f), Sign(kr - r));
    return first >= 0 && first != king && IsBlack(b->m_ucSquares[first]) && IsWalkClear(b, first, king) &&
           gate.MayMate(s, first, KIND_ROOK) && Leaf::Rook(b, f, r, FileOf(first), RankOf(first));
  }
  for (const int target : {SquareAt(f, kr), SquareAt(kf, r)}) {
    if (IsWhite(b->m_ucSquares[target]) || !IsWalkClear(b, s, target) || !IsWalkClear(b, target, king)) continue;
    if (gate.MayMate(s, target, KIND_ROOK) && Leaf::Rook(b, f, r, FileOf(target), RankOf(target))) return true;
  }
  return false;
}

template <typename Leaf>
[[gnu::noinline]] bool TryQueenChecks(TChessboard* b, TGateOf<Leaf>& gate, int s) {
  const int king = b->BlackKingSquare();
  const std::uint16_t index = g_QueenLineIndex[static_cast<std::size_t>(king * 64 + s)];
  if (index == QUEEN_LINE_NONE) return false;
  const TFigureCode* sq = b->m_ucSquares;
  if (index & QUEEN_LINE_SHARED) {
    // Exactly one man between queen and king, and a Black one: its capture.
    const int first =
        FirstManOnRay(b, FileOf(s), RankOf(s), Sign(FileOf(king) - FileOf(s)), Sign(RankOf(king) - RankOf(s)));
    if (first >= 0 && first != king && IsBlack(sq[first]) && IsWalkClear(b, first, king) && PinAllows(b, s, first) &&
        gate.MayMate(s, first, KIND_QUEEN) && Leaf::Move(b, MakeMove(s, first)))
      return true;
  }
  const std::uint8_t* record = &g_QueenLineSquares[index & QUEEN_LINE_OFFSET_MASK];
  const int count = record[0];
  const std::uint64_t occupied = gate.Occupied();
  using square_set_tables::Between;
  int previous = s;
  bool skipping = false;
  for (int i = 1; i <= count; ++i) {
    const int entry = record[i];
    const int target = entry & 63;
    if (entry & QUEEN_LINE_FIRST_OF_DIRECTION) {
      previous = s;
      skipping = false;
    }
    if (skipping) continue;
    const bool pathClear = (Between(previous, target) & occupied) == 0;
    if (pathClear && !IsWhite(sq[target]) && (Between(target, king) & occupied) == 0 &&
        gate.MayMate(s, target, KIND_QUEEN) && Leaf::Move(b, MakeMove(s, target)))
      return true;
    if (!pathClear || sq[target] != EMPTY) skipping = true;
    previous = target;
  }
  return false;
}

template <typename Leaf>
bool TryKnightTarget(TChessboard* b, TGateOf<Leaf>& gate, int f, int r, int tf, int tr) {
  if (!OnBoard(tf, tr) || IsWhite(b->m_ucSquares[SquareAt(tf, tr)])) return false;
  return gate.MayMate(SquareAt(f, r), SquareAt(tf, tr), KIND_KNIGHT) && Leaf::Knight(b, f, r, tf, tr);
}

template <typename Leaf>
[[gnu::noinline]] bool TryKnightChecks(TChessboard* b, TGateOf<Leaf>& gate, int s) {
  const int f = FileOf(s), r = RankOf(s);
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  const int adx = Abs(f - kf), ady = Abs(r - kr);
  const int sx = Sign(kf - f), sy = Sign(kr - r);
  const auto tryAt = [&](int tf, int tr) { return TryKnightTarget<Leaf>(b, gate, f, r, tf, tr); };
  if (adx == 0 && ady == 2) return tryAt(f + 2, r + sy) || tryAt(f - 2, r + sy);
  if (adx == 2 && ady == 0) return tryAt(f + sx, r + 2) || tryAt(f + sx, r - 2);
  if (adx == 1 && ady == 1) return tryAt(f + 2 * sx, r - sy) || tryAt(f - sx, r + 2 * sy);
  if (adx == 0 && ady == 4) return tryAt(f + 1, r + 2 * sy) || tryAt(f - 1, r + 2 * sy);
  if (adx == 4 && ady == 0) return tryAt(f + 2 * sx, r + 1) || tryAt(f + 2 * sx, r - 1);
  if (adx == 1 && ady == 3) return tryAt(f + 2 * sx, r + sy) || tryAt(f - sx, r + 2 * sy);
  if (adx == 3 && ady == 1) return tryAt(f + 2 * sx, r - sy) || tryAt(f + sx, r + 2 * sy);
  if (adx == 3 && ady == 3) return tryAt(f + sx, r + 2 * sy) || tryAt(f + 2 * sx, r + sy);
  if (adx == 2 && ady == 4) return tryAt(f + sx, r + 2 * sy);
  if (adx == 4 && ady == 2) return tryAt(f + 2 * sx, r + sy);
  return false;
}

// The cheap tests that rule a man out stay in the walk; the rest of each
// kind's work is called only for the men that pass them.
inline bool PawnMayCheck(int s, int king) {
  const int r = RankOf(s), dr = RankOf(king) - r;
  return dr == 2 || (dr == 3 && r == 1) || r == 4 || r == 6;
}

inline bool KnightMayCheck(int s, int king) {
  const int adx = Abs(FileOf(s) - FileOf(king)), ady = Abs(RankOf(s) - RankOf(king));
  // Two knight jumps move a man an even number of files and ranks together.
  return adx <= 4 && ady <= 4 && ((adx + ady) & 1) == 0;
}

inline bool BishopMayCheck(int s, int king) { return ((FileOf(s) + RankOf(s) + FileOf(king) + RankOf(king)) & 1) == 0; }

template <typename Leaf>
[[gnu::always_inline]] inline bool TryDirectChecks(TChessboard* b, TGateOf<Leaf>& gate, int s, TFigureCode code) {
  const int king = b->BlackKingSquare();
  switch (KindOf(code)) {
    case KIND_KING:
      return s == E1 && TryCastlings<Leaf>(b);
    case KIND_PAWN:
      return PawnMayCheck(s, king) && TryPawnChecks<Leaf>(b, s);
    case KIND_BISHOP:
      return BishopMayCheck(s, king) && TryBishopChecks<Leaf>(b, gate, s);
    case KIND_ROOK:
      return TryRookChecks<Leaf>(b, gate, s);
    case KIND_QUEEN:
      return g_QueenLineIndex[static_cast<std::size_t>(king * 64 + s)] != QUEEN_LINE_NONE &&
             TryQueenChecks<Leaf>(b, gate, s);
    case KIND_KNIGHT:
      return KnightMayCheck(s, king) && TryKnightChecks<Leaf>(b, gate, s);
    default:
      return false;
  }
}

// A man on an edge square fronts a slider only along that edge.
inline bool MayFrontSlider(int s, int king) {
  const int f = FileOf(s), r = RankOf(s);
  const bool edgeFile = f == 0 || f == 7, edgeRank = r == 0 || r == 7;
  if (!edgeFile && !edgeRank) return true;
  return (edgeFile && f == FileOf(king)) || (edgeRank && r == RankOf(king));
}

// Every move of the man on s when it stands between the Black king and a
// White slider of that line: the man on a line with the king that is not
// of the line's own kind, with a White slider of that kind on the board.
template <typename Leaf>
[[gnu::noinline]] bool TryDiscoveredChecksAlong(TChessboard* b, int s, TFigureCode code, bool straight) {
  const int king = b->BlackKingSquare();
  if (!MayFrontSlider(s, king) || !IsWalkClear(b, s, king)) return false;
  const int behind =
      FirstManOnRay(b, FileOf(s), RankOf(s), Sign(FileOf(s) - FileOf(king)), Sign(RankOf(s) - RankOf(king)));
  const TFigureCode mask = straight ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
  if (behind < 0 || (b->m_ucSquares[behind] & mask) != mask) return false;
  TMove moves[32];
  int n = 0;
  const int f = FileOf(s), r = RankOf(s);
  switch (KindOf(code)) {
    case KIND_KING:
      n = GenerateWhiteKingMoves(b, f, r, moves);
      break;
    case KIND_PAWN:
      n = AppendWhitePawnMovesOffKingLine(b, f, r, moves);
      break;
    case KIND_BISHOP:
      n = AppendWhiteBishopMoves(b, s, moves);
      break;
    case KIND_ROOK:
      n = AppendWhiteRookMoves(b, s, moves);
      break;
    case KIND_KNIGHT:
      n = AppendWhiteKnightMoves(b, f, r, moves);
      break;
    default:
      return false;
  }
  for (int i = 0; i < n; ++i)
    if (Leaf::Promotion(b, moves[i].m_ucFrom, moves[i].m_ucTo, moves[i].PromotionKind())) return true;
  return false;
}

template <typename Leaf>
[[gnu::always_inline]] inline bool TryDiscoveredChecks(TChessboard* b, int s, TFigureCode code) {
  const std::uint8_t line = board_geometry::LineKind(s, b->BlackKingSquare());
  if (line == 0 || (code & line) != 0) return false;
  const auto* c = b->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] + (line == KIND_ROOK ? c[FC_WHITE_ROOKS] : c[FC_WHITE_BISHOPS]) == 0) return false;
  return TryDiscoveredChecksAlong<Leaf>(b, s, code, line == KIND_ROOK);
}

// The walk itself: White in check tries its evasions; otherwise the fast
// refutation, then every White man from a1 to h8, its direct checks before
// its discovered ones.
template <typename Leaf, bool UseFastRefutation = true>
bool EnumerateCheckingMoves(TChessboard* b) {
  if (b->m_cWhiteKingChecker >= 0) {
    TMove evasions[MAX_MOVES];
    const int n = GenerateWhiteEvasions(b, evasions);
    for (int i = 0; i < n; ++i)
      if (Leaf::Move(b, evasions[i])) return true;
    return false;
  }
  TRefutation refutation = TRefutation::kEveryMan;
  if constexpr (UseFastRefutation) refutation = FastRefutation(b);
  if (refutation == TRefutation::kNoMate) return false;
  TGateOf<Leaf> gate(b);
  // The Leaf puts the board back, so the men found now are the men then.
  for (std::uint64_t men = WhiteMenSquares(b); men != 0; men &= men - 1) {
    const int s = std::countr_zero(men);
    const TFigureCode code = b->m_ucSquares[s];
    if ((refutation == TRefutation::kEveryMan || KindOf(code) == KIND_PAWN) && TryDirectChecks<Leaf>(b, gate, s, code))
      return true;
    if (TryDiscoveredChecks<Leaf>(b, s, code)) return true;
  }
  return false;
}

}  // namespace checking_moves
