/*
 * Builds a list of Black moves that may check the White king by working backwards from the king's
 * square. Each Black man first gets its direct checks from a routine for its kind; then, unless it
 * is a queen, a screening test decides whether its departure would uncover a slider, and if so the
 * moves that leave the line are appended. The routines share one output array and one running
 * count, and the direct ones write through a single helper. Castling is the exception to the
 * purely geometric approach, since its rights and attacked squares are tested before it is listed.
 */
#include "predicates/black_checking_move_list.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/line_rights.h"
#include "board/move_generators.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// Writes the first three bytes of a move; the fourth belongs to the caller.
void Put(TMove* out, std::uint8_t& n, int from, int to, int promotion = 0) {
  // n is both the next free slot and the count so far. No bound is tested here, so the caller's
  // array must have the room.
  out[n].m_ucFrom = static_cast<std::uint8_t>(from);
  out[n].m_ucTo = static_cast<std::uint8_t>(to);
  out[n].m_ucPromotion = static_cast<std::uint8_t>(promotion);
  ++n;
}

using board_geometry::OnOneDiagonal;

using board_geometry::OnOneFileOrRank;

// Every square strictly between the two aligned squares is empty or is the
// square the moving man leaves.
bool IsLineFreeVacating(const TChessboard* board, int a, int b, int vacated) {
  // The walk below ends only by landing on b, which a single step can do only between aligned
  // squares.
  if (!board_geometry::AreAligned(a, b)) return false;
  const int step = 8 * Sign(RankOf(b) - RankOf(a)) + Sign(FileOf(b) - FileOf(a));
  for (int s = a + step; s != b; s += step)
    if (s != vacated && board->m_ucSquares[s] != EMPTY) return false;
  return true;
}

// Leaving out the king keeps its capture from ever being listed as a move.
bool IsWhiteMan(TFigureCode code) { return IsWhite(code) && code != WHITE_KING; }

bool IsUnattackedOnEighth(const TChessboard* board, int square) {
  // The rank is fixed, so the square passed in must lie on the eighth rank.
  return !IsSquareAttackedByWhite(board, FileOf(square), 7);
}

bool CanCastleShort(const TChessboard* board) {
  const TFigureCode* sq = board->m_ucSquares;
  // The plain board reads come first, so the attack queries run only when the men, the empty
  // squares and the rights already fit.
  return sq[E8] == BLACK_KING && sq[H8] == BLACK_ROOK && sq[F8] == EMPTY && sq[G8] == EMPTY &&
         board->m_cBlackKingChecker == CHECKER_NONE && AreCastlingMenUnmoved(board, E8, H8) &&
         IsUnattackedOnEighth(board, F8) && IsUnattackedOnEighth(board, G8);
}

bool CanCastleLong(const TChessboard* board) {
  const TFigureCode* sq = board->m_ucSquares;
  // B8 must be empty for the rook to pass, but it is not tested for attack because the king does
  // not cross it.
  return sq[E8] == BLACK_KING && sq[A8] == BLACK_ROOK && sq[B8] == EMPTY && sq[C8] == EMPTY && sq[D8] == EMPTY &&
         board->m_cBlackKingChecker == CHECKER_NONE && AreCastlingMenUnmoved(board, E8, A8) &&
         IsUnattackedOnEighth(board, D8) && IsUnattackedOnEighth(board, C8);
}

// The square of the White pawn that has just stepped two squares to stand
// beside the Black pawn on s; -1 when there is none.
int WhitePawnPassedBeside(const TChessboard* board, int s) {
  // En passant is read from the last move, so a board without a parent yields none.
  if (RankOf(s) != 3 || board->m_pParent == nullptr) return -1;
  const TMove last = board->m_LastMove;
  const int t = last.m_ucTo;
  // A double step is a difference of 16, as from e2 (12) to e4 (28).
  if (RankOf(t) != 3 || last.m_ucFrom != t - 16 || board->m_ucSquares[t] != WHITE_PAWN) return -1;
  return Abs(FileOf(t) - FileOf(s)) == 1 ? t : -1;
}

// With both pawns gone, the line from the White king k through the passed
// pawn's square ends on a Black slider of that line.
bool EnPassantUncoversLine(const TChessboard* board, int pawn, int passed, int k) {
  const bool alongRank = RankOf(k) == RankOf(passed);
  // A king on the passed pawn's file is left out: the capturing pawn lands on that same file,
  // directly below the passed pawn, and keeps it closed.
  if (!alongRank && !OnOneDiagonal(k, passed)) return false;
  const int fileStep = Sign(FileOf(passed) - FileOf(k)), rankStep = Sign(RankOf(passed) - RankOf(k));
  int f = FileOf(k) + fileStep, r = RankOf(k) + rankStep;
  for (; OnBoard(f, r); f += fileStep, r += rankStep) {
    const int s = SquareAt(f, r);
    // Both pawns leave their squares, so the walk looks through them and the first other man
    // decides. With king a4, White pawn d4, Black pawn e4 and rook h4, it passes d4 and e4 and
    // stops on the rook.
    if (s == pawn || s == passed || board->m_ucSquares[s] == EMPTY) continue;
    const TFigureCode mask = alongRank ? BLACK_ROOK_OR_QUEEN : BLACK_BISHOP_OR_QUEEN;
    return (board->m_ucSquares[s] & mask) == mask;
  }
  return false;
}

// Promotions on `to` by the pawn leaving `from` that check the king k.
void AddCheckingPromotions(const TChessboard* board, int from, int to, int k, TMove* out, std::uint8_t& n) {
  // The target is on the first rank, so a king on rank 0 shares its rank. The pawn's old square
  // counts as empty: a pawn going from e2 to e1 checks a king on e5 through e2.
  if ((FileOf(k) == FileOf(to) || RankOf(k) == 0) && IsLineFreeVacating(board, to, k, from)) {
    Put(out, n, from, to, KIND_QUEEN);
    Put(out, n, from, to, KIND_ROOK);
  } else if (OnOneDiagonal(to, k) && IsLineFreeVacating(board, to, k, from)) {
    Put(out, n, from, to, KIND_QUEEN);
    Put(out, n, from, to, KIND_BISHOP);
  } else if (board_geometry::IsKnightJump(to, k)) {
    Put(out, n, from, to, KIND_KNIGHT);
  }
}

void AddPawnChecks(const TChessboard* board, int s, int k, int passed, TMove* out, std::uint8_t& n) {
  const TFigureCode* sq = board->m_ucSquares;
  // A pawn with any code other than BLACK_PAWN is given captures only.
  const bool pushes = sq[s] == BLACK_PAWN;
  const int f = FileOf(s), r = RankOf(s), kf = FileOf(k), kr = RankOf(k);
  // The capturing pawn lands one rank below the passed pawn, on e3 (20) when that stands on e4
  // (28).
  if (passed >= 0 && EnPassantUncoversLine(board, s, passed, k)) Put(out, n, s, passed - 8);
  if (r == 1) {
    if (pushes && sq[s - 8] == EMPTY) AddCheckingPromotions(board, s, s - 8, k, out, n);
    if (f < 7 && IsWhiteMan(sq[s - 7])) AddCheckingPromotions(board, s, s - 7, k, out, n);
    if (f > 0 && IsWhiteMan(sq[s - 9])) AddCheckingPromotions(board, s, s - 9, k, out, n);
  }
  // A double step lands on the fifth rank and attacks the fourth: d7 to d5 checks a king on e4.
  if (pushes && r == 6 && kr == 3 && Abs(f - kf) == 1 && sq[s - 8] == EMPTY && sq[s - 16] == EMPTY)
    Put(out, n, s, s - 16);
  // A pawn checks from one rank above the king and steps down one, so it must start two above.
  // Pawns on the second rank always leave here, which keeps them from being listed without a
  // promotion kind.
  if (r != kr + 2) return;
  if (pushes && Abs(f - kf) == 1 && sq[s - 8] == EMPTY) {
    Put(out, n, s, s - 8);
    // From a file next to the king's, captures land on the king's file or two away from it and
    // never check, so nothing is lost by leaving.
    return;
  }
  // From the king's own file either capture lands beside it, one rank above, and checks.
  if (f == kf) {
    if (f > 0 && IsWhiteMan(sq[s - 9])) Put(out, n, s, s - 9);
    if (f < 7 && IsWhiteMan(sq[s - 7])) Put(out, n, s, s - 7);
  } else if (Abs(f - kf) == 2) {
    // Two files away, only the capture towards the king checks: from c5 with the king on e3 the
    // averaged file gives d4.
    const int to = SquareAt((f + kf) / 2, r - 1);
    if (IsWhiteMan(sq[to])) Put(out, n, s, to);
  }
  if (passed >= 0 && Abs(FileOf(passed) - kf) == 1) Put(out, n, s, passed - 8);
}

// A bishop or rook on the king's line: the capture of the one White man
// that stands between.
void AddCaptureOnKingLine(const TChessboard* board, int s, int k, TMove* out, std::uint8_t& n) {
  const int t = board_geometry::FirstManOnRay(board, FileOf(s), RankOf(s), Sign(FileOf(k) - FileOf(s)),
                                              Sign(RankOf(k) - RankOf(s)));
  // If the first man met is the king, there is nothing to capture. Otherwise the rest of the line
  // must be clear, or a second man would still block the check.
  if (t >= 0 && t != k && IsWhite(board->m_ucSquares[t]) && board_geometry::IsWalkClear(board, t, k)) Put(out, n, s, t);
}

void AddBishopChecks(const TChessboard* board, int s, int k, TMove* out, std::uint8_t& n) {
  if (SquareColor(s) != SquareColor(k)) return;
  if (OnOneDiagonal(s, k)) {
    AddCaptureOnKingLine(board, s, k, out, n);
    return;
  }
  const int fileDistance = Abs(FileOf(k) - FileOf(s)), rankDistance = Abs(RankOf(k) - RankOf(s));
  // Only the two rays that close the larger of the two distances can meet a diagonal of the king.
  // For bishop c1 and king g3 the files differ by 4 and the ranks by 2, so the file step is fixed
  // at +1 and both rank steps are tried; the upward ray finds f4.
  const bool towardsFile = rankDistance < fileDistance;
  for (const int side : {-1, 1}) {
    const int fileStep = towardsFile ? Sign(FileOf(k) - FileOf(s)) : side;
    const int rankStep = towardsFile ? side : Sign(RankOf(k) - RankOf(s));
    for (int f = FileOf(s) + fileStep, r = RankOf(s) + rankStep; OnBoard(f, r); f += fileStep, r += rankStep) {
      const int t = SquareAt(f, r);
      if (IsBlack(board->m_ucSquares[t])) break;
      // Each ray crosses a king diagonal just once, so the search ends there whether or not the
      // way to the king is clear. This comes before the blocking test below so that a White man on
      // the crossing can be taken.
      if (OnOneDiagonal(t, k)) {
        if (board_geometry::IsWalkClear(board, t, k)) Put(out, n, s, t);
        break;
      }
      if (board->m_ucSquares[t] != EMPTY) break;
    }
  }
}

void AddRookChecks(const TChessboard* board, int s, int k, TMove* out, std::uint8_t& n) {
  if (OnOneFileOrRank(s, k)) {
    AddCaptureOnKingLine(board, s, k, out, n);
    return;
  }
  // These corners are the only squares that share a line with both rook and king; a White man on
  // one is captured.
  for (const int corner : {SquareAt(FileOf(s), RankOf(k)), SquareAt(FileOf(k), RankOf(s))})
    if (!IsBlack(board->m_ucSquares[corner]) && board_geometry::IsWalkClear(board, s, corner) &&
        board_geometry::IsWalkClear(board, corner, k))
      Put(out, n, s, corner);
}

void AddQueenChecks(const TChessboard* board, int s, int k, TMove* out, std::uint8_t& n) {
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (fileStep == 0 && rankStep == 0) continue;
      for (int f = FileOf(s) + fileStep, r = RankOf(s) + rankStep; OnBoard(f, r); f += fileStep, r += rankStep) {
        const int t = SquareAt(f, r);
        const TFigureCode code = board->m_ucSquares[t];
        if (IsBlack(code) || t == k) break;
        // Tested before the stop on an occupied square, so that capturing the first White man on a
        // ray also counts.
        if (board_geometry::AreAligned(t, k) && board_geometry::IsWalkClear(board, t, k)) Put(out, n, s, t);
        if (code != EMPTY) break;
      }
    }
}

void AddKnightChecks(const TChessboard* board, int s, int k, TMove* out, std::uint8_t& n) {
  const int cls = KnightMoveClassBySquare[s];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
    // The target is not range tested; the code relies on the class tables holding no offset that
    // leaves the board.
    const int t = s + KnightMoveOffsetsByClass[cls][i];
    if (!IsBlack(board->m_ucSquares[t]) && board_geometry::IsKnightJump(t, k)) Put(out, n, s, t);
  }
}

void AddCastlingChecks(const TChessboard* board, int k, TMove* out, std::uint8_t& n) {
  // The castled rook gives this check down its new file. A king on the eighth rank is served by
  // AppendBlackKingMovesLeavingLine instead.
  if (FileOf(k) == FileOf(F8) && board_geometry::IsWalkClear(board, F8, k) && CanCastleShort(board))
    Put(out, n, E8, G8);
  if (FileOf(k) == FileOf(D8) && board_geometry::IsWalkClear(board, D8, k) && CanCastleLong(board)) Put(out, n, E8, C8);
}

// The man on s, not of the line's own kind, screens a Black slider of the
// line from the king k.
bool ScreensBlackSlider(const TChessboard* board, int s, int k, std::uint8_t kind) {
  const bool diagonal = OnOneDiagonal(s, k);
  if (!diagonal && !OnOneFileOrRank(s, k)) return false;
  // A bishop on a clear diagonal, or a rook on a clear file or rank, would itself attack the king
  // already, so it screens nothing.
  if (kind == (diagonal ? KIND_BISHOP : KIND_ROOK) || !board_geometry::IsWalkClear(board, s, k)) return false;
  return board_geometry::RayEndsOnSlider(board, FileOf(s), RankOf(s), Sign(FileOf(s) - FileOf(k)),
                                         Sign(RankOf(s) - RankOf(k)),
                                         diagonal ? BLACK_BISHOP_OR_QUEEN : BLACK_ROOK_OR_QUEEN);
}

void AddDiscoveredChecks(const TChessboard* board, int s, std::uint8_t kind, TMove* out, std::uint8_t& n) {
  const int f = FileOf(s), r = RankOf(s);
  // A rook on a diagonal, a bishop on a file or rank, and a knight anywhere leave the line with
  // any move, so all their moves are taken. King and pawn can move along it and need their own
  // filters. Each routine writes from the first free slot and its count is added to n.
  switch (kind) {
    case KIND_KING:
      n += AppendBlackKingMovesLeavingLine(board, f, r, out + n);
      break;
    case KIND_PAWN:
      n += AppendBlackPawnMovesLeavingLine(board, f, r, out + n);
      break;
    case KIND_ROOK:
      n += AppendBlackRookMoves(board, s, out + n);
      break;
    case KIND_BISHOP:
      n += AppendBlackBishopMoves(board, s, out + n);
      break;
    case KIND_KNIGHT:
      n += AppendBlackKnightMoves(board, f, r, out + n);
      break;
    default:
      break;
  }
}

}  // namespace

std::uint8_t GenerateBlackCheckingMoves(TChessboard* board, TMove* out) {
  const int k = board->WhiteKingSquare();
  std::uint8_t n = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code)) continue;
    const std::uint8_t kind = KindOf(code);
    switch (kind) {
      case KIND_KING:
        // Castling is the king's only direct check; its ordinary steps can only uncover one.
        if (s == E8) AddCastlingChecks(board, k, out, n);
        break;
      case KIND_PAWN:
        AddPawnChecks(board, s, k, WhitePawnPassedBeside(board, s), out, n);
        break;
      case KIND_BISHOP:
        AddBishopChecks(board, s, k, out, n);
        break;
      case KIND_ROOK:
        AddRookChecks(board, s, k, out, n);
        break;
      case KIND_QUEEN:
        AddQueenChecks(board, s, k, out, n);
        continue;  // a queen screens no line of its own kinds
      case KIND_KNIGHT:
        AddKnightChecks(board, s, k, out, n);
        break;
      default:
        continue;
    }
    if (ScreensBlackSlider(board, s, k, kind)) AddDiscoveredChecks(board, s, kind, out, n);
  }
  return n;
}

std::uint8_t AppendBlackKingMovesLeavingLine(const TChessboard* board, int file, int rank, TMove* out) {
  constexpr int steps[8][2] = {{0, -1}, {-1, -1}, {1, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}};
  const int k = board->WhiteKingSquare();
  const int s = SquareAt(file, rank);
  const bool diagonal = OnOneDiagonal(s, k);
  std::uint8_t n = 0;
  for (const auto& step : steps) {
    const int f = file + step[0], r = rank + step[1];
    if (!OnBoard(f, r)) continue;
    const int t = SquareAt(f, r);
    if (IsBlack(board->m_ucSquares[t])) continue;
    // With the kings at least two squares apart, one step cannot reach another line of the same
    // sort, so only steps along the line are dropped. For Black king d4 and White king b2 these
    // are c3 and e5, while c5 is kept.
    const bool staysOnLineKind = diagonal ? OnOneDiagonal(t, k) : (FileOf(t) == FileOf(k) || RankOf(t) == RankOf(k));
    if (!staysOnLineKind) Put(out, n, s, t);
  }
  // Castling lifts the king off the rank, and the rook, landing on the square it crossed, faces
  // the White king.
  if (s == E8 && RankOf(k) == 7 && board_geometry::IsWalkClear(board, k, E8)) {
    if (CanCastleShort(board)) Put(out, n, E8, G8);
    if (CanCastleLong(board)) Put(out, n, E8, C8);
  }
  return n;
}

std::uint8_t AppendBlackPawnMovesLeavingLine(const TChessboard* board, int file, int rank, TMove* out) {
  constexpr std::uint8_t promotions[4] = {KIND_QUEEN, KIND_ROOK, KIND_BISHOP, KIND_KNIGHT};
  const TFigureCode* sq = board->m_ucSquares;
  const int k = board->WhiteKingSquare();
  const int s = SquareAt(file, rank);
  std::uint8_t n = 0;
  const auto add = [&](int to) {
    if (rank != 1) {
      Put(out, n, s, to);
      return;
    }
    // The uncovered slider gives the check, so all four promotion kinds qualify, whatever the new
    // man attacks.
    for (const std::uint8_t kind : promotions) Put(out, n, s, to, kind);
  };
  // A push on the White king's file would stay on the line and keep the slider screened.
  if (sq[s] == BLACK_PAWN && file != FileOf(k) && rank > 0 && sq[s - 8] == EMPTY) {
    add(s - 8);
    // Nested so that the square passed over is already known to be empty.
    if (rank == 6 && sq[s - 16] == EMPTY) Put(out, n, s, s - 16);
  }
  const bool onDiagonal = OnOneDiagonal(s, k);
  for (const int side : {-1, 1}) {
    // These guards keep the index on the board and stop the a and h files from wrapping round.
    if (rank == 0 || file + side < 0 || file + side > 7) continue;
    const int to = s - 8 + side;
    if (IsWhiteMan(sq[to]) && !(onDiagonal && OnOneDiagonal(to, k))) add(to);
  }
  const int passed = WhitePawnPassedBeside(board, s);
  if (passed >= 0) Put(out, n, s, passed - 8);
  return n;
}
