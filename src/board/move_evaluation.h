#pragma once
// TMoveEvaluation: the one-move look-ahead of a single White candidate. The
// caller prepares a record (PrepareMoveEvaluation) and writes the node facts
// it knows; the one-move evaluation (the heuristics' entry EvaluateWhiteMove
// for the root, the candidate filter's own member elsewhere) plays the
// candidate, runs through Black's replies and fills the rest. A surviving
// reply is a legal Black reply after which neither a register probe nor a
// short search finds White's mate.
//
// Counters are bytes, flags bytes holding 0 or 1; the two balance minima
// only decrease during one evaluation. m_bMate and m_bIndirectCheck imply
// m_bCheck.

#include <cstdint>

#include "board/move.h"
#include "board/short_square_list.h"

struct TChessboard;

inline constexpr std::int16_t KING_ZONE_BALANCE_NONE = 0x7FFF;

struct TMoveEvaluation {
  TMove m_Move;  // from equal to to: a White pass
  // Written by the caller.
  std::uint8_t m_bPreAnalysis;           // the node has a safe checking candidate
  std::uint8_t m_cPawnSquare;            // the pawn the filter singled out, 255 none
  std::int16_t m_shNodeKingZoneBalance;  // KingZoneAttackBalance of the node
  // Written by the evaluation.
  TChessboard* m_pBoard;  // the board after the candidate (a child slot)
  std::uint8_t m_bCheck;
  std::uint8_t m_bMate;
  std::uint8_t m_bIndirectCheck;  // double check, or a man other than the moved one checks
  std::uint8_t m_bHangingMan;     // White loses material by the candidate
  std::uint8_t m_bSacrifice;      // the loss of the moved man is compensated
  std::uint8_t m_bRefuted;        // a legal reply refutes the candidate
  std::uint8_t m_bDoubtful;       // a reply repeats the line or is doubtful
  std::uint8_t m_bRepetition;     // the candidate repeats a position of the line
  std::uint8_t m_bPromotionStaysSafe;
  std::uint8_t m_bKingShuttleCovered;
  TMove m_LastSurvivingReply;
  std::uint8_t m_nLegalReplies;
  std::uint8_t m_nPromotionReplies;
  std::uint8_t m_nSafePromotionReplies;
  std::uint8_t m_nPawnReplies;
  std::uint8_t m_nKingReplies;
  std::uint8_t m_nKingToEdgeReplies;
  std::uint8_t m_nCapturesOfMovedMan;
  std::uint8_t m_nCapturesOfMovedManAwayFromKing;
  std::int16_t m_shDoubtfulReplies;
  std::uint8_t m_nPawnRepliesNearBlockedFigures;
  std::uint8_t m_nUnblockedFigureReplies;
  std::uint8_t m_nRookLiftMates;
  std::uint8_t m_nFirstRankHangingReplies;
  std::uint8_t m_bCheckByFigure;
  std::uint8_t m_bCheckReply;
  std::uint8_t m_bUncapturableChecker;
  std::uint8_t m_nFreePieceReplies;
  std::uint8_t m_bPawnZugzwang;
  std::uint8_t m_bFreesBlockedPawn;
  TShortSquareList m_PawnZugzwangSquares;
  std::uint8_t m_nPieceCaptureReplies;
  std::uint8_t m_nPinnedWhiteFigures;
  std::uint8_t m_bPawnTaken;
  std::uint8_t m_bPawnStopped;
  std::uint8_t m_bQueenCheckParried;
  std::int16_t m_shMinKingZoneBalance;
  std::int16_t m_shMinKingZoneBalanceAfterCapture;
  std::uint8_t m_bRegisterMateKnown;
};

// Every field zero but the move, both minima at "none".
inline void PrepareMoveEvaluation(TMoveEvaluation& e, TMove move) {
  e = TMoveEvaluation{};
  e.m_Move = move;
  e.m_shMinKingZoneBalance = KING_ZONE_BALANCE_NONE;
  e.m_shMinKingZoneBalanceAfterCapture = KING_ZONE_BALANCE_NONE;
}

// The evaluation's results besides the count of surviving replies.
inline constexpr std::int16_t EVALUATION_ILLEGAL = -1;      // the candidate cannot be made
inline constexpr std::int16_t EVALUATION_REPETITION = 127;  // the candidate repeats the line
inline constexpr std::int16_t EVALUATION_REFUTED = 96;      // + survivors met before the refutation
inline constexpr std::int16_t EVALUATION_DOUBTFUL = 48;     // + survivors met before the doubtful reply
inline constexpr std::int16_t EVALUATION_TRANSPOSITION = 32;
