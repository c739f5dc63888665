/*
 * Searches the open collection for the problems that meet a set of criteria. SearchProblems copies
 * the problems into separate items, has them matched, and stores the found ids, the criteria texts
 * and a log. The matching prepares the text criterion once and then tests item by item, with the
 * costly heuristic survey last; a FEN that found nothing gets a second, tolerant pass. A search
 * with a survey runs on the calling thread, any other on a worker while the caller waits. Both
 * read FindState().m_bRunning before each item, which is how a search is stopped.
 */
#include "gui/problem_search.h"

#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "board/fen_placement.h"
#include "board/figure_codes.h"
#include "board/men_by_kind.h"
#include "board/position_id.h"
#include "board/special_heuristic_bits.h"
#include "board/special_heuristic_names.h"
#include "board/text_helpers.h"
#include "gui/control_refresh.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/move_notation.h"
#include "problem/placement_distance.h"
#include "problem/problem_file.h"

TFindState& FindState() {
  static TFindState state;
  return state;
}

namespace {

// Indexed like m_aCounts and DefaultCountRanges, so the order of the three must agree.
// CriteriaTexts appends the range, as in "from 3 to 7".
constexpr const char* kCountTexts[CR_COUNT] = {"Search by num.of pieces on board: from ",
                                               "Search by num.of figures on board: from ",
                                               "Search by num.of white pieces on board: from ",
                                               "Search by num.of black pieces on board: from ",
                                               "Search by num.of white figures on board: from ",
                                               "Search by num.of black figures on board: from ",
                                               "Search by num.of major figures on board: from ",
                                               "Search by num.of white major figures on board: from ",
                                               "Search by num.of black major figures on board: from ",
                                               "Search by num.of pawns on board: from ",
                                               "Search by num.of white pawns on board: from ",
                                               "Search by num.of black pawns on board: from "};

// Changes a to z only. Other bytes stay as they are, so letters outside ASCII match only in the
// same case, even in a case-blind search.
std::string Upper(const std::string& text) {
  std::string upper = text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// The prepared text criterion.
struct TTextCriterion {
  // At most one of fen and positionId is set, as an id is tried only for a text that is no FEN.
  // With neither set, the text is looked for in the description.
  bool fen = false;
  std::string placement;  // the FEN's first field
  // The letters in the placement; the tolerance of the second pass is derived from them.
  int letters = 0;
  bool positionId = false;
  std::uint8_t idSquares[64] = {};
  std::string upper;
  QRegularExpression expression;
};

TTextCriterion PrepareText(const TSearchCriteria& criteria) {
  TTextCriterion prepared;
  const std::string& text = criteria.m_wsText;
  if (text.empty()) return prepared;
  // Step 4: a FEN text is matched by its placement.
  if (IsValidFen(text)) {
    prepared.fen = true;
    const std::string trimmed = TrimSpaces(text);
    // Without a space find returns npos, and substr then keeps the whole text.
    prepared.placement = trimmed.substr(0, trimmed.find(' '));
    prepared.letters = CountLetters(prepared.placement);
  }
  // Step 5: a text that is a position id is matched by its squares.
  TChessboardId id;
  if (!prepared.fen && id.FromAlphanum6(text)) {
    // A text that reads as an id but cannot be turned into a board is not an error; it falls back
    // to the search in descriptions.
    try {
      id.ToChessboard(prepared.idSquares);
      prepared.positionId = true;
    } catch (const std::exception&) {
      prepared.positionId = false;
    }
  }
  // Step 6: prepare the text for case-blind or pattern matching.
  if (!criteria.m_bCaseSensitive) prepared.upper = Upper(text);
  // The pattern is compiled for a FEN or an id as well, but TextMatches asks those first, so it
  // decides only for other texts. A bad pattern throws here, before any item is examined.
  if (criteria.m_bRegularExpression) {
    if (text.size() > SEARCH_TEXT_LIMIT)
      throw TSearchPatternError("The expression is longer than " + std::to_string(SEARCH_TEXT_LIMIT) + " characters.");
    // With Unicode properties, classes such as \w and \d also match letters and digits outside
    // ASCII.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!criteria.m_bCaseSensitive) options |= QRegularExpression::CaseInsensitiveOption;
    prepared.expression = QRegularExpression(QString::fromStdString(text), options);
    if (!prepared.expression.isValid())
      throw TSearchPatternError(prepared.expression.errorString().toStdString() + " (offset " +
                                std::to_string(prepared.expression.patternErrorOffset()) + ")");
  }
  return prepared;
}

// A range wider than the default passes too, since it excludes nothing that the default admits.
bool IsDefaultRange(const TCountRange& range, const TCountRange& defaults) {
  return range.m_ucFrom <= defaults.m_ucFrom && range.m_ucTo >= defaults.m_ucTo;
}

// Gives one line for each criterion that differs from its default, in a fixed order; a search
// without restrictions gives an empty list.
std::vector<std::string> CriteriaTexts(const TSearchCriteria& c) {
  std::vector<std::string> texts;
  if (c.m_bSimilarOnly)
    texts.push_back(PickLanguageText("Tylko podobne pozycje", "Similar positions only", "Лише схожі позиції"));
  if (!c.m_wsText.empty())
    texts.push_back(PickLanguageText("Szukaj problemów wg FEN lub z opisem zawierającym: ",
                                     "Search for problems by FEN or with description containing: ",
                                     "Шукати задачі за FEN або з описом, що містить: ") +
                    c.m_wsText);
  if (!c.m_setTags.empty()) {
    std::string tags;
    for (const std::string& tag : c.m_setTags) tags += (tags.empty() ? "" : ", ") + tag;
    texts.push_back(PickLanguageText("Szukaj problemów oznaczonych: ", "Search for problems tagged/labelled with: ",
                                     "Шукати задачі з мітками: ") +
                    tags);
  }
  if (!c.m_sFen.empty())
    texts.push_back(PickLanguageText("Szukaj wg kodu FEN: ", "Search by FEN code: ", "Шукати за кодом FEN: ") +
                    c.m_sFen);
  if (c.m_shStipulationFrom != 1 || c.m_shStipulationTo != 300)
    texts.push_back(PickLanguageText("Szukaj wg warunku (liczby ruchów) : od #",
                                     "Search by stipulation (num.of moves) : from #",
                                     "Шукати за умовою (кількістю ходів) : від #") +
                    std::to_string(c.m_shStipulationFrom) + PickLanguageText(" do #", " to #", " до #") +
                    std::to_string(c.m_shStipulationTo));
  if (c.m_bBlackKingOnEdge)
    texts.push_back(PickLanguageText("Tylko gdy czarny król na bandzie",
                                     "Search positions when black king on band only",
                                     "Лише коли чорний король на краю"));
  if (c.m_bUnsolvedOnly)
    texts.push_back(
        "Search for unsolved problems only (solved problems are marked with book(s) sign in the left bottom corner)");
  for (int i = 0; i < CR_COUNT; ++i) {
    const TCountRange& r = c.m_aCounts[static_cast<std::size_t>(i)];
    if (r.m_ucFrom != DefaultCountRanges[i].m_ucFrom || r.m_ucTo != DefaultCountRanges[i].m_ucTo)
      texts.push_back(kCountTexts[i] + std::to_string(r.m_ucFrom) + " to " + std::to_string(r.m_ucTo));
  }
  if (c.m_uiHeuristic) {
    std::string line = "Search by the following heuristics:";
    // Names the set bits from the lowest to the highest, all on one line.
    for (int bit = 0; bit < 32; ++bit)
      if (c.m_uiHeuristic & (1u << bit)) line += std::string(" ") + SpecialHeuristicName(1u << bit);
    texts.push_back(line);
  }
  if (c.m_bForcedSafeModeOnly) texts.push_back("Search positions with forced SafeMode only");
  return texts;
}

bool Within(int value, const TCountRange& range) { return value >= range.m_ucFrom && value <= range.m_ucTo; }

bool CountsMatch(const TSearchCriteria& c, const TChessboard& board) {
  bool allDefault = true;
  for (int i = 0; i < CR_COUNT; ++i)
    allDefault = allDefault && IsDefaultRange(c.m_aCounts[static_cast<std::size_t>(i)], DefaultCountRanges[i]);
  // With no count restricted, the board is not counted at all.
  if (allDefault) return true;
  std::uint8_t figures = 0, pawns = 0, whiteFigures = 0, whitePawns = 0;
  CountMenByKind(&board, figures, pawns, whiteFigures, whitePawns);
  // Only queens and rooks count as major; they are counted here because CountMenByKind does not
  // tell the figures apart.
  int whiteMajor = 0, blackMajor = 0;
  for (const std::uint8_t code : board.m_ucSquares) {
    const std::uint8_t kind = KindOf(code);
    if (kind != KIND_QUEEN && kind != KIND_ROOK) continue;
    (IsWhite(code) ? whiteMajor : blackMajor)++;
  }
  const int F = figures, N = pawns, WF = whiteFigures, WN = whitePawns;
  // Black's numbers are the totals less White's. With F 6, N 5, WF 4 and WN 3 the board has 11
  // men, 7 white and (5 - 3) + (6 - 4) = 4 black. The order must follow the index of m_aCounts, or
  // a range would be tested against another count.
  const int values[CR_COUNT] = {
      F + N, F,  WF + WN, (N - WN) + (F - WF), WF, F - WF, whiteMajor + blackMajor, whiteMajor, blackMajor,
      N,     WN, N - WN};
  for (int i = 0; i < CR_COUNT; ++i)
    if (!Within(values[i], c.m_aCounts[static_cast<std::size_t>(i)])) return false;
  return true;
}

bool TextMatches(const TSearchCriteria& c, const TTextCriterion& t, const TSearchItem& item, int tolerance) {
  if (c.m_wsText.empty()) return true;
  if (t.fen) {
    const std::string placement = GetFenString(&item.m_Board, true);
    // The first pass accepts equal placements only. When only similar positions are wanted it
    // accepts none, which leaves the result empty and so brings on the tolerant pass.
    if (tolerance == 0) return !c.m_bSimilarOnly && placement == t.placement;
    // The distance test below would admit an equal placement, so it is ruled out here first.
    if (c.m_bSimilarOnly && placement == t.placement) return false;
    return PlacementDistance(&item.m_Board, t.placement, true) <= tolerance;
  }
  // Compares the 64 squares alone; nothing else of the position has to agree.
  if (t.positionId) return std::equal(std::begin(t.idSquares), std::end(t.idSquares), item.m_Board.m_ucSquares);
  if (c.m_bRegularExpression) return t.expression.match(QString::fromStdString(item.m_wsDescription)).hasMatch();
  if (c.m_bCaseSensitive) return item.m_wsDescription.find(c.m_wsText) != std::string::npos;
  return Upper(item.m_wsDescription).find(t.upper) != std::string::npos;
}

// All criteria must hold together. The tolerance reaches the text test only, so the tags, the
// exact position and the ranges stay as strict on the second pass.
bool ProblemMatches(const TSearchCriteria& c, const TTextCriterion& t, const TSearchItem& item, int tolerance) {
  // Step 1: the text.
  if (!TextMatches(c, t, item, tolerance)) return false;
  // Step 2: every tag asked for.
  for (const std::string& tag : c.m_setTags)
    if (!item.m_setTags.count(tag)) return false;
  // Step 3: the exact position.
  if (!c.m_sFen.empty() && GetFenString(&item.m_Board, true) != c.m_sFen) return false;
  // Step 4: the stipulation range.
  const int moves = (item.m_nPlies + 1) / 2;
  // Plies are rounded up to moves: 5 and 6 plies both give 3. A problem with 0 plies gives 0 and
  // fails any range that starts at 1.
  if (moves < c.m_shStipulationFrom || moves > c.m_shStipulationTo) return false;
  // Steps 5 and 6: a black king on the edge, an unsolved problem.
  if (c.m_bBlackKingOnEdge && item.m_Board.EdgeDistanceOfBlackKing() != 0) return false;
  if (c.m_bUnsolvedOnly && item.m_bSolved) return false;
  // Step 7: the numbers of men.
  if (!CountsMatch(c, item.m_Board)) return false;
  return true;
}

// The set meets the heuristic asked for: it holds the bit, and for the
// forced-mate search its combination, for the king edge its strictness.
bool MeetsHeuristic(const TSearchCriteria& c, std::uint32_t word, std::uint8_t forcedMateMode,
                    std::uint8_t strictness) {
  // One common bit is enough when several heuristics are asked for.
  if ((word & c.m_uiHeuristic) == 0) return false;
  // This and the next test compare the whole word, so mode and strictness matter only when that
  // heuristic is the single one asked for.
  if (c.m_uiHeuristic == SH_FINDFORCEDMATE && forcedMateMode != c.m_ucForcedMateMode) return false;
  if (c.m_uiHeuristic == SH_KEEPKINGONTHEEDGE && strictness != c.m_ucKingEdgeStrictness) return false;
  return true;
}

// Step 8: the heuristics a solve would choose, and with relaxed
// heuristics every step of their relaxation. The log text tells them.
bool HeuristicsMatch(const TSearchCriteria& c, std::int32_t id, IHeuristicSurveyor* surveyor, std::string& logText) {
  // SearchProblems passes a surveyor whenever a heuristic or safe mode is asked for; a search that
  // needs one and has none matches nothing.
  if (surveyor == nullptr) return false;
  const THeuristicSurvey survey = surveyor->Survey(id);
  if (c.m_bForcedSafeModeOnly && survey.m_bSafeMode == 0) return false;
  std::uint32_t word = survey.m_uWord;
  std::uint8_t mode = survey.m_ucForcedMateMode;
  std::uint8_t strictness = survey.m_ucKingEdgeStrictness;
  if (c.m_bIncludeRelaxed) {
    if (surveyor->RelaxKingEdge(id)) word = surveyor->Word(id);
    logText = "\t" + surveyor->SetText(id);
  }
  // With safe mode as the only wish, the heuristics themselves do not matter.
  if (c.m_uiHeuristic == 0) return true;
  // Every time-dependent step counts as reached in no time.
  surveyor->StartRelaxationClocks(id);
  // Takes one step down the ladder and puts its result into word, mode and strictness, which the
  // next MeetsHeuristic call reads. A word of 0 means that no step is left; the three then keep
  // the values of the last step.
  const auto relaxOnce = [&] {
    const THeuristicRelaxStep step = surveyor->RelaxOnce(id);
    if (step.m_uWord == 0) return false;
    word = step.m_uWord;
    mode = step.m_ucForcedMateMode;
    strictness = surveyor->KingEdgeStrictness(id);
    logText += "\n\t" + surveyor->SetText(id) + (step.m_bTimeDependent ? "* (time-dependent relaxation)" : "");
    return true;
  };
  // The set is tested before any step, so a problem that meets the criterion at once is found
  // without relaxation.
  bool met = MeetsHeuristic(c, word, mode, strictness);
  if (!c.m_bIncludeRelaxed) return met;
  while (!met && relaxOnce()) met = MeetsHeuristic(c, word, mode, strictness);
  // The log shows the whole relaxation ladder of a problem found.
  if (met)
    while (relaxOnce()) {
    }
  // A problem that does not match has run through its ladder as well, but the caller drops its log
  // text.
  return met;
}

}  // namespace

TSearchOutcome SearchProblemItems(const TSearchCriteria& criteria, const std::vector<TSearchItem>& items,
                                  const std::atomic<std::uint8_t>& running, const TSearchProgress& progress,
                                  IHeuristicSurveyor* surveyor) {
  // Throws TSearchPatternError for a bad expression, so no partial outcome comes of it.
  const TTextCriterion prepared = PrepareText(criteria);
  TSearchOutcome outcome;
  outcome.m_vCriteriaTexts = CriteriaTexts(criteria);
  int tolerance = 0;
  for (int pass = 0; pass < 2; ++pass) {
    // Counted anew in each pass, so the reported share starts again on the second one.
    std::size_t count = 0;
    for (const TSearchItem& item : items) {
      // A stop ends the pass but keeps what was found so far. If a second pass still follows, it
      // ends at its first item.
      if (!running.load()) break;
      ++count;
      // Reports on items 1, 11, 21 and so on.
      if (progress && count % 10 == 1)
        progress(static_cast<double>(count) / static_cast<double>(items.size()), outcome.m_setFound.size());
      if (!ProblemMatches(criteria, prepared, item, tolerance)) continue;
      std::string logText;
      if ((criteria.m_uiHeuristic != 0 || criteria.m_bForcedSafeModeOnly) &&
          !HeuristicsMatch(criteria, item.m_nId, surveyor, logText))
        continue;
      outcome.m_setFound.insert(item.m_nId);
      if (!logText.empty()) outcome.m_mapLogTexts[item.m_nId] = logText;
    }
    // Step 9: retry a FEN with a tolerance when no exact match was found.
    if ((!outcome.m_setFound.empty() && tolerance == 0) || !prepared.fen || criteria.m_uiHeuristic != 0 ||
        tolerance > 0)
      break;
    // At least 1, which also marks the second pass as the tolerant one: 4 letters give 1, 12
    // letters give 12 / 5 + 1 = 3.
    tolerance = prepared.letters / 5 + 1;
  }
  // Any find under a positive tolerance comes from the second pass, as that pass runs only when
  // the first found nothing.
  outcome.m_bOnlySimilar = !outcome.m_setFound.empty() && tolerance > 0;
  return outcome;
}

std::vector<TSearchItem> CollectSearchItems() {
  std::vector<TSearchItem> items;
  for (const auto& [id, problem] : g_ProblemFile.m_mapProblems) {
    if (!problem || !problem->m_pStartBoard) continue;
    TSearchItem item;
    item.m_nId = id;
    item.m_nPlies = problem->m_nPlies;
    item.m_Board = *problem->m_pStartBoard;
    // The copied board must not lead back to the live problem, parent or search context, because a
    // worker may read the items while the window goes on serving events.
    item.m_Board.m_pProblem = nullptr;
    item.m_Board.m_pParent = nullptr;
    item.m_Board.m_pSearchContext = nullptr;
    item.m_wsDescription = problem->m_wsDescription;
    item.m_setTags = problem->m_setTags;
    // A problem not shown or solved yet has read no store files.
    if (const TChessboardRegister<bool>* store = FindSolvedPositions(problem)) {
      const TSolvedProblemInfo& solved = store->m_SolvedInfo;
      // Either record is enough for the problem to count as solved.
      item.m_bSolved = solved.m_bFirstSolutionRecorded != 0 || solved.m_bAllSolutionsRecorded != 0;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// The criteria texts and the current index are left alone; SearchProblems sets both when a search
// has finished.
void ClearSearchResults() {
  FindState().m_Results.m_setFound.clear();
  FindState().m_Results.m_ucOnlySimilar = 0;
  FindState().m_Results.m_wsErrorText.clear();
}

// The caller must set FindState().m_bRunning beforehand: it is only read here, and while it is
// false each pass ends before its first item.
void SearchProblems(const TSearchCriteria& criteria) {
  // Step 2: the logs are rewritten by every search, and a search with
  // nothing to log leaves none: an empty file would only clutter the
  // working folder, an earlier search's log would tell about that search.
  // The heuristics log is appended to by a survey alone.
  const std::string foundLog = ProcessInfo().m_sWorkingDirectory + "/SearchProblems.log";
  // Takes the error of a failed removal, such as that of a file that does not exist, so that
  // neither call throws.
  std::error_code ignored;
  std::filesystem::remove(ProcessInfo().m_sWorkingDirectory + "/SearchHeuristics.log", ignored);
  std::filesystem::remove(foundLog, ignored);
  // Cleared before the matching, so that a pattern error thrown below does not leave an earlier
  // search's finds standing.
  ClearSearchResults();
  const std::vector<TSearchItem> items = CollectSearchItems();
  TSearchOutcome outcome;
  if (criteria.m_uiHeuristic != 0 || criteria.m_bForcedSafeModeOnly) {
    // A survey runs the engine on the collection's own problems: on this
    // thread, the window served between problems.
    TCollectionSurveyor surveyor(ProcessInfo().m_sWorkingDirectory + "/SearchHeuristics.log");
    // The progress callback serves the window at every tenth item; a stop made there takes effect
    // at the next item's check.
    outcome = SearchProblemItems(
        criteria, items, FindState().m_bRunning, [](double, std::size_t) { PumpPendingMessages(); }, &surveyor);
  } else {
    // The worker has its own copy of the criteria but reads items by reference. They outlive it,
    // because the future waits for the worker even when this block is left by an exception.
    std::future<TSearchOutcome> pending = std::async(std::launch::async, [criteria, &items] {
      return SearchProblemItems(criteria, items, FindState().m_bRunning, TSearchProgress());
    });
    // The window stays alive meanwhile: Stop clears FindState().m_bRunning.
    while (pending.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
      if (IsGuiThread()) PumpPendingMessages();
    outcome = pending.get();  // rethrows TSearchPatternError
  }
  // Step 10: log the found problems and keep them as the result.
  if (!outcome.m_setFound.empty()) {
    // Each id has a line of its own, followed by its tab-indented heuristics lines if the survey
    // left any.
    std::ofstream log(foundLog, std::ios::trunc);
    for (const std::int32_t id : outcome.m_setFound) {
      log << id << "\n";
      const auto text = outcome.m_mapLogTexts.find(id);
      if (text != outcome.m_mapLogTexts.end()) log << text->second << "\n";
    }
  }
  FindState().m_Results.m_setFound = outcome.m_setFound;
  FindState().m_Results.m_uCurrentIndex = 0;
  FindState().m_Results.m_vCriteriaTexts = outcome.m_vCriteriaTexts;
  FindState().m_Results.m_ucOnlySimilar = outcome.m_bOnlySimilar ? 1 : 0;
  RefreshControls();
}
