#include "problem/mate_rating.h"

#include <bit>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/legal_move_counts.h"
#include "board/square_attacks.h"

using board_geometry::Sign;

namespace {

// The White men attacking a square: the king when adjacent, pawns, knights
// and the first man of each line, pinned men included (a pinned man still
// covers the square against the king).
// The scorer's ListWhiteAttackersOfSquare will give this list
// (heuristics/scorer/black_reply_scorer.h).
std::uint64_t WhiteAttackersOfSquare(const TChessboard* board, int file, int rank, int& count) {
  TAttackerList list;
  const std::uint8_t n = ListWhiteAttackersForExchange(board, file, rank, list);
  std::uint64_t squares = 0;
  count = 0;
  for (int i = 0; i < n; ++i) {
    if ((list[i] & ATTACKER_BEHIND) != 0) continue;
    squares |= 1ull << (list[i] & ATTACKER_SQUARE_MASK);
    ++count;
  }
  return squares;
}

// With the pinning man lifted, can Black answer the check?
bool BlackCanAnswerCheck(const TChessboard* board, int kingSquare) {
  const int checker = board->m_cBlackKingChecker;
  const int cf = FileOf(checker), cr = RankOf(checker);
  std::uint8_t out = 0;
  if (KingDistance(checker, kingSquare) == 1 || KindOf(board->m_ucSquares[checker]) == KIND_KNIGHT)
    return FindUnpinnedBlackAttacker(board, cf, cr, &out);
  if (IsSquareAttackedByBlackWithoutKing(board, cf, cr)) return true;
  const int df = Sign(FileOf(kingSquare) - cf), dr = Sign(RankOf(kingSquare) - cr);
  std::uint8_t pair[2];
  for (int f = cf + df, r = cr + dr; SquareAt(f, r) != kingSquare; f += df, r += dr)
    if (FindLegalBlackInterposer(board, f, r, pair) != 0) return true;
  return false;
}

}  // namespace

std::uint8_t RateMate(const TChessboard* board) {
  if (board->m_cBlackKingChecker < 0) return 0;
  TChessboard work = *board;
  const int kingSquare = work.BlackKingSquare();
  const int kf = FileOf(kingSquare), kr = RankOf(kingSquare);

  // Step 1: the White men covering the king's field; a square covered twice makes the mate plain. The king is off its
  // square while the field is examined, so that a line through it covers the squares behind it.
  std::uint64_t attackers = 0;
  work.m_ucSquares[kingSquare] = EMPTY;
  for (int df = -1; df <= 1; ++df) {
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = kf + df, r = kr + dr;
      if (!OnBoard(f, r)) continue;
      const int square = SquareAt(f, r);
      if (square != kingSquare && IsBlack(work.m_ucSquares[square])) continue;
      int count = 0;
      attackers |= WhiteAttackersOfSquare(&work, f, r, count);
      if (square != kingSquare && count >= 2) return 0;
    }
  }
  work.m_ucSquares[kingSquare] = BLACK_KING;

  // Step 2: every White man covers the field
  const std::uint8_t* counts = work.m_ucFigureCounts;
  const int whiteMen = counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] +
                       counts[FC_WHITE_KNIGHTS] + counts[FC_WHITE_PAWNS] + 1;
  if (std::popcount(attackers) == whiteMen) return 2;

  // Step 3: a double check cannot be answered, so no pin is needed and a man that covers nothing takes no part
  if (work.m_cBlackKingChecker == CHECKER_DOUBLE) return 1;

  // Step 4. A man that covers nothing takes part only by a pin that keeps
  // Black from answering the check.
  for (const int square : board_geometry::kAllSquares) {
    const TFigureCode code = work.m_ucSquares[square];
    if (!IsWhite(code) || (attackers >> square & 1) != 0) continue;
    const std::uint8_t kind = KindOf(code);
    if (kind != KIND_QUEEN && kind != KIND_ROOK && kind != KIND_BISHOP) return 1;
    if (FindPinnedBlackPiece(&work, square) == 0) return 1;
    LiftFigureFromSquare(&work, square);
    const bool answered = BlackCanAnswerCheck(&work, kingSquare);
    PutFigure(&work, square, code);
    if (!answered) return 1;
  }
  // Step 5: every White man takes part
  return 2;
}

std::uint8_t FindPinnedBlackPiece(const TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  const int kingSquare = board->BlackKingSquare();
  const int df = FileOf(kingSquare) - FileOf(square), dr = RankOf(kingSquare) - RankOf(square);
  if (df == 0 && dr == 0) return 0;
  const bool straight = df == 0 || dr == 0;
  const bool diagonal = df == dr || df == -dr;
  // Step 1: only a rook or queen on a straight line, or a bishop or queen on a diagonal, can pin
  if (straight) {
    if ((code & WHITE_ROOK_OR_QUEEN) != WHITE_ROOK_OR_QUEEN) return 0;
  } else if (diagonal) {
    if ((code & WHITE_BISHOP_OR_QUEEN) != WHITE_BISHOP_OR_QUEEN) return 0;
  } else {
    return 0;
  }
  const int stepFile = Sign(df), stepRank = Sign(dr);
  const int step = SquareAt(stepFile, stepRank) - SquareAt(0, 0);

  // Step 2: the first man towards the king must be Black and not move along that kind of line
  int pinned = square + step;
  while (pinned != kingSquare && board->m_ucSquares[pinned] == EMPTY) pinned += step;
  if (pinned == kingSquare) return 0;
  const TFigureCode man = board->m_ucSquares[pinned];
  if (!IsBlack(man)) return 0;
  const TFigureCode sameLine = straight ? BLACK_ROOK_OR_QUEEN : BLACK_BISHOP_OR_QUEEN;
  if ((man & sameLine) == sameLine) return 0;

  // Step 3: nothing may stand between it and the king
  for (int between = pinned + step; between != kingSquare; between += step)
    if (board->m_ucSquares[between] != EMPTY) return 0;
  return static_cast<std::uint8_t>(pinned);
}
