/*
 * Finds the Black moves onto a square by looking outward from that square, and tells separately
 * whether one Black man can move. The listing settles check first: a square that does not answer
 * the check leaves just the king step. Otherwise each kind of man is sought where it would have to
 * stand, and the hits go through one bounded writer. Pins are not asked there; the mobility
 * question asks them for pawns and hands the other men to predicates.
 */
#include "heuristics/filter/black_moves_to_square.h"

#include "board/directions.h"
#include "board/en_passant_pins.h"
#include "board/figure_counts.h"
#include "board/legal_move_counts.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/black_figure_first_step.h"
#include "predicates/black_figure_mobility.h"
#include "predicates/special_heuristic_services.h"

namespace {

struct TMoveWriter {
  TMove* out;
  int count = 0;
  void Add(int from, int to, int promotion = 0) {
    // Moves past MAX_MOVES are dropped, so the caller's array is not overrun and count stays the
    // number written.
    if (count < MAX_MOVES) out[count++] = MakeMove(from, to, promotion);
  }
  // On the first rank a pawn move is written for each promotion kind.
  void AddPawn(int from, int to) {
    if (RankOf(to) != 0) return Add(from, to);
    for (const std::uint8_t kind : PromotionKinds) Add(from, to, kind);
  }
};

// The first man from the square along the step, 255 none.
int FirstManOnRay(const TChessboard* board, int square, int df, int dr) {
  // The walk starts one step away, so a man on the square itself does not block and captures there
  // are found too.
  for (int f = FileOf(square) + df, r = RankOf(square) + dr; OnBoard(f, r); f += df, r += dr)
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return SquareAt(f, r);
  return NO_SQUARE;
}

std::uint8_t KingStepOnly(const TChessboard* board, int square, TMove* out) {
  if (KingDistance(board->BlackKingSquare(), square) != 1) return 0;
  out[0] = MakeMove(board->BlackKingSquare(), square);
  return 1;
}

// The pawn on s may leave its square for t: the pin rule, skipped for a
// pawn on an edge square off the Black king's edge line.
bool PawnMayGo(const TChessboard* board, int s, int t) { return PinRuleAllowsBlackMove(board, s, t); }

}  // namespace

std::uint8_t ListBlackMovesToSquare(const TChessboard* board, int square, TMove* out) {
  // Step 1: in check only what answers the check.
  const int checker = board->m_cBlackKingChecker;
  const int king = board->BlackKingSquare();
  if (checker == CHECKER_DOUBLE && checker != square) return KingStepOnly(board, square, out);
  // With the king on 60 and a checker on 4, square 36 lies between and goes on to the full
  // listing, while square 32 leaves only the king step.
  if (checker >= 0 && checker < 64 && checker != square && !IsSquareBetween(square, king, checker))
    return KingStepOnly(board, square, out);
  TMoveWriter w{out};
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const int sf = FileOf(square), sr = RankOf(square);
  // Step 2: knights.
  if (fc[FC_BLACK_KNIGHTS] > 0)
    for (const TStep& j : KNIGHT_STEPS)
      if (OnBoard(sf + j.df, sr + j.dr) && board->m_ucSquares[SquareAt(sf + j.df, sr + j.dr)] == BLACK_KNIGHT)
        w.Add(SquareAt(sf + j.df, sr + j.dr), square);
  // Step 3: diagonals.
  if (fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_QUEENS] > 0)
    for (const TStep& d : DIAGONAL_STEPS) {
      const int m = FirstManOnRay(board, square, d.df, d.dr);
      // The mask test passes a code that holds all the mask's bits, so bishop and queen are
      // accepted by one comparison.
      if (m != NO_SQUARE && (board->m_ucSquares[m] & BLACK_BISHOP_OR_QUEEN) == BLACK_BISHOP_OR_QUEEN) w.Add(m, square);
    }
  // Step 4: lines.
  if (fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] > 0)
    for (const TStep& d : LINE_STEPS) {
      const int m = FirstManOnRay(board, square, d.df, d.dr);
      if (m != NO_SQUARE && (board->m_ucSquares[m] & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN) w.Add(m, square);
    }
  // Step 5: pawns.
  const TFigureCode there = board->m_ucSquares[square];
  // A Black pawn arrives from the rank above, and none can stand on the top rank. The bound also
  // keeps the reads at +7, +8 and +9 on the board.
  if (square <= 47 && fc[FC_BLACK_PAWNS] > 0) {
    if (IsWhite(there)) {
      // Without the file guards the offset would wrap: from square 24, +7 is square 31 at the
      // other end of the same rank.
      if (sf > 0 && board->m_ucSquares[square + 7] == BLACK_PAWN) w.AddPawn(square + 7, square);
      if (sf < 7 && board->m_ucSquares[square + 9] == BLACK_PAWN) w.AddPawn(square + 9, square);
    } else if (there == EMPTY) {
      if (board->m_ucSquares[square + 8] == BLACK_PAWN) w.AddPawn(square + 8, square);
      // The double step needs both upper squares: for target 36, square 44 must be empty and the
      // pawn on 52.
      if (sr == 4 && board->m_ucSquares[square + 8] == EMPTY && board->m_ucSquares[square + 16] == BLACK_PAWN)
        w.Add(square + 16, square);
      const TMove last = board->m_LastMove;
      // En passant is read from the last move: for target 20 White must have just played 12 to 28,
      // and a Black pawn on 27 or 29 may take.
      if (sr == 2 && last.m_ucFrom == square - 8 && last.m_ucTo == square + 8 &&
          board->m_ucSquares[square + 8] == WHITE_PAWN) {
        if (sf > 0 && board->m_ucSquares[square + 7] == BLACK_PAWN) w.Add(square + 7, square);
        if (sf < 7 && board->m_ucSquares[square + 9] == BLACK_PAWN) w.Add(square + 9, square);
      }
    }
  }
  // Step 6: the king.
  if (KingDistance(king, square) == 1) w.Add(king, square);
  return static_cast<std::uint8_t>(w.count);
}

bool CanBlackManMove(TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  switch (board->m_ucSquares[s]) {
    case BLACK_KING:
      return BlackKingHasFlightSquare(board, file, rank);
    case BLACK_BISHOP:
      return CanBlackBishopMove(board, file, rank);
    case BLACK_ROOK:
      return CanBlackRookMove(board, file, rank);
    case BLACK_QUEEN:
      return CanBlackQueenMove(board, file, rank);
    case BLACK_KNIGHT:
      return CanBlackKnightMove(board, file, rank);
    case BLACK_PAWN:
      break;
    default:
      return false;
  }
  if (rank == 0) return false;
  // Testing the single step is enough, because a double step needs the same square empty and stays
  // on the same file.
  if (board->m_ucSquares[s - 8] == EMPTY && PawnMayGo(board, s, s - 8)) return true;
  if (file > 0 && IsWhite(board->m_ucSquares[s - 9]) && PawnMayGo(board, s, s - 9)) return true;
  if (file < 7 && IsWhite(board->m_ucSquares[s - 7]) && PawnMayGo(board, s, s - 7)) return true;
  if (rank == 3) {
    const TMove last = board->m_LastMove;
    for (const int df : {-1, 1}) {
      if (!OnBoard(file + df, 3)) continue;
      const int beside = SquareAt(file + df, 3);
      if (last.m_ucFrom != SquareAt(file + df, 1) || last.m_ucTo != beside || board->m_ucSquares[beside] != WHITE_PAWN)
        continue;
      const int target = SquareAt(file + df, 2);
      // En passant takes two pawns off the rank at once, which the pin rule for the moving pawn
      // alone does not cover, hence the second test.
      if (PawnMayGo(board, s, target) && !IsBlackEnPassantBlockedByPin(board, MakeMove(s, target))) return true;
    }
  }
  return false;
}
