#pragma once
// What the evaluation path of the candidate filter works out once per node
// (its preparation and its own node facts) and per candidate (the working
// score W, the base formula's B and the evaluation record), shared by the
// path's loop and its rule groups.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/move_evaluation.h"
#include "board/short_square_list.h"
#include "heuristics/filter/filter_call.h"

struct TEvaluationFacts {
  // The preparation.
  TShortSquareList m_PinnedWhiteFigures{};
  std::uint8_t m_ucFrontSquare = NO_SQUARE;  // the first Black pawn from a1, 255 none
  std::uint8_t m_ucFrontRank = 8;
  bool m_bLastMoveLine = false;
  std::uint8_t m_ucPawnSquare = NO_SQUARE;
  bool m_bPreAnalysis = false;
  bool m_bUndefendedLastMove = false;
  bool m_bLoneBishop = false;
  // The path's own facts.
  int m_iXRayAttacks = 0;
  std::uint8_t m_ucRootPieceSquare = NO_SQUARE;
  int m_iDiagonalLength = 0;
  std::uint16_t m_usRookShuttle = 0;
  std::int8_t m_cSweepTarget = 0;
  bool m_bFigureWin = false;
  bool m_bCaptureOutOfCheck = false;
  std::uint8_t m_ucKingRouteLength = NO_SQUARE;
  bool m_bTwoRooks = false;
  std::uint8_t m_ucCornerFile = NO_SQUARE, m_ucCornerRank = NO_SQUARE;
  int m_iCornerLines = 0;
  TMove m_HintMove{};
  bool m_bHintMoveRemembered = false;
  int m_iKingZoneLoad = 0;
  int m_iFreeFlights = 0;
  int m_iWhiteMaterial = 0, m_iBlackMaterial = 0;
  int m_iWhitePieces = 0, m_iBlackPieces = 0;
  std::int16_t m_shKingZoneBalance = 0;
  bool m_bQuickFirstPass = false;
  bool m_bTargetFlag = false;
  int m_iForcedWinDepth = 0;
  TMove m_ForcedWinMove{};
};

struct TCandidateScore {
  TMove m_Move{};
  int m_iFrom = 0, m_iTo = 0;
  TFigureCode m_Moved = EMPTY;
  int m_iMovedValue = 0;
  TFigureCode m_Captured = EMPTY;
  int m_iCapturedRank = 0;
  std::uint8_t m_ucShutIn = 255;
  int W = 0;
  int B = 0;
  std::int16_t R = 0;
  TMoveEvaluation E{};
  TChessboard* C = nullptr;  // the board after the candidate
  bool m_bMateInOne = false;
  bool m_bQueenContact = false;
  bool m_bForcedMateReply = true;
  bool m_bMarked = false;
  bool m_bNoFlight = false;
  // A rule ended the candidate with a byte of its own.
  bool m_bFinal = false;
  std::uint8_t m_ucFinalByte = 0;
  // The two-rooks restart test fired.
  bool m_bRestart = false;
  std::uint8_t m_ucRestartFile = NO_SQUARE, m_ucRestartRank = NO_SQUARE;
};

// The rule groups of the evaluation path, in their order.
void ApplyQueenContactRule(const TFilterCall& call, const TEvaluationFacts& facts, TCandidateScore& c);
void ApplyKingApproachAndCaptureRules(const TFilterCall& call, const TEvaluationFacts& facts, TCandidateScore& c);
void ApplyMaterialRules(const TFilterCall& call, const TEvaluationFacts& facts, TCandidateScore& c);
void ApplyRookAndLineRules(const TFilterCall& call, const TEvaluationFacts& facts, TCandidateScore& c);
void ApplyTwoRooksRule(const TFilterCall& call, const TEvaluationFacts& facts, TCandidateScore& c);
// from: the first late rule to run (1, or 4 for a candidate with R <= 0).
void ApplyLateRules(const TFilterCall& call, const TEvaluationFacts& facts, TCandidateScore& c, int from);
