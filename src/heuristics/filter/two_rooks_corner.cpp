/*
 * Recognises the ending of two White rooks and a minor piece against a lone Black minor with the
 * Black king in or beside a corner, and measures how well White's men control the lines there. The
 * recognition rests on counting the rooks that cut the king off. The line searches for rooks and
 * for the minor piece can be asked separately and change nothing on the board; the rook searches
 * report a rook that has to move through *chosen.
 */
#include "heuristics/filter/two_rooks_corner.h"

#include <vector>

#include "board/board_geometry.h"
#include "board/square_attacks.h"
#include "board/square_scans.h"

namespace {

using board_geometry::Sign;

int BlackMinorSquare(const TChessboard* b) {
  const TFigureCode code = b->m_ucFigureCounts[FC_BLACK_BISHOPS] > 0   ? BLACK_BISHOP
                           : b->m_ucFigureCounts[FC_BLACK_KNIGHTS] > 0 ? BLACK_KNIGHT
                                                                       : EMPTY;
  return code == EMPTY ? NO_SQUARE : FirstSquareHolding(b, code);
}

// Expects White to have a bishop or knight, as the ending's material test ensures before it counts
// the rooks.
int WhiteMinorSquare(const TChessboard* b) {
  if (b->m_ucFigureCounts[FC_WHITE_BISHOPS] > 0) return b->m_ucWhiteBishops[0];
  return b->m_ucWhiteKnights[0];
}

// The piece list is read for two rooks at most; without valid lists the board is scanned instead.
std::vector<int> WhiteRooks(const TChessboard* b) {
  std::vector<int> rooks;
  if (b->m_bWhiteListsValid) {
    for (int i = 0; i < std::min<int>(b->m_ucFigureCounts[FC_WHITE_ROOKS], 2); ++i)
      rooks.push_back(b->m_ucWhiteRooks[i]);
  } else {
    for (const int s : SquaresHolding(b, WHITE_ROOK)) rooks.push_back(s);
  }
  return rooks;
}

// The squares from a (exclusive) to b (exclusive) along one line are empty,
// the given squares read as empty.
bool IsClear(const TChessboard* b, int a, int c, int ignoreA, int ignoreB) {
  if (a == c) return true;
  // Both squares must share a rank, file or diagonal. Otherwise the walk misses the end square and
  // runs on to the edge of the board.
  const int sf = Sign(FileOf(c) - FileOf(a)), sr = Sign(RankOf(c) - RankOf(a));
  for (int f = FileOf(a) + sf, r = RankOf(a) + sr; OnBoard(f, r) && SquareAt(f, r) != c; f += sf, r += sr) {
    const int s = SquareAt(f, r);
    if (s != ignoreA && s != ignoreB && b->m_ucSquares[s] != EMPTY) return false;
  }
  return true;
}

// A bishop on (bf, br) reaches the empty square (f, r) over empty squares.
bool BishopReaches(const TChessboard* b, int bf, int br, int f, int r) {
  if (!OnBoard(f, r) || b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  return IsClear(b, SquareAt(bf, br), SquareAt(f, r), NO_SQUARE, NO_SQUARE);
}

// The rank (or file) by the Black king's corner that a White rook holds or
// can take: the king's own line when the Black minor stands on it; an edge
// line a rook within one of the king's line stands on; else the edge line
// a rook other than *chosen (which it then becomes) reaches unattacked, the
// way from the king's line to it clear.
enum class TLineAxis : std::uint8_t { Rank, File };

template <TLineAxis Axis>
std::uint8_t FindRookCornerLine(const TChessboard* board, std::uint8_t* chosen) {
  constexpr bool kRanks = Axis == TLineAxis::Rank;
  // These three helpers swap the coordinates for the file version, so the search below is written
  // once, as if for ranks.
  const auto line = [](int s) { return kRanks ? RankOf(s) : FileOf(s); };
  const auto across = [](int s) { return kRanks ? FileOf(s) : RankOf(s); };
  const auto on = [](int lineIndex, int acrossIndex) {
    return kRanks ? SquareAt(acrossIndex, lineIndex) : SquareAt(lineIndex, acrossIndex);
  };
  const int kl = kRanks ? board->m_cBlackKingRank : board->m_cBlackKingFile;
  const int ka = kRanks ? board->m_cBlackKingFile : board->m_cBlackKingRank;
  const int minor = BlackMinorSquare(board);
  if (minor != NO_SQUARE && line(minor) == kl) return static_cast<std::uint8_t>(kl);
  for (const int rook : WhiteRooks(board)) {
    const int rl = line(rook);
    if (std::abs(kl - rl) > 1) continue;
    // A rook already on the edge line answers without a move, so this comes before the test
    // against *chosen, and *chosen stays as it was.
    if (rl == 0 || rl == 7) return static_cast<std::uint8_t>(rl);
    // A rook that was picked for a move earlier is passed over, so sharing *chosen between the
    // rank and file searches keeps one rook from being sent to both lines.
    if (rook == *chosen) continue;
    const int edge = kl < 2 ? 0 : kl > 5 ? 7 : -1;
    if (edge < 0) continue;
    const int landing = on(edge, across(rook));
    if (IsClear(board, rook, landing, NO_SQUARE, NO_SQUARE) &&
        IsClear(board, on(edge, ka), landing, NO_SQUARE, NO_SQUARE) &&
        !IsSquareAttackedByBlackWithoutKing(board, FileOf(landing), RankOf(landing))) {
      *chosen = static_cast<std::uint8_t>(rook);
      return static_cast<std::uint8_t>(edge);
    }
  }
  return NO_SQUARE;
}

}  // namespace

int CountRooksCuttingOffBlackKing(TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int king = board->BlackKingSquare();
  const int whiteMinor = WhiteMinorSquare(board), blackMinor = BlackMinorSquare(board);
  int count = 0;
  for (const int s : SquaresHolding(board, WHITE_ROOK)) {
    const int rf = FileOf(s), rr = RankOf(s);
    // A rook on the king's line needs a clear way to him; on a neighbouring line it needs one to
    // the square beside him. Against a king on h8, a rook on g1 needs g2 to g7 clear, and g8
    // itself is not examined. Minor pieces of both sides are looked through. The rank is tried
    // only if the file fails, so a rook counts once.
    bool open = false;
    if (std::abs(rf - kf) <= 1)
      open = rf == kf ? IsClear(board, s, king, whiteMinor, blackMinor)
                      : rr == kr || IsClear(board, s, SquareAt(rf, kr), whiteMinor, blackMinor);
    if (!open && std::abs(rr - kr) <= 1)
      open = rr == kr ? IsClear(board, s, king, whiteMinor, blackMinor)
                      : rf == kf || IsClear(board, s, SquareAt(kf, rr), whiteMinor, blackMinor);
    if (!open || IsSquareAttackedByBlackWithoutKing(board, rf, rr)) continue;
    // A rook touching the king must be guarded, or he could simply take it.
    if (KingDistance(s, king) > 1 || IsSquareAttackedByWhite(board, rf, rr)) ++count;
  }
  return count;
}

bool IsTwoRooksAgainstMinorInCorner(TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  if (board->m_cWhiteKingChecker != CHECKER_NONE || board->m_cBlackKingChecker != CHECKER_NONE) return false;
  if (board->EdgeDistanceOfBlackKing() != 0) return false;
  // Together with the edge test this admits the corner and the squares next to it: g8 has
  // distances 1 and 0 and passes, f8 has 2 and fails.
  if (std::max(EdgeDistance[board->m_cBlackKingFile & 7], EdgeDistance[board->m_cBlackKingRank & 7]) > 1) return false;
  if (fc[FC_WHITE_ROOKS] != 2 || fc[FC_WHITE_QUEENS] != 0 || fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] != 1)
    return false;
  if (fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] != 1 || fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] != 0) return false;
  return CountRooksCuttingOffBlackKing(board) != 0;
}

std::uint8_t FindRookCornerRank(const TChessboard* board, std::uint8_t* chosen) {
  return FindRookCornerLine<TLineAxis::Rank>(board, chosen);
}

std::uint8_t FindRookCornerFile(const TChessboard* board, std::uint8_t* chosen) {
  return FindRookCornerLine<TLineAxis::File>(board, chosen);
}

// Yields 0 to 2, one for the corner's file and one for its rank. A knight scores a line when it is
// within two files or ranks of it, wherever it could actually land.
int CountMinorPieceCornerLines(const TChessboard* board, int cornerFile, int cornerRank) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const auto first = [&](TFigureCode code, std::uint8_t listed) {
    return board->m_bWhiteListsValid ? static_cast<int>(listed) : FirstSquareHolding(board, code);
  };
  if (fc[FC_WHITE_BISHOPS] == 0) {
    const int knight = first(WHITE_KNIGHT, board->m_ucWhiteKnights[0]);
    if (knight > 63) return 0;
    return (std::abs(FileOf(knight) - cornerFile) < 3 ? 1 : 0) + (std::abs(RankOf(knight) - cornerRank) <= 2 ? 1 : 0);
  }
  const int bishop = first(WHITE_BISHOP, board->m_ucWhiteBishops[0]);
  if (bishop > 63) return 0;
  const int bf = FileOf(bishop), br = RankOf(bishop);
  const int d = std::abs(bf - cornerFile), e = std::abs(br - cornerRank);
  // A bishop d files away meets the corner's file d ranks up or down. From c1 towards h8, d is 5
  // and the bishop reaches h6 if the diagonal is clear; the rank is 7 away, which leads off the
  // board both ways, so the result is 1.
  const bool a = bf == cornerFile || BishopReaches(board, bf, br, cornerFile, br + d) ||
                 BishopReaches(board, bf, br, cornerFile, br - d);
  const bool b = br == cornerRank || BishopReaches(board, bf, br, bf + e, cornerRank) ||
                 BishopReaches(board, bf, br, bf - e, cornerRank);
  return (a ? 1 : 0) + (b ? 1 : 0);
}
