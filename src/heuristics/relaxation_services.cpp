#include "heuristics/relaxation_services.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/pass_first_predicates.h"

namespace {

// White men other than pawns (the king included) in the box of the given
// radius around the Black king.
std::uint8_t CountWhiteMenInBox(const TChessboard* board, int radius) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  std::uint8_t count = 0;
  for (int f = std::max(0, kf - radius); f <= std::min(7, kf + radius); ++f)
    for (int r = std::max(0, kr - radius); r <= std::min(7, kr + radius); ++r) {
      const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
      if (IsWhite(code) && code != WHITE_PAWN) ++count;
    }
  return count;
}

}  // namespace

int WhiteMaterial(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return 9 * c[FC_WHITE_QUEENS] + 5 * c[FC_WHITE_ROOKS] + 3 * (c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS]) +
         c[FC_WHITE_PAWNS];
}

int BlackMaterial(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return 9 * c[FC_BLACK_QUEENS] + 5 * c[FC_BLACK_ROOKS] + 3 * (c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS]) +
         c[FC_BLACK_PAWNS];
}

int WhiteFigureCount(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS];
}

int BlackFigureCount(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
}

bool IsBlackKingOnEdge(const TChessboard* board) { return board->EdgeDistanceOfBlackKing() == 0; }

std::uint8_t CountLiftedBlackKingFlights(TChessboard* board) {
  const int king = board->BlackKingSquare();
  board->m_ucSquares[king] = EMPTY;
  const std::uint8_t flights = CountBlackKingFlightSquares(board);
  board->m_ucSquares[king] = BLACK_KING;
  return flights;
}

std::uint8_t CountFreeBlackFigures(const TChessboard* board) {
  // The figures the root locked are the Black figures of the list.
  const TSearchStatePlain& st = StateOf(board);
  int locked = 0;
  for (int i = 0; i < std::min<int>(st.m_ucKeptBlockedCount, 8); ++i) {
    const TFigureCode code = board->m_ucSquares[st.m_ucKeptBlockedListedSquares[i] & 63];
    if (IsBlack(code) && code != BLACK_KING && !IsBlackPawnCode(code)) ++locked;
  }
  return static_cast<std::uint8_t>(std::max(0, BlackFigureCount(board) - locked));
}

std::uint8_t CountWhiteMenWithinFourOfBlackKing(const TChessboard* board) { return CountWhiteMenInBox(board, 4); }

std::uint8_t CountWhiteFiguresWithinThreeOfBlackKing(const TChessboard* board) { return CountWhiteMenInBox(board, 3); }

std::uint8_t SumValueOfBlockedFiguresGuardingSquare(const TChessboard* board, int square) {
  if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) == 0) return 0;
  const int count = std::min<int>(StateOf(board).m_ucKeptBlockedCount, 8);
  int sum = 0;
  for (int i = 0; i < count; ++i) {
    const int s = board->m_ucKeptBlockedSquares[i];
    if (s > 63) continue;
    if (std::abs(FileOf(s) - FileOf(square)) > 1 || std::abs(RankOf(s) - RankOf(square)) > 1) continue;
    if (DoesFigureAttackSquare(board, square, s)) sum += FigureValueByType[KindOf(board->m_ucSquares[s])];
  }
  return static_cast<std::uint8_t>(sum);
}

bool IsBlackKingFullySurroundedByOwnMen(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  int neighbours = 0, own = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || !OnBoard(kf + df, kr + dr)) continue;
      ++neighbours;
      if (IsBlack(board->m_ucSquares[SquareAt(kf + df, kr + dr)])) ++own;
    }
  return own == neighbours;
}

std::uint8_t CountWhiteFiguresCoveringBlackKingZone(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  bool seen[64] = {};
  std::uint8_t count = 0;
  if (KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) <= 2) {
    seen[board->WhiteKingSquare()] = true;
    ++count;
  }
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || !OnBoard(kf + df, kr + dr)) continue;
      TAttackerList attackers;
      const std::uint8_t n = ListUnpinnedWhiteAttackers(board, kf + df, kr + dr, attackers);
      for (int i = 0; i < n; ++i) {
        const int s = attackers[i] & ATTACKER_SQUARE_MASK;
        if (seen[s] || board->m_ucSquares[s] == WHITE_PAWN) continue;
        seen[s] = true;
        ++count;
      }
    }
  return count;
}

bool CanWhiteQueenMoveSafely(TChessboard* board) {
  for (int s = 0; s < 64; ++s) {
    if (board->m_ucSquares[s] != WHITE_QUEEN) continue;
    // With Black to move, a queen that gives check now does not count.
    if (!board->IsWhiteToMove() && (board->m_cBlackKingChecker == s || board->m_cBlackKingChecker == CHECKER_DOUBLE))
      continue;
    if (CanWhiteManGiveSafeCheck(board, s)) return true;
  }
  return false;
}

// TODO(special-heuristic choice): the uncapturable check of a White rook or
// queen; until then none is found, which lets the time rule raise the
// forced-mate level where it might have been refused.
bool CanWhiteRookOrQueenGiveUncapturableCheck(TChessboard* /*board*/) { return false; }

// TODO(special-heuristic choice): the choice between the surrounded-king and
// the wider edge heuristic; until then the plain edge form is kept.
bool PrefersAssertBlackKingSurrounded(TChessboard* /*board*/) { return false; }

// TODO(special-heuristic choice): the queen against a pawn blockade; until
// then the pattern is not seen.
std::uint8_t IsQueenAgainstPawnBlockadePattern(TChessboard* /*board*/) { return 0; }

// TODO(forced-mate parameter choice): the choice of the forced-mate
// parameters; until then none suits, and the cycle goes on by its other steps.
std::uint16_t ChooseForcedMateParameters(TChessboard* /*board*/, int /*whiteMaterial*/, int /*blackMaterial*/,
                                         int /*flights*/) {
  return 0;
}

// TODO(forced-mate parameter choice)
void SetForcedMateParameters(TChessboard* /*board*/, std::uint16_t /*parameters*/) {}

// TODO(forced-mate parameter choice): the word is left as it is.
void RelaxEdgeForQueenAndBishop(TChessboard* /*board*/) {}
