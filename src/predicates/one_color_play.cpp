#include "predicates/one_color_play.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// A line at least three plies deep: a recent arrival of the bishop, or a
// king step next to it, excuses it.
constexpr int PLIES_FOR_HISTORY = 3;

void AddIfOnBoard(TKnightSquaresNextToKing& list, int file, int rank) {
  if (!OnBoard(file, rank)) return;
  list.m_ucSquares[list.m_ucCount][0] = static_cast<std::uint8_t>(file);
  list.m_ucSquares[list.m_ucCount][1] = static_cast<std::uint8_t>(rank);
  ++list.m_ucCount;
}

}  // namespace

TKnightSquaresNextToKing ListKnightSquaresNextToKing(int knightSquare, int kingSquare) {
  TKnightSquaresNextToKing list{};
  const int kf = FileOf(kingSquare), kr = RankOf(kingSquare);
  const int df = FileOf(knightSquare) - kf, dr = RankOf(knightSquare) - kr;
  const int sf = Sign(df), sr = Sign(dr);
  const int adf = Abs(df), adr = Abs(dr);
  const int s = adf + adr;
  if (adf > 3 || adr > 3 || s > 5 || s == 0) return list;
  switch (s) {
    case 1:
      if (df == 0) {
        AddIfOnBoard(list, kf - 1, kr - sr);
        AddIfOnBoard(list, kf + 1, kr - sr);
      } else {
        AddIfOnBoard(list, kf - sf, kr - 1);
        AddIfOnBoard(list, kf - sf, kr + 1);
      }
      break;
    case 2:
      if (df == 0) {
        AddIfOnBoard(list, kf - 1, kr);
        AddIfOnBoard(list, kf + 1, kr);
      } else if (dr == 0) {
        AddIfOnBoard(list, kf, kr - 1);
        AddIfOnBoard(list, kf, kr + 1);
      } else {
        // A knight diagonally next to the king jumps to the two squares next
        // to the king on the far side of it.
        AddIfOnBoard(list, kf, kr - dr);
        AddIfOnBoard(list, kf - df, kr);
      }
      break;
    case 3:
      if (df == 0) {
        AddIfOnBoard(list, kf - 1, kr + sr);
        AddIfOnBoard(list, kf + 1, kr + sr);
      } else {
        AddIfOnBoard(list, kf + sf, kr - 1);
        AddIfOnBoard(list, kf + sf, kr + 1);
      }
      break;
    case 4:
      if (adf == adr) {
        AddIfOnBoard(list, kf, kr + sr);
        AddIfOnBoard(list, kf + sf, kr);
      } else if (adf == 1) {
        AddIfOnBoard(list, kf, kr + sr);
      } else if (adf == 3) {
        AddIfOnBoard(list, kf + sf, kr);
      }
      break;
    case 5:
      AddIfOnBoard(list, kf + sf, kr + sr);
      break;
  }
  return list;
}

bool IsOneColorPlayPossibleForKnights(const TChessboard* board) {
  if (!board->m_bWhiteListsValid) return false;
  const int knights = std::min<int>(board->m_ucFigureCounts[FC_WHITE_KNIGHTS], 2);
  for (int i = 0; i < knights; ++i) {
    const TKnightSquaresNextToKing list =
        ListKnightSquaresNextToKing(board->m_ucWhiteKnights[i], board->BlackKingSquare());
    if (list.m_ucCount == 0) return false;
    bool usable = false;
    for (int j = 0; j < list.m_ucCount && !usable; ++j) {
      const int file = list.m_ucSquares[j][0], rank = list.m_ucSquares[j][1];
      const TFigureCode code = board->m_ucSquares[SquareAt(file, rank)];
      if (IsBlack(code) && code != BLACK_BISHOP) continue;
      TAttackerList attackers;
      if (ListWhiteAttackersForExchange(board, file, rank, attackers) > 1) continue;
      usable = true;
    }
    if (!usable) return false;
  }
  return true;
}

bool IsOneColorPlayPossibleForBlackPawns(const TChessboard* board, int colour) {
  // Step 1: with no pawns on the board nothing stops it.
  if (board->m_ucFigureCounts[FC_WHITE_PAWNS] == 0 && board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return true;
  // Step 2: no Black pawn on the colour, none that can take (or is blocked by a White man Black attacks), none that can
  // push but onto a square White alone guards.
  for (int square = 8; square < 64; ++square) {
    if (board->m_ucSquares[square] != BLACK_PAWN) continue;
    if (SquareColor(square) == colour) return false;
    const int file = FileOf(square), rank = RankOf(square);
    const int below = square - 8;
    const TFigureCode codeBelow = board->m_ucSquares[below];
    if (IsBlack(codeBelow)) continue;
    if (IsWhite(codeBelow)) {
      // A blocked pawn's captures are not looked at.
      if (IsSquareAttackedByBlack(board, file, rank - 1)) return false;
      continue;
    }
    for (const int side : {-1, 1}) {
      if (!OnBoard(file + side, rank - 1)) continue;
      const int target = below + side;
      if (IsWhite(board->m_ucSquares[target]) && PinRuleAllowsBlackMove(board, square, target)) return false;
    }
    if (file != board->m_cBlackKingFile && !PinRuleAllowsBlackMove(board, square, below)) continue;
    if (!IsSquareAttackedByWhite(board, file, rank - 1)) return false;
    if (IsSquareAttackedByBlack(board, file, rank - 1)) return false;
  }
  // Step 3: every White pawn on the colour, and blocked by a Black pawn unless on the third to fifth rank.
  for (int square = 8; square < 56; ++square) {
    if (board->m_ucSquares[square] != WHITE_PAWN) continue;
    if (SquareColor(square) != colour) return false;
    const int rank = RankOf(square);
    if (board->m_ucSquares[square + 8] != BLACK_PAWN && (rank == 1 || rank >= 5)) return false;
  }
  // Step 4: one-colour play is possible.
  return true;
}

std::uint8_t IsOneColorPlayPossibleForBlackBishop(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  // Step 1: a bishop away from the Black king allows it.
  if (KingDistance(square, king) >= 2) return 1;
  // Step 2: the boards up the line, the first test read from the node stack
  // as the search left it (the child of a node with p plies lives in slot p).
  const int g = board->m_usPliesLeft;
  if (board->m_usRootPlies >= g + PLIES_FOR_HISTORY) {
    const TSearchContext* context = board->m_pSearchContext;
    if (context != nullptr && context->m_pNodeStack != nullptr) {
      const TChessboard* stack = context->m_pNodeStack;
      if (stack[g + 2].m_LastMove.m_ucTo == square && stack[g + 3].m_ucSquares[square] == EMPTY) return 1;
    }
    const TChessboard* twoUp = board->m_pParent != nullptr ? board->m_pParent->m_pParent : nullptr;
    if (twoUp != nullptr && twoUp->m_pParent != nullptr) {
      const int kingTarget = twoUp->m_LastMove.m_ucTo;
      if (kingTarget < 64 && twoUp->m_ucSquares[kingTarget] == BLACK_KING &&
          twoUp->m_pParent->m_cBlackKingChecker == CHECKER_NONE)
        return 1;
    }
  }
  // Step 3: a bishop White attacks allows it only off the colour of the king's square.
  if (IsSquareAttackedByWhite(board, FileOf(square), RankOf(square)))
    return SquareColor(square) != SquareColor(king) ? 1 : 0;
  return 0;
}
