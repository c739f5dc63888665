/*
 * Answers questions about what lies close to the Black king: whether a Black man hits a White one
 * there, what a square costs the king to approach, how many listed squares are near, and whether
 * White's one queen or rook can be taken. Nearness means at most two king steps throughout the
 * first and third of these. The capture test lifts the king off the board for one attack scan and
 * puts him back before it returns.
 */
#include "predicates/black_king_neighbourhood.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Abs;

constexpr int kNearDistance = 2;
constexpr int kCostPerRank = 12;
constexpr int kListedSquaresLast = 16;

// Off-board coordinates give false, so callers may pass raw steps without checking the edge.
bool Counts(const TChessboard* board, int f, int r) {
  if (!OnBoard(f, r)) return false;
  const int s = SquareAt(f, r);
  return IsWhite(board->m_ucSquares[s]) && KingDistance(s, board->BlackKingSquare()) <= kNearDistance;
}

bool WalkFindsNearWhiteMan(const TChessboard* board, int square, const int (&steps)[4][2]) {
  for (const auto& step : steps)
    for (int f = FileOf(square) + step[0], r = RankOf(square) + step[1]; OnBoard(f, r); f += step[0], r += step[1]) {
      const TFigureCode man = board->m_ucSquares[SquareAt(f, r)];
      // A Black man ends the ray; an empty square or a White man too far from the king lets it go
      // on.
      if (IsBlack(man)) break;
      if (Counts(board, f, r)) return true;
    }
  return false;
}

constexpr int kLineSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kDiagonalSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr int kKnightSteps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};

int LoneHeavyPieceSquare(const TChessboard* board) {
  const bool queen = board->m_ucFigureCounts[FC_WHITE_QUEENS] != 0;
  // Valid lists give the square directly; otherwise the board is scanned for the code. The caller
  // has already made sure that there is exactly one queen or rook, so the first hit is the piece.
  if (board->m_bWhiteListsValid) return queen ? board->m_ucWhiteQueen : board->m_ucWhiteRooks[0];
  const TFigureCode code = queen ? WHITE_QUEEN : WHITE_ROOK;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == code) return s;
  return NO_SQUARE;
}

}  // namespace

bool AttacksWhitePieceNearBlackKing(const TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  const int f = FileOf(square), r = RankOf(square);
  if (code == BLACK_PAWN) return Counts(board, f - 1, r - 1) || Counts(board, f + 1, r - 1);
  if (code == BLACK_KNIGHT) {
    for (const auto& step : kKnightSteps)
      if (Counts(board, f + step[0], r + step[1])) return true;
    return false;
  }
  // A queen matches both masks, so a fruitless walk along the lines must fall through to the
  // diagonals.
  if ((code & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN && WalkFindsNearWhiteMan(board, square, kLineSteps))
    return true;
  if ((code & BLACK_BISHOP_OR_QUEEN) == BLACK_BISHOP_OR_QUEEN)
    return WalkFindsNearWhiteMan(board, square, kDiagonalSteps);
  return false;
}

std::uint8_t GetBlackKingApproachCost(const TChessboard* board, int file, int rank) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  // A king below the target rank pays 12 for each missing rank: from rank 2 to rank 5 that is 36.
  // The most possible is 84, which fits the byte and stays clear of the 255 used below.
  if (kr < rank) return static_cast<std::uint8_t>(kCostPerRank * (rank - kr));
  // Here the king is level with the target or above it. On the same file the cost is 0, except
  // that standing on the square itself gives 255.
  if (file == kf) return rank == kr ? 255 : 0;
  const int d = Abs(kf - file);
  if (kr >= 6 && d == 1) return 0;
  // The file distance plus the larger of that distance and the ranks left to rank 7. Three files
  // away on rank 5 gives 3 + 3 = 6; one file away on rank 3 gives 1 + 4 = 5.
  return static_cast<std::uint8_t>(d + (d > 7 - kr ? d : 7 - kr));
}

std::uint8_t CountListedSquaresNearBlackKing(const TChessboard* board, const TShortSquareList& set) {
  int n = 0;
  for (const std::uint8_t entry : set) {
    const std::int8_t c = static_cast<std::int8_t>(entry);
    if (c > kListedSquaresLast) continue;
    // Entries carry an offset of 8: entry 10 is square 2, file 2 on rank 0. An entry below 8 wraps
    // to 248 or more, which reads as rank 31 and so falls outside the distance.
    const std::uint8_t s = static_cast<std::uint8_t>(c - 8);
    const int df = Abs(s % 8 - board->m_cBlackKingFile), dr = Abs(s / 8 - board->m_cBlackKingRank);
    if ((df > dr ? df : dr) <= kNearDistance) ++n;
  }
  return static_cast<std::uint8_t>(n);
}

bool CanBlackTakeLoneWhiteHeavyPiece(TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] != 1) return false;
  const int piece = LoneHeavyPieceSquare(board);
  if (piece == NO_SQUARE) return false;
  const int king = board->BlackKingSquare();
  const std::int8_t checker = board->m_cBlackKingChecker;
  // Another man is giving check, so an ordinary capture of the piece would leave that check
  // standing; what is tested is the king taking it himself.
  if (checker >= 0 && checker != piece) {
    if (KingDistance(piece, king) != 1) return false;
    // The king must be off the board for the scan, or he would hide the piece from a line running
    // through him. With the king on e5, a bishop checking from b2 also covers a rook on f6, which
    // shows just once e5 is empty.
    board->m_ucSquares[king] = EMPTY;
    const bool covered = IsSquareAttackedByWhiteScanning(board, FileOf(piece), RankOf(piece));
    board->m_ucSquares[king] = BLACK_KING;
    return !covered;
  }
  // Without a check, or with the piece itself checking, the king's capture is tried first and then
  // one by an unpinned Black man.
  if (KingDistance(piece, king) <= 1 && !IsSquareAttackedByWhite(board, FileOf(piece), RankOf(piece))) return true;
  std::uint8_t attacker;
  return FindUnpinnedBlackAttacker(board, FileOf(piece), RankOf(piece), &attacker);
}
