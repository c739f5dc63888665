/*
 * Searches for a White mate by two functions that call each other: a White node needs one move
 * that mates, a Black node needs each reply that is neither skipped nor refused to lose. Boards
 * are copied into child slots, and the parent links serve as the history from which repeated queen
 * checks are recognised. White nodes store their results in the register, and both sides consult
 * it. The register and the search line are shared state, so two scope guards set them up before
 * the search and put them back after it.
 */
#include "heuristics/choice/queen_check_sub_solve.h"

#include <cstdlib>
#include <memory>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/men_on_board.h"
#include "board/register_comparability.h"
#include "board/search_context.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/common/queen_check_patterns.h"
#include "heuristics/scorer/reply_scorer.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "search/mate_in_one.h"
#include "search/solve_state.h"

namespace {

constexpr std::uint32_t kLocalRegisterSlots = 0x4000;
constexpr std::uint16_t kMinRootPlies = 10;
constexpr std::uint16_t kMinRegisterPlies = 3;
constexpr int kFewMen = 6;
constexpr int kCheckWalkSteps = 3;

TAggregatedTemporaryChessboardRegister* RegisterOf(const TChessboard* b) {
  return ProblemOf(b) != nullptr ? FindTemporaryRegister(ProblemOf(b)) : nullptr;
}

// Boards with fewer than 3 plies are looked up only inside a nested quicker-mate search with a
// non-zero register move count.
bool MayLookUp(const TChessboard* b) {
  const TProbeCounters& counters = StateOf(b).m_Counters;
  const bool deep = b->m_usPliesLeft >= kMinRegisterPlies ||
                    (counters.m_ucQuickerMateNesting != 0 && counters.m_usQuickerMateRegisterMoves != 0);
  return RegisterOf(b) != nullptr && b->m_usRootPlies >= kMinRootPlies && deep && IsRegisterComparable(b);
}

// Stricter than the lookup: there is no exception for shallow boards, and stores must be neither
// forbidden nor paused.
bool MayStore(const TChessboard* b) {
  return RegisterOf(b) != nullptr && b->m_usRootPlies >= kMinRootPlies && b->m_usPliesLeft >= kMinRegisterPlies &&
         StateOf(b).m_Counters.m_ucRegisterStoresForbidden == 0 && !IsStorePaused(b) && IsRegisterComparable(b);
}

// The register's word on the board within its plies: 1 mate, 0 no mate,
// -1 search it. A doubtful answer is searched only in the exact modes.
int LookUp(TChessboard* b) {
  if (!MayLookUp(b)) return -1;
  const std::uint8_t known = LookupTemporaryRegister(*RegisterOf(b), b, b->m_usPliesLeft);
  if (known == REGISTER_MATE) return 1;
  if (known == REGISTER_NO_MATE) return 0;
  if (known == REGISTER_DOUBTFUL && b->m_ucSearchMode < 2) return 0;
  return -1;
}

void Store(TChessboard* b, bool mate) {
  if (MayStore(b)) StoreInTemporaryRegister(*RegisterOf(b), b, b->m_usPliesLeft, mate);
}

bool IsStopped(const TChessboard* b) {
  return ControlStateForThread(b) == TSolveState::Stop && ConfirmedControlStateForThread(b) == TSolveState::Stop;
}

bool IsWhiteInCheck(const TChessboard* b) { return b->m_cWhiteKingChecker != CHECKER_NONE; }

using board_geometry::IsEdgeSquare;

// On the board, the queen's square sees the White king along a line with
// only empty squares between.
bool SeesWhiteKing(const TChessboard* b, int from) {
  const int king = b->WhiteKingSquare();
  const int df = FileOf(king) - FileOf(from), dr = RankOf(king) - RankOf(from);
  // Only a shared file, rank or diagonal passes, which also guarantees that the walk below ends on
  // the king. From a1, a king on d4 (3, 3) passes and b2 and c3 must be empty; a king on b3 (1, 2)
  // fails.
  if ((df == 0 && dr == 0) || (df != 0 && dr != 0 && std::abs(df) != std::abs(dr))) return false;
  const int fs = (df > 0) - (df < 0), rs = (dr > 0) - (dr < 0);
  for (int f = FileOf(from) + fs, r = RankOf(from) + rs; SquareAt(f, r) != king; f += fs, r += rs)
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  return true;
}

// The previous Black move was the queen's and checked White.
bool FollowsQueenCheck(const TChessboard* node) {
  const TChessboard* before = node->m_pParent;
  if (before == nullptr || before->m_pParent == nullptr || !IsWhiteInCheck(before)) return false;
  // The piece is read on the board before the move, where it still stands on its from-square. A
  // pawn that promoted to a queen with check therefore does not count.
  return before->m_pParent->m_ucSquares[before->m_LastMove.m_ucFrom] == BLACK_QUEEN;
}

// After the reply (child, made): it repeats the queen's check.
bool IsRepeatedCheck(const TChessboard* child, TMove reply) {
  const bool fewQueens = CountOf(child, FC_WHITE_QUEENS) <= 1;
  const bool kingsApart = KingDistance(child->WhiteKingSquare(), child->BlackKingSquare()) > 2;
  const TChessboard* earlier = child;
  // Four plies back is the position after Black's move two Black moves earlier. It must have a
  // parent itself, so a check already standing on the sub-search's root is not counted.
  for (int i = 0; i < 4 && earlier != nullptr; ++i) earlier = earlier->m_pParent;
  const bool checkedBefore = earlier != nullptr && earlier->m_pParent != nullptr && IsWhiteInCheck(earlier);
  if (!(fewQueens && kingsApart) && !checkedBefore) return false;
  // A queen step to a neighbouring edge square, such as g2 to h1, is not taken as a repetition and
  // is searched like other replies.
  return !(KingDistance(reply.m_ucFrom, reply.m_ucTo) == 1 && IsEdgeSquare(reply.m_ucTo));
}

// In the corner pattern a queen's checks that do not run in a chain of
// three from the squares it checked from before are defences like others.
bool BreaksCheckChain(const TChessboard* child) {
  const TChessboard* v = child;
  for (int step = 0; step < kCheckWalkSteps; ++step) {
    if (child->m_ucSquares[v->m_LastMove.m_ucTo] != BLACK_QUEEN) return true;
    const TChessboard* u = v->m_pParent != nullptr ? v->m_pParent->m_pParent : nullptr;
    if (u == nullptr || u->m_pParent == nullptr) return true;
    // A double check names no single square, so it is accepted without comparing it with the
    // queen's from-square.
    if (u->m_cWhiteKingChecker != CHECKER_DOUBLE && u->m_cWhiteKingChecker != v->m_LastMove.m_ucFrom) return true;
    v = u;
  }
  return false;
}

// A repeated queen check counts as a defence only where White can win the
// queen for it.
bool IsSkippedQueenCheck(const TChessboard* child) {
  if (IsQueenAndPawnCornerMatePattern(child) && BreaksCheckChain(child)) return false;
  if (CanWhiteWinMovedPiece(child)) return false;
  const int to = child->m_LastMove.m_ucTo;
  std::uint8_t attacker = NO_SQUARE;
  // With two or more White queens, one unpinned White attacker of the queen's square is enough to
  // keep the check as a defence. Keeping it concedes nothing to Black: the reply is then searched,
  // whereas a skipped one is assumed to lose.
  return !(CountOf(child, FC_WHITE_QUEENS) >= 2 && FindUnpinnedWhiteAttacker(child, FileOf(to), RankOf(to), &attacker));
}

bool SkipsReply(TChessboard* node, bool afterQueenCheck, TMove reply) {
  if (!afterQueenCheck || node->m_ucSquares[reply.m_ucFrom] != BLACK_QUEEN) return false;
  // The trial uses the same child slot as the caller's loop, which must copy the node again before
  // it makes the reply for the search.
  TChessboard* child = CopyIntoChildSlot(node);
  if (child == nullptr) return false;
  TMove move = reply;
  const std::uint8_t made = MakeBlackMove(child, move, false);
  if (made == MAKE_MOVE_DOUBTFUL) return true;
  if (made != MAKE_MOVE_MADE || !SeesWhiteKing(child, move.m_ucTo)) return false;
  return IsRepeatedCheck(child, move) && IsSkippedQueenCheck(child);
}

bool FindMateWhiteToMove(TChessboard* b) {
  if (IsStopped(b)) return false;
  // The last White move is settled by the direct mate test, before the register is asked, and its
  // result is not stored.
  if (b->m_usPliesLeft == 1) return IsWhiteMateInOne(b);
  const int known = LookUp(b);
  if (known >= 0) return known == 1;
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(b, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) break;
    if (MakeWhiteMove(child, moves[i]) == MAKE_MOVE_REFUSED) continue;
    if (FindMateWithQueenCheckRule(child)) {
      Store(b, true);
      return true;
    }
  }
  // The result holds for the board's present plies, which may be the reduced depth set by the
  // deepening loop.
  Store(b, false);
  return false;
}

// A reply's child, searched with growing depth: mates in 1, 3, 5 ... plies
// first, then the child's whole plies.
bool MatesAfterReply(TChessboard* child) {
  // A child with 7 plies is tried with 1, 3, 5 and then 7; one with 1 ply skips the loop. A
  // failure at a smaller depth proves nothing and only leads to the next.
  const std::uint16_t plies = child->m_usPliesLeft;
  for (std::uint16_t d = 1; d < plies; d = static_cast<std::uint16_t>(d + 2)) {
    child->m_usPliesLeft = d;
    const bool mate = FindMateWithQueenCheckRule(child);
    // The plies are restored before the result is tested, so the child leaves with its own depth
    // on either path.
    child->m_usPliesLeft = plies;
    if (mate) return true;
  }
  return FindMateWithQueenCheckRule(child);
}

bool FindMateBlackToMove(TChessboard* b) {
  TMove replies[MAX_MOVES];
  int count = ListBlackRepliesOfSide(b, replies);
  // Filtering and ordering is used only with at least three replies and four plies left. A
  // negative code from the scorer ends the node as no mate.
  if (count >= 3 && b->m_usPliesLeft >= 4) {
    count = ScorerCode(
        FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::Search>(*b, count, replies));
    if (count < 0) return false;
  }
  if (count == 0) return true;
  // Depends only on the moves that led to this node, so one test serves all replies.
  const bool afterQueenCheck = FollowsQueenCheck(b);
  for (int i = 0; i < count; ++i) {
    if (SkipsReply(b, afterQueenCheck, replies[i])) continue;
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) return false;
    const std::uint8_t made = MakeBlackMove(child, replies[i], false);
    if (made == MAKE_MOVE_DOUBTFUL) return false;
    if (made == MAKE_MOVE_REFUSED) continue;
    // Asked at the child's whole plies, before the deepening lowers them: a known mate saves the
    // search, a known failure refutes the node at once.
    const int known = LookUp(child);
    if (known == 1) continue;
    if (known == 0 || !MatesAfterReply(child)) return false;
  }
  return true;
}

// The sub-search's register stands in the problem's place while it lives.
class TLocalRegister {
 public:
  // The search finds its register through the problem, so the contents are exchanged instead of
  // passing another register down. After the swap the local object holds the problem's entries and
  // the problem's register the empty 0x4000 slots. Without a problem nothing is swapped, and the
  // destructor sees the null pointer.
  TLocalRegister(TChessProblem* problem, std::uint16_t rootPlies) : m_pProblem(problem) {
    if (problem == nullptr) return;
    TAggregatedTemporaryChessboardRegister& own = GetTemporaryRegister(problem);
    own.SetSlotCount(CopiedRegisterSlotCount(rootPlies, problem->m_Settings.m_ullTempRegMemLimitMB));
    m_pLocal = std::make_unique<TAggregatedTemporaryChessboardRegister>(problem);
    m_pLocal->SetSlotCount(kLocalRegisterSlots);
    own.SwapContents(*m_pLocal);
  }
  ~TLocalRegister() {
    if (m_pLocal == nullptr) return;
    // The swap must come before the clearing; the other way round, the problem's own entries would
    // be wiped.
    GetTemporaryRegister(m_pProblem).SwapContents(*m_pLocal);
    m_pLocal->Clear(0, true);
  }
  TLocalRegister(const TLocalRegister&) = delete;
  TLocalRegister& operator=(const TLocalRegister&) = delete;

 private:
  TChessProblem* m_pProblem;
  std::unique_ptr<TAggregatedTemporaryChessboardRegister> m_pLocal;
};

// The line's root and the edge rule's strict form as the sub-search has
// them while it lives.
class TSubSolveLine {
 public:
  // The old strictness and root are saved by the initialisers before the body overwrites them. The
  // line is held by reference, so the changes are seen by whatever reads this search state.
  explicit TSubSolveLine(const TChessboard* root)
      : m_Line(StateOf(root).m_Line), m_Strictness(m_Line.m_KingMoveStrictness), m_pRoot(m_Line.m_pRootNode) {
    m_pBoard = PrepareQueenCheckSubSolveBoard(root);
    m_Line.m_KingMoveStrictness = TKingMoveStrictness::Strict;
    m_Line.m_pRootNode = m_pBoard;
  }
  // Runs on an exception as well, so the outer search does not go on with the sub-search's root.
  ~TSubSolveLine() {
    m_Line.m_KingMoveStrictness = m_Strictness;
    m_Line.m_pRootNode = m_pRoot;
  }
  TSubSolveLine(const TSubSolveLine&) = delete;
  TSubSolveLine& operator=(const TSubSolveLine&) = delete;

  TChessboard* Board() const { return m_pBoard; }

 private:
  TSearchLine& m_Line;
  TKingMoveStrictness m_Strictness;
  TChessboard* m_pRoot;
  TChessboard* m_pBoard = nullptr;
};

}  // namespace

// Both numbers are odd because White moves first and last: 13 plies are seven White moves and six
// Black ones.
std::uint16_t QueenCheckSubSolvePlies(const TChessboard* root) { return MenOnBoard(root) <= kFewMen ? 15 : 13; }

TChessboard* PrepareQueenCheckSubSolveBoard(const TChessboard* root) {
  // The slot above the root's line: no board of the solve's line is there
  // yet, and the sub-search's own children stay below it.
  TChessboard* board = &root->m_pSearchContext->m_pNodeStack[root->m_usPliesLeft + 1];
  *board = *root;
  // Walks back through the parents end here, so queen checks given before the root do not count as
  // earlier checks.
  board->m_pParent = nullptr;
  board->m_usPliesLeft = QueenCheckSubSolvePlies(root);
  // With 13 or 15 root plies the register's minimum of 10 is met even when the real root is
  // shorter.
  board->m_usRootPlies = board->m_usPliesLeft;
  board->m_uiSpecialHeuristics = QUEEN_CHECK_SUB_SOLVE_HEURISTICS;
  // Computed after the word is replaced, so that the key does not describe the root's heuristics.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return board;
}

bool FindMateWithQueenCheckRule(TChessboard* board) {
  return board->IsWhiteToMove() ? FindMateWhiteToMove(board) : FindMateBlackToMove(board);
}

bool RunQueenCheckSubSolve(TChessboard* root) {
  // A line that fills the node stack leaves no slot above it.
  if (root->m_usPliesLeft + 1 >= NODE_STACK_SIZE) return false;
  // The guards are undone in reverse order: first the line's root and strictness, then the
  // problem's register. The slot test comes before both, so the early return has nothing to
  // restore.
  TLocalRegister local(ProblemOf(root), root->m_usRootPlies);
  TSubSolveLine line(root);
  return FindMateWithQueenCheckRule(line.Board());
}
