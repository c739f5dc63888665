#pragma once
// What the heuristic choice learns of the root's position before it
// chooses: the working values its rules read, computed once per choice.

#include <cstdint>

#include "board/chessboard.h"
#include "board/make_move_patterns.h"
#include "board/relaxation_hooks.h"
#include "heuristics/relaxation/heuristic_trials.h"

// The material sums of the choice: queen 9, rook 5, minor piece 3, pawn 1.
inline constexpr int kQueenValue = 9;
inline constexpr int kRookValue = 5;
inline constexpr int kMinorValue = 3;

struct TChoiceSurvey {
  bool m_bCanPromote = false;
  // Lowered by one when the White queen is lost.
  int m_nWhiteQueens = 0;
  int m_nWhiteHeavy = 0;
  int m_nWhiteFigures = 0;
  int m_nNonPawnMen = 0;
  int m_nPawns = 0;
  int m_nWhiteNonPawnMen = 0;
  int m_nWhitePawns = 0;
  int m_nBlackNonPawnMen = 0;
  int m_nBlackMen = 0;
  int m_nFlightsNoKing = 0;
  int m_nMobileBlackFigures = 0;
  int m_nWhiteMaterial = 0;
  int m_nBlackMaterial = 0;
  bool m_bKeySquareFar = false;
  bool m_bFewish = false;
  bool m_bLightPattern = false;
  // The one mobile Black man the main-diagonal survey met; 255 none.
  std::uint8_t m_ucSoleMobileBlackMan = 255;
  // Of the edge phase, read by the finishing steps.
  bool m_bEdgeOpen = true;
  bool m_bHemmed = false;
  bool m_bPromotionRace = false;
  // Of the finishing phase's analysis of White's moves: a move of the sea
  // snake was recorded (0 when the analysis did not run).
  std::uint8_t m_ucWhiteMoveAnalysis = 0;
  std::uint16_t m_usEntryNodeFlags = 0;
  std::uint16_t m_usNodeFlags = 0;
  THeuristicTrialCache m_Cache;
  // The cached edge trials: the two exception forms of the strict edge,
  // the extended edge.
  std::uint8_t m_ucEdgeTrial[2] = {TRIAL_NOT_TRIED, TRIAL_NOT_TRIED};
  std::uint8_t m_ucExtEdgeTrial = TRIAL_NOT_TRIED;
  // The extended edge of a king on the second line asserted surrounded.
  std::uint8_t m_ucSecondLineExtEdgeTrial = TRIAL_NOT_TRIED;
};

int EdgeDistanceOf(const TChessboard* board);
int KingsDistance(const TChessboard* board);
int CountOf(const TChessboard* board, int index);
int WhiteFiguresOnBoard(const TChessboard* board);
int BlackFiguresOnBoard(const TChessboard* board);
int WhiteMaterialOf(const TChessboard* board);
int BlackMaterialOf(const TChessboard* board);
// The Black figures of each kind still held in at the root: the counts
// stored when the figures not to unblock were listed.
struct THeldInBlackFigures {
  int queens, rooks, bishops, knights;
  // Every Black figure on the board is held in.
  bool AllOf(const TChessboard* board) const;
};
THeldInBlackFigures HeldInBlackFiguresAtRoot(const TChessboard* board);
// Flight squares of the Black king taken off its square.
int LiftedKingFlights(TChessboard* board);
void Set(TChessboard* board, std::uint32_t bits);
void Clear(TChessboard* board, std::uint32_t bits);
bool Has(const TChessboard* board, std::uint32_t bits);

// The choice's start: the parameters every choice starts from, and the
// working values read from the root's position.
void ResetChoiceParameters(TChessboard* board);
void SurveyRootPosition(TChessboard* board, TChoiceSurvey& survey);

// The phases of the choice for positions of eight men or more, in order.
void ChooseBlockedFiguresAndForcedMate(TChessboard* board, TChoiceSurvey& survey);
void ChooseQueenRookAndPawnRules(TChessboard* board, TChoiceSurvey& survey);
void ChooseEdgeHeuristics(TChessboard* board, TChoiceSurvey& survey);
std::uint16_t FinishHeuristicChoice(TChessboard* board, TChoiceSurvey& survey, const TRootMoveScoreMap& scores);
