#include "heuristics/filter/two_rooks_corner.h"

#include <vector>

#include "board/board_geometry.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Sign;

int BlackMinorSquare(const TChessboard* b) {
  const TFigureCode code = b->m_ucFigureCounts[FC_BLACK_BISHOPS] > 0   ? BLACK_BISHOP
                           : b->m_ucFigureCounts[FC_BLACK_KNIGHTS] > 0 ? BLACK_KNIGHT
                                                                       : EMPTY;
  if (code == EMPTY) return NO_SQUARE;
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == code) return s;
  return NO_SQUARE;
}

int WhiteMinorSquare(const TChessboard* b) {
  if (b->m_ucFigureCounts[FC_WHITE_BISHOPS] > 0) return b->m_ucWhiteBishops[0];
  return b->m_ucWhiteKnights[0];
}

std::vector<int> WhiteRooks(const TChessboard* b) {
  std::vector<int> rooks;
  if (b->m_bWhiteListsValid) {
    for (int i = 0; i < std::min<int>(b->m_ucFigureCounts[FC_WHITE_ROOKS], 2); ++i)
      rooks.push_back(b->m_ucWhiteRooks[i]);
  } else {
    for (const int s : board_geometry::kAllSquares)
      if (b->m_ucSquares[s] == WHITE_ROOK) rooks.push_back(s);
  }
  return rooks;
}

// The squares from a (exclusive) to b (exclusive) along one line are empty,
// the given squares read as empty.
bool IsClear(const TChessboard* b, int a, int c, int ignoreA, int ignoreB) {
  if (a == c) return true;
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

}  // namespace

int CountRooksCuttingOffBlackKing(TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int king = board->BlackKingSquare();
  const int whiteMinor = WhiteMinorSquare(board), blackMinor = BlackMinorSquare(board);
  int count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != WHITE_ROOK) continue;
    const int rf = FileOf(s), rr = RankOf(s);
    bool open = false;
    if (std::abs(rf - kf) <= 1)
      open = rf == kf ? IsClear(board, s, king, whiteMinor, blackMinor)
                      : rr == kr || IsClear(board, s, SquareAt(rf, kr), whiteMinor, blackMinor);
    if (!open && std::abs(rr - kr) <= 1)
      open = rr == kr ? IsClear(board, s, king, whiteMinor, blackMinor)
                      : rf == kf || IsClear(board, s, SquareAt(kf, rr), whiteMinor, blackMinor);
    if (!open || IsSquareAttackedByBlackWithoutKing(board, rf, rr)) continue;
    if (KingDistance(s, king) > 1 || IsSquareAttackedByWhite(board, rf, rr)) ++count;
  }
  return count;
}

bool IsTwoRooksAgainstMinorInCorner(TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  if (board->m_cWhiteKingChecker != CHECKER_NONE || board->m_cBlackKingChecker != CHECKER_NONE) return false;
  if (board->EdgeDistanceOfBlackKing() != 0) return false;
  if (std::max(EdgeDistance[board->m_cBlackKingFile & 7], EdgeDistance[board->m_cBlackKingRank & 7]) > 1) return false;
  if (fc[FC_WHITE_ROOKS] != 2 || fc[FC_WHITE_QUEENS] != 0 || fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] != 1)
    return false;
  if (fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] != 1 || fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] != 0) return false;
  return CountRooksCuttingOffBlackKing(board) != 0;
}

std::uint8_t FindRookCornerRank(const TChessboard* board, std::uint8_t* chosen) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int minor = BlackMinorSquare(board);
  if (minor != NO_SQUARE && RankOf(minor) == kr) return static_cast<std::uint8_t>(kr);
  for (const int rook : WhiteRooks(board)) {
    const int rf = FileOf(rook), rr = RankOf(rook);
    if (std::abs(kr - rr) > 1) continue;
    if (rr == 0 || rr == 7) return static_cast<std::uint8_t>(rr);
    if (rook == *chosen) continue;
    const int edge = kr < 2 ? 0 : kr > 5 ? 7 : -1;
    if (edge < 0) continue;
    const int landing = SquareAt(rf, edge);
    if (IsClear(board, rook, landing, NO_SQUARE, NO_SQUARE) &&
        IsClear(board, SquareAt(kf, edge), landing, NO_SQUARE, NO_SQUARE) &&
        !IsSquareAttackedByBlackWithoutKing(board, rf, edge)) {
      *chosen = static_cast<std::uint8_t>(rook);
      return static_cast<std::uint8_t>(edge);
    }
  }
  return NO_SQUARE;
}

std::uint8_t FindRookCornerFile(const TChessboard* board, std::uint8_t* chosen) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int minor = BlackMinorSquare(board);
  if (minor != NO_SQUARE && FileOf(minor) == kf) return static_cast<std::uint8_t>(kf);
  for (const int rook : WhiteRooks(board)) {
    const int rf = FileOf(rook), rr = RankOf(rook);
    if (std::abs(kf - rf) > 1) continue;
    if (rf == 0 || rf == 7) return static_cast<std::uint8_t>(rf);
    if (rook == *chosen) continue;
    const int edge = kf < 2 ? 0 : kf > 5 ? 7 : -1;
    if (edge < 0) continue;
    const int landing = SquareAt(edge, rr);
    if (IsClear(board, rook, landing, NO_SQUARE, NO_SQUARE) &&
        IsClear(board, SquareAt(edge, kr), landing, NO_SQUARE, NO_SQUARE) &&
        !IsSquareAttackedByBlackWithoutKing(board, edge, rr)) {
      *chosen = static_cast<std::uint8_t>(rook);
      return static_cast<std::uint8_t>(edge);
    }
  }
  return NO_SQUARE;
}

int CountMinorPieceCornerLines(const TChessboard* board, int cornerFile, int cornerRank) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const auto first = [&](TFigureCode code, std::uint8_t listed) {
    if (board->m_bWhiteListsValid) return static_cast<int>(listed);
    for (const int s : board_geometry::kAllSquares)
      if (board->m_ucSquares[s] == code) return s;
    return static_cast<int>(NO_SQUARE);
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
  const bool a = bf == cornerFile || BishopReaches(board, bf, br, cornerFile, br + d) ||
                 BishopReaches(board, bf, br, cornerFile, br - d);
  const bool b = br == cornerRank || BishopReaches(board, bf, br, bf + e, cornerRank) ||
                 BishopReaches(board, bf, br, bf - e, cornerRank);
  return (a ? 1 : 0) + (b ? 1 : 0);
}
