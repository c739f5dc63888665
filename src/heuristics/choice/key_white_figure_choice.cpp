/*
 * Searches for a White rook or bishop in line with the Black king and one Black man pinned between
 * them. ChooseKeyWhiteFigure first checks the material, then scans the squares; FindPinnedMan
 * walks the line and IsKeyPinDurable judges whether the pin will last. The first good pin in scan
 * order wins and is written by Choose. A rook that pins a shut-in bishop is merely remembered, and
 * used if the scan ends without a better figure. When nothing is found, neither the bit nor the
 * squares are touched.
 */
#include "heuristics/choice/key_white_figure_choice.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_attack_balance.h"
#include "predicates/attacker_xray_lists.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr std::uint8_t kNone = 255;

bool IsListedNotToUnblock(const TChessboard* board, int square) {
  const THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  // Two lists can answer: the board's own squares once the kept list is in effect, otherwise the
  // squares listed by the choice. Of the latter at most eight entries are read, whatever the count
  // says.
  if (line.m_Unwritten.m_bKeptBlockedEffective) {
    for (const std::uint8_t s : board->m_ucKeptBlockedSquares)
      if (s == square) return true;
    return false;
  }
  const int n = std::min<int>(line.m_KeptBlocked.m_ucKeptBlockedCount, 8);
  for (int i = 0; i < n; ++i)
    if (line.m_KeptBlocked.m_ucKeptBlockedListedSquares[i] == square) return true;
  return false;
}

// The men of one kind that are not bound by the list: two Black rooks with one of them listed
// leave 2 - 1 = 1 free. The code and the count index must name the same kind.
int CountFree(const TChessboard* board, TFigureCode code, int index) {
  int listed = 0;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == code && IsListedNotToUnblock(board, s)) ++listed;
  return std::max(0, board->m_ucFigureCounts[index] - listed);
}

// Walks from the figure towards the Black king: the one Black man of the
// pinned kinds met, with at most one White knight passed over; none when
// anything else stands between.
std::uint8_t FindPinnedMan(const TChessboard* board, int figure, TFigureCode kindA, TFigureCode kindB) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  // The signs give the step towards the king, for a rook on e1 and a king on e8 file 0 and rank
  // +1. The figure must share a rank, file or diagonal with the king, or the walk would miss his
  // square and run off the board.
  const int fs = Sign(kf - FileOf(figure)), rs = Sign(kr - RankOf(figure));
  std::uint8_t pinned = kNone;
  int knights = 0;
  for (int f = FileOf(figure) + fs, r = RankOf(figure) + rs; f != kf || r != kr; f += fs, r += rs) {
    const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
    // The White king is passed over like an empty square.
    if (c == EMPTY || c == WHITE_KING) continue;
    if (c == kindA || c == kindB) {
      // Two such men on the line shield the king together, so neither is pinned.
      if (pinned != kNone) return kNone;
      pinned = static_cast<std::uint8_t>(SquareAt(f, r));
    } else if (c == WHITE_KNIGHT && ++knights == 1) {
      continue;
    } else {
      return kNone;
    }
  }
  return pinned;
}

void Choose(TChessboard* board, int figure, int pinned, bool rook) {
  board->m_uiSpecialHeuristics |= SH_KEYWHITEFIGURE;
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  h.m_ucKeyWhiteFigureSquare = static_cast<std::uint8_t>(figure);
  h.m_ucKeyWhiteFigurePinnedSquare = static_cast<std::uint8_t>(pinned);
  h.m_bKeyWhiteFigureIsRook = rook;
}

// A first-rank Black bishop whose upper diagonal neighbours all hold Black
// pawns can hardly move anyway: it is kept only as a last resort.
bool IsBishopShutInByPawns(const TChessboard* board, int bishop) {
  const int f = FileOf(bishop);
  // On an edge file only one neighbour exists, so a bishop on a1 needs just the pawn on b2. The
  // bishop's rank is not tested here: the caller has made sure that it is the first.
  for (const int df : {-1, 1})
    if (f + df >= 0 && f + df < 8 && !IsBlackPawnCode(board->m_ucSquares[SquareAt(f + df, 1)])) return false;
  return true;
}

// The guards of a square beside the king across the pin line: none that
// can take there unhindered, and two White heavy pieces get there.
bool IsSideOpenToHeavyPieces(const TChessboard* board, int file, int rank) {
  if (!OnBoard(file, rank)) return false;
  TAttackerList guards;
  const int n = ListBlackAttackersWithXRays(board, file, rank, guards);
  bool plain = false, pinnedOnDiagonal = false;
  for (int i = 0; i < n; ++i) {
    const std::uint8_t e = guards[i];
    const int s = e & ATTACKER_SQUARE_MASK;
    // A guard counts as plain when it is neither pinned nor standing behind another man; one such
    // guard keeps the square closed.
    if ((e & (ATTACKER_PINNED | ATTACKER_BEHIND)) == 0) plain = true;
    if ((e & ATTACKER_PINNED) != 0 &&
        Abs(FileOf(s) - board->m_cBlackKingFile) == Abs(RankOf(s) - board->m_cBlackKingRank))
      pinnedOnDiagonal = true;
  }
  // If no plain guard is left, at least one guard must be pinned on a diagonal. Guards pinned only
  // along a rank or file leave the side closed.
  const bool open = n == 0 || (!plain && pinnedOnDiagonal);
  return open && CanTwoWhiteHeavyPiecesReachSquare(board, file, rank);
}

// Both end squares are left out of the test, and equal ends give true at once. The ends must lie
// on one line.
bool IsLineClear(const TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  const int fs = Sign(toFile - fromFile), rs = Sign(toRank - fromRank);
  for (int f = fromFile + fs, r = fromRank + rs; f != toFile || r != toRank; f += fs, r += rs)
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  return true;
}

bool RookReachesOverCorner(const TChessboard* board, int rook, int cornerFile, int cornerRank, int file, int rank) {
  const TFigureCode c = board->m_ucSquares[SquareAt(cornerFile, cornerRank)];
  // The turning square may be empty or hold a Black man that the rook takes, but a White man there
  // blocks the way.
  if (IsWhite(c)) return false;
  if (!IsLineClear(board, FileOf(rook), RankOf(rook), cornerFile, cornerRank)) return false;
  if (!IsLineClear(board, cornerFile, cornerRank, file, rank)) return false;
  return !IsSquareAttackedByBlack(board, cornerFile, cornerRank);
}

}  // namespace

bool CanTwoWhiteHeavyPiecesReachSquare(const TChessboard* board, int file, int rank) {
  int rooks = 0;
  for (const int s : board_geometry::kAllSquares) {
    // A rook already on the square is there: it counts with nothing between.
    if (board->m_ucSquares[s] != WHITE_ROOK) continue;
    const int f = FileOf(s), r = RankOf(s);
    if (f == file || r == rank) {
      if (IsLineClear(board, f, r, file, rank)) ++rooks;
    } else if (RookReachesOverCorner(board, s, f, rank, file, rank) ||
               RookReachesOverCorner(board, s, file, r, file, rank)) {
      ++rooks;
    }
  }
  // Queens count wherever they stand, with no path tested, so one queen and one rook that gets
  // there make two.
  return board->m_ucFigureCounts[FC_WHITE_QUEENS] + rooks > 1;
}

bool IsKeyPinDurable(TChessboard* board, int figure, int pinned) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const bool onRank = RankOf(figure) == RankOf(pinned), onFile = FileOf(figure) == FileOf(pinned);
  // The side squares matter only for a rook's line and when White has two heavy pieces to bring.
  // With the king on e8 and a rook on the e-file, they are d8 and f8.
  if ((onRank || onFile) && board->m_ucFigureCounts[FC_WHITE_QUEENS] + board->m_ucFigureCounts[FC_WHITE_ROOKS] >= 2) {
    for (const int d : {-1, 1}) {
      const int f = onRank ? kf : kf + d, r = onRank ? kr + d : kr;
      if (IsSideOpenToHeavyPieces(board, f, r)) return false;
    }
  }
  return !CanBlackMoveToSquareSafely(board, FileOf(figure), RankOf(figure));
}

bool ChooseKeyWhiteFigure(TChessboard* board) {
  const int freeQueens = CountFree(board, BLACK_QUEEN, FC_BLACK_QUEENS);
  const int freeRooks = CountFree(board, BLACK_ROOK, FC_BLACK_ROOKS);
  const bool near = IsBlackKingNearOwnAdvancedPawn(board);
  if (!near && (board->m_ucFigureCounts[FC_WHITE_QUEENS] != 0 || freeQueens != 0)) return false;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  // Rook pins are considered if White has exactly one rook and Black no free one, or if the king
  // is near his advanced pawn.
  const bool rooksQualify = (freeRooks == 0 && board->m_ucFigureCounts[FC_WHITE_ROOKS] == 1) || near;
  int fallbackFigure = -1, fallbackPinned = -1;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    const int f = FileOf(s), r = RankOf(s);
    // A figure next to the king leaves no square between them for a pinned man.
    if (KingDistance(s, board->BlackKingSquare()) < 2) continue;
    if (c == WHITE_ROOK && rooksQualify && (f == kf || r == kr)) {
      const std::uint8_t pinned = FindPinnedMan(board, s, BLACK_BISHOP, BLACK_KNIGHT);
      if (pinned == kNone || !IsKeyPinDurable(board, s, pinned)) continue;
      if (board->m_ucSquares[pinned] != BLACK_BISHOP || RankOf(pinned) != 0 || !IsBishopShutInByPawns(board, pinned)) {
        Choose(board, s, pinned, true);
        return true;
      }
      // The scan goes on: a later pin of the better sort replaces this one, and a later one of the
      // same sort overwrites it.
      fallbackFigure = s;
      fallbackPinned = pinned;
    } else if (c == WHITE_BISHOP && Abs(f - kf) == Abs(r - kr)) {
      const std::uint8_t pinned = FindPinnedMan(board, s, BLACK_ROOK, BLACK_KNIGHT);
      if (pinned == kNone || !IsKeyPinDurable(board, s, pinned)) continue;
      // A bishop's pin of a knight is passed over while Black has a free rook; its pin of a rook
      // is accepted regardless.
      if (board->m_ucSquares[pinned] == BLACK_KNIGHT && freeRooks != 0) continue;
      Choose(board, s, pinned, false);
      return true;
    }
  }
  if (fallbackFigure < 0) return false;
  Choose(board, fallbackFigure, fallbackPinned, true);
  return true;
}
