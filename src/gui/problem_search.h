#pragma once
// The problem search of the find commands: the numbers of the problems of
// the open collection that meet a set of criteria (a description text, a
// regular expression, a FEN or position id, tags, the stipulation, counts
// of men, the Black king on the edge, unsolved problems, a special
// heuristic), and the similar-positions search of a FEN with a tolerance.
//
// The collection is copied on the GUI thread into plain records; the
// matching runs on a worker thread over the copies, so that a user's
// regular expression never stalls or crashes the window, and Stop
// (FindState().m_bRunning cleared) ends it before the next problem.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "gui/heuristics_survey.h"

struct TCountRange {
  std::uint8_t m_ucFrom;
  std::uint8_t m_ucTo;
};

// The twelve count ranges, in this order.
enum TCountRangeIndex : int {
  CR_PIECES = 0,
  CR_FIGURES,
  CR_WHITE_PIECES,
  CR_BLACK_PIECES,
  CR_WHITE_FIGURES,
  CR_BLACK_FIGURES,
  CR_MAJOR,
  CR_WHITE_MAJOR,
  CR_BLACK_MAJOR,
  CR_PAWNS,
  CR_WHITE_PAWNS,
  CR_BLACK_PAWNS,
  CR_COUNT
};

inline constexpr TCountRange DefaultCountRanges[CR_COUNT] = {{3, 64}, {2, 64}, {2, 63}, {1, 63}, {1, 63}, {1, 63},
                                                             {0, 62}, {0, 62}, {0, 62}, {0, 62}, {0, 62}, {0, 62}};

// The longest regular expression or search text taken.
inline constexpr std::size_t SEARCH_TEXT_LIMIT = 254;

struct TSearchCriteria {
  std::string m_wsText;  // empty: no text criterion
  bool m_bCaseSensitive = false;
  bool m_bRegularExpression = false;
  std::int16_t m_shStipulationFrom = 1;
  std::int16_t m_shStipulationTo = 300;
  std::array<TCountRange, CR_COUNT> m_aCounts = {DefaultCountRanges[0], DefaultCountRanges[1],  DefaultCountRanges[2],
                                                 DefaultCountRanges[3], DefaultCountRanges[4],  DefaultCountRanges[5],
                                                 DefaultCountRanges[6], DefaultCountRanges[7],  DefaultCountRanges[8],
                                                 DefaultCountRanges[9], DefaultCountRanges[10], DefaultCountRanges[11]};
  bool m_bBlackKingOnEdge = false;
  bool m_bUnsolvedOnly = false;
  std::string m_sFen;  // trimmed; empty: none
  std::set<std::string> m_setTags;
  std::uint32_t m_uiHeuristic = 0;
  std::uint8_t m_ucForcedMateMode = 0;
  std::uint8_t m_ucKingEdgeStrictness = 0;
  bool m_bIncludeRelaxed = false;
  bool m_bForcedSafeModeOnly = false;
  bool m_bSimilarOnly = false;
};

struct TSearchResults {
  std::set<std::int32_t> m_setFound;
  unsigned m_uCurrentIndex = 0;
  std::vector<std::string> m_vCriteriaTexts;
  std::uint8_t m_ucOnlySimilar = 0;  // 0 nothing to report, 1 to report, 2 reported
  std::string m_wsErrorText;
};

// The find dialog's criteria and chosen tags, and the search they run.
struct TFindState {
  TSearchCriteria m_Criteria;
  std::set<std::string> m_Tags;
  TSearchResults m_Results;
  // 1 while a search runs; Stop clears it.
  std::atomic<std::uint8_t> m_bRunning{0};
};

// The one find state of the program.
TFindState& FindState();

// A regular expression that cannot be used; its text is the engine's own.
class TSearchPatternError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the search reads of one problem, copied on the GUI thread.
struct TSearchItem {
  std::int32_t m_nId = 0;
  std::uint16_t m_nPlies = 0;
  TChessboard m_Board;  // the start position, pointers cleared
  std::string m_wsDescription;
  std::set<std::string> m_setTags;
  bool m_bSolved = false;
};

struct TSearchOutcome {
  std::set<std::int32_t> m_setFound;
  std::vector<std::string> m_vCriteriaTexts;
  bool m_bOnlySimilar = false;
  // The heuristics a found problem was surveyed with ("\t" + its set, one
  // "\n\t" + set per relaxation step), written under its number.
  std::map<std::int32_t, std::string> m_mapLogTexts;
};

// Progress: share examined (0..1) and problems found so far.
using TSearchProgress = std::function<void(double share, std::size_t found)>;

// The matching itself, on any thread: items in ascending number order,
// `running` read before every problem. Throws TSearchPatternError for an
// expression that is not valid (or longer than SEARCH_TEXT_LIMIT).
// A heuristic or forced-SafeMode criterion asks the surveyor; without one
// no problem meets it.
TSearchOutcome SearchProblemItems(const TSearchCriteria& criteria, const std::vector<TSearchItem>& items,
                                  const std::atomic<std::uint8_t>& running, const TSearchProgress& progress,
                                  IHeuristicSurveyor* surveyor = nullptr);

// The collection's problems as search items (GUI thread).
std::vector<TSearchItem> CollectSearchItems();

// The whole search on the open collection: the matching on a worker
// thread while the GUI thread keeps handling events, the two logs in the
// working folder (each written only when it has lines, and removed
// otherwise), then the results published in FindState().m_Results. Throws
// TSearchPatternError.
void SearchProblems(const TSearchCriteria& criteria);

// Empties the found set, the only-similar state and the error text.
void ClearSearchResults();
