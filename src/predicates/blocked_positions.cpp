/*
 * Judges whether Black is walled in by its own men, and combines that with a test of the White men
 * once the White queen is off the board. AreBlackMenBlocked scans the board and takes the pawn
 * rule as a parameter, which gives a form for the present moment and a permanent one. The entry
 * points first apply their material and ply conditions, then meet in BlockadeWithoutQueen, which
 * lifts the queen and runs both tests.
 */
#include "predicates/blocked_positions.h"

#include <initializer_list>
#include <optional>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/directions.h"
#include "board/figure_counts.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/black_checking_moves.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/square_guarding.h"
#include "predicates/white_promotion_fact.h"

namespace {

constexpr std::uint16_t MIN_PLIES = 8;
constexpr int MIN_BLACK_OFFICERS = 2;

bool IsBlackManNotKing(TFigureCode code) { return IsBlack(code) && code != BLACK_KING; }

// Squares off the board count as held, so the edge shuts an officer in just as a Black man does.
// Codes other than knight, queen and bishop get the orthogonal test, so callers check IsOfficer
// first.
bool IsOfficerBoxedIn(const TChessboard* board, int square, TFigureCode code) {
  const int f = FileOf(square), r = RankOf(square);
  const auto held = [&](int df, int dr) {
    return !OnBoard(f + df, r + dr) || IsBlackManNotKing(board->m_ucSquares[SquareAt(f + df, r + dr)]);
  };
  if (code == BLACK_KNIGHT) {
    for (const TStep& s : KNIGHT_STEPS)
      if (!held(s.df, s.dr)) return false;
    return true;
  }
  if (code == BLACK_QUEEN) return IsSquareSurroundedByBlackMen(board, f, r, false);
  const bool diagonal = code == BLACK_BISHOP;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || (df != 0 && dr != 0) != diagonal) continue;
      if (!held(df, dr)) return false;
    }
  return true;
}

bool IsOfficer(TFigureCode code) {
  return code == BLACK_BISHOP || code == BLACK_ROOK || code == BLACK_QUEEN || code == BLACK_KNIGHT;
}

// Boxed in needs Black men around the officer only: no White man counts.
bool AreAllBlackOfficersBoxedIn(const TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (IsOfficer(code) && !IsOfficerBoxedIn(board, s, code)) return false;
  }
  return true;
}

// A Black pawn on (f, r) with no push and no capture now.
bool IsBlackPawnBlockedNow(const TChessboard* board, int f, int r) {
  // Returning here keeps SquareAt from being asked for rank -1.
  if (r == 0) return true;
  const TFigureCode front = board->m_ucSquares[SquareAt(f, r - 1)];
  // The Black king in front may step away, so he does not count as a block.
  if (front == EMPTY || front == BLACK_KING) return false;
  for (const int df : {-1, 1})
    if (OnBoard(f + df, r - 1) && IsWhite(board->m_ucSquares[SquareAt(f + df, r - 1)])) return false;
  return true;
}

// Every Black officer is boxed in and every Black pawn passes pawnBlocked.
bool AreBlackMenBlocked(const TChessboard* board, bool (*pawnBlocked)(const TChessboard* board, int file, int rank)) {
  // The Black king and the White men are passed over, so a board without Black officers or pawns
  // gives true.
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (code == BLACK_PAWN) {
      if (!pawnBlocked(board, FileOf(s), RankOf(s))) return false;
    } else if (IsOfficer(code) && !IsOfficerBoxedIn(board, s, code)) {
      return false;
    }
  }
  return true;
}

// The final test: the first White queen lifted, the blocked test of the
// flag and the stuck White men.
bool BlockadeWithoutQueen(TChessboard* board, bool permanent) {
  // Stays -1 when there is no White queen; the queenless paths of EvaluateBlockade get here that
  // way, so TFigureLift has to accept it. The lift must last through both tests below, since they
  // are meant to see the board without her.
  int queen = -1;
  for (int s = 0; s < 64 && queen < 0; ++s)
    if (board->m_ucSquares[s] == WHITE_QUEEN) queen = s;
  TFigureLift lifted(board, queen);
  const bool blocked = permanent ? AllBlackPiecesPermanentlyBlocked(board) : AllBlackPiecesBlockedIncludingPawns(board);
  return blocked && AreWhiteMenBlockedByBlackPawns(board);
}

}  // namespace

bool AllBlackPiecesBlockedIncludingPawns(const TChessboard* board) {
  return AreBlackMenBlocked(board, IsBlackPawnBlockedNow);
}

// Each turn looks at the two capture squares before the square in front, because a pawn held up
// there can still take sideways. A White man it could take moves the question to that file, and
// the inner walk starts from a lower rank, so the recursion ends. Example: a pawn on e5 with a
// Black man on e4 and nothing to take is stuck. Put a White knight on d4 with the d-file empty
// below and nothing to take there, and the inner call reaches the first rank and returns false, as
// does the outer one.
bool IsBlackPawnStuckBelow(const TChessboard* board, int file, int rank) {
  for (int y = rank - 1; y >= 0; --y) {
    for (const int df : {-1, 1}) {
      if (!OnBoard(file + df, y)) continue;
      const TFigureCode code = board->m_ucSquares[SquareAt(file + df, y)];
      if (IsWhite(code) && code != WHITE_KING && !IsBlackPawnStuckBelow(board, file + df, y)) return false;
    }
    const TFigureCode code = board->m_ucSquares[SquareAt(file, y)];
    if (IsBlackManNotKing(code) || code == WHITE_KING) return true;
  }
  return false;
}

bool AllBlackPiecesPermanentlyBlocked(const TChessboard* board) {
  return AreBlackMenBlocked(board, IsBlackPawnStuckBelow);
}

bool AreBlackPiecesBlockedWithoutWhiteQueen(TChessboard* board, bool permanent) {
  if (board->m_usPliesLeft < MIN_PLIES || CountBlackOfficers(board) < MIN_BLACK_OFFICERS ||
      board->m_ucFigureCounts[FC_WHITE_QUEENS] != 1)
    return false;
  // Make-move asks after every capture: a free officer, which fails both
  // tests whatever the queen does, is found without lifting her.
  if (!AreAllBlackOfficersBoxedIn(board)) return false;
  return BlockadeWithoutQueen(board, permanent);
}

namespace {

// The single-queen test at any ply count.
bool EvaluateBlockade(TChessboard* board, bool permanent) {
  if (CountBlackOfficers(board) < MIN_BLACK_OFFICERS) return false;
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] == 1) return BlockadeWithoutQueen(board, permanent);
  if (c[FC_WHITE_QUEENS] == 0 && board->IsWhiteToMove()) {
    // The promotion fact of the filter: a safe seventh-rank promotion, else
    // in check any promotion, else the sixth-rank breakthrough.
    bool qualifies = FindSafePromotingWhitePawn(board) != NO_SQUARE;
    if (!qualifies) {
      // Out of check the breakthrough needs at least two plies; in check the ply count is not
      // asked.
      qualifies = board->m_cWhiteKingChecker == CHECKER_NONE
                      ? board->m_usPliesLeft > 1 && CanSixthRankWhitePawnBreakThrough(board)
                      : CanWhitePawnPromote(board);
    }
    if (qualifies) return BlockadeWithoutQueen(board, permanent);
  }
  // Also reached when a queenless White has no qualifying promotion or is not to move.
  const bool singlePawn = CountWhiteOfficers(board) == 0 && c[FC_WHITE_PAWNS] == 1;
  return singlePawn && BlockadeWithoutQueen(board, permanent);
}

}  // namespace

bool EvaluateBlockedPosition(TChessboard* board, bool permanent) {
  if (board->m_usPliesLeft < MIN_PLIES) return false;
  return EvaluateBlockade(board, permanent);
}

// No ply minimum applies here, but the minimum of two Black officers in EvaluateBlockade still
// does.
bool EvaluateBlockedPositionPermanent(TChessboard* board) { return EvaluateBlockade(board, true); }
