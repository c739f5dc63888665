/*
 * Derives castling and en-passant rights from the board, its last move and the chain of m_pParent
 * links, and changes nothing. Castling needs two proofs: the home squares hold the same codes as
 * on the root board, and no recorded move landed on them. En passant needs only the last move, the
 * squares beside it and the checker field, so these must be up to date when it is asked.
 */
#include "board/line_rights.h"

#include "board/figure_codes.h"
#include "board/search_context.h"

namespace {

constexpr int DOUBLE_STEP = 16;

// The squares some move of the line landed on, as HasLineMoveLandedOn
// asks it of each: one walk up the line for every square.
std::uint64_t LandedSquares(const TChessboard* board) {
  std::uint64_t landed = 0;
  for (const TChessboard* b = board; b->m_pParent != nullptr; b = b->m_pParent) {
    const TMove m = b->m_LastMove;
    // The bound keeps the shift defined: shifting a 64-bit value by 64 or more is not.
    if (m.m_ucTo != m.m_ucFrom && m.m_ucTo < 64) landed |= std::uint64_t{1} << m.m_ucTo;
  }
  return landed;
}

// A pawn on the square beside `square` on its rank that passes the test.
template <typename IsCapturer>
bool HasPawnBeside(const TChessboard* board, int square, IsCapturer isCapturer) {
  const int file = FileOf(square);
  // The file tests stop the look from wrapping to another rank: from a5 (32), square 31 is h4.
  return (file > 0 && isCapturer(board->m_ucSquares[square - 1])) ||
         (file < 7 && isCapturer(board->m_ucSquares[square + 1]));
}

bool IsWhitePawnCode(TFigureCode code) { return code == WHITE_PAWN; }

}  // namespace

const TChessboard* LineRootOf(const TChessboard* board) {
  if (board->m_pSearchContext != nullptr && board->m_pSearchContext->m_State->m_Line.m_pRootNode != nullptr)
    return board->m_pSearchContext->m_State->m_Line.m_pRootNode;
  // With the board as its own root the code comparison always holds, so only the landing test can
  // deny a right.
  return board;
}

bool HasLineMoveLandedOn(const TChessboard* board, int square) {
  for (const TChessboard* b = board; b->m_pParent != nullptr; b = b->m_pParent)
    // A pass (a null move on the king's square) moves nothing.
    if (b->m_LastMove.m_ucTo == square && b->m_LastMove.m_ucFrom != square) return true;
  return false;
}

bool AreCastlingMenUnmoved(const TChessboard* board, int kingSquare, int rookSquare) {
  const TChessboard* root = LineRootOf(board);
  // Catches a man that left its square, which the landing test cannot see. Castling records only
  // the king's move, so the rook's departure shows only in the codes.
  if (root->m_ucSquares[kingSquare] != board->m_ucSquares[kingSquare]) return false;
  if (root->m_ucSquares[rookSquare] != board->m_ucSquares[rookSquare]) return false;
  // Both squares in one walk up the line.
  for (const TChessboard* b = board; b->m_pParent != nullptr; b = b->m_pParent) {
    const TMove m = b->m_LastMove;
    if (m.m_ucTo != m.m_ucFrom && (m.m_ucTo == kingSquare || m.m_ucTo == rookSquare)) return false;
  }
  return true;
}

std::uint8_t CastlingRightsFromHistory(const TChessboard* board) {
  const TFigureCode* sq = board->m_ucSquares;
  // Only the wings whose king and rook stand at home need the line.
  const std::uint8_t home = CastlingsAtHome(board);
  if (home == 0) return 0;
  const TChessboard* root = LineRootOf(board);
  const std::uint64_t landed = LandedSquares(board);
  // The same two tests as in AreCastlingMenUnmoved, but bit s of the mask saves a new walk for
  // each wing.
  const auto unmoved = [&](int s) { return root->m_ucSquares[s] == sq[s] && ((landed >> s) & 1) == 0; };
  std::uint8_t rights = 0;
  if ((home & CASTLE_WHITE_SHORT) && unmoved(E1) && unmoved(H1)) rights |= CASTLE_WHITE_SHORT;
  if ((home & CASTLE_WHITE_LONG) && unmoved(E1) && unmoved(A1)) rights |= CASTLE_WHITE_LONG;
  if ((home & CASTLE_BLACK_SHORT) && unmoved(E8) && unmoved(H8)) rights |= CASTLE_BLACK_SHORT;
  if ((home & CASTLE_BLACK_LONG) && unmoved(E8) && unmoved(A8)) rights |= CASTLE_BLACK_LONG;
  return rights;
}

bool CanTakeEnPassantNow(const TChessboard* board) {
  if (board->m_pParent == nullptr) return false;
  const int from = board->m_LastMove.m_ucFrom;
  const int to = board->m_LastMove.m_ucTo;
  if (board->IsWhiteToMove()) {
    // Example: e7-e5 goes from 52 to 36, rank index 4, and 36 + 16 = 52. A pass fails, since its
    // squares are equal.
    if (RankOf(to) != 4 || from != to + DOUBLE_STEP || board->m_ucSquares[to] != BLACK_PAWN) return false;
    if (board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cWhiteKingChecker != to) return false;
    return HasPawnBeside(board, to, IsWhitePawnCode);
  }
  if (RankOf(to) != 3 || from != to - DOUBLE_STEP || board->m_ucSquares[to] != WHITE_PAWN) return false;
  if (board->m_cBlackKingChecker != CHECKER_NONE && board->m_cBlackKingChecker != to) return false;
  return HasPawnBeside(board, to, IsBlackPawnCode);
}

bool HasNoCastlingOrEnPassantRights(const TChessboard* board) {
  // The flag alone gives false, so a false result does not prove that a right exists.
  if ((board->m_ucPlayFlags & PF_SPECIAL_RULES) != 0) return false;
  return CastlingRightsFromHistory(board) == 0 && !CanTakeEnPassantNow(board);
}
