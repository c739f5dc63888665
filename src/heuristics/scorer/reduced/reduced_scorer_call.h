#pragma once
// The working record of one call of the reduced Black-reply scorer: the
// facts about its node (once per call, or once per pass over the replies)
// and the reply being graded. It lives on the calling thread's stack.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"
#include "heuristics/scorer/node_mobility.h"

// Pass facts, recomputed at the start of every pass.
struct TReducedPassFacts {
  // The most advanced free White pawn (read only where the light-material
  // flag or a piece-less White side makes it valid) and whether Black
  // attacked it and the square in front of it on the node.
  std::uint8_t m_ucFreePawn = NO_SQUARE;
  bool m_bFreePawnAttacked = false;
  bool m_bFreePawnFrontAttacked = false;
  std::int8_t m_cEdgeTarget = 0;  // the node's Black-king edge weight
  int m_iHeavyAndBishops = 0;     // White rooks + bishops + queens
  // Interposition counts per from-square: 0-63 towards the White king,
  // 64-127 towards the Black king; 255 not counted yet.
  std::uint8_t m_ucInterpositions[128];
  TNodeMobility m_Mobility;
  int m_iSafePromotion = 0;  // the node's safe White promotion square, 0 none
  bool m_bStrongBlack = false;
  std::uint8_t m_ucDiagonalPiece = NO_SQUARE;
  int m_iLastPawnFile = 7, m_iLastPawnRank = -1;
  std::int8_t m_cLastPawnApproachCost = 0;
  bool m_bLoneHeavy = false;
  // The repetition bookkeeping of the pass.
  bool m_bRepetitionSeen = false;
  std::uint16_t m_usLowestRepetitionTarget = 599;
  std::uint8_t m_ucKingReplies = 0;
};

// The reply being graded.
struct TReducedReply {
  TMove m_Move{};
  int m_iFrom = 0, m_iTo = 0;
  TChessboard* m_pChild = nullptr;
  TFigureCode m_MovedMan = EMPTY;
  std::uint8_t m_ucCapturedKind = 0;
  std::int16_t m_shPrimary = 0;
  std::int16_t m_shSecondary = 0;
  // Rule R8 took a man of rank 2 or more (R11's few-men edge term reads it).
  bool m_bTookMinorOrMore = false;
};

struct TReducedCall {
  TChessboard* m_pNode = nullptr;
  TSearchStatePlain* m_pState = nullptr;
  bool m_bForcedMate = false;
  bool m_bLogMoves = false;
  // With the SH word 0 the scorer only orders: it keeps every reply and
  // decides nothing, so that the exact searches stay exact.
  bool m_bOrdersOnly = false;
  // The node's SH word and key on entry (the forced-mate mode narrows them).
  std::uint32_t m_uiEntryShWord = 0;
  std::int32_t m_iEntryHeuristicsKey = 0;
  bool m_bSecondPass = false;
  int m_iWhitePieces = 0;  // queens, rooks, bishops and knights
  int m_iBlackPieces = 0;
  TReducedPassFacts m_Pass;
  TReducedReply m_Reply;
  // A decision of a rule (the promotion rule's short search): the code.
  bool m_bDecided = false;
  int m_iDecision = 0;

  std::uint32_t Sh() const { return m_pNode->m_uiSpecialHeuristics; }
  bool Has(std::uint32_t bits) const { return (Sh() & bits) != 0; }
  bool Flag(std::uint16_t bits) const { return (m_pNode->m_usNodeFlags & bits) != 0; }
  int PliesLeft() const { return m_pNode->m_usPliesLeft; }
};

// The rules of one reply, in their order: the reply's score parts, or the
// call decided (m_bDecided, m_iDecision) by the promotion rule's search.
void ScoreReducedReply(TReducedCall& call);

// The pass facts of the node.
void ComputeReducedPassFacts(TReducedCall& call);
