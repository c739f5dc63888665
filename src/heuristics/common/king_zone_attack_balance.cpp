/*
 * Scores White's pressure on the squares around the Black king against Black's guard, and tells
 * whether Black can bring a man to a square without being mated at once. The balance starts from
 * the number of White checks that Black cannot capture and adds weighted attackers and defenders
 * square by square. Questions about the side not to move are answered after a pass on a child
 * slot, and a pass that cannot be made yields 0 or false.
 */
#include "heuristics/common/king_zone_attack_balance.h"

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/move_generators.h"
#include "board/white_pass.h"
#include "predicates/attacker_xray_lists.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"
#include "search/mate_in_one.h"

namespace {

using board_geometry::AreAligned;
using board_geometry::Sign;

// Weights for squares touching the Black king; a flagged attacker is pinned or stands behind
// another man.
constexpr int kQueenWeight = 3;
constexpr int kManWeight = 2;
constexpr int kFlaggedWeight = 1;

// A step of the White king off its line to the Black king, that line open
// between them: the first man behind the White king (seen from the Black
// king) is a White slider of the line, whose check the step uncovers.
bool UncoversCheck(const TChessboard* b, TMove step) {
  const int king = step.m_ucFrom, black = b->BlackKingSquare();
  if (!AreAligned(king, black) || !board_geometry::IsWalkClear(b, king, black)) return false;
  // The direction points away from the Black king, so the ray beyond the White king finds the
  // slider. With kings on e8 and e4 and a rook on e1, a step to d4 uncovers the check, while e3 or
  // e5 does not.
  const int df = Sign(FileOf(king) - FileOf(black)), dr = Sign(RankOf(king) - RankOf(black));
  // A step along the line keeps the king on it.
  const int sf = FileOf(step.m_ucTo) - FileOf(king), sr = RankOf(step.m_ucTo) - RankOf(king);
  if ((sf == df && sr == dr) || (sf == -df && sr == -dr)) return false;
  const int behind = board_geometry::FirstManOnRay(b, FileOf(king), RankOf(king), df, dr);
  if (behind < 0) return false;
  const TFigureCode mask = df != 0 && dr != 0 ? WHITE_BISHOP_OR_QUEEN : WHITE_ROOK_OR_QUEEN;
  // Both mask bits must be set, since sharing a single bit does not prove a slider of this line.
  return (b->m_ucSquares[behind] & mask) == mask;
}

// Meaningful only for king moves: a rook moving two files would match as well, so the caller tests
// for the king first.
bool IsCastling(TMove m) { return m.m_ucTo == m.m_ucFrom + 2 || m.m_ucTo + 2 == m.m_ucFrom; }

std::uint8_t CountForWhite(TChessboard* b) {
  TMove checks[MAX_MOVES];
  std::uint8_t n = GenerateWhiteCheckingMoves(b, checks);
  n = DropIllegalWhiteMoves(b, checks, n);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const TMove m = checks[i];
    if (b->m_ucSquares[m.m_ucFrom] == WHITE_KING && !IsCastling(m) && !UncoversCheck(b, m)) continue;
    // The moving man's old square is treated as empty, so Black lines that its departure opens
    // count as captures.
    if (!IsSquareCapturableByBlackWithout(b, FileOf(m.m_ucTo), RankOf(m.m_ucTo), m.m_ucFrom)) ++count;
  }
  return static_cast<std::uint8_t>(count);
}

}  // namespace

std::uint8_t CountUncapturableWhiteChecks(TChessboard* board) {
  if (board->IsWhiteToMove()) return CountForWhite(board);
  TChessboard* pass = MakeBlackPassOnChildSlot(board);
  return pass != nullptr ? CountForWhite(pass) : 0;
}

std::int16_t KingZoneAttackBalance(TChessboard* board) {
  int score = CountUncapturableWhiteChecks(board);
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  // The five-by-five block is clipped at the edges. Squares touching the king are weighted; the
  // outer ring counts one point per unpinned attacker, the White king included.
  for (int f = kf - 2; f <= kf + 2; ++f)
    for (int r = kr - 2; r <= kr + 2; ++r) {
      if ((f == kf && r == kr) || !OnBoard(f, r)) continue;
      TAttackerList white, black;
      if (KingDistance(SquareAt(f, r), SquareAt(kf, kr)) == 1) {
        const int w = ListWhiteAttackersForExchange(board, f, r, white);
        const int k = ListBlackAttackersWithXRays(board, f, r, black);
        for (int i = 0; i < w; ++i) {
          const int s = white[i] & ATTACKER_SQUARE_MASK;
          if (white[i] & (ATTACKER_PINNED | ATTACKER_BEHIND))
            score += kFlaggedWeight;
          else
            score += board->m_ucSquares[s] == WHITE_QUEEN ? kQueenWeight : kManWeight;
        }
        // An undefended Black man attacked twice earns an extra point: with an unflagged queen and
        // rook the square gives 3 + 2 + 1 = 6.
        if (k == 0 && IsBlack(board->m_ucSquares[SquareAt(f, r)]) && w >= 2) ++score;
        // An entry of 64 or more carries a flag above the square number. Black's queen gets no
        // extra weight.
        for (int i = 0; i < k; ++i) score -= black[i] >= 64 ? kFlaggedWeight : kManWeight;
      } else {
        score += ListUnpinnedWhiteAttackersWithKing(board, f, r, white);
        score -= ListUnpinnedBlackAttackers(board, f, r, black);
      }
    }
  return static_cast<std::int16_t>(score);
}

bool CanBlackMoveToSquareSafely(TChessboard* board, int file, int rank) {
  const int target = SquareAt(file, rank);
  if (!board->IsWhiteToMove()) {
    std::uint8_t man;
    if (!FindUnpinnedBlackAttacker(board, file, rank, &man)) return false;
    TMove moves[FIGURE_MOVE_ROOM];
    const int n = GenerateBlackFigureMoves(board, man, moves);
    // A promoting pawn can have several moves to the target, and each is tried on a fresh copy.
    for (int i = 0; i < n; ++i) {
      if (moves[i].m_ucTo != target) continue;
      TChessboard* child = CopyIntoChildSlot(board);
      if (child == nullptr) return false;
      TMove move = moves[i];
      const std::uint8_t r = MakeBlackMove(child, move, false);
      // A doubtful result is accepted without the mate test; a move that was made must not allow
      // mate in one.
      if (r == MAKE_MOVE_DOUBTFUL || (r == MAKE_MOVE_MADE && !IsWhiteMateInOne(child))) return true;
    }
    return false;
  }
  // White cannot pass while in check, so here an unpinned attacker is enough and no mate test is
  // run.
  if (board->m_cWhiteKingChecker != CHECKER_NONE) {
    std::uint8_t man;
    return FindUnpinnedBlackAttacker(board, file, rank, &man);
  }
  TChessboard* pass = MakeWhitePassOnChildSlot(board);
  // After the pass Black is to move, so the call takes the first branch and recurses no further.
  return pass != nullptr && CanBlackMoveToSquareSafely(pass, file, rank);
}
