#pragma once
// TCandidateFilterHooks: the predicates of White's candidate filter that the
// position predicates below it ask. The heuristics layer installs them;
// without them a pawn run is never claimed.

struct TChessboard;

struct TCandidateFilterHooks {
  // The White pawn on (file, rank) reaches promotion (square rule, path free).
  bool (*IsWhitePawnRunUnstoppable)(const TChessboard* board, int file, int rank);
};
