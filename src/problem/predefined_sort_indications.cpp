/*
 * Builds a two-level map that leads from a start position to the positions reached from it, and
 * from each of those to one White move. The flat list of pairs becomes the inner map, which is
 * then stored under the single composition key. The key test at the end consults this map together
 * with the heuristics and known solutions tables.
 */
#include "problem/predefined_sort_indications.h"

#include <utility>

#include "problem/known_solutions.h"
#include "problem/predefined_heuristics.h"

namespace {

// The heuristics table has a row with this same key, so a change to the spelling here must be made
// there too.
constexpr const char* COMPOSITION_KEY = "8/3p1p1p/3p1p2/3p1B2/8/6pN/5pP1/3K1kbn";

struct TPositionMove {
  const char* m_szPosition;
  const char* m_szMove;
};

// The move text must fit the placement: '-' goes to an empty square, ':' captures. With the knight
// on d4, a Black pawn on f4 selects Nd4-e2, and without that pawn the move is Nd4-f3.
const TPositionMove POSITION_MOVES[] = {
    {"8/8/8/8/3N1p2/6pB/3K1pP1/5kbn", "Nd4-e2"}, {"8/8/8/8/3N1p2/6pB/3K1pPb/5k1n", "Nd4-e2"},
    {"8/8/8/8/3N1p2/6pB/5pP1/3K1kbn", "Nd4-e2"}, {"8/8/8/8/3N1p2/6pB/5pPb/3K1k1n", "Nd4-e2"},
    {"8/8/8/8/3N4/6pB/3K1pP1/5kbn", "Nd4-f3"},   {"8/8/8/8/3N4/6pB/3K1pPb/5k1n", "Nd4-f3"},
    {"8/8/8/8/3N4/6pB/5pP1/3K1kbn", "Nd4-f3"},   {"8/8/8/8/3N4/6pB/5pPb/3K2kn", "Nd4-f3"},
    {"8/8/8/8/3p1p2/6pB/3KNpPb/5k1n", "Ne2:d4"}, {"8/8/8/8/3p1p2/6pB/4NpPb/3K1k1n", "Ne2:d4"},
    {"8/8/8/8/3p4/5NpB/3K1pP1/5kbn", "Nf3:d4"},  {"8/8/8/8/3p4/5NpB/3K1pPb/5k1n", "Nf3:d4"},
    {"8/8/8/8/3p4/5NpB/5pPb/3K1k1n", "Nf3:d4"},  {"8/8/8/8/5N2/6pB/3K1pP1/5kbn", "Nf4-e2"},
    {"8/8/8/8/5N2/6pB/3K1pPb/5k1n", "Nf4-e2"},   {"8/8/8/8/5N2/6pB/5pP1/3K1kbn", "Nf4-e2"},
    {"8/8/8/8/5N2/6pB/5pPb/3K1k1n", "Nf4-e2"},   {"8/8/8/8/5p1N/6pB/3K1pP1/5kbn", "Nh4-f3"},
    {"8/8/8/8/5p2/5NpB/3K1pP1/5kbn", "Nf3-d4"},  {"8/8/8/8/5p2/5NpB/3K1pPb/5k1n", "Nf3-d4"},
    {"8/8/8/8/5p2/5NpB/5pPb/3K1k1n", "Nf3-d4"},  {"8/8/8/8/5p2/6pB/3KNpPb/5k1n", "Ne2:f4"},
    {"8/8/8/8/5p2/6pB/4NpPb/3K1k1n", "Ne2:f4"},  {"8/8/8/8/7p/3p1NpB/3K1pPb/5k1n", "Kd2:d3"},
    {"8/8/8/8/8/3K1NpB/5pPb/5k1n", "Kd3-e3"},    {"8/8/8/8/8/3p2pB/4NpP1/3K1kbn", "Ne2-d4"},
    {"8/8/8/8/8/4KNpB/5pP1/5kbn", "Ke3-d2"},     {"8/8/8/8/8/5NpB/3K1pP1/5kbn", "Kd2-d3"},
    {"8/8/8/8/8/5NpB/3K1pPb/5k1n", "Kd2-d1"},    {"8/8/8/8/8/5NpB/5pPb/3K1k1n", "Kd1-d2"},
    {"8/8/8/8/8/6pB/3KNpP1/5kbn", "Ne2-d4"},     {"8/8/8/8/8/6pB/3KNpPb/5k1n", "Ne2-d4"},
    {"8/8/8/8/8/6pB/4NpP1/3K1kbn", "Ne2-d4"},    {"8/8/8/8/8/6pB/4NpPb/3K1k1n", "Ne2-d4"},
};

}  // namespace

TPredefinedSortIndicationsTable BuildPredefinedSortIndications() {
  std::map<std::string, std::string> moves;
  for (const TPositionMove& row : POSITION_MOVES) moves.emplace(row.m_szPosition, row.m_szMove);
  TPredefinedSortIndicationsTable table;
  table.emplace(COMPOSITION_KEY, std::move(moves));
  return table;
}

const TPredefinedSortIndicationsTable g_PredefinedSortIndications = BuildPredefinedSortIndications();

bool HasPredefinedData(const char* key) {
  if (!key) return false;
  // Constructing a std::string from null is undefined, hence the test above; one string then
  // serves all three lookups.
  const std::string text(key);
  return g_PredefinedHeuristics.contains(text) || g_KnownSolutions.contains(text) ||
         g_PredefinedSortIndications.contains(text);
}
