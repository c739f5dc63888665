#include "search/rook_queen_mate_probe.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "predicates/side_move_lists.h"
#include "search/candidate_services.h"
#include "search/mate_in_three_four.h"
#include "search/pass_on_child_slot.h"
#include "search/quicker_mate_probes.h"

namespace {

using board_geometry::Abs;

constexpr std::uint16_t kMinimumPlies = 11;
constexpr int kCloseDistance = 4;
constexpr int kFewObstacles = 3;

// Step 6: the piece can stay on its square.
bool IsPieceSafe(TChessboard* child, int t) {
  const int king = child->BlackKingSquare();
  const int checker = child->m_cBlackKingChecker;
  if (checker < 0 || checker == t) {
    if (KingDistance(t, king) < 2 && !IsSquareAttackedByWhite(child, FileOf(t), RankOf(t))) return false;
    std::uint8_t taker;
    return !FindUnpinnedBlackAttacker(child, FileOf(t), RankOf(t), &taker);
  }
  // Checked from elsewhere: only the king could take, and only when the
  // square stays unguarded with the king off its square.
  if (KingDistance(t, king) >= 2) return true;
  const TFigureCode kingCode = child->m_ucSquares[king];
  child->m_ucSquares[king] = EMPTY;
  const bool guarded = IsSquareAttackedByWhiteScanning(child, FileOf(t), RankOf(t));
  child->m_ucSquares[king] = kingCode;
  return guarded;
}

// Steps 8 and 9 for the child: every reply allows the cap-9 probe's mate.
// 1 yes, 0 no, -1 stalemate (no reply, no check).
int EveryReplyAllowsQuickMate(TChessboard* child) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(child, replies);
  bool replyMade = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* after = CopyIntoChildSlot(child);
    if (after == nullptr) return 0;
    const std::uint8_t made = MakeBlackMove(after, replies[i], false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL || !LookForQuickerMate<9>(after)) return 0;
    replyMade = true;
  }
  if (replyMade) return 1;
  return child->m_cBlackKingChecker >= 0 ? 1 : -1;
}

}  // namespace

bool IsSquareCloseToBlackKingLine(const TChessboard* board, int file, int rank) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (Abs(file - kf) > 1 && Abs(rank - kr) > 1) return false;
  return KingDistance(SquareAt(file, rank), board->BlackKingSquare()) < kCloseDistance ||
         CountObstaclesTowardBlackKing(board, file, rank) < kFewObstacles;
}

bool IsRookQueenApproachCandidate(const TChessboard* board, TMove move) {
  const int f = move.m_ucFrom, t = move.m_ucTo;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  // Step 3: the move changes to a file (or rank) on or next to the king's.
  const bool fileBeside = Abs(FileOf(t) - kf) <= 1 && FileOf(t) != FileOf(f);
  const bool rankBeside = Abs(RankOf(t) - kr) <= 1 && RankOf(t) != RankOf(f);
  if (!fileBeside && !rankBeside) return false;
  // Step 4: beyond three king steps at most two men may stand between it and the
  // king; and the piece must not leave a square close to the king's lines.
  if (KingDistance(t, board->BlackKingSquare()) > 3 && CountObstaclesTowardBlackKing(board, FileOf(t), RankOf(t)) > 2)
    return false;
  return !IsSquareCloseToBlackKingLine(board, FileOf(f), RankOf(f));
}

bool ThreatensMateInFourAfterPass(TChessboard* board) {
  TChessboard* pass = MakeSearchPassOnChildSlot(board, board->BlackKingSquare());
  return pass != nullptr && IsWhiteMateInFour(pass);
}

bool ProbeRookQueenMateNextToKing(TChessboard* board) {
  // Step 1: too few plies left for the probe.
  if (board->m_usPliesLeft < kMinimumPlies) return false;
  // Step 2: the moves of White's rooks and queens.
  TMove moves[MAX_MOVES];
  int count = 0;
  for (int s = 0; s < 64 && count + 27 <= MAX_MOVES; ++s) {
    const TFigureCode code = board->m_ucSquares[s];
    if (code == WHITE_ROOK || code == WHITE_QUEEN) count += GenerateWhiteFigureMoves(board, s, moves + count);
  }
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    // Steps 3 and 4: only moves that approach the king's lines.
    if (!IsRookQueenApproachCandidate(board, move)) continue;
    // Step 5: make the move.
    TChessboard* child = CopyIntoChildSlot(board);
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    // Steps 6 and 7: the piece must land safe, and check or threaten mate in four were Black to pass.
    if (!IsPieceSafe(child, move.m_ucTo)) continue;
    if (child->m_cBlackKingChecker < 0 && !ThreatensMateInFourAfterPass(child)) continue;
    // Steps 8 and 9: every Black reply allows the cap-9 quicker mate.
    if (EveryReplyAllowsQuickMate(child) == 1) return true;
  }
  return false;
}
