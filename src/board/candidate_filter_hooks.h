#pragma once
// TCandidateFilterHooks: the predicates of White's candidate filter that the
// position predicates and the search below it ask. The heuristics layer
// installs them; without them a pawn run is never claimed and a ray is
// taken to hold two sliders.

struct TChessboard;

struct TCandidateFilterHooks {
  // The White pawn on (file, rank) reaches promotion (square rule, path free).
  bool (*IsWhitePawnRunUnstoppable)(const TChessboard* board, int file, int rank);
  // Counting every square of the ray from the Black king in the step
  // direction to the edge, more than one holds a White slider of the ray's
  // kind (bishops or queens on a diagonal, rooks or queens on a line).
  bool (*AreTwoWhiteSlidersOnBlackKingRay)(const TChessboard* board, int fileStep, int rankStep);
};
