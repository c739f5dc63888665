#include "predicates/special_heuristic_services.h"
#include "board/square_lift.h"

#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

namespace {

constexpr int QUEEN_PROMOTION_GAIN = 8;  // a queen for a pawn

}  // namespace

// TODO(special-heuristic choice)
bool IsWhiteEnPassantBlockedByPin(TChessboard* board, TMove move) { return DoesWhiteMoveExposeKing(board, move); }

// TODO(special-heuristic choice)
bool IsBlackEnPassantBlockedByPin(TChessboard* board, TMove move) { return DoesBlackMoveExposeKing(board, move); }

// TODO(special-heuristic choice)
bool ExchangeValueAfterMove(TChessboard* board, int toFile, int toRank, int whiteSquare, int blackSquare) {
  const int to = SquareAt(toFile, toRank);
  const std::int8_t savedChecker = board->m_cWhiteKingChecker;
  board->m_cWhiteKingChecker = CHECKER_NONE;
  bool retakes = false;
  {
    TSquareLift white(board, whiteSquare);
    TSquareLift black(board, blackSquare);
    const int king = board->WhiteKingSquare();
    if (KingDistance(king, to) == 1) {
      TSquareLift kingLift(board, king);
      retakes = !IsSquareAttackedByBlack(board, toFile, toRank);
    }
    std::uint8_t attacker;
    if (!retakes) retakes = FindUnpinnedWhiteAttacker(board, toFile, toRank, &attacker);
    // A Black pawn that has just made its double step onto the square.
    if (!retakes && toRank == 4 && board->m_ucSquares[to] == BLACK_PAWN && board->m_LastMove.m_ucTo == to &&
        board->m_LastMove.m_ucFrom == to + 16) {
      for (const int side : {-1, 1}) {
        if (!OnBoard(toFile + side, 4) || board->m_ucSquares[to + side] != WHITE_PAWN) continue;
        if (!DoesWhiteMoveExposeKing(board, MakeMove(to + side, to + 8))) {
          retakes = true;
          break;
        }
      }
    }
  }
  board->m_cWhiteKingChecker = savedChecker;
  return retakes;
}

// TODO(special-heuristic choice)
bool CanWhiteKnightMove(const TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  const int cls = KnightMoveClassBySquare[s];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
    const int t = s + KnightMoveOffsetsByClass[cls][i];
    // A knight always leaves the line to its king, so one target settles the pin.
    if (!IsWhite(board->m_ucSquares[t])) return PinRuleAllowsWhiteMove(board, s, t);
  }
  return false;
}

// TODO(special-heuristic choice)
void GetCommonNeighbourSquares(int a, int b, TShortSquareList* out) {
  out->Clear();
  for (int s = 0; s < 64; ++s)
    if (s != a && s != b && KingDistance(s, a) == 1 && KingDistance(s, b) == 1) out->Add(static_cast<std::uint8_t>(s));
}

// TODO(special-heuristic choice)
std::uint8_t CountBlackPawnsAboutToPromote(const TChessboard* board) {
  int best = 0;
  for (int s = 8; s < 16; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    const int f = FileOf(s);
    if (board->m_ucSquares[s - 8] == EMPTY && best < QUEEN_PROMOTION_GAIN) best = QUEEN_PROMOTION_GAIN;
    for (const int side : {-1, 1}) {
      if (f + side < 0 || f + side > 7) continue;
      const TFigureCode taken = board->m_ucSquares[s - 8 + side];
      if (!IsWhite(taken)) continue;
      const int gain = QUEEN_PROMOTION_GAIN + FigureValueByType[KindOf(taken)];
      if (gain > best) best = gain;
    }
  }
  return static_cast<std::uint8_t>(best);
}

// TODO(special-heuristic choice)
std::uint8_t ListBlackAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out) {
  return ListBlackAttackersForExchange(board, file, rank, out);
}
