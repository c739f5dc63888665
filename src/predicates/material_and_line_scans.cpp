/*
 * Answers independent questions about one position for the code that scores Black's replies. The
 * queries read the board's figure counts, squares, piece lists and last move directly and keep
 * nothing between calls, so they need no order among themselves. Piece lists are used only while
 * the board marks them valid; otherwise the squares are scanned. The two vacating tests take a
 * board that is not const because they empty a square in place for the length of the attack query.
 */
#include "predicates/material_and_line_scans.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/search_context.h"
#include "board/slider_reach.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/square_masks.h"
#include "board/square_set_tables.h"

namespace {

constexpr std::uint8_t kQueenValue = 9, kRookValue = 5, kMinorValue = 3;

// The four indexes pick one colour's counts; pawns and the king add nothing. A full set gives 9 +
// 2*5 + 2*3 + 2*3 = 31.
std::uint8_t PieceMaterial(const std::uint8_t* c, int queens, int rooks, int bishops, int knights) {
  return static_cast<std::uint8_t>(kQueenValue * c[queens] + kRookValue * c[rooks] + kMinorValue * c[bishops] +
                                   kMinorValue * c[knights]);
}

}  // namespace

std::uint8_t GetWhitePieceMaterial(const TChessboard* board) {
  return PieceMaterial(board->m_ucFigureCounts, FC_WHITE_QUEENS, FC_WHITE_ROOKS, FC_WHITE_BISHOPS, FC_WHITE_KNIGHTS);
}

std::uint8_t GetBlackPieceMaterial(const TChessboard* board) {
  return PieceMaterial(board->m_ucFigureCounts, FC_BLACK_QUEENS, FC_BLACK_ROOKS, FC_BLACK_BISHOPS, FC_BLACK_KNIGHTS);
}

bool HoldsPieceWorthLessThan(const TChessboard* board, std::uint8_t count, const std::uint8_t* list,
                             std::uint8_t limit) {
  for (int i = 0; i < count; ++i) {
    // A pinned man is stored as its square plus 64, so 75 means square 11; this skip also keeps
    // the index below within the 64 squares.
    if (list[i] >= ATTACKER_PINNED) continue;
    if (FigureValueByType[KindOf(board->m_ucSquares[list[i]])] < limit) return true;
  }
  return false;
}

std::uint8_t FindWhiteQueenOrRookSquare(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (board->m_bWhiteListsValid) {
    if (c[FC_WHITE_QUEENS] != 0) return board->m_ucWhiteQueen;
    return c[FC_WHITE_ROOKS] != 0 ? board->m_ucWhiteRooks[0] : NO_SQUARE;
  }
  // One code is chosen before the scan, so a rook on a lower square never wins over a queen.
  const TFigureCode code = c[FC_WHITE_QUEENS] != 0 ? WHITE_QUEEN : c[FC_WHITE_ROOKS] != 0 ? WHITE_ROOK : EMPTY;
  if (code == EMPTY) return NO_SQUARE;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == code) return static_cast<std::uint8_t>(s);
  return NO_SQUARE;
}

// Direction order decides, not distance: from square 27, with White men on 0 and 36, the answer is
// 0 although 36 is adjacent.
std::uint8_t FindWhitePieceOnDiagonals(const TChessboard* board, int square) {
  constexpr int order[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (const auto& step : order)
    for (int f = FileOf(square) + step[0], r = RankOf(square) + step[1]; OnBoard(f, r); f += step[0], r += step[1])
      if (IsWhite(board->m_ucSquares[SquareAt(f, r)])) return static_cast<std::uint8_t>(SquareAt(f, r));
  return NO_SQUARE;
}

std::uint8_t CountDiagonalMobilityForBlack(const TChessboard* board, int square) {
  return CountSliderReach<false, TSliderRays::Diagonals>(board, square);
}

std::uint8_t CountOrthogonalMobilityForBlack(const TChessboard* board, int square) {
  return CountSliderReach<false, TSliderRays::Lines>(board, square);
}

bool SeesUndefendedWhiteMinorOnLines(const TChessboard* board, int square) {
  using namespace square_set_tables;
  // Most replies see no White minor on any line: the rays are then not walked.
  const std::uint64_t minors =
      square_masks::MenOfCode(board, WHITE_BISHOP) | square_masks::MenOfCode(board, WHITE_KNIGHT);
  if ((minors & kRaySets.lines[square]) == 0) return false;
  const std::uint64_t occupied = OccupiedSquares(board);
  for (const int d : kLineDirections) {
    const std::uint64_t onRay = kDirectionRays.rays[d][square] & occupied;
    // A ray without men has no nearest man to look up.
    if (onRay == 0) continue;
    const int man = NearestOnRay(d, onRay);
    // Only the nearest man counts: from square 0, a Black pawn on 3 hides a White knight on 5.
    if ((minors >> man & 1) != 0 && !IsSquareAttackedByWhite(board, man % 8, man / 8)) return true;
  }
  return false;
}

bool DoesLastMoveHitFigureNotToUnblock(const TChessboard* board) {
  if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) == 0) return false;
  const int n = StateOf(board).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  const std::uint8_t to = board->m_LastMove.m_ucTo;
  for (int i = 0; i < n && i < 8; ++i) {
    // The count comes from the search state but the slots from the board, and at most eight are
    // read. Values of 128 and more turn negative in the signed cast and mark no square, so 255
    // never matches.
    const std::uint8_t slot = board->m_ucKeptBlockedSquares[i];
    if (static_cast<std::int8_t>(slot) >= 0 && slot == to) return true;
  }
  return false;
}

bool IsSquareAttackedByBlackVacating(TChessboard* board, int file, int rank, int vacatedSquare) {
  TSquareLift lift(board, vacatedSquare);
  return IsSquareAttackedByBlackWithoutKing(board, file, rank);
}

std::uint8_t FindBlackGuardOfSquareVacating(TChessboard* board, int file, int rank, std::uint8_t* out,
                                            int vacatedSquare) {
  const TFigureCode saved = board->m_ucSquares[vacatedSquare];
  // Lines through the square open for the query, while counts and piece lists still include the
  // lifted man. The saved code must go back before returning, since this is the caller's own
  // board.
  board->m_ucSquares[vacatedSquare] = EMPTY;
  const std::uint8_t found = FindBlackDefenderOfSquare(board, file, rank, out) != 0 ? 1 : 0;
  board->m_ucSquares[vacatedSquare] = saved;
  return found;
}
