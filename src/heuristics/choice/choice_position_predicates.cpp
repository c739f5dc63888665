/*
 * Finds which men can go to a given square and where White's pawns stand. For White the answer is
 * a full list, gathered from the king, then pawn pushes, then the unpinned attackers; for Black
 * the search stops at the first man that can move. Pins are respected on both sides, either by a
 * pin test on each move or by the attacker list itself.
 */
#include "heuristics/choice/choice_position_predicates.h"

#include "board/evasions.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"

namespace {

void Append(TAttackerList& out, std::uint8_t& n, int square) {
  // A full list drops further squares, so the count never exceeds the entries written.
  if (n < ATTACKER_LIST_CAPACITY) out[n++] = static_cast<std::uint8_t>(square);
}

}  // namespace

std::uint8_t CanWhiteReachSquare(const TChessboard* board, int file, int rank, TAttackerList& out) {
  const int target = SquareAt(file, rank);
  const TFigureCode there = board->m_ucSquares[target];
  std::uint8_t n = 0;
  if (IsWhite(there)) return 0;
  const int king = board->WhiteKingSquare();
  if (KingDistance(king, target) == 1) Append(out, n, king);
  if (there == EMPTY) {
    // Pawns go onto an empty square by a push or the double step.
    const int below = target - 8;
    // The rank test guards the lookup: on rank 0 the square below would be negative.
    if (rank >= 1 && board->m_ucSquares[below] == WHITE_PAWN && PinRuleAllowsWhiteMove(board, below, target))
      Append(out, n, below);
    // Only index 3, the fourth rank, can be reached by a double step: for d4, square 27, both 19
    // must be empty and 11 hold the pawn.
    if (rank == 3 && board->m_ucSquares[below] == EMPTY && board->m_ucSquares[target - 16] == WHITE_PAWN &&
        PinRuleAllowsWhiteMove(board, target - 16, target))
      Append(out, n, target - 16);
  }
  TAttackerList attackers;
  const int count = ListUnpinnedWhiteAttackers(board, file, rank, attackers);
  for (int i = 0; i < count; ++i) {
    // The mask strips what else the entry carries and leaves the square.
    const int s = attackers[i] & ATTACKER_SQUARE_MASK;
    // A pawn takes only a man.
    if (board->m_ucSquares[s] == WHITE_PAWN && there == EMPTY) continue;
    Append(out, n, s);
  }
  return n;
}

bool CanBlackMoveAnyMan(TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  if (board->m_ucSquares[square] != EMPTY) return false;
  const int king = board->BlackKingSquare();
  if (KingDistance(king, square) == 1) {
    // The king is lifted because it would otherwise shield squares behind it: stepping from e8 to
    // f8 does not escape a rook on a8.
    TSquareLift lifted(board, king);
    if (!IsSquareAttackedByWhiteScanning(board, f, r)) return true;
  }
  // Each interposer takes two entries, file then rank, hence the doubled size.
  std::uint8_t pairs[2 * INTERPOSER_CAPACITY];
  const int n = ListBlackInterposers(board, f, r, pairs);
  for (int i = 0; i < n; ++i)
    if (PinRuleAllowsBlackMove(board, SquareAt(pairs[2 * i], pairs[2 * i + 1]), square)) return true;
  return false;
}

std::uint8_t FindHighestWhitePawn(const TChessboard* board) {
  // Scanning down from 63 settles ties on a rank in favour of the higher file.
  for (int s = 63; s >= 0; --s)
    if (board->m_ucSquares[s] == WHITE_PAWN) return static_cast<std::uint8_t>(s);
  return NO_SQUARE;
}

// Squares off the board are skipped, so a rectangle may overhang the edge; reversed bounds give 0.
int CountWhitePawnsInArea(const TChessboard* board, int fileFrom, int rankFrom, int fileTo, int rankTo) {
  int n = 0;
  for (int f = fileFrom; f <= fileTo; ++f)
    for (int r = rankFrom; r <= rankTo; ++r)
      if (OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN) ++n;
  return n;
}
