#include "search/root_move_preparation.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/global_register_probe.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/kept_blocked_list.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_evaluation.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "predicates/white_promotion_fact.h"
#include "problem/chess_problem.h"
#include "problem/solve_bookkeeping.h"
#include "problem/solve_pass.h"
#include "problem/switched_heuristics.h"
#include "search/move_ordering.h"
#include "search/relaxation.h"
#include "search/root_filter_gate.h"
#include "search/root_move_evaluations.h"
#include "search/root_move_patterns.h"
#include "search/special_heuristics_text.h"
#include "search/special_heuristics_word.h"

using board_geometry::IsCorner;

namespace {

// The root-move map's data of a pawn-zugzwang pattern.
TRootMoveData ZugzwangData(const TMoveEvaluation& e) {
  TRootMoveData data{};
  std::copy(std::begin(e.m_PawnZugzwangSquares.m_ucSquares), std::end(e.m_PawnZugzwangSquares.m_ucSquares),
            data.m_ucSquares);
  data.m_ucCount = e.m_PawnZugzwangSquares.m_ucCount;
  return data;
}

// The words a root keeps where the position does not choose: the problem's
// own options and the words of a known problem.
void ApplyWordsWithoutChoice(TChessboard* board) {
  TChessProblem* problem = ProblemOf(board);
  board->m_uiSpecialHeuristics = 0;
  board->m_iHeuristicsKey = 0;
  if (problem == nullptr) return;
  ApplyProblemHeuristicOptions(problem, board);
  if (problem->m_Settings.m_nUsePredefinedIndications != 0 || UsesPredefinedSettings(problem))
    RelaxationHooks(board).ApplyPredefinedHeuristics(board);
}

// What the user switched on joins the word.
void ApplyUserHeuristics(TChessboard* board) {
  TChessProblem* problem = ProblemOf(board);
  const std::uint32_t chosen = board->m_uiSpecialHeuristics;
  ApplySwitchedOnHeuristics(problem, board);
  const std::uint32_t added = board->m_uiSpecialHeuristics & ~chosen;
  // A kept-blocked heuristic the user switched on keeps the figures the
  // root preparation found.
  if (added & SH_DONTLETFIGUREUNBLOCK) RelaxationHooks(board).SetUpFiguresNotToUnblock(board);
  // The position chooses the level; where the forced-mate search does not
  // suit it, the one the user asked for runs at level 2 without relaxation.
  if (added & SH_FINDFORCEDMATE) RelaxationHooks(board).ChooseForcedMateParametersForRoot(board);
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

// The root board and its search state as they were before the choice.
struct TRootBeforeChoice {
  TChessboard m_Board;
  TSearchStatePlain m_State;
};

// The order the root's list takes under the words a root keeps without
// the choice, made by makeList on the board and state put back as they
// were before the choice; both are the chosen ones again afterwards. The
// workers that search beside the choice walk this order, so they start
// where the search without the choice would.
template <class TMakeList>
void KeepOrderWithoutChoice(TChessboard* board, const TRootBeforeChoice& before, const TMakeList& makeList, int count,
                            std::vector<TMove>& order) {
  TSearchStatePlain& st = StateOf(board);
  const auto chosen = std::make_unique<const TRootBeforeChoice>(TRootBeforeChoice{*board, st});
  *board = before.m_Board;
  st = before.m_State;
  ApplyWordsWithoutChoice(board);
  ApplyUserHeuristics(board);
  MarkGlobalRegisterProbe(board, true);
  order.resize(static_cast<std::size_t>(count) + 1);
  order.resize(static_cast<std::size_t>(makeList(order.data(), false, true)));
  *board = chosen->m_Board;
  st = chosen->m_State;
}

// The heuristics layer chooses from the position; without it the choice
// ends as the real one does: the problem's own options and the words of a
// known problem. Then what the user switched on joins the word.
// positionChose tells whether the layer chose from the position.
std::uint16_t SelectSpecialHeuristics(TChessboard* board, int /*count*/, const TAnswerCountMap& secondary,
                                      bool& positionChose) {
  std::uint16_t flags = board->m_usNodeFlags;
  TChessProblem* problem = ProblemOf(board);
  positionChose = problem != nullptr && RelaxationHooks(board).SelectSpecialHeuristics(board, secondary, &flags);
  if (!positionChose) ApplyWordsWithoutChoice(board);
  if (problem != nullptr) ApplyUserHeuristics(board);
  return flags;
}

int FigureValue(std::uint8_t kind) {
  switch (kind) {
    case KIND_KING:
      return 10;
    case KIND_QUEEN:
      return 9;
    case KIND_ROOK:
      return 5;
    case KIND_BISHOP:
    case KIND_KNIGHT:
      return 3;
    case KIND_PAWN:
      return 1;
    default:
      return 0;
  }
}

int NearKingSum(const TChessboard* b, bool black) {
  const int k = b->BlackKingSquare();
  int sum = 0;
  for (int df = -2; df <= 2; ++df)
    for (int dr = -2; dr <= 2; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int f = FileOf(k) + df;
      const int r = RankOf(k) + dr;
      if (f < 0 || f > 7 || r < 0 || r > 7) continue;
      TAttackerList list;
      sum += black ? ListUnpinnedBlackAttackers(b, f, r, list) : ListUnpinnedWhiteAttackers(b, f, r, list);
    }
  return sum;
}

int CountLineMobility(const TChessboard* b, int square, bool diagonal) {
  static constexpr int kStraight[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  static constexpr int kDiagonal[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  const auto& rays = diagonal ? kDiagonal : kStraight;
  int n = 0;
  for (const auto& d : rays) {
    int f = FileOf(square) + d[0];
    int r = RankOf(square) + d[1];
    for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += d[0], r += d[1]) {
      const std::uint8_t c = b->m_ucSquares[SquareAt(f, r)];
      if (IsWhite(c)) break;
      ++n;
      if (c != EMPTY) break;
    }
  }
  return n;
}

int MenBesideKings(const TChessboard* b) {
  int n = 0;
  for (const std::uint8_t c : b->m_ucFigureCounts) n += c;
  return n;
}

void AppendUnique(std::vector<TMove>& v, TMove m) {
  if (std::none_of(v.begin(), v.end(), [&](const TMove& x) { return MovesEqual(x, m); })) v.push_back(m);
}

}  // namespace

std::uint8_t CountBlackDefendersNearKing(const TChessboard* board) {
  return static_cast<std::uint8_t>(NearKingSum(board, true));
}

std::uint8_t CountWhiteDefendersNearKing(const TChessboard* board) {
  return static_cast<std::uint8_t>(NearKingSum(board, false));
}

bool IsSquareAttackedByTwoBlackLinePieces(const TChessboard* board, TMove move) {
  const int t = move.m_ucTo;
  if (IsBlack(board->m_ucSquares[t])) return false;
  static constexpr int kRays[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  int found[8];
  int n = 0;
  for (int i = 0; i < 8; ++i) {
    const int df = kRays[i][0];
    const int dr = kRays[i][1];
    const bool diagonal = df != 0 && dr != 0;
    int f = FileOf(t) + df;
    int r = RankOf(t) + dr;
    for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += df, r += dr) {
      const std::uint8_t c = board->m_ucSquares[SquareAt(f, r)];
      if (c == EMPTY || SquareAt(f, r) == move.m_ucFrom) continue;
      const bool line = diagonal ? (c & BLACK_BISHOP_OR_QUEEN) == BLACK_BISHOP_OR_QUEEN
                                 : (c & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN;
      // The square one step beyond the target, on the side away from the piece.
      const int bf = FileOf(t) - df;
      const int br = RankOf(t) - dr;
      if (line && IsBlack(c) && bf >= 0 && bf < 8 && br >= 0 && br < 8) found[n++] = SquareAt(bf, br);
      break;
    }
  }
  if (n != 2) return n > 2;
  const int a = found[0];
  const int b = found[1];
  if ((FileOf(a) == FileOf(b) && FileOf(a) == FileOf(t)) || (RankOf(a) == RankOf(b) && RankOf(a) == RankOf(t)))
    return false;
  auto onDiagonal = [](int x, int y) { return std::abs(FileOf(x) - FileOf(y)) == std::abs(RankOf(x) - RankOf(y)); };
  return !(onDiagonal(a, b) && onDiagonal(a, t) && onDiagonal(b, t));
}

int AdjustAnswerCountForHeavyPiece(TChessboard* board, TMove move, int n) {
  const std::uint8_t code = board->m_ucSquares[move.m_ucFrom];
  if (n < 2 || (code != WHITE_ROOK && code != WHITE_QUEEN)) return n;
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  TMove made = move;
  if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) return n;
  int change = CountLineMobility(child, move.m_ucTo, false) - CountLineMobility(board, move.m_ucFrom, false);
  if (code == WHITE_QUEEN)
    change += CountLineMobility(child, move.m_ucTo, true) - CountLineMobility(board, move.m_ucFrom, true);
  if (std::abs(change) >= 3) n = std::max(2, n - change / 3);
  return n;
}

namespace {

const int* FindAnswerCount(TMove move, const TAnswerCountMap& map) {
  for (const auto& [key, moves] : map)
    for (const TMove& m : moves)
      if (MovesEqual(m, move)) return &key;
  return nullptr;
}

std::uint8_t AnswerCountByte(int key) { return static_cast<std::uint8_t>(std::clamp(key, 0, 255)); }

}  // namespace

std::uint16_t ChooseRootSpecialHeuristics(TChessboard* board, const TAnswerCountMap& secondary, bool& positionChose) {
  return SelectSpecialHeuristics(board, 0, secondary, positionChose);
}

int GetAnswerCountFromMap(TMove move, const TAnswerCountMap& map) {
  if (const int* key = FindAnswerCount(move, map)) return *key;
  throw "Error in GetAnswerCountFromMap!";
}

int MergeRegeneratedRootMoves(TMove* moves, int newCount, const TMove* oldMoves, int oldCount,
                              const TAnswerCountMap* map) {
  const auto find = [&](int n, TMove m) {
    return std::find_if(moves, moves + n, [&](const TMove& x) { return MovesEqual(x, m); });
  };
  int n = 0;
  for (int i = 0; i < newCount; ++i) {
    const TMove m = moves[i];
    if (find(n, m) != moves + n || (map != nullptr && FindAnswerCount(m, *map) == nullptr)) continue;
    moves[n++] = m;
  }
  for (int i = 0; i < oldCount; ++i) {
    TMove* at = find(n, oldMoves[i]);
    if (at == moves + n) ++n;
    *at = oldMoves[i];
  }
  if (map != nullptr)
    for (int i = 0; i < n; ++i) moves[i].m_ucExtra = AnswerCountByte(GetAnswerCountFromMap(moves[i], *map));
  return n;
}

namespace {

// Asks the problem's prompt when the user wants to see the heuristics (at
// every root, or once); the once-request is taken first. A prompt that does
// not answer 1 stops the solve as the user's stop.
bool ConfirmRootHeuristics(TChessProblem* problem, TChessboard* board, int count, TMove* moves) {
  const bool once = problem->m_bPromptHeuristicsOnce.exchange(0) != 0;
  if ((!once && problem->m_bPromptHeuristics == 0) || problem->m_pfnHeuristicsPrompt == nullptr) return true;
  if (problem->m_pfnHeuristicsPrompt(board, count, moves) != 1) {
    problem->Cancel();
    return false;
  }
  problem->SetHeuristicsText(ProblemHeuristicsText(board));
  return true;
}

// The candidate filter's nesting and the mark that a root preparation
// runs, put back on every way out.
class TPreparationScope {
 public:
  explicit TPreparationScope(TProbeCounters& counters) : m_Counters(counters) {
    ++m_Counters.m_ucCandidateFilterNesting;
    m_ucPreparing = m_Counters.m_ucRootPreparationRunning;
    m_Counters.m_ucRootPreparationRunning = 1;
  }
  ~TPreparationScope() {
    --m_Counters.m_ucCandidateFilterNesting;
    m_Counters.m_ucRootPreparationRunning = m_ucPreparing;
  }
  TPreparationScope(const TPreparationScope&) = delete;
  TPreparationScope& operator=(const TPreparationScope&) = delete;

 private:
  TProbeCounters& m_Counters;
  std::uint8_t m_ucPreparing = 0;
};

// What the steps of one preparation share.
struct TRootPreparation {
  TRootPreparation(TChessboard* board, int count, TMove* moves, int& resolved)
      : m_pBoard(board),
        m_State(StateOf(board)),
        m_pProblem(ProblemOf(board)),
        m_iCount(count),
        m_pMoves(moves),
        m_iResolved(resolved) {}

  TChessboard* m_pBoard;
  TSearchStatePlain& m_State;
  TChessProblem* m_pProblem;
  int m_iCount;
  TMove* m_pMoves;
  int& m_iResolved;
  // An analysis keeps the heuristics the solve's root chose.
  bool m_bKeepHeuristics = false;
  bool m_bPositionChose = false;
  // What the evaluation weighs.
  bool m_bPromotion = false;
  bool m_bQuick = false;
  bool m_bDeep = false;
  int m_iBlackDefenders = 0;
  int m_iWhiteDefenders = 0;
  bool m_bHeavyWhite = false;
  int m_iStartNonPawnMen = 2;
  int m_iWhiteStartNonPawn = 1;
  std::int16_t m_sMoveNumber = 0;
  const TSortIndicationMap* m_pHints = nullptr;
  // The moves keyed by their answer counts, the check kinds of the moves
  // that leave Black a reply, and the moves that go first.
  TAnswerCountMap m_Primary;
  TAnswerCountMap m_Secondary;
  std::map<std::uint32_t, int> m_CheckKinds;
  std::vector<TMove> m_First;
};

// Step 2: a fresh choice of heuristics, unless an analysis keeps those the
// solve's root chose.
void StartChoice(TRootPreparation& p) {
  TChessboard* board = p.m_pBoard;
  p.m_bKeepHeuristics =
      IsPositionAnalysis(board) && p.m_pProblem != nullptr && p.m_pProblem->m_bAnalysisKeepsHeuristics;
  if (p.m_bKeepHeuristics) return;
  ClearHeuristicsForExactSearch(board);
  TSearchStatePlain& st = p.m_State;
  SelectKeptBlockedSquares(st.m_HeuristicLine.m_KeptBlocked, [board](std::uint8_t* squares) {
    return RelaxationHooks(board).FindFiguresNotToUnblock(board, squares);
  });
}

// Step 3: king and bishops of one colour never mate a bare king.
bool CannotMate(const TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const int blackMen =
      fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] + fc[FC_BLACK_PAWNS];
  if (blackMen != 0 || fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_KNIGHTS] + fc[FC_WHITE_PAWNS] != 0)
    return false;
  if (fc[FC_WHITE_BISHOPS] < 2) return true;
  int colours = 0;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_BISHOP) colours |= 1 << ((FileOf(s) + RankOf(s)) & 1);
  return colours != 3;
}

// Step 4: with few men and no global register, the tablebase answer the
// start of the solve fetched rules out the moves that draw or lose.
void FilterByTablebase(TRootPreparation& p) {
  if (p.m_pProblem != nullptr && p.m_pProblem->m_pRootMoveFilter != nullptr)
    p.m_iCount = p.m_pProblem->m_pRootMoveFilter->FilterRootMoves(p.m_pBoard, p.m_pMoves, p.m_iCount);
}

// Steps 6 and 7: a White pawn that promotes safely makes the evaluation
// look deeper; it weighs both sides' defenders near the king, White's heavy
// pieces and the men of the starting position; and the problem's
// move-number sort indications, unless the quicker-mate probe runs or none
// reaches this move number.
void ReadEvaluationInputs(TRootPreparation& p) {
  TChessboard* board = p.m_pBoard;
  const TChessProblem* problem = p.m_pProblem;
  const std::uint8_t* fc = board->m_ucFigureCounts;
  p.m_bPromotion = FindSafePromotingWhitePawn(board) != NO_SQUARE;
  p.m_bQuick = board->m_usPliesLeft <= 18 && !p.m_bPromotion;
  p.m_bDeep = board->m_usPliesLeft >= 17;
  p.m_iBlackDefenders = CountBlackDefendersNearKing(board);
  p.m_iWhiteDefenders = CountWhiteDefendersNearKing(board);
  p.m_bHeavyWhite = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] > 0;
  if (problem != nullptr)
    for (int i = FC_WHITE_QUEENS; i <= FC_BLACK_KNIGHTS; ++i) p.m_iStartNonPawnMen += problem->m_aStartCounts[i];
  if (problem != nullptr)
    for (int i = FC_WHITE_QUEENS; i <= FC_WHITE_KNIGHTS; i += 2) p.m_iWhiteStartNonPawn += problem->m_aStartCounts[i];
  p.m_sMoveNumber = static_cast<std::int16_t>((board->m_usRootPlies - board->m_usPliesLeft) / 2 + 1);
  if (problem != nullptr && problem->m_SearchSortIndications && p.m_State.m_Counters.m_ucQuickerMateNesting == 0) {
    const TSortIndications& set = *problem->m_SearchSortIndications;
    if (!set.m_mapByMoveNumber.empty() &&
        (set.m_bUnnumbered != 0 || set.m_mapByMoveNumber.rbegin()->first >= p.m_sMoveNumber))
      p.m_pHints = &set.m_mapByMoveNumber;
  }
}

// The hint a root move matches, made on the child slot; null when none
// does or the move cannot be made.
const TSortIndication* MatchHint(const TRootPreparation& p, TMove move, std::int16_t number, const TMoveFacts* facts) {
  TChessboard* board = p.m_pBoard;
  TChessboard* after = ChildSlotOf(board);
  *after = *board;
  after->m_pParent = board;
  TMove made = move;
  made.m_ucPromotion &= MOVE_PROMOTION_MASK;
  if (MakeWhiteMove(after, made) == MAKE_MOVE_REFUSED) return nullptr;
  const TMoveFacts own = MoveFactsOnBoards(after, board, made);
  return FindMatchingSortIndication(*p.m_pHints, number, made, after, board, facts != nullptr ? *facts : own);
}

// Step 8.3: a hint sets the count to 0 and keeps it there, unless it sorts
// the move as the worst or its pattern holds no letter. True when the move
// is hinted either way.
bool ApplyHint(const TRootPreparation& p, TMove move, TMoveEvaluation& e, int& n) {
  if (p.m_pHints == nullptr) return false;
  const TSortIndication* hint = MatchHint(p, move, p.m_sMoveNumber, nullptr);
  if (hint == nullptr) return false;
  if (hint->m_bTilde == 0 && !HasLetterlessPattern(*hint)) {
    n = 0;
    e.m_nPawnReplies = e.m_nKingReplies = e.m_nKingToEdgeReplies = 0;
    e.m_nCapturesOfMovedMan = e.m_nCapturesOfMovedManAwayFromKing = 0;
  }
  return hint->m_bTilde != 0 || !HasLetterlessPattern(*hint);
}

// The answer count of a move that leaves Black a reply (or checks), weighed
// by what the move does near the Black king; marks and the hanging-man
// bonus as the weighing finds them.
int WeighAnswerCount(const TRootPreparation& p, TMove move, TMoveEvaluation& e, int n, TMove& marked, bool& bonus) {
  TChessboard* board = p.m_pBoard;
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const std::uint8_t code = board->m_ucSquares[move.m_ucFrom];
  const int bk = board->BlackKingSquare();
  const bool hinted = ApplyHint(p, move, e, n);
  bool lineBonus = false;
  if (n <= 1) {
    if (!e.m_bRegisterMateKnown && !hinted) marked.m_ucPromotion |= ROOT_MARK_STRONG;
  } else if (n <= e.m_nCapturesOfMovedManAwayFromKing && n != e.m_nPawnReplies &&
             IsSquareAttackedByTwoBlackLinePieces(board, move)) {
    n = 1;
    marked.m_ucPromotion |= ROOT_MARK_TWO_LINE_MEN;
    bonus = false;
    lineBonus = true;
  }
  if (!lineBonus) {
    if (p.m_bHeavyWhite) n = 4 * ((n - e.m_nPawnReplies) & 0xFF) + e.m_nPawnReplies - e.m_nKingToEdgeReplies;
    if (n > 1 && code == WHITE_ROOK && RankOf(move.m_ucTo) == 6 && RankOf(bk) == 7) --n;
    if (n > 1 && p.m_iBlackDefenders <= 2) {
      TChessboard* child = ChildSlotOf(board);
      *child = *board;
      child->m_pParent = board;
      TMove made = move;
      if (MakeWhiteMove(child, made) != MAKE_MOVE_REFUSED && CountWhiteDefendersNearKing(child) > p.m_iWhiteDefenders)
        --n;
    }
    if (n > 1 && code == WHITE_KNIGHT && e.m_bCheck && !e.m_bIndirectCheck &&
        (FileOf(move.m_ucTo) == 0 || FileOf(move.m_ucTo) == 7 || move.m_ucTo < 9 || move.m_ucTo > 54))
      ++n;
  }
  if (p.m_iWhiteStartNonPawn >= 7 || (p.m_iWhiteStartNonPawn == 6 && fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] >= 3))
    bonus = false;
  if (p.m_iStartNonPawnMen >= 13) n = AdjustAnswerCountForHeavyPiece(board, move, n);
  return n;
}

// One evaluated move keyed by the Black answers it leaves: the primary map
// with the hanging-man bonus, the secondary one (no checks) for the choice.
void KeyRootMove(TRootPreparation& p, TMove move, TRootMoveEvaluation& evaluation) {
  TChessboard* board = p.m_pBoard;
  TMoveEvaluation& e = evaluation.m_Evaluation;
  int n = evaluation.m_nAnswers;
  if (e.m_bPawnZugzwang && p.m_pProblem != nullptr) RecordRootMove(p.m_pProblem, board, move, ZugzwangData(e));
  const std::uint8_t code = board->m_ucSquares[move.m_ucFrom];
  const int bk = board->BlackKingSquare();
  TMove marked = move;
  bool bonus = e.m_bHangingMan != 0;
  if (n != -1 && (e.m_nLegalReplies != 0 || e.m_bCheck)) {
    p.m_CheckKinds[MoveKey(move)] = e.m_bCheck + e.m_bIndirectCheck;
    n = WeighAnswerCount(p, move, e, n, marked, bonus);
  }
  if (n != -1 && board->m_ucSquares[move.m_ucTo] == BLACK_PAWN && RankOf(bk) >= 6 && !bonus &&
      std::abs(FileOf(move.m_ucTo) - FileOf(bk)) <= 1 && RankOf(move.m_ucTo) >= 5)
    n -= n / 4;
  const int weight = bonus ? 5 * FigureValue(KindOf(code)) : 0;
  p.m_Primary[n == -1 ? -1 : n + weight].push_back(marked);
  const int secondaryKey = n - (3 * e.m_nPromotionReplies) / 4;
  if (secondaryKey != -1 && !e.m_bCheck) p.m_Secondary[secondaryKey].push_back(marked);
}

// Step 8: every move evaluated and keyed by the Black answers it leaves.
// False when the solve was stopped first.
bool EvaluateAndKeyMoves(TRootPreparation& p) {
  TChessboard* board = p.m_pBoard;
  TMove* moves = p.m_pMoves;
  const int count = p.m_iCount;
  const bool quick = p.m_bQuick;
  const bool deep = p.m_bDeep;
  std::vector<TRootMoveEvaluation> evaluations;
  if (!EvaluateRootMoves(board, moves, count, quick, deep, RootEvaluationThreads(board), evaluations)) return false;
  for (int i = 0; i < count; ++i) KeyRootMove(p, moves[i], evaluations[static_cast<std::size_t>(i)]);
  return true;
}

// Step 9: with an empty root-move map a White pass is evaluated (the move
// a1-a1) and its pattern stored.
void EvaluateWhitePass(const TRootPreparation& p) {
  TChessProblem* problem = p.m_pProblem;
  if (problem == nullptr || (problem->m_pRootMoves && !problem->m_pRootMoves->empty())) return;
  TMoveEvaluation pass;
  PrepareMoveEvaluation(pass, MakeMove(0, 0));
  HeuristicsRootEntryOf(p.m_pBoard).EvaluateRootMove(p.m_pBoard, pass, p.m_bQuick, false);
  if (pass.m_bPawnZugzwang) RecordRootMove(problem, p.m_pBoard, pass.m_Move, ZugzwangData(pass));
}

// Steps 10 and 11: the special heuristics chosen from the answer counts (a
// word given for the solve takes the place of the choice) and keyed, and
// the root marked for the global-register probe.
void ChooseHeuristics(TRootPreparation& p) {
  TChessboard* board = p.m_pBoard;
  TChessProblem* problem = p.m_pProblem;
  if (!p.m_bKeepHeuristics)
    board->m_usNodeFlags = SelectSpecialHeuristics(board, p.m_iCount, p.m_Secondary, p.m_bPositionChose);
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  if (problem != nullptr && problem->m_oHeuristicsWord) SetSpecialHeuristicsWord(board, *problem->m_oHeuristicsWord);
  if (problem != nullptr)
    problem->m_bHeuristicsChosenByPosition = !p.m_bKeepHeuristics && p.m_bPositionChose && !problem->m_oHeuristicsWord;
  if (problem != nullptr) problem->SetHeuristicsText(ProblemHeuristicsText(board));
  MarkGlobalRegisterProbe(board, true);
}

// Step 13: moves that reach the positions of the root-move map go first.
// The one-move evaluation keeps no forced positions, so no position joins
// the problem's converging positions.
void CollectFirstMoves(TRootPreparation& p) {
  if (p.m_pProblem == nullptr || !HasNullRootMove(p.m_pProblem)) return;
  TMove indicated[MAX_MOVES];
  const int k = GetSortIndicationMoves(p.m_pBoard, indicated);
  for (int i = 0; i < k; ++i) AppendUnique(p.m_First, indicated[i]);
}

// Step 17: fewest answers first; moves listed under -1 cannot be made.
// Preferred moves (two line men on the target, a first move, a hint of the
// first move) go to the front. Returns the number written.
int OrderByAnswerCounts(const TRootPreparation& p, TMove* out) {
  const TChessboard* board = p.m_pBoard;
  int written = 0;
  int front = 0;
  for (const auto& [key, list] : p.m_Primary) {
    if (key == -1) continue;
    for (TMove m : list) {
      m.m_ucExtra = AnswerCountByte(key);
      if (key <= 1) m.m_ucPromotion |= ROOT_MARK_STRONG;
      bool toFront = (m.m_ucPromotion & ROOT_MARK_TWO_LINE_MEN) ||
                     std::any_of(p.m_First.begin(), p.m_First.end(), [&](const TMove& f) { return MovesEqual(f, m); });
      if (p.m_pHints != nullptr) {
        // The hints of the first move, with the capture read from the target
        // square and the check kind from the evaluation.
        const auto kind = p.m_CheckKinds.find(MoveKey(m));
        const TMoveFacts facts{m.m_ucTo < 64 && board->m_ucSquares[m.m_ucTo] != EMPTY,
                               kind != p.m_CheckKinds.end() ? kind->second : 0};
        if (const TSortIndication* hint = MatchHint(p, m, 1, &facts)) {
          if (hint->m_bTilde != 0)
            toFront = false;
          else if (!HasLetterlessPattern(*hint))
            toFront = true;
        }
      }
      if (toFront) {
        std::move_backward(out + front, out + written, out + written + 1);
        out[front++] = m;
      } else {
        out[written] = m;
      }
      ++written;
    }
  }
  return written;
}

// Step 18's gate: few men, by the root gate, or a long problem whose list
// is mostly of one answer count and does not start with a check.
bool TakesFewMenStage(TRootPreparation& p, TMove* out, int written, bool seaSnake) {
  TChessboard* board = p.m_pBoard;
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const int menOther = fc[FC_WHITE_QUEENS] + fc[FC_BLACK_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_BLACK_ROOKS] +
                       fc[FC_WHITE_BISHOPS] + fc[FC_BLACK_BISHOPS] + fc[FC_WHITE_KNIGHTS] + fc[FC_BLACK_KNIGHTS];
  const auto material = [&](int q, int r, int b, int n, int pawns) {
    return 9 * fc[q] + 5 * fc[r] + 3 * (fc[b] + fc[n]) + fc[pawns];
  };
  TRootGateInputs gateInputs;
  gateInputs.m_iWhiteMaterial =
      material(FC_WHITE_QUEENS, FC_WHITE_ROOKS, FC_WHITE_BISHOPS, FC_WHITE_KNIGHTS, FC_WHITE_PAWNS);
  gateInputs.m_iBlackMaterial =
      material(FC_BLACK_QUEENS, FC_BLACK_ROOKS, FC_BLACK_BISHOPS, FC_BLACK_KNIGHTS, FC_BLACK_PAWNS);
  gateInputs.m_bPromotion = p.m_bPromotion;
  gateInputs.m_bSeaSnakeChosen = seaSnake;
  gateInputs.m_iCount = written;
  gateInputs.m_pMoves = out;
  if (TakesRootFewMenStage(board, gateInputs)) return true;
  if (board->m_usPliesLeft < 13 || written < 16 || menOther > 3) return false;
  int longest = 0;
  for (int i = 0, run = 0; i < written; ++i) {
    run = i > 0 && out[i].m_ucExtra == out[i - 1].m_ucExtra ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  return longest > 7 * written / 10 && !(p.m_CheckKinds.count(MoveKey(out[0])) && p.m_CheckKinds[MoveKey(out[0])] > 0);
}

// Step 18: with few men the strong moves of no answer go first and the
// White candidate filter, under no strict king rule and (with more men or
// heavy pieces) the single-queen-mate bit alone, may resolve the rest.
// word: the root's SH_ word as the list was made, put back afterwards.
// Returns the count kept; exactOrder resolves and compares nothing.
int ResolveFewMen(TRootPreparation& p, TMove* out, int written, std::uint32_t word, bool exactOrder) {
  TChessboard* board = p.m_pBoard;
  const std::uint8_t* fc = board->m_ucFigureCounts;
  int front = 0;
  const auto zero = p.m_Primary.find(0);
  if (zero != p.m_Primary.end())
    for (int i = 0; i < written; ++i)
      if ((out[i].m_ucPromotion & ROOT_MARK_STRONG) &&
          std::any_of(zero->second.begin(), zero->second.end(), [&](const TMove& z) { return MovesEqual(z, out[i]); }))
        std::swap(out[front++], out[i]);
  const std::int32_t key = board->m_iHeuristicsKey;
  const bool heavy = fc[FC_WHITE_QUEENS] + fc[FC_BLACK_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_BLACK_ROOKS] > 0;
  if (MenBesideKings(board) + 2 > 7 || heavy) {
    board->m_uiSpecialHeuristics = word & SH_SINGLEQUEENMATE;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
  TSearchLine& line = p.m_State.m_Line;
  const TKingMoveStrictness strictness = line.m_KingMoveStrictness;
  line.m_KingMoveStrictness = TKingMoveStrictness::NotStrict;
  const TWhiteFilterResult filtered = FilterWhiteCandidates(board, written - front, out + front);
  const int kept = filtered.m_iKept;
  const int found = filtered.m_Outcome == TWhiteFilterOutcome::Mate ? filtered.m_iMateMoves : 0;
  line.m_KingMoveStrictness = strictness;
  board->m_uiSpecialHeuristics = word;
  board->m_iHeuristicsKey = key;
  if (exactOrder) return front + kept;
  p.m_iResolved = front > 0 ? 0 : found;
  if (p.m_pProblem != nullptr) CompareExpectedSortWhiteMoves(p.m_pProblem, out, front + kept);
  return front + kept;
}

// Steps 17 and 18 make the list into out. Made once more under the words a
// root keeps without the choice, they give the order the workers beside the
// choice walk (exactOrder: nothing is resolved or compared then).
int MakeRootList(TRootPreparation& p, TMove* out, bool seaSnake, bool exactOrder) {
  const int written = OrderByAnswerCounts(p, out);
  const std::uint32_t word = p.m_pBoard->m_uiSpecialHeuristics;
  if (TakesFewMenStage(p, out, written, seaSnake)) return ResolveFewMen(p, out, written, word, exactOrder);
  // The expected order is the candidate filter's on the root (its order
  // only: the root searches every move the preparation keeps).
  TChessProblem* problem = p.m_pProblem;
  if (!exactOrder && problem != nullptr && !problem->m_lExpectedSortWhiteMoves.m_vMoves.empty()) {
    std::vector<TMove> ordered(p.m_pMoves, out + written);
    const TWhiteFilterResult filtered = FilterWhiteCandidates(p.m_pBoard, written, ordered.data());
    CompareExpectedSortWhiteMoves(problem, ordered.data(), filtered.m_iKept);
  }
  return written;
}

// The order the workers beside the choice walk, where the position chose.
void KeepExactOrder(TRootPreparation& p, const TRootBeforeChoice& before) {
  TChessProblem* problem = p.m_pProblem;
  if (problem == nullptr) return;
  problem->m_vecExactRootOrder.clear();
  if (!problem->m_bHeuristicsChosenByPosition) return;
  const auto makeList = [&](TMove* out, bool seaSnake, bool exactOrder) {
    return MakeRootList(p, out, seaSnake, exactOrder);
  };
  KeepOrderWithoutChoice(p.m_pBoard, before, makeList, p.m_iCount, problem->m_vecExactRootOrder);
}

// Step 14: in a long problem the sea-snake heuristic is switched on when
// the heuristics' analysis of White's moves or a key with a single defence
// asks for it. The analysis belongs to the choice from the position: where
// that is not asked, its cost buys nothing (kept heuristics were chosen
// before). A root the choice left to the exact search takes none: its
// results are final. True when it was switched on here.
bool ChooseSeaSnake(TRootPreparation& p) {
  TChessboard* board = p.m_pBoard;
  if (!(p.m_bPositionChose || p.m_bKeepHeuristics) || board->m_ucSearchMode == 2 ||
      (board->m_uiSpecialHeuristics & SH_SEASNAKE) ||
      !HeuristicsRootEntryOf(board).ChooseSeaSnake(board, p.m_iCount, p.m_pMoves))
    return false;
  ClearKeyFigureAndForcedMateHeuristics(board);
  board->m_uiSpecialHeuristics |= SH_SEASNAKE;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return true;
}

// Step 15: a root that shows the sea snake itself (no moves recorded after
// which it holds).
bool ShowsSeaSnake(const TRootPreparation& p) {
  const TChessProblem* problem = p.m_pProblem;
  return (p.m_pBoard->m_uiSpecialHeuristics & SH_SEASNAKE) &&
         (problem == nullptr || !problem->m_setIndicatedMoves || problem->m_setIndicatedMoves->empty());
}

// Step 15: such a root gets its probe map, and its list as the pattern's
// nodes generate it (the heuristics' root entry makes both), with every
// root move the generator leaves out appended: the root never searches
// fewer moves for it.
int MakeSeaSnakeRootList(TRootPreparation& p) {
  TChessboard* board = p.m_pBoard;
  std::vector<TMove> regenerated(MAX_MOVES + FIGURE_MOVE_ROOM + p.m_iCount);
  const int generated = HeuristicsRootEntryOf(board).ListSeaSnakeRootMoves(board, regenerated.data()).m_iCount;
  const int merged = MergeRegeneratedRootMoves(regenerated.data(), generated, p.m_pMoves, p.m_iCount, &p.m_Primary);
  std::copy(regenerated.begin(), regenerated.begin() + merged, p.m_pMoves);
  return merged;
}

}  // namespace

int PrepareRootMoves(TChessboard* board, int count, TMove* moves, int& resolved) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  const TPreparationScope scope(st.m_Counters);
  resolved = 0;
  TRootPreparation p(board, count, moves, resolved);
  StartChoice(p);
  if (CannotMate(board)) return 0;
  FilterByTablebase(p);
  ReadEvaluationInputs(p);
  if (!EvaluateAndKeyMoves(p)) return 0;
  EvaluateWhitePass(p);
  if (IsRootPreparationStopped(board)) return 0;
  const auto before = std::make_unique<const TRootBeforeChoice>(TRootBeforeChoice{*board, st});
  ChooseHeuristics(p);
  // Step 12: the user may see and change the heuristics, or stop the solve.
  if (p.m_pProblem != nullptr && !ConfirmRootHeuristics(p.m_pProblem, board, p.m_iCount, moves)) return 0;
  if (IsRootPreparationStopped(board)) return 0;
  CollectFirstMoves(p);
  KeepExactOrder(p, *before);
  if (IsRootPreparationStopped(board)) return 0;
  const bool seaSnakeChosen = ChooseSeaSnake(p);
  if (IsRootPreparationStopped(board)) return 0;
  if (ShowsSeaSnake(p)) return MakeSeaSnakeRootList(p);
  return MakeRootList(p, moves, seaSnakeChosen, false);
}
