#include "heuristics/reply_checks/forcing_move_mate.h"

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "heuristics/common/reply_check_call.h"
#include "heuristics/reply_checks/forcing_second_moves.h"
#include "predicates/black_king_flight_map.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_capture_trials.h"
#include "predicates/white_checking_moves.h"

namespace reply_checks {

namespace {

// The move made on the board's child slot; null when refused or when it
// gives no check.
TChessboard* MakeCheck(TChessboard* board, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return nullptr;
  return child->m_cBlackKingChecker != CHECKER_NONE ? child : nullptr;
}

bool IsEdgeLine(int coordinate) { return coordinate == 0 || coordinate == 7; }

// Step 2: with little White material a Black king with many free flights
// is not mated in two by a forcing move; some counts leave only the pawns
// to try. False: no White move can succeed.
bool PassesFlightGate(const TChessboard* b, bool& pawnsOnly) {
  pawnsOnly = false;
  const int minor = WhiteRooks(b) + WhiteBishops(b) + WhiteKnights(b);
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  if (WhiteQueens(b) != 0 || (b->m_usNodeFlags & NF_PARALLEL_THRESHOLD) || !b->m_bWhiteListsValid || minor > 1 ||
      IsEdgeLine(kf) || IsEdgeLine(kr))
    return true;
  for (int s = A7; s <= H7; ++s)
    if (b->m_ucSquares[s] == WHITE_PAWN) return true;
  std::uint8_t diagonalPair = 0, fullLine = 0;
  const int f = ComputeBlackKingFlightMap(b, &diagonalPair, &fullLine);
  if (minor == 0) return f < 1;
  if (WhiteBishops(b) == 1) {
    if (f >= 3) return false;
    pawnsOnly = f == 2 && diagonalPair == 0;
    return true;
  }
  if (WhiteKnights(b) == 1) {
    if (f >= 4) return false;
    if (f == 3) {
      if (fullLine == 0) return false;
      pawnsOnly = true;
    }
    return true;
  }
  return f < 3;  // a rook
}

// A checking move, made, judged by its kind: direct checks by a piece or a
// pawn must mate at once; promotions, castling, en passant that checks by
// the pawn and discovered checks may mate on the next move.
bool CheckingMoveMates(TChessboard* board, TMove move) {
  const TFigureCode mover = board->m_ucSquares[move.m_ucFrom];
  const bool enPassant =
      mover == WHITE_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo) && board->m_ucSquares[move.m_ucTo] == EMPTY;
  const bool castling = mover == WHITE_KING && (move.m_ucTo == move.m_ucFrom + 2 || move.m_ucTo + 2 == move.m_ucFrom);
  TChessboard* child = MakeCheck(board, move);
  if (child == nullptr) return false;
  const bool direct = child->m_cBlackKingChecker == move.m_ucTo;
  if (enPassant) return direct ? IsMateInTwoByCheckingMove(board, move) : BlackHasLegalMove(child) == 0;
  if (castling || move.PromotionKind() != 0 || !direct) return IsMateInTwoByCheckingMove(board, move);
  return BlackHasLegalMove(child) == 0;
}

// After a capture made on `after`: a battery or a pin bears on the king and
// every reply allows a mate in one.
bool CaptureMates(TChessboard* after, TMove move) {
  return IsCaptureFormingBatteryOrPin(after, move) && AllBlackRepliesAllowMateInOne(after);
}

}  // namespace

bool IsMateByCheckingMove(TChessboard* board, TMove move) {
  TChessboard* child = MakeCheck(board, move);
  return child != nullptr && BlackHasLegalMove(child) == 0;
}

bool IsMateInTwoByCheckingMove(TChessboard* board, TMove move) {
  TChessboard* child = MakeCheck(board, move);
  if (child == nullptr) return false;
  if (BlackHasLegalMove(child) == 0) return true;
  return board->m_usPliesLeft > 1 && AllBlackRepliesAllowMateInOne(child);
}

bool IsWhiteMateInTwoByForcingMove(TChessboard* board) {
  // Step 1: out of check, by an evasion that mates or that takes with a
  // threat against the king.
  if (board->m_cWhiteKingChecker != CHECKER_NONE) {
    TMove evasions[MAX_MOVES];
    const int n = GenerateWhiteEvasions(board, evasions);
    return SomeListedWhiteMovePasses(board, evasions, n, [board](TChessboard* after, TMove move) {
      if (after->m_cBlackKingChecker != CHECKER_NONE) return BlackHasLegalMove(after) == 0;
      const bool near = board->m_ucSquares[move.m_ucTo] != EMPTY && !move.IsNull() &&
                        KingDistance(move.m_ucTo, after->BlackKingSquare()) <= 1;
      return (near || IsCaptureFormingBatteryOrPin(after, move)) && AllBlackRepliesAllowMateInOne(after);
    });
  }
  // Step 2: the flight gate.
  bool pawnsOnly = false;
  if (!PassesFlightGate(board, pawnsOnly)) return false;
  // Step 3: the checks, man by man, each by its tester.
  for (const int square : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[square];
    if (!IsWhite(code) || (pawnsOnly && code != WHITE_PAWN)) continue;
    TMove checks[FIGURE_CHECKING_MOVES_CAPACITY];
    const int n = AppendWhiteFigureCheckingMoves(board, square, checks);
    for (int i = 0; i < n; ++i)
      if (CheckingMoveMates(board, checks[i])) return true;
  }
  // Step 4: the captures that form a battery or a pin.
  if (board->m_usPliesLeft <= 1) return false;
  return SomeWhiteCapturePasses(board, CaptureMates);
}

}  // namespace reply_checks
