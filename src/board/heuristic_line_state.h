#pragma once
// THeuristicLineState: what the tests of the special heuristics keep along
// the line a thread searches: the kept-blocked bookkeeping of
// SH_DONTLETFIGUREUNBLOCK, the single-queen-mate, sea-snake, zugzwang and
// queen-line records, the deferred edge checks, the tracked pieces and the
// lists the predicates fill. Owner: the kernel's make-move and kept-blocked
// routines (heuristics_key.h) and the heuristics' tests, with the search's
// probes that stand in for them today; readers: the predicates, the
// candidates and the search. New state of the heuristics goes into the
// heuristics' own records (heuristics/common/heuristic_parameters.h), not here.

#include <cstdint>

#include "board/move.h"
#include "board/sea_snake_data.h"
#include "board/short_square_list.h"
#include "board/zugzwang_triangle_pattern.h"

struct TChessboard;

struct THeuristicLineState {
  // Kept-blocked list bookkeeping of SH_DONTLETFIGUREUNBLOCK.
  std::uint8_t m_ucKeptBlockedCount;
  std::uint8_t m_ucKeptBlockedListedSquares[8];
  std::uint8_t m_ucKeptBlockedRootSquares[8];
  bool m_bKeptBlockedEffective;
  bool m_bKeptBlockedPawnsAllowed;
  bool m_bKeptBlockedSetAtRoot;
  bool m_bTryDontLetFigureUnblockFirst;
  std::uint8_t m_ucKeptBlockedCountByKind[4];  // listed queens, rooks, bishops, knights when set up
  std::uint16_t m_usKeptBlockedStartPlies;
  TShortSquareList m_DynamicKeptBlockedList;

  // The deferred edge checks: the ply from which they run again; the
  // promotion and key-figure tests of make-move.
  std::uint16_t m_usDeferCheckFromPly;
  std::uint8_t m_ucPromotionSeen;
  bool m_bKeyFigureTestRunning;
  // The key White figure's current square during a light search (255
  // none), kept while SH_KEYWHITEFIGURE names a figure.
  std::uint8_t m_ucKeyWhiteFigureNow;
  // The Black figure last found able to move by the mobility probes.
  std::uint8_t m_ucMovableBlackFigureSquare;
  std::uint8_t m_ucCaptureKnightState;
  bool m_bRegisterProbeSearch;

  // Single-queen-mate pattern.
  std::uint32_t m_uiSingleQueenMateSquares;
  std::uint8_t m_ucSingleQueenMateIndex;
  std::int8_t m_cSingleQueenMateVariant;

  // SH_SEASNAKE: the pattern record and its lists.
  TSeaSnakeData m_SeaSnake;
  // The signed count the detection keeps beside the record; the heuristics
  // text shows it after the record's squares when above 0. Cleared by the
  // choice. No step of the detection counts into it, so it stays 0 and
  // the text leaves it out.
  std::int8_t m_cSeaSnakeCount;
  TSeaSnakeLists m_SeaSnakeLists;

  // SH_ZUGZWANGTRIANGLES: the switch and the pattern.
  bool m_bZugzwangTrianglesOn;
  TZugzwangTrianglePattern m_ZugzwangTriangles;
  std::int8_t m_cZugzwangQueenSquare;
  std::int8_t m_cZugzwangRookSquare;
  std::int8_t m_cGoalSquare;
  TMove m_GoalFirstMove;
  std::uint8_t m_ucTrackedPiece[6];
  std::uint8_t m_ucHeuristicTable[64];  // filled with 0xFE

  // The White move list of one node, published by the candidate filter for
  // its reply tests and by the scorer for its estimates of White's checks,
  // with the board whose moves they are. Its publisher puts back what it
  // found on every exit; readers take it only for their own board
  // (StoredWhiteMovesOf).
  std::uint8_t m_ucStoredWhiteMoveCount;
  TMove* m_pStoredWhiteMoves;
  const TChessboard* m_pStoredWhiteMovesOwner;

  std::uint8_t m_ucKingAvoidSquares[64];  // a line of the queen tempo search may cover any square
  std::uint8_t m_ucKingAvoidCount;
  // Free squares next to the Black king, as ListBlackKingFlightSquares found them.
  std::uint8_t m_ucBlackKingFlightSquares[8];
  TShortSquareList m_SquareLists[7];

  std::int16_t m_shBlockBlackPawnsPly;
  bool m_bRookPawnPattern;  // set by the candidate filter
  // The queen-line test's record: the queen's square and the plies of the
  // board it marked (255 none), the threat depth found plus one, and the
  // queen square the Black half marks (-1 none).
  std::uint8_t m_ucQueenLineMarkSquare;
  std::uint16_t m_usQueenLineMarkPlies;
  std::uint8_t m_ucZugzwangThreatPlies;
  std::int8_t m_cQueenLineSquare;
  // Plies the one-move evaluation of a White candidate allows the quicker-mate
  // probe of the positions after it (0xFFFF: no bound).
  std::uint16_t m_usEvaluationProbeDepth;
  // Squares the node generator marks: a Black reply from one of them ends
  // the king-walk mate test with success.
  TShortSquareList m_SpecialSquares;
  // Which king-walk probe builds square probe maps: 0 the third, 1 the
  // second, 2 or more the first.
  std::uint8_t m_ucSquareProbeVariant;
};
static_assert(sizeof(THeuristicLineState) == 1136,
              "THeuristicLineState is part of every copy of the search state: a new field sizes it here on purpose");

// The published White move list when it belongs to the board, else none
// (count 0, null): a list of another node, or of a frame that has returned,
// is never read.
inline TMove* StoredWhiteMovesOf(const THeuristicLineState& line, const TChessboard* board, int* count) {
  const bool own = line.m_pStoredWhiteMovesOwner == board && line.m_pStoredWhiteMoves != nullptr;
  *count = own ? line.m_ucStoredWhiteMoveCount : 0;
  return own ? line.m_pStoredWhiteMoves : nullptr;
}
