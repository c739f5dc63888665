#include "predicates/rook_line_cover.h"

#include "board/attacker_lists.h"
#include "board/directions.h"
#include "board/figure_codes.h"
#include "predicates/position_predicate_services.h"

bool RecordCheapestWhiteAttacker(const TChessboard* board, int targetFile, int targetRank, int manFile, int manRank,
                                 bool* outFlag, TShortSquareList* list) {
  const int q = SquareAt(manFile, manRank);
  // Step 1: a square no White man attacks is uncovered.
  TAttackerList white;
  const std::uint8_t whiteCount = ListWhiteAttackersForExchange(board, targetFile, targetRank, white);
  if (whiteCount == 0) return true;
  // Step 2: the cheapest attacker other than the man itself; without one the square is uncovered.
  const std::uint8_t attacker = PickCheapestWhiteAttacker(board, white, whiteCount, q);
  if (attacker == NO_SQUARE) return true;
  // Step 3: a pawn is recorded and clears the flag.
  if (board->m_ucSquares[attacker] == WHITE_PAWN) {
    list->Add(attacker);
    *outFlag = false;
    return false;
  }
  // Step 4: the Black attackers; an unguarded square is recorded, and the flag tells a lone White attacker.
  TAttackerList black;
  const std::uint8_t blackCount = ListBlackAttackersForExchange(board, targetFile, targetRank, black);
  *outFlag = whiteCount == 1;
  if (blackCount == 0) {
    list->Add(attacker);
    return false;
  }
  // The man that would move cannot defend its own destination.
  if (blackCount == 1) return (black[0] & ATTACKER_SQUARE_MASK) != q;
  return true;
}

bool HasUncoveredSquareOnRookLines(const TChessboard* board, int targetFile, int targetRank, int manFile, int manRank,
                                   std::uint8_t mode, TShortSquareList* list) {
  // Rank toward lower then higher files, then file toward lower then higher ranks.
  const TShortSquareList saved = *list;
  const int q = SquareAt(manFile, manRank);
  bool flag = false;
  for (const TStep& d : LINE_STEPS) {
    for (int f = targetFile + d.df, r = targetRank + d.dr; OnBoard(f, r); f += d.df, r += d.dr) {
      const int s = SquareAt(f, r);
      const TFigureCode code = board->m_ucSquares[s];
      if (IsBlack(code)) break;
      if (IsWhite(code)) {
        const bool endsSearch = mode == 0 ? (code & KIND_ROOK) != 0 : code >= WHITE_BISHOP;
        if (endsSearch) {
          *list = saved;
          return true;
        }
      } else if (KingDistance(s, q) <= 1) {
        continue;
      }
      if (RecordCheapestWhiteAttacker(board, f, r, manFile, manRank, &flag, list)) {
        *list = saved;
        return true;
      }
      if (IsWhite(code)) break;
    }
  }
  return false;
}
