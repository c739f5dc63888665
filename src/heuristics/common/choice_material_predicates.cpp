/*
 * Tests material, pawn placement and pins for the current position.
 * HasOnlySameColouredWhiteBishops and CollectPinnedWhitePieces read the cached White lists while
 * m_bWhiteListsValid is set and otherwise scan the squares, so that flag must be right when they
 * are called. The public routines do not call one another and keep nothing between calls.
 */
#include "heuristics/common/choice_material_predicates.h"

#include "board/board_geometry.h"
#include "board/slider_reach.h"
#include "board/square_attacks.h"
#include "heuristics/common/reply_check_call.h"
#include "predicates/white_pin_freeze.h"

using namespace reply_checks;

namespace {

constexpr int kFifthRank = 4;
constexpr int kFirstTwoRanksEnd = H2;

// Also true when no such pawn exists, so the caller must ask for a nonzero pawn count as well.
bool AllOnFile(const TChessboard* b, int file) {
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == BLACK_PAWN && FileOf(s) != file) return false;
  return true;
}

}  // namespace

bool HasOnlySameColouredWhiteBishops(const TChessboard* board) {
  const TChessboard* b = board;
  if (CountBlackOfficers(b) != 0) return false;
  if (WhiteQueens(b) + WhiteRooks(b) + WhitePawns(b) + WhiteKnights(b) != 0 || WhiteBishops(b) == 0) return false;
  if (WhiteBishops(b) >= 2) {
    if (b->m_bWhiteListsValid) {
      if (SquareColor(b->m_ucWhiteBishops[0]) != SquareColor(b->m_ucWhiteBishops[1])) return false;
    } else {
      int colour = -1;
      for (const int s : board_geometry::kAllSquares) {
        if (b->m_ucSquares[s] != WHITE_BISHOP) continue;
        if (colour < 0) colour = SquareColor(s);
        if (SquareColor(s) != colour) return false;
      }
    }
  }
  return BlackPawns(b) != 0 && (AllOnFile(b, 0) || AllOnFile(b, 7));
}

void CollectPinnedWhitePieces(const TChessboard* board, TShortSquareList* list) {
  // Entries are added without clearing the list first, so the caller must hand over one that is
  // ready to append to.
  const auto add = [&](int s) {
    if (IsWhiteFigureFrozenByPin(board, FileOf(s), RankOf(s))) list->Add(static_cast<std::uint8_t>(s));
  };
  if (board->m_bWhiteListsValid) {
    for (int i = 0; i < WhiteRooks(board) && i < 2; ++i) add(board->m_ucWhiteRooks[i]);
    for (int i = 0; i < WhiteBishops(board) && i < 2; ++i) add(board->m_ucWhiteBishops[i]);
    for (int i = 0; i < WhiteKnights(board) && i < 2; ++i) add(board->m_ucWhiteKnights[i]);
    return;
  }
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    // The mask keeps bits 0x40, 0x10, 0x08 and 0x04. Bit 0x40 alone is below 0x43, so one of the
    // lower three must be set too: 0x44 passes, while 0x41 masks to 0x40 and fails.
    if ((c & 0x5C) > 0x43 && c != WHITE_QUEEN && IsWhite(c)) add(s);
  }
}

bool IsBlackKingNearOwnAdvancedPawn(const TChessboard* board) {
  const int king = board->BlackKingSquare();
  if (RankOf(king) >= kFifthRank) return false;
  // Squares are numbered rank by rank, so stopping before A4 covers the first three ranks, and the
  // H2 bound below covers the first two.
  for (int s = 0; s < A4; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    const int d = KingDistance(s, king);
    if (d < 2) return true;
    if (d == 2 && s <= kFirstTwoRanksEnd &&
        (IsSquareAttackedByBlack(board, FileOf(s), RankOf(s)) || !IsSquareAttackedByWhite(board, FileOf(s), RankOf(s))))
      return true;
  }
  return false;
}

bool CanAnyBlackPawnMove(const TChessboard* board) {
  if (BlackPawns(board) == 0) return false;
  for (int f = 0; f < 8; ++f)
    for (int r = 6; r >= 1; --r) {
      if (board->m_ucSquares[SquareAt(f, r)] != BLACK_PAWN) continue;
      // Since r never falls below 1, the squares one rank lower exist; only the files need an edge
      // test.
      if (board->m_ucSquares[SquareAt(f, r - 1)] == EMPTY) return true;
      if (f > 0 && IsWhite(board->m_ucSquares[SquareAt(f - 1, r - 1)])) return true;
      if (f < 7 && IsWhite(board->m_ucSquares[SquareAt(f + 1, r - 1)])) return true;
    }
  return false;
}

std::uint8_t CountDiagonalMobility(const TChessboard* board, int square) {
  return CountSliderReach<true, TSliderRays::Diagonals>(board, square);
}
