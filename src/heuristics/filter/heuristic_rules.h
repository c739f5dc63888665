#pragma once
// The rule families of the heuristic path, in the order the candidate loop
// runs them. Each reads the node facts and the candidate's values and moves
// the candidate's two counters.

#include "heuristics/filter/filter_call.h"
#include "heuristics/filter/heuristic_path_state.h"

// The candidate's squares and men, and its child made in the node's child
// slot; false when make-move refuses it.
bool MakeHeuristicCandidate(TChessboard* node, TMove move, THeuristicCandidate& c);
// The values every rule reads: the threat grade, the queen promotion and the
// secondary score's start.
void SetCandidateValues(THeuristicCandidate& c);

// Every rule family in turn, the rule on the no-move data last.
void ApplyHeuristicRuleChain(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c);

// Captures of a Black man: the capture value and its first adjustments.
void ApplyHeuristicCaptureRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c);
// Kept promotion threat, freed figures, exchange balance and checks.
void ApplyThreatExchangeCheckRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c);
// Rules keyed to the kind of the moved figure.
void ApplyFigureMoveRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c);
// Pawn and king moves, then rules for every candidate.
void ApplyPawnKingCommonRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c);
// The lone queen against the weak pawn, the Black minor piece and the
// Black king's spread; the rook pair along the edge.
void ApplyLoneQueenRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c);

// Black's running pawns: their checks, steps and blockade, the flagged
// runners, the Black king's reach, the king's step in a locked position and
// a pawn that starts to run. The blockade may ask the loop to begin again.
void ApplyBlackPawnRaceRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c);
// The first moves of White's forcing material wins, and the material after
// a queen promotion.
void ApplyMaterialListRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c);

// The candidate's capture clears a White pawn's path: every obstacle on it
// in the node was the captured man (a pawn that took it, a path free ahead).
bool DoesCaptureFreeWhitePawnPath(const TChessboard* node, const THeuristicCandidate& candidate);
// The White rook, bishop or queen on the square pins a Black figure that
// cannot move along the line to its king.
bool DoesWhiteFigurePinBlackFigure(const TChessboard* board, int square);
// Black to move: some reply saves the Black man on the square (a doubtful
// reply counts as saving it).
bool CanBlackRescueFigure(TChessboard* board, int file, int rank);
// With a Black pawn race on: the candidate against the census of the Black
// pawns, and the rook's shuttle between two low pawns.
void ApplyPawnCensusAndShuttleRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c);
// With a Black pawn race on: a White figure left hanging, the king in a
// pawn chain and its side-step.
void ApplyPawnRaceClosingRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c);
// A Black pawn on files firstFile..lastFile, ranks firstRank..6.
bool HasBlackPawnInRectangle(const TChessboard* board, int firstFile, int firstRank, int lastFile);
// Black can take a White bishop, rook, queen or knight at once.
bool CanBlackTakeWhiteFigure(TChessboard* board);
// Lone Black pawns only: with the pawn on (file, rank) lifted and the first
// listed White man put on the square below it, the Black king has no flight
// (every other Black pawn stuck).
bool BlockBlackPawnLeavesNoFlight(TChessboard* board, int file, int rank, const int* men, int count);
// Black to move: Black wins the White man on the square within the plies
// (it followed when it moves), whatever White answers.
bool CanBlackWinFigureWithinPlies(TChessboard* board, int s, int plies);
// Some square of files first..last, ranks 0..last, that no Black man but
// the king attacks, is held by White (the kings' reach weighed).
bool DoesWhiteControlSquareInRectangle(const TChessboard* board, int firstFile, int lastFile, int lastRank);
