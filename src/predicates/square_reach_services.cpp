/*
 * Lists the Black moves that bring men to a square, and judges how a White pawn's promotion square
 * is guarded. The listing goes man by man: a filter drops men that a pin freezes, and the approach
 * generator supplies the moves, cut to the room left in the caller's array. The promotion
 * questions lift the pawn on a copy of the board, so that lines through its square open, and then
 * look at the attackers.
 */
#include "predicates/square_reach_services.h"

#include "board/attacker_lists.h"
#include "board/board_summary.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_threat_moves.h"

std::uint8_t CanManReachSquare(const TChessboard* board, int fromSquare, int targetSquare, TMove* out, int capacity) {
  if (fromSquare < 0 || fromSquare > 63 || targetSquare < 0 || targetSquare > 63 || capacity <= 0) return 0;
  // The approach rules lift men for their attack tests; a scratch copy keeps
  // the caller's board untouched.
  TChessboard scratch = *board;
  // The generator is not told `capacity`, so it gets a buffer of its own full size and the surplus
  // is cut off afterwards.
  TMove moves[BLACK_THREAT_MOVES_CAPACITY];
  const int n = GenerateBlackMovesApproachingSquare(&scratch, fromSquare, targetSquare, moves);
  const int count = n < capacity ? n : capacity;
  for (int i = 0; i < count; ++i) out[i] = MakeMove(moves[i].m_ucFrom, moves[i].m_ucTo, moves[i].m_ucPromotion);
  return static_cast<std::uint8_t>(count);
}

bool IsBlackPawnAskedWithoutPinTest(const TChessboard* board, int square) {
  if (square < 8 || square > 63) return false;
  const int king = board->BlackKingSquare();
  const int kf = FileOf(king);
  const TFigureCode* sq = board->m_ucSquares;
  if (FileOf(square) == kf && sq[square - 8] == EMPTY) return true;
  // King minus 9 is the square down and left, minus 7 down and right. The file tests prevent
  // wrapping: for a king on a5 (32), minus 9 would be h3 (23).
  if (kf > 0 && square == king - 9 && (kf == 1 || (FileOf(square) > 0 && square >= 9 && IsWhite(sq[square - 9]))))
    return true;
  return kf < 7 && square == king - 7 && (kf == 6 || (FileOf(square) < 7 && IsWhite(sq[square - 7])));
}

std::uint8_t ListBlackMenReachingSquare(const TChessboard* board, int file, int rank, TMove* out, int excludedSquare) {
  const int target = SquareAt(file, rank);
  int count = 0;
  for (int s = 0; s < 64 && count < MAX_MOVES; ++s) {
    const TFigureCode code = board->m_ucSquares[s];
    if (s == excludedSquare || s == target || !IsBlack(code)) continue;
    const bool asked = code == BLACK_KING || (IsBlackPawnCode(code) && IsBlackPawnAskedWithoutPinTest(board, s)) ||
                       !IsBlackFigureFrozenByPin(board, FileOf(s), RankOf(s));
    // The men write one behind the other and the room left is passed on, so the total stays within
    // MAX_MOVES.
    if (asked) count += CanManReachSquare(board, s, target, out + count, MAX_MOVES - count);
  }
  return static_cast<std::uint8_t>(count);
}

std::uint8_t RemoveMovesNearSquare(TMove* moves, std::uint8_t count, int manSquare, int square) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    // The list is compacted in place; `kept` cannot overtake `i`, so no unread move is
    // overwritten.
    if (moves[i].m_ucFrom == manSquare && KingDistance(moves[i].m_ucTo, square) <= 1) continue;
    moves[kept++] = moves[i];
  }
  return static_cast<std::uint8_t>(kept);
}

bool IsPromotionSquareGuardedOnce(const TChessboard* board, int square) {
  if (RankOf(square) != 7 || board->m_ucSquares[square] != EMPTY || board->m_ucSquares[square - 8] != WHITE_PAWN)
    return false;
  TChessboard lifted = *board;
  // With the pawn gone, a rook behind it on the file reaches the promotion square, whichever side
  // owns it.
  LiftFigureFromSquare(&lifted, square - 8);
  std::uint8_t white;
  if (FindUnpinnedWhiteAttacker(&lifted, FileOf(square), RankOf(square), &white)) return false;
  TAttackerList list;
  return ListBlackAttackersForExchange(&lifted, FileOf(square), RankOf(square), list) == 1;
}

bool DoesBlackMoveAbandonPromotionGuard(const TChessboard* board, TMove move, int pawnSquare) {
  const int promotion = pawnSquare + 8;
  if (promotion > 63 || move.m_ucTo == promotion || move.m_ucFrom == promotion) return false;
  const TFigureCode mover = board->m_ucSquares[move.m_ucFrom];
  if (mover == BLACK_KING || board->m_ucSquares[promotion] != EMPTY) return false;
  TChessboard lifted = *board;
  lifted.m_ucSquares[pawnSquare] = EMPTY;
  if (!DoesFigureAttackSquare(&lifted, promotion, move.m_ucFrom)) return false;
  TAttackerList list;
  const int n = ListBlackAttackersForExchange(&lifted, FileOf(promotion), RankOf(promotion), list);
  for (int i = 0; i < n; ++i) {
    const int s = list[i] & ATTACKER_SQUARE_MASK;
    // Entries marked as standing behind another man are passed over, and the mover is skipped
    // because its new square is judged last.
    if ((list[i] & ATTACKER_BEHIND) != 0 || s == move.m_ucFrom) continue;
    if (lifted.m_ucSquares[s] != BLACK_KING) return false;
    // The king guards only where White does not keep it off.
    TChessboard kingless = lifted;
    kingless.m_ucSquares[s] = EMPTY;
    if (!IsSquareAttackedByWhiteScanning(&kingless, FileOf(promotion), RankOf(promotion))) return false;
  }
  lifted.m_ucSquares[move.m_ucFrom] = EMPTY;
  lifted.m_ucSquares[move.m_ucTo] = mover;
  // On an open last rank, rook a8-b8 still strikes e8 and gives false, while a8-a1 lets go of it
  // and gives true.
  return !DoesFigureAttackSquare(&lifted, promotion, move.m_ucTo);
}
