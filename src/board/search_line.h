#pragma once
// TSearchLine: the line a thread searches: the owner and root boards of its
// context, the overflow slot, what each ply searches and its bound, the men
// captured along the line and the moves last proven on it. Owner: the
// kernel's make-move (the captures, the bounds it passes on) and the
// search's nodes; readers: the predicates, the candidates, the progress
// display. The search narrows the edge heuristic for a sub-search here
// (m_cKingMoveStrictOverride), never in the heuristic settings.

#include <cstdint>

#include "board/move.h"

inline constexpr int NODE_STACK_SIZE = 600;  // bounds a line to 599 plies

struct TChessboard;

// The search's narrowing of SH_KEEPKINGONTHEEDGE's strict form for a
// sub-search: as the settings say, strict, or not strict.
enum class TKingMoveStrictness : std::int8_t { AsSet = 0, Strict = 1, NotStrict = -1 };

struct TSearchLine {
  TChessboard* m_pOwnerNode;
  TChessboard* m_pRootNode;
  std::uint16_t m_usOverflowSlot;
  TKingMoveStrictness m_KingMoveStrictness;
  // A mate took the man Black had just promoted, on its square: the other
  // promotion kinds of that pawn move need no search.
  bool m_bSkipOtherPromotions;
  TMove m_MatingMove;  // the White move last proven to mate in this context
  TMove m_FoundWhiteMove;
  TMove m_uZugzwangMatingMove;  // the mating move under SH_ZUGZWANGTRIANGLES

  // Captured men of the line, indexed by the capture counters of the play flags.
  std::uint8_t m_ucBlackCaptureSquares[4];
  std::uint8_t m_ucBlackCapturedCodes[4];
  std::uint8_t m_ucWhiteCaptureSquares[4];
  std::uint8_t m_ucWhiteCapturedCodes[4];

  // Per-ply arrays, index = plies remaining.
  std::uint8_t m_ucPlyReportedMoveIndex[NODE_STACK_SIZE];
  std::uint8_t m_ucPlyMoveIndex[NODE_STACK_SIZE];
  std::uint8_t m_ucPlyMoveCount[NODE_STACK_SIZE];
  TMove* m_pPlyMoveList[NODE_STACK_SIZE];
  std::uint16_t m_usPlyMaxValues[NODE_STACK_SIZE];
};
static_assert(sizeof(TSearchLine) == 7848,
              "TSearchLine is part of every copy of the search state: a new field sizes it here on purpose");
