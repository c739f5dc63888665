#include "session/defence_analysis.h"

#include <algorithm>
#include <map>
#include <memory>

#include "board/global_register_probe.h"
#include "board/global_register_registry.h"
#include "board/heuristics_key.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/move_text.h"
#include "board/register_comparability.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/heuristic_settings_edits.h"
#include "platform/language.h"
#include "platform/value_restore.h"
#include "predicates/line_repetition.h"
#include "predicates/side_move_lists.h"
#include "problem/position_legality.h"
#include "problem/solve_bookkeeping.h"
#include "register/solved_positions_store.h"
#include "search/find_mate.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/root_key_verification.h"
#include "search/root_move_preparation.h"
#include "search/threats.h"
#include "session/analysis_run.h"
#include "session/defence_register_lookups.h"
#include "session/defence_searches.h"
#include "session/heuristic_restore.h"
#include "session/reply_lengths.h"
#include "session/solve_start.h"

namespace {

// The refinement searches the hardest defence for mates this short.
constexpr int kRefinedMatePlies = 8;
// The temporary register answers positions this long.
constexpr int kRegisterSourcePlies = 11;
// The solved-positions store keeps positions this long.
constexpr int kStoredDefencePlies = 13;
constexpr std::uint8_t kNoSeparator = 255;

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

// The engine's answer of the run so far: not yet known, or a node result.
struct TAnswer {
  bool m_bKnown = false;
  TNodeResult m_Result = TNodeResult::NotKnown;

  void Set(TNodeResult result) {
    m_bKnown = true;
    m_Result = result;
  }
  bool IsVerdict() const { return m_bKnown && ::IsVerdict(m_Result); }
  bool Mates() const { return m_bKnown && IsMate(m_Result); }
};

// The problem's fields that the run changes, given back however it ends.
class TDefenceFields {
 public:
  explicit TDefenceFields(TChessProblem* problem, bool quick)
      : m_pProblem(problem),
        m_pfnFound(problem->m_pfnFoundText),
        m_ucQuick(problem->m_bApplyQuickerMateDepth),
        m_ucSafe(problem->m_bSafeMode),
        m_ucScheduler(problem->m_nSchedulerLevels) {
    problem->m_pfnFoundText = nullptr;
    problem->m_bApplyQuickerMateDepth = quick ? 1 : 0;
  }
  ~TDefenceFields() {
    m_pProblem->m_pfnFoundText = m_pfnFound;
    m_pProblem->m_bApplyQuickerMateDepth = m_ucQuick;
    m_pProblem->m_bSafeMode = m_ucSafe;
    m_pProblem->m_nSchedulerLevels = m_ucScheduler;
  }
  TDefenceFields(const TDefenceFields&) = delete;
  TDefenceFields& operator=(const TDefenceFields&) = delete;

 private:
  TChessProblem* m_pProblem;
  TFoundTextCallback m_pfnFound;
  std::uint8_t m_ucQuick;
  std::uint8_t m_ucSafe;
  std::uint8_t m_ucScheduler;
};

// The analysis works on a private temporary register, so that it neither
// reads nor fills the one of the problem's own solve; the problem's comes
// back however the run ends.
class TPrivateRegister {
 public:
  explicit TPrivateRegister(TChessProblem* problem) : m_pProblem(problem), m_Private(StartAnalysisRegister(problem)) {}
  ~TPrivateRegister() { GiveBack(); }
  TPrivateRegister(const TPrivateRegister&) = delete;
  TPrivateRegister& operator=(const TPrivateRegister&) = delete;

  void TakeOver() {
    if (m_bSwapped) return;
    GetTemporaryRegister(m_pProblem).SwapContents(*m_Private);
    m_bSwapped = true;
  }
  void GiveBack() {
    if (!m_bSwapped) return;
    GetTemporaryRegister(m_pProblem).SwapContents(*m_Private);
    m_bSwapped = false;
  }

 private:
  TChessProblem* m_pProblem;
  std::unique_ptr<TAggregatedTemporaryChessboardRegister> m_Private;
  bool m_bSwapped = false;
};

TLastMoveText ReplyText(TChessboard* board, TMove reply) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return {reply, {}};
  TMove made = reply;
  if (MakeBlackMove(child, made, false) == MAKE_MOVE_REFUSED) return {reply, {}};
  return LastMoveToString(child);
}

// The key White figure the choice found, for a thread that holds none: kept
// where the figure still stands on its square after White's last move,
// else the heuristic is dropped.
std::uint32_t TakeKeyWhiteFigure(std::uint32_t word, const TChessboard* chosenOn, TChessboard* board) {
  if (!(word & SH_KEYWHITEFIGURE) || ReadHeuristicSettings(board).m_ucKeyWhiteFigureSquare != NO_SQUARE) return word;
  const THeuristicSettings& chosen = ReadHeuristicSettings(chosenOn);
  const std::uint8_t square = chosen.m_ucKeyWhiteFigureSquare;
  if (square >= 64 || board->m_ucSquares[square] != chosenOn->m_ucSquares[square]) return word & ~SH_KEYWHITEFIGURE;
  THeuristicsEdit edit(board);
  edit.Settings().m_ucKeyWhiteFigureSquare = square;
  edit.Settings().m_ucKeyWhiteFigurePinnedSquare = chosen.m_ucKeyWhiteFigurePinnedSquare;
  edit.Settings().m_bKeyWhiteFigureIsRook = chosen.m_bKeyWhiteFigureIsRook;
  return word;
}

// The heuristics of a later position, chosen as the root chooses them for a
// problem's start: on a copy of the problem whose start is the position, so
// that neither the problem nor the board's thread keep anything of the
// choice but the word, and the key White figure when the thread has none.
// The choice works on White-to-move positions: for Black to move it is made
// on the position before White's last move, whose solve would search this
// one under it. 0 when the choice fails or there is no such position.
std::uint32_t SelectHeuristicsForPosition(TChessProblem* problem, TChessboard* board) {
  const TChessboard* position = board->IsWhiteToMove() ? board : board->m_pParent;
  if (position == nullptr || !position->IsWhiteToMove() ||
      position->m_usPliesLeft != board->m_usPliesLeft + (board->IsWhiteToMove() ? 0 : 1))
    return 0;
  try {
    TChessProblem copy(*problem);
    TChessboard* start = StartCopyAt(&copy, position);
    bool positionChose = false;
    ChooseRootSpecialHeuristics(start, {}, positionChose);
    return TakeKeyWhiteFigure(start->m_uiSpecialHeuristics, start, board);
  } catch (...) {
    // Whatever stops the choice leaves the position without heuristics.
    return 0;
  }
}

// White's threat after the defence is the single threat move, or none.
bool FindSingleThreat(TChessboard* board, TMove& threat) {
  TThreatMap threats;
  std::uint8_t found = MakeBlackPassMove(board, 1, threats);
  for (int plies = 3; found == 0 && plies <= 7 && board->m_usPliesLeft > plies; plies += 2)
    found = MakeBlackPassMove(board, plies, threats);
  if (threats.size() != 1 || threats.begin()->second.size() != 1) return false;
  threat = threats.begin()->second.front().m_Move;
  return true;
}

// The mate length to look for after the defence: 1, 3, 5, 7 or the plies.
int MatePliesAfter(TChessboard* reached) {
  const int plies = reached->m_usPliesLeft;
  if (plies == 1 || IsWhiteMateInOne(reached)) return 1;
  if (plies == 3 || WhiteMatesInTwo(reached)) return 3;
  if (plies == 5 || IsWhiteMateInThree(reached)) return 5;
  if (plies == 7 || IsWhiteMateInFour(reached)) return 7;
  return plies;
}

struct TRefinement {
  TMove m_Defence{};
  std::vector<TLastMoveText> m_vEquivalents;
  std::uint8_t m_ucSeparator = kNoSeparator;
};

// Among equally hard defences, the one whose search cost most is shown.
TMove CostliestDefence(TChessProblem* problem, std::vector<TDefenceItem>& items) {
  const std::map<std::uint32_t, std::int64_t>* nodes = GetFirstMoveNodes(problem);
  const TDefenceItem* chosen = nullptr;
  std::int64_t most = 0;
  if (nodes != nullptr)
    for (const TDefenceItem& item : items) {
      if (item.m_bThreat != 0) continue;
      const auto it = nodes->find(MoveKey(item.m_Move));
      if (it == nodes->end()) continue;
      if (chosen == nullptr || it->second > most || (it->second == most && TMoveLess()(item.m_Move, chosen->m_Move))) {
        chosen = &item;
        most = it->second;
      }
    }
  if (chosen == nullptr) return items.front().m_Move;
  const TMove move = chosen->m_Move;
  if (!MovesEqual(move, items.front().m_Move))
    if (TDefenceItem* found = FindDefenceItem(items, move)) std::swap(*found, items.front());
  return move;
}

// The hardest defence of a short mate, starting from the defence found.
TRefinement RefineDefence(TChessboard* board, TMove found) {
  TChessProblem* problem = ProblemOf(board);
  TRefinement refinement;
  refinement.m_Defence = found;
  TMove threat{};
  const bool hasThreat = FindSingleThreat(board, threat);
  TChessboard* reached = CopyIntoChildSlot(board);
  TMove made = found;
  if (reached == nullptr || MakeBlackMove(reached, made, false) == MAKE_MOVE_REFUSED) return refinement;
  // The keys are counted with every key sought and nothing reported.
  TAllKeysScope allKeys(problem);
  const int n = MatePliesAfter(reached);
  std::vector<TDefenceItem> items;
  const TMove best = FindBestDefenceWithinPlies(board, n, hasThreat ? &threat : nullptr, &items);
  if (items.empty()) return refinement;
  if (items.size() == 1) {
    refinement.m_Defence = best;
  } else {
    TMove chosen = CostliestDefence(problem, items);
    const std::uint8_t kind = chosen.PromotionKind();
    if (kind != 0 && kind != 12) chosen = PreferQueenPromotionDefence(items).m_Move;
    refinement.m_Defence = chosen;
  }
  refinement.m_ucSeparator = static_cast<std::uint8_t>(std::min<std::size_t>(CountUnmarkedDefences(items), 254));
  for (const TDefenceItem& item : items)
    if (std::none_of(refinement.m_vEquivalents.begin(), refinement.m_vEquivalents.end(),
                     [&](const TLastMoveText& listed) { return MovesEqual(listed.m_Move, item.m_Move); }))
      refinement.m_vEquivalents.push_back({item.m_Move, item.m_sText});
  return refinement;
}

// Whether the run keeps a verdict of its own search (1 mate, 0 no mate);
// 255 doubtful and a cut stay inconclusive.
TDefenceVerdict VerdictOf(const TAnswer& answer) {
  if (!answer.IsVerdict()) return TDefenceVerdict::Inconclusive;
  return answer.Mates() ? TDefenceVerdict::Mate : TDefenceVerdict::NoMate;
}

// The user's stop, or a stop of every thread.
bool IsStopped(const TChessProblem* problem) { return problem->m_bCancelled != 0 || problem->IsStoppedForAll(); }

TNodeResult SearchBlackToMove(TChessboard* board) { return FindMateBlackToMove<1, false>(board); }

// A pass under special heuristics proves nothing by itself: its replies may
// have been judged without a search and White was restricted. Its answer
// stands once the position is searched again with every reply (White
// restricted as the pass was): a mate there is one, and so is an escape
// that no dropped White move touched; anything else leaves it open.
TAnswer HeuristicPassAnswer(const TChessboard* board, TNodeResult result) {
  TAnswer answer;
  answer.Set(IsVerdict(result) ? CheckAsNodeResult(VerifyAgainstEveryReply(*board)) : TNodeResult::Doubtful);
  return answer;
}

// Steps 13 and 14: the search with relaxation of the heuristics, then once
// without them unless a pass proved its answer.
TAnswer SearchDefence(TChessProblem* problem, TChessboard* board) {
  TAnswer answer;
  // The analysed position is the root of its own search; the board keeps the
  // plies of the line it was shown in.
  const TValueRestore kept(board->m_usRootPlies);
  if (!ApplyKeptHeuristicState(problem, board) && board->m_uiSpecialHeuristics == 0) {
    board->m_uiSpecialHeuristics = SelectHeuristicsForPosition(problem, board);
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
  for (;;) {
    ResetPerPlyArrays(board->m_pSearchContext->m_State);
    board->m_usRootPlies = board->m_usPliesLeft;
    if (board->m_uiSpecialHeuristics == 0) board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    const bool underHeuristics = board->m_uiSpecialHeuristics != 0;
    const TNodeResult result = SearchBlackToMove(board);
    if (IsStopped(problem)) break;
    if (!underHeuristics) {
      answer.Set(result);
      break;
    }
    answer = HeuristicPassAnswer(board, result);
    if (answer.IsVerdict() || IsStopped(problem)) break;
    if (RelaxationHooks(board).TryRelaxSpecialHeuristics(board) == 0) break;
  }
  if (answer.IsVerdict() || IsStopped(problem)) return answer;
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  const std::uint8_t mode = board->m_ucSearchMode;
  board->m_ucSearchMode = 2;
  board->m_uiSpecialHeuristics = 0;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  ResetPerPlyArrays(board->m_pSearchContext->m_State);
  DecideDefenceRegisterFlag(board);
  TNodeResult result = SearchBlackToMove(board);
  // Without heuristics a repetition counts as preventing the mate.
  if (IsRepetition(result)) result = TNodeResult::NoMate;
  answer.Set(result);
  board->m_ucSearchMode = mode == 0 ? 1 : mode;
  board->m_uiSpecialHeuristics = word;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return answer;
}

// The preferred first moves, put back after searches that empty them.
struct TPreferredMovesKept {
  explicit TPreferredMovesKept(TChessProblem* problem)
      : m_Moves(problem->m_vPreferredFirstMoves), m_Enabled(problem->m_vPreferredFirstMoveEnabled) {}

  TValueRestore<std::vector<TMove>> m_Moves;
  TValueRestore<std::vector<bool>> m_Enabled;
};

// The preferred first moves hold the moves to present: D goes first.
void PutDefenceFirst(TChessProblem* problem, TMove defence) {
  std::vector<TMove>& moves = problem->m_vPreferredFirstMoves;
  if (moves.empty()) {
    SetPreferredMoveEnabled(problem, defence, false);
  } else if (!MovesEqual(moves.front(), defence)) {
    moves.front() = defence;
  }
}

bool Listed(const std::vector<TMove>& moves, TMove move) {
  return std::any_of(moves.begin(), moves.end(), [&](const TMove& m) { return MovesEqual(m, move); });
}

// The moves shown and the equivalent ones keep those of the longest that
// the sources found, in their order (the hardest defence's choice among
// them first); the other longest follow in the replies' order, before the
// replies whose single key is the threat.
void NameEveryLongestReply(TChessboard* board, const std::vector<TMove>& longest, TDefenceAnalysisResult& result) {
  std::vector<TMove> shown;
  for (const TMove& move : result.m_vMoves)
    if (Listed(longest, move)) shown.push_back(move);
  if (shown.empty()) shown.push_back(longest.front());
  std::vector<TLastMoveText> equivalents;
  std::vector<TMove> named = shown;
  std::size_t separator = kNoSeparator;
  for (std::size_t i = 0; i < result.m_vEquivalents.size(); ++i) {
    if (i == result.m_ucSeparator) separator = equivalents.size();
    const TLastMoveText& item = result.m_vEquivalents[i];
    if (!Listed(longest, item.m_Move) || Listed(named, item.m_Move)) continue;
    equivalents.push_back(item);
    named.push_back(item.m_Move);
  }
  std::vector<TLastMoveText> added;
  for (const TMove& move : longest)
    if (!Listed(named, move)) added.push_back(ReplyText(board, move));
  const std::size_t insertAt = separator == kNoSeparator ? equivalents.size() : separator;
  equivalents.insert(equivalents.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());
  if (separator != kNoSeparator) separator += added.size();
  result.m_vMoves = shown;
  result.m_vEquivalents = equivalents;
  result.m_ucSeparator = separator == 0 || separator >= std::min<std::size_t>(equivalents.size(), kNoSeparator)
                             ? kNoSeparator
                             : static_cast<std::uint8_t>(separator);
}

// The more exact analysis names every reply that holds out as long as the
// one shown, each reply measured. Nothing changes when the measures cannot
// tell which replies hold out longest, or when they contradict the verdict.
void ListEveryEquallyGoodReply(TChessProblem* problem, TChessboard* board, TDefenceAnalysisResult& result) {
  std::vector<TReplyLength> lengths;
  {
    const TPreferredMovesKept kept(problem);
    ClearPreferredFirstMoves(problem);
    lengths = MeasureReplies(problem, board);
  }
  if (IsStopped(problem)) {
    // What is shown stands; the list may lack some of them.
    result.m_bStoppedByUser = true;
    return;
  }
  const std::vector<TMove> longest = LongestHoldingReplies(lengths);
  const bool escapes = std::any_of(lengths.begin(), lengths.end(),
                                   [](const TReplyLength& l) { return l.m_Kind == TReplyLength::TKind::Escapes; });
  if (longest.empty() || escapes != (result.m_Verdict == TDefenceVerdict::NoMate)) return;
  NameEveryLongestReply(board, longest, result);
  for (const TReplyLength& l : lengths)
    if (MovesEqual(l.m_Move, result.m_vMoves.front()) && l.m_Kind == TReplyLength::TKind::Mated)
      result.m_usMatePliesAfterDefence = l.m_usPlies;
}

}  // namespace

bool RepeatsPositionOfAnalysedLine(const TChessboard* board) {
  const TChessProblem* problem = ProblemOf(board);
  // Earlier positions lie above the analysed one: bounded by the analysed
  // position's own plies the test could never find one, so the bound is the
  // stipulation's.
  const int highest = problem != nullptr ? OddStipulationPlies(problem) : board->m_usRootPlies;
  const std::uint8_t castling = CastlingRightsFromHistory(board);
  int depth = 0;
  for (const TChessboard* b = board; b->m_pParent != nullptr; b = b->m_pParent) {
    // Only reversible moves lead back to a position seen before.
    const TMove last = b->m_LastMove;
    const TChessboard* parent = b->m_pParent;
    const TFigureCode mover = b->m_ucSquares[last.m_ucTo & 63];
    if (KindOf(mover) == KIND_PAWN || (parent->m_ucSquares[last.m_ucTo & 63] != EMPTY && last.m_ucTo != last.m_ucFrom))
      return false;
    ++depth;
    const TChessboard* ancestor = parent;
    if (depth < 4 || depth % 2 != 0 || ancestor->m_usPliesLeft == 0 || ancestor->m_usPliesLeft > highest) continue;
    if (std::equal(std::begin(ancestor->m_ucSquares), std::end(ancestor->m_ucSquares), board->m_ucSquares) &&
        CastlingRightsFromHistory(ancestor) == castling)
      return true;
  }
  return false;
}

TDefenceAnalysisResult RunDefenceAnalysis(TChessProblem* problem, TChessboard* board,
                                          const TDefenceAnalysisOptions& options) {
  TDefenceAnalysisResult result;
  const int plies = board->m_usPliesLeft;
  if (plies == 0) return result;
  const bool quick = options.m_bQuick;
  TAnalysisRun run(problem, board, TAnalysisKind::Defence);
  TDefenceFields fields(problem, quick);
  // Step 3: the private register, sized by the stipulation.
  TPrivateRegister privateRegister(problem);
  // Step 4: the first relaxation pass, in a heuristic mode.
  SetRelaxationPassIndex(board, 0);
  if (board->m_ucSearchMode == 0) board->m_ucSearchMode = 1;

  // Step 5: the quick answers, against the problem's own register.
  std::vector<TLastMoveText> registerList;
  std::uint8_t registerAnswer = REGISTER_UNDECIDED;
  if (plies > kRegisterSourcePlies) registerAnswer = FindDefenceFromTemporaryRegister(board, registerList, !quick);
  TMove replies[MAX_MOVES];
  TMove single{};
  if (ListLegalBlackReplies(board, replies) == 1) {
    result.m_bSingleReply = true;
    single = replies[0];
  } else {
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    if (FindOnlyReplyPreventingShortMate(board, single)) {
      result.m_bSingleReply = true;
      result.m_bOnlyReplyPreventingShortMate = true;
    }
  }
  result.m_bSingleReplyFound = result.m_bSingleReply;
  if (!quick && result.m_bSingleReply) result.m_bSingleReply = IsReplyKnownToLose(board, single);
  std::vector<TLastMoveText> globalList;
  const std::int16_t global = FindDefenceFromGlobalRegister(board, globalList, !quick);

  // Step 6: the run's own register and settings.
  privateRegister.TakeOver();
  SetAnalysisSearchSettings(problem, board);

  // Steps 8 and 9: a legal position that is no repetition.
  problem->ForceState(TSolveState::Run, TARGET_ALL_THREADS);
  board->m_ucSearchMode = 1;
  CheckPositionLegality(board, true);
  if (global == DEFENCE_NO_ANSWER && RepeatsPositionOfAnalysedLine(board)) {
    result.m_Outcome = TDefenceOutcome::Repetition;
    return result;
  }

  // Steps 10 and 11: the register's and the store's answers.
  ClearPreferredFirstMoves(problem);
  TAnswer answer;
  if (!result.m_bSingleReply) {
    if (registerAnswer != REGISTER_UNDECIDED) {
      answer.Set(registerAnswer == REGISTER_EVERY_REPLY_MATED ? TNodeResult::Mate : TNodeResult::NoMate);
    } else if (global == DEFENCE_NO_ANSWER && options.m_bStoreMayAnswer && IsRegisterComparable(board)) {
      TMove stored{};
      const TStoreAnswer known = Lookup(SolvedPositionsOf(problem), static_cast<std::uint16_t>(plies), board, &stored);
      if (IsKnown(known)) {
        result.m_bFromStore = true;
        answer.Set(known == TStoreAnswer::Yes ? TNodeResult::NoMate : TNodeResult::Mate);
        SetPreferredMoveEnabled(problem, stored, false);
      }
    }
    if (!registerList.empty()) SetPreferredMoveEnabled(problem, registerList.front().m_Move, false);
  }

  // Steps 13 and 14: the search.
  if (!answer.m_bKnown && !result.m_bSingleReply && global == DEFENCE_NO_ANSWER) answer = SearchDefence(problem, board);

  // Step 15: the problem's register back; an undecided search stays undecided.
  privateRegister.GiveBack();

  // Step 16: a stop keeps only what it proved.
  if (IsStopped(problem)) {
    const bool refuted = options.m_fnRefutationsReported && options.m_fnRefutationsReported();
    if (!refuted) {
      result.m_Outcome = TDefenceOutcome::Stopped;
      return result;
    }
    result.m_bStoppedByUser = true;
    answer.Set(TNodeResult::NoMate);
  }

  // Step 17: the defence and the moves to present.
  TMove defence{};
  if (global != DEFENCE_NO_ANSWER) {
    defence = globalList.front().m_Move;
    result.m_vMoves.push_back(defence);
    result.m_vEquivalents.assign(globalList.begin() + 1, globalList.end());
    const bool mates = global > 0 && plies >= global;
    result.m_Verdict = mates ? TDefenceVerdict::Mate : TDefenceVerdict::NoMate;
  } else if (result.m_bSingleReply) {
    defence = single;
    result.m_vMoves.push_back(defence);
    result.m_Verdict = TDefenceVerdict::NotSearched;
  } else {
    result.m_Verdict = VerdictOf(answer);
    const std::vector<TMove>& preferred = problem->m_vPreferredFirstMoves;
    if (!preferred.empty()) defence = preferred.front();
    std::vector<TLastMoveText> equivalents(registerList.begin() + std::min<std::size_t>(registerList.size(), 1),
                                           registerList.end());
    if (answer.Mates() && plies <= kRefinedMatePlies && !defence.IsNull()) {
      // The root solves of the refinement start with no preferred moves.
      const TPreferredMovesKept kept(problem);
      try {
        const TRefinement refinement = RefineDefence(board, defence);
        defence = refinement.m_Defence;
        if (!refinement.m_vEquivalents.empty()) {
          equivalents.assign(refinement.m_vEquivalents.begin() + 1, refinement.m_vEquivalents.end());
          result.m_ucSeparator = refinement.m_ucSeparator == 0 || refinement.m_ucSeparator == kNoSeparator
                                     ? kNoSeparator
                                     : refinement.m_ucSeparator - 1;
        }
      } catch (const TAnalysisStopped&) {
        // The refinement is dropped; the defence found before it stands.
      }
    }
    // After a stop nothing more is searched.
    if (defence.IsNull() && !IsStopped(problem)) {
      defence = FindDefenceByElimination(board, &result.m_bNoRegisterData);
      if (!defence.IsNull()) SetPreferredMoveEnabled(problem, defence, false);
    }
    // Only a proven answer is kept for the next analysis of the position.
    if (!result.m_bFromStore && !IsStopped(problem) && plies >= kStoredDefencePlies && answer.IsVerdict() &&
        !defence.IsNull() && IsRegisterComparable(board))
      InsertDefence(SolvedPositionsOf(problem), static_cast<std::uint16_t>(plies), board, !answer.Mates(), &defence,
                    true);
    if (!defence.IsNull()) PutDefenceFirst(problem, defence);
    for (const TMove& move : problem->m_vPreferredFirstMoves) result.m_vMoves.push_back(move);
    result.m_vEquivalents = equivalents;
  }
  if (result.m_bSingleReplyFound) result.m_bKnownToLose = IsReplyKnownToLose(board, single);

  // The more exact analysis lists every equally good reply, searching again
  // with what its search learned.
  const bool proven = result.m_Verdict == TDefenceVerdict::Mate || result.m_Verdict == TDefenceVerdict::NoMate;
  if (!quick && proven && !result.m_vMoves.empty() && !result.m_vMoves.front().IsNull() && !result.m_bStoppedByUser &&
      !IsStopped(problem)) {
    privateRegister.TakeOver();
    ListEveryEquallyGoodReply(problem, board, result);
    privateRegister.GiveBack();
  }

  // Step 18: something to present.
  if (result.m_vMoves.empty() || result.m_vMoves.front().IsNull()) {
    result.m_Outcome = TDefenceOutcome::NoMove;
    return result;
  }
  result.m_Outcome = TDefenceOutcome::Found;
  return result;
}

std::string DefenceResultText(const TDefenceAnalysisResult& result, const TChessboard* board) {
  TChessboard* scratch = const_cast<TChessboard*>(board);
  std::string moves;
  for (const TMove& move : result.m_vMoves) {
    if (!moves.empty()) moves += ", ";
    moves += ReplyText(scratch, move).m_sText;
  }
  if (result.m_bStoppedByUser)
    moves += T(" (zatrzymane przez użytkownika)", " (stopped by user)", " (зупинено користувачем)");
  const std::string fromStore = result.m_bFromStore ? T(" (z rejestru)", " (from register)", " (з реєстру)") : "";
  const std::string notDefence =
      T(" (nie jest obroną przed matem) : ", " (not a defence against mate) : ", " (не захист від мату) : ");
  std::string text;
  if (result.m_bSingleReply && result.m_Verdict == TDefenceVerdict::NotSearched) {
    if (result.m_bOnlyReplyPreventingShortMate)
      text = T("Jedyna odpowiedź zapobiegająca krótkiemu matowi: ", "The only reply that prevents short mate: ",
               "Єдина відповідь, що запобігає короткому мату: ") +
             moves;
    else if (result.m_bKnownToLose)
      text = T("Jedyna odpowiedź", "The only reply", "Єдина відповідь") + notDefence + moves + fromStore;
    else
      text = T("Jedyna odpowiedź: ", "The only reply: ", "Єдина відповідь: ") + moves;
  } else if (result.m_Verdict == TDefenceVerdict::Mate) {
    if (result.m_bSingleReplyFound && result.m_bOnlyReplyPreventingShortMate)
      text = T("Jedyna odpowiedź zapobiegająca krótkiemu matowi", "The only reply that prevents short mate",
               "Єдина відповідь, що запобігає короткому мату") +
             notDefence + moves + fromStore;
    else if (result.m_bSingleReplyFound)
      text = T("Jedyna odpowiedź", "The only reply", "Єдина відповідь") + notDefence + moves + fromStore;
    else
      text = T("Nie znaleziono obrony przed matem. Najlepsza wydaje się: ",
               "Not found any defence against mate. The best looks: ",
               "Не знайдено захисту від мату. Найкращим виглядає: ") +
             moves + fromStore;
  } else if (result.m_Verdict == TDefenceVerdict::NoMate) {
    text = T("Mat w zadanej liczbie ruchów został odparty przez: ",
             "Mate in the requested stipulation was refuted with: ", "Мат у заданій кількості ходів спростовано: ") +
           moves + fromStore;
  } else {
    text = T("Nie dowiedziono ani mata, ani obrony; pokazany ruch: ",
             "Neither a mate nor a defence could be proven; the move shown: ",
             "Не доведено ні мату, ні захисту; показаний хід: ") +
           moves;
  }
  if (!result.m_vEquivalents.empty()) {
    text += T("\nRuchy równoważne: ", "\nEquivalent moves: ", "\nРівноцінні ходи: ");
    for (std::size_t i = 0; i < result.m_vEquivalents.size(); ++i) {
      if (i != 0) text += i == result.m_ucSeparator ? " | " : ", ";
      text += result.m_vEquivalents[i].m_sText;
    }
  }
  return text;
}

void DecideDefenceRegisterFlag(TChessboard* board) {
  // The data know neither castling nor en passant.
  if (!HasNoCastlingOrEnPassantRights(board)) {
    board->m_usNodeFlags &= static_cast<std::uint16_t>(~NF_GLOBAL_REGISTER);
    return;
  }
  MarkGlobalRegisterProbe(board, true);
}
