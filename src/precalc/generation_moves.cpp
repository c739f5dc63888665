/*
 * Generates the legal moves of a 64-square placement in two stages: the Append functions collect
 * moves by the way each man walks, then KeepLegal plays each on a copy and drops those that leave
 * the mover's king attacked. IsSquareAttackedBySide serves both this filter and the check test.
 * En-passant captures come from a function of their own but pass through the same filter. No state
 * is kept between calls, and the caller supplies the output array.
 */
#include "precalc/generation_moves.h"

#include <cstring>

#include "board/board_geometry.h"
#include "board/figure_codes.h"

namespace {

// Each pair in these tables is a file step followed by a rank step.
constexpr int kKingSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int kRookLines[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kBishopLines[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

bool IsOwn(std::uint8_t code, bool white) { return code != EMPTY && (white ? IsWhite(code) : IsBlack(code)); }

int KingSquareOf(const std::uint8_t* squares, bool white) {
  const std::uint8_t king = white ? WHITE_KING : BLACK_KING;
  for (const int s : board_geometry::kAllSquares)
    if (squares[s] == king) return s;
  return -1;
}

// Appends a pawn's steps and captures; one move per piece it may become on
// the last rank.
int AppendPawnMoves(const std::uint8_t* squares, int from, bool white, TGenMove* out, int n) {
  const int dr = white ? 1 : -1;
  const int f = FileOf(from), r = RankOf(from) + dr;
  // A pawn already on its last rank has no square ahead and yields nothing.
  if (!OnBoard(f, r)) return n;
  const bool promotes = r == (white ? 7 : 0);
  const std::uint8_t colour = white ? WHITE : BLACK;
  const auto add = [&](int to) {
    if (!promotes) {
      out[n++] = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0, false};
      return;
    }
    for (const std::uint8_t kind : {KIND_QUEEN, KIND_ROOK, KIND_BISHOP, KIND_KNIGHT})
      out[n++] = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                  static_cast<std::uint8_t>(colour | kind), false};
  };
  // The double step is tested inside the single one, since a man directly ahead blocks both. A
  // White pawn on rank index 1 gets the squares on ranks 2 and 3.
  if (squares[SquareAt(f, r)] == EMPTY) {
    add(SquareAt(f, r));
    const int start = white ? 1 : 6;
    if (RankOf(from) == start && squares[SquareAt(f, r + dr)] == EMPTY) add(SquareAt(f, r + dr));
  }
  for (const int df : {-1, 1}) {
    if (!OnBoard(f + df, r)) continue;
    const std::uint8_t there = squares[SquareAt(f + df, r)];
    // The enemy king passes as a target here as well; KeepLegal removes such moves.
    if (there != EMPTY && !IsOwn(there, white)) add(SquareAt(f + df, r));
  }
  return n;
}

// Appends the steps and lines of a man to `out`, own men excluded.
int AppendPseudoMoves(const std::uint8_t* squares, int from, bool white, TGenMove* out, int n) {
  const int f = FileOf(from), r = RankOf(from);
  const auto add = [&](int to) {
    out[n++] = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0, false};
  };
  const auto steps = [&](const int(*table)[2]) {
    for (int i = 0; i < 8; ++i) {
      const int tf = f + table[i][0], tr = r + table[i][1];
      if (OnBoard(tf, tr) && !IsOwn(squares[SquareAt(tf, tr)], white)) add(SquareAt(tf, tr));
    }
  };
  const auto lines = [&](const int(*table)[2]) {
    for (int i = 0; i < 4; ++i)
      for (int tf = f + table[i][0], tr = r + table[i][1]; OnBoard(tf, tr); tf += table[i][0], tr += table[i][1]) {
        const std::uint8_t there = squares[SquareAt(tf, tr)];
        // An own man ends the line before his square is added, an enemy man just after, so a
        // capture is the last move of its line.
        if (IsOwn(there, white)) break;
        add(SquareAt(tf, tr));
        if (there != EMPTY) break;
      }
  };
  switch (KindOf(squares[from])) {
    case KIND_PAWN:
      return AppendPawnMoves(squares, from, white, out, n);
    case KIND_KING:
      steps(kKingSteps);
      break;
    case KIND_KNIGHT:
      steps(kKnightSteps);
      break;
    case KIND_ROOK:
      lines(kRookLines);
      break;
    case KIND_BISHOP:
      lines(kBishopLines);
      break;
    case KIND_QUEEN:
      lines(kRookLines);
      lines(kBishopLines);
      break;
    default:
      break;
  }
  return n;
}

}  // namespace

bool IsSquareAttackedBySide(const std::uint8_t* squares, int target, bool byWhite) {
  const std::uint8_t colour = byWhite ? WHITE : BLACK;
  const int f = FileOf(target), r = RankOf(target);
  // The search runs outward from the target. King and knight steps are symmetric, so a knight a
  // knight's step away from the target also attacks it.
  for (int i = 0; i < 8; ++i) {
    int tf = f + kKingSteps[i][0], tr = r + kKingSteps[i][1];
    if (OnBoard(tf, tr) && squares[SquareAt(tf, tr)] == (colour | KIND_KING)) return true;
    tf = f + kKnightSteps[i][0], tr = r + kKnightSteps[i][1];
    if (OnBoard(tf, tr) && squares[SquareAt(tf, tr)] == (colour | KIND_KNIGHT)) return true;
  }
  const auto lineHits = [&](const int(*table)[2], std::uint8_t kindBit) {
    for (int i = 0; i < 4; ++i)
      for (int tf = f + table[i][0], tr = r + table[i][1]; OnBoard(tf, tr); tf += table[i][0], tr += table[i][1]) {
        const std::uint8_t there = squares[SquareAt(tf, tr)];
        if (there == EMPTY) continue;
        // The queen's kind holds both line bits.
        if ((there & colour) && KindOf(there) != KIND_KNIGHT && (KindOf(there) & kindBit)) return true;
        // The first man met shields whatever stands behind him, even when he is no attacker
        // himself.
        break;
      }
    return false;
  };
  if (lineHits(kRookLines, KIND_ROOK) || lineHits(kBishopLines, KIND_BISHOP)) return true;
  // Pawns attack diagonally forward.
  const int dr = byWhite ? -1 : 1;
  // The step is against the pawn's direction of travel: for a target on rank index 4, White pawns
  // are looked for on rank 3 and Black pawns on rank 5.
  for (const int df : {-1, 1})
    if (OnBoard(f + df, r + dr) && squares[SquareAt(f + df, r + dr)] == (colour | KIND_PAWN)) return true;
  return false;
}

bool IsSideInCheck(const std::uint8_t* squares, bool white) {
  const int king = KingSquareOf(squares, white);
  // A side without a king is never in check.
  return king >= 0 && IsSquareAttackedBySide(squares, king, !white);
}

void PlayPlacementMove(const std::uint8_t* before, TGenMove move, std::uint8_t* after) {
  // The two arrays must not overlap; the original stays intact, so callers can play the next move
  // from it.
  std::memcpy(after, before, 64);
  // The man is read from his old square before that square is emptied; the other order would lose
  // him.
  after[move.m_ucTo] = move.m_ucPromotion != 0 ? move.m_ucPromotion : after[move.m_ucFrom];
  after[move.m_ucFrom] = EMPTY;
  // The taken pawn stands beside the capturing one, on the rank it left.
  if (move.m_bEnPassant) after[SquareAt(FileOf(move.m_ucTo), RankOf(move.m_ucFrom))] = EMPTY;
}

bool LeavesMaterialClass(const std::uint8_t* before, TGenMove move) {
  // En passant needs its own test because the square it lands on is empty.
  return move.m_ucPromotion != 0 || move.m_bEnPassant || before[move.m_ucTo] != EMPTY;
}

bool IsPawnDoubleStep(const std::uint8_t* before, TGenMove move) {
  // Two ranks are 16 squares apart, upward for White and downward for Black.
  return KindOf(before[move.m_ucFrom]) == KIND_PAWN &&
         (move.m_ucTo - move.m_ucFrom == 16 || move.m_ucFrom - move.m_ucTo == 16);
}

namespace {

// Keeps the moves after which the side's king is not attacked.
[[gnu::always_inline]] inline int KeepLegal(const std::uint8_t* squares, bool white, const TGenMove* pseudo, int n,
                                            TGenMove* out) {
  const int king = KingSquareOf(squares, white);
  int legal = 0;
  for (int i = 0; i < n; ++i) {
    // A king is never captured: a move onto one is no move.
    if (KindOf(squares[pseudo[i].m_ucTo]) == KIND_KING) continue;
    std::uint8_t after[64];
    PlayPlacementMove(squares, pseudo[i], after);
    // The king's new square is tested on the placement after the move, where his old square is
    // empty. A king stepping straight back from a rook therefore still counts as attacked, instead
    // of hiding behind himself.
    const int kingAfter = pseudo[i].m_ucFrom == king ? pseudo[i].m_ucTo : king;
    if (!IsSquareAttackedBySide(after, kingAfter, !white)) out[legal++] = pseudo[i];
  }
  return legal;
}

}  // namespace

int GenerateLegalPlacementMoves(const std::uint8_t* squares, bool white, TGenMove* out) {
  // GEN_MOVE_ROOM is reckoned for at most seven men, and the Append functions write without
  // checking it, so callers must keep to that number.
  TGenMove pseudo[GEN_MOVE_ROOM];
  int n = 0;
  for (const int s : board_geometry::kAllSquares)
    if (IsOwn(squares[s], white)) n = AppendPseudoMoves(squares, s, white, pseudo, n);
  return KeepLegal(squares, white, pseudo, n, out);
}

int GenerateEnPassantCaptures(const std::uint8_t* squares, int passedTo, bool white, TGenMove* out) {
  const std::uint8_t pawn = white ? WHITE_PAWN : BLACK_PAWN;
  // The pawn that passed stands one rank beyond the square it passed.
  const int stands = passedTo + (white ? -8 : 8);
  TGenMove pseudo[2];
  int n = 0;
  for (const int df : {-1, 1}) {
    const int f = FileOf(stands) + df;
    if (f < 0 || f > 7) continue;
    const int from = SquareAt(f, RankOf(stands));
    if (squares[from] == pawn)
      pseudo[n++] = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(passedTo), 0, true};
  }
  // The filter matters here because both pawns leave the same rank at once, which can open a line
  // to the king that neither pawn's departure alone would open.
  return KeepLegal(squares, white, pseudo, n, out);
}
