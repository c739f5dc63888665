/*
 * Generates moves in two stages: piece and pawn moves are first collected by movement alone, then
 * each is played on a copy of the board and kept if the mover's king is not attacked there. Boards
 * are plain arrays of 64 figure codes, and no state is kept between calls. En passant therefore
 * travels through the caller: EnPassantSquareAfter reads it from the board before a move, and the
 * square is passed to the generation of the reply. IsWhiteMateInOneOnPlacement shows the full
 * round of generating, playing and answering.
 */
#include "precalc/extended_type_moves.h"

#include <cstring>

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "precalc/generation_moves.h"

namespace {

// Each pair is a file step and a rank step. The loops below run over fixed counts, 8 for steps and
// 4 for lines, so a table must have just that length.
constexpr int kKingSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int kRookLines[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kBishopLines[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr std::uint8_t kPromotionKinds[4] = {KIND_QUEEN, KIND_ROOK, KIND_BISHOP, KIND_KNIGHT};

bool IsOwn(std::uint8_t code, bool white) { return code != EMPTY && (white ? IsWhite(code) : IsBlack(code)); }
bool IsOther(std::uint8_t code, bool white) { return code != EMPTY && (white ? IsBlack(code) : IsWhite(code)); }

// Returns -1 without a king; the legality test then rejects the move, so a side without a king has
// no legal moves.
int KingSquareOf(const std::uint8_t* squares, bool white) {
  for (const int s : board_geometry::kAllSquares)
    if (KindOf(squares[s]) == KIND_KING && IsOwn(squares[s], white)) return s;
  return -1;
}

// Add does not check for room: the array behind it must hold all the moves of one side.
struct TPseudo {
  TExtMove* out;
  int n;
  void Add(int from, int to, std::uint8_t promotion = 0) {
    out[n++] = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), promotion};
  }
};

void AppendPawnMoves(const std::uint8_t* squares, int from, bool white, int enPassant, TPseudo& p) {
  const int f = FileOf(from), r = RankOf(from);
  const int dr = white ? 1 : -1, last = white ? 7 : 0, start = white ? 1 : 6;
  // A pawn already on its last rank has no square ahead and gets no moves.
  if (r + dr < 0 || r + dr > 7) return;
  const std::uint8_t colour = white ? WHITE : BLACK;
  // A step onto the last rank becomes four moves, one per promotion piece; any other step is a
  // single move.
  const auto add = [&](int to) {
    if (RankOf(to) != last) return p.Add(from, to);
    for (const std::uint8_t kind : kPromotionKinds) p.Add(from, to, static_cast<std::uint8_t>(colour | kind));
  };
  const int one = SquareAt(f, r + dr);
  if (squares[one] == EMPTY) {
    add(one);
    // Nested in the single step's test, because both squares must be empty. It cannot reach the
    // last rank, so it needs no promotion.
    if (r == start && squares[SquareAt(f, r + 2 * dr)] == EMPTY) p.Add(from, SquareAt(f, r + 2 * dr));
  }
  for (const int df : {-1, 1}) {
    if (!OnBoard(f + df, r + dr)) continue;
    const int to = SquareAt(f + df, r + dr);
    // The value for no en passant, 255, equals no board square, so it needs no test of its own.
    if (IsOther(squares[to], white) || to == enPassant) add(to);
  }
}

void AppendPieceMoves(const std::uint8_t* squares, int from, bool white, TPseudo& p) {
  const int f = FileOf(from), r = RankOf(from);
  const auto steps = [&](const int(*table)[2]) {
    for (int i = 0; i < 8; ++i) {
      const int tf = f + table[i][0], tr = r + table[i][1];
      if (OnBoard(tf, tr) && !IsOwn(squares[SquareAt(tf, tr)], white)) p.Add(from, SquareAt(tf, tr));
    }
  };
  const auto lines = [&](const int(*table)[2]) {
    for (int i = 0; i < 4; ++i)
      for (int tf = f + table[i][0], tr = r + table[i][1]; OnBoard(tf, tr); tf += table[i][0], tr += table[i][1]) {
        const std::uint8_t there = squares[SquareAt(tf, tr)];
        // An own man ends the line before its square, while a man of the other side is taken first
        // and ends it after.
        if (IsOwn(there, white)) break;
        p.Add(from, SquareAt(tf, tr));
        if (there != EMPTY) break;
      }
  };
  switch (KindOf(squares[from])) {
    case KIND_KING:
      return steps(kKingSteps);
    case KIND_KNIGHT:
      return steps(kKnightSteps);
    case KIND_ROOK:
      return lines(kRookLines);
    case KIND_BISHOP:
      return lines(kBishopLines);
    case KIND_QUEEN:
      lines(kRookLines);
      return lines(kBishopLines);
    default:
      return;
  }
}

}  // namespace

// The two boards must not overlap. The en passant test has to come before the mover is put down,
// since it relies on the target still being empty. A White pawn going from e5 to an empty d6
// clears d5: the file of the target, the rank of the start.
void PlayExtendedMove(const std::uint8_t* before, TExtMove move, std::uint8_t* after) {
  std::memcpy(after, before, 64);
  const std::uint8_t mover = after[move.m_ucFrom];
  // En passant: a pawn's diagonal step onto an empty square takes the pawn beside.
  if (KindOf(mover) == KIND_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo) && after[move.m_ucTo] == EMPTY)
    after[SquareAt(FileOf(move.m_ucTo), RankOf(move.m_ucFrom))] = EMPTY;
  after[move.m_ucTo] = move.m_ucPromotion != 0 ? move.m_ucPromotion : mover;
  after[move.m_ucFrom] = EMPTY;
}

// Needs the board from before the move, as the pawn is read from its starting square. A step from
// 12 to 28 differs by 16 and gives the square between, 20, whether or not a pawn stands ready to
// capture there.
int EnPassantSquareAfter(const std::uint8_t* before, TExtMove move) {
  const int d = move.m_ucTo - move.m_ucFrom;
  if (KindOf(before[move.m_ucFrom]) != KIND_PAWN || (d != 16 && d != -16)) return EXT_NO_EN_PASSANT;
  return (move.m_ucFrom + move.m_ucTo) / 2;
}

int GenerateExtendedLegalMoves(const std::uint8_t* squares, bool white, int enPassant, TExtMove* out) {
  TExtMove pseudo[EXT_MOVE_ROOM];
  TPseudo p{pseudo, 0};
  for (const int s : board_geometry::kAllSquares) {
    if (!IsOwn(squares[s], white)) continue;
    if (KindOf(squares[s]) == KIND_PAWN)
      AppendPawnMoves(squares, s, white, enPassant, p);
    else
      AppendPieceMoves(squares, s, white, p);
  }
  int legal = 0;
  for (int i = 0; i < p.n; ++i) {
    // A king is never captured: a move onto one is no move.
    if (KindOf(squares[pseudo[i].m_ucTo]) == KIND_KING) continue;
    std::uint8_t after[64];
    PlayExtendedMove(squares, pseudo[i], after);
    // Looked up on the board after the move, as the king itself may have moved.
    const int king = KingSquareOf(after, white);
    if (king >= 0 && !IsSquareAttackedBySide(after, king, !white)) out[legal++] = pseudo[i];
  }
  return legal;
}

bool IsWhiteMateInOneOnPlacement(const std::uint8_t* squares) {
  TExtMove moves[EXT_MOVE_ROOM];
  const int n = GenerateExtendedLegalMoves(squares, true, EXT_NO_EN_PASSANT, moves);
  for (int i = 0; i < n; ++i) {
    std::uint8_t after[64];
    PlayExtendedMove(squares, moves[i], after);
    // Without check, a position with no replies would be stalemate, not mate; skipping it here
    // also saves generating the replies.
    if (!IsSideInCheck(after, false)) continue;
    TExtMove replies[EXT_MOVE_ROOM];
    // The passed square matters: capturing the checking pawn en passant may be Black's one reply,
    // and without it the position would wrongly count as mate.
    if (GenerateExtendedLegalMoves(after, false, EnPassantSquareAfter(squares, moves[i]), replies) == 0) return true;
  }
  return false;
}
