/*
 * Plays Black's replies in child slots and puts a bounded mate test to each position reached. Both
 * probes stop at the first move that leaves White without a quick mate: one then answers yes, the
 * other no. Refused moves are passed over, and a doubtful one counts in Black's favour without
 * asking the oracle. The pawn test spares the second probe a search for pushes that change nothing
 * nearby.
 */
#include "search/black_defence_probes.h"

#include "board/attacker_list_variants.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "search/candidate_services.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"
#include "search/pass_on_child_slot.h"
#include "search/predicate_services.h"

namespace {

constexpr std::uint16_t kMateInTwoPlies = 3;

enum class TOracle : std::uint8_t { kMateInOne, kMateWithinTwo };

// With one ply or fewer left both oracles become the mate in one, as no ply remains for a reply
// and a second White move.
bool WhiteMatesQuickly(TChessboard* b, TOracle oracle) {
  if (oracle == TOracle::kMateInOne || b->m_usPliesLeft <= 1) return IsWhiteMateInOne(b);
  return IsWhiteMateWithinTwoMoves(b);
}

std::uint8_t PieceHasMoveAvoidingMate(TChessboard* board, TOracle oracle) {
  TChessboard* b = board;
  if (b->IsWhiteToMove()) {
    b = MakeSearchPassOnChildSlot(board, board->WhiteKingSquare());
    if (b == nullptr) return 0;
  }
  // A null last move marks a position reached by a pass, made here or by the caller; the parent
  // then tells whether White passed while in check.
  const TChessboard* parent = b->m_pParent;
  const bool passedInCheck = b->m_LastMove.IsNull() && parent != nullptr && parent->m_cWhiteKingChecker != CHECKER_NONE;
  for (const int square : board_geometry::kAllSquares) {
    const TFigureCode code = b->m_ucSquares[square];
    if (!IsBlack(code) || code == BLACK_PAWN) continue;
    // Tested before move generation, so a checking piece counts even with no legal move.
    if (passedInCheck && parent->m_cWhiteKingChecker == square) return 1;
    TMove moves[FIGURE_MOVES_CAPACITY];
    int count = GenerateBlackFigureMoves(b, square, moves);
    count = DropIllegalBlackMoves(b, moves, static_cast<std::uint8_t>(count));
    if (count == 0) continue;
    if (passedInCheck) return 1;
    for (int i = 0; i < count; ++i) {
      TChessboard* after = CopyIntoChildSlot(b);
      if (after == nullptr) return 0;
      const std::uint8_t made = MakeBlackMove(after, moves[i], false);
      if (made == MAKE_MOVE_REFUSED) continue;
      if (made == MAKE_MOVE_DOUBTFUL || !WhiteMatesQuickly(after, oracle)) return 1;
    }
  }
  return 0;
}

// The square of the piece whose quiet moves are left out, or -1.
int ExcludedSquare(const TChessboard* b, const std::uint8_t* squares) {
  // The first two tracked entries are squares, and entry 4 is the figure code expected there. If
  // neither square holds it, the piece is located anew; a result of 64 or more means none.
  if (b->m_uiSpecialHeuristics & SH_SEASNAKE) {
    const std::uint8_t* tracked = b->m_pSearchContext->m_State->m_HeuristicLine.m_Tracking.m_ucTrackedPiece;
    for (int i = 0; i < 2; ++i)
      if (tracked[i] < 64 && b->m_ucSquares[tracked[i]] == tracked[4]) return tracked[i];
    const std::uint8_t found = RelocateTrackedPiece(b, tracked);
    return found < 64 ? found : -1;
  }
  if (squares == nullptr) return -1;
  if (squares[0] < 64 && IsBlack(b->m_ucSquares[squares[0]])) return squares[0];
  return squares[1] < 64 ? squares[1] : -1;
}

// Black pawns move towards lower squares: from 35 this looks at 27, 19, 11 and 3.
bool HasWhiteManBelowOnFile(const TChessboard* b, int square) {
  for (int s = square - 8; s >= 0; s -= 8)
    if (IsWhite(b->m_ucSquares[s])) return true;
  return false;
}

// A White bishop, rook, queen or knight.
bool IsWhiteFigure(TFigureCode code) { return IsWhite(code) && code > WHITE_PAWN; }

}  // namespace

bool IsWhiteMateWithinTwoMoves(TChessboard* board) {
  if (board->m_usPliesLeft <= 1) return IsWhiteMateInOne(board);
  if (board->m_usPliesLeft <= kMateInTwoPlies) return IsWhiteMateInTwo(board);
  // The limit is lowered on a copy so that the caller's ply count survives. Three plies are
  // White's move, Black's reply and White's mate.
  TChessboard* copy = ChildSlotOf(board);
  *copy = *board;
  copy->m_usPliesLeft = kMateInTwoPlies;
  return IsWhiteMateInTwo(copy);
}

std::uint8_t BlackPieceHasMoveAvoidingMateInTwo(TChessboard* board) {
  return PieceHasMoveAvoidingMate(board, TOracle::kMateWithinTwo);
}

std::uint8_t BlackPieceHasMoveAvoidingMateInOne(TChessboard* board) {
  return PieceHasMoveAvoidingMate(board, TOracle::kMateInOne);
}

bool AllBlackRepliesExceptPieceAllowMateInTwo(TChessboard* board, const std::uint8_t* squares) {
  const int excluded = ExcludedSquare(board, squares);
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(board, replies);
  for (int i = 0; i < count; ++i) {
    const TMove reply = replies[i];
    const bool quiet = board->m_ucSquares[reply.m_ucTo] == EMPTY;
    // An excluded square of -1 matches no reply. The null test keeps a pass from being taken for a
    // quiet move of the excluded piece.
    if (reply.m_ucFrom == excluded && quiet && !reply.IsNull()) continue;
    TChessboard* after = CopyIntoChildSlot(board);
    if (after == nullptr) return false;
    TMove made = reply;
    const std::uint8_t result = MakeBlackMove(after, made, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return false;
    if (board->m_ucSquares[reply.m_ucFrom] == BLACK_PAWN && quiet && reply.PromotionKind() == 0 &&
        HasWhiteManBelowOnFile(after, reply.m_ucTo) && !IsBlackPawnMoveRelevant(after))
      continue;
    if (!WhiteMatesQuickly(after, TOracle::kMateWithinTwo)) return false;
  }
  return true;
}

bool IsBlackPawnMoveRelevant(TChessboard* board) {
  const int t = board->m_LastMove.m_ucTo;
  const int f = FileOf(t);
  const TFigureCode* sq = board->m_ucSquares;
  // Step 1: only a Black pawn's move counts.
  if (sq[t] != BLACK_PAWN) return false;
  // Step 2: the pawn attacks a White figure now.
  if ((f > 0 && t >= 9 && IsWhiteFigure(sq[t - 9])) || (f < 7 && t >= 7 && IsWhiteFigure(sq[t - 7]))) return true;
  // Step 3: a blocked pawn, or one on the second rank (its next step promotes), is not relevant.
  if (t < 16 || sq[t - 8] != EMPTY) return false;
  // Step 4: the White king can stop the pawn's next step.
  const int front = t - 8;
  // The king can enter the square in front only if Black does not attack it. From distance 2 it
  // needs a shared neighbour square without a Black defender; the first one found decides, and
  // dismisses the pawn only if Black has other mobile pawns.
  if (!IsSquareAttackedByBlack(board, FileOf(front), RankOf(front))) {
    const int d = KingDistance(board->WhiteKingSquare(), front);
    if (d <= 1) return false;
    if (d == 2) {
      TShortSquareList common;
      GetCommonNeighbourSquares(front, board->WhiteKingSquare(), &common);
      for (const std::uint8_t s : common) {
        std::uint8_t defender;
        if (FindBlackDefenderOfSquare(board, FileOf(s), RankOf(s), &defender)) continue;
        if (CountOtherMobileBlackPawns(board, t) != 0) return false;
        break;
      }
    }
  }
  // Step 5: one step on, the pawn would attack a White figure.
  if (f > 0 && IsWhiteFigure(sq[t - 17])) return true;
  // On file h, t - 15 would wrap to file a: 39 gives 24. For 35 the squares tested are 18 and 20,
  // attacked from 27.
  if (f == 7) return false;
  return IsWhiteFigure(sq[t - 15]);
}
