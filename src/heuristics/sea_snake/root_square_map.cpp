#include "heuristics/sea_snake/root_square_map.h"

#include <cstring>

#include "board/search_context.h"
#include "problem/chess_problem.h"
#include "search/square_probe_map.h"

namespace sea_snake {

void BuildSeaSnakeSquareMap(TChessboard* root) {
  TChessProblem* problem = ProblemOf(root);
  if (problem == nullptr || problem->m_mapSquareProbes == nullptr) return;
  const THeuristicLineState& line = StateOf(root).m_HeuristicLine;
  const std::uint8_t a = line.m_Tracking.m_ucTrackedPiece[0];
  const std::uint8_t b = line.m_Tracking.m_ucTrackedPiece[1];
  if (a >= 64 || b >= 64) return;
  if (FindSquareProbeMapInCache(*problem->m_mapSquareProbes, root, a, b) != nullptr) return;
  // The build writes its result into the record it is given: a copy, so
  // that the pattern the choice recorded stays as it was.
  std::uint8_t tracked[sizeof line.m_Tracking.m_ucTrackedPiece];
  std::memcpy(tracked, line.m_Tracking.m_ucTrackedPiece, sizeof tracked);
  TSquareProbeMapRecord map;
  TResolvedProbeSquares resolved;
  BuildSquareProbeMap(SquareProbeVariantFor(line.m_Tracking.m_ucSquareProbeVariant), root, &map, tracked, &resolved);
}

}  // namespace sea_snake
