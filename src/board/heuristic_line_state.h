#pragma once
// THeuristicLineState: what the tests of the special heuristics keep along
// the line a thread searches, one record per writer. Each record's comment
// names the one folder that writes it; another folder that needs a change
// calls the small routine its writer exports, and every other folder only
// reads it. The kernel's zeroing and initial values
// (board/search_context.cpp) are the one change made outside a record's
// writers; copying a record whole (a thread's clone, the backup and restore
// of the state around an edit) is the kernel's copy of the state, not a
// write of its fields. New state of the heuristics goes into the heuristics'
// own records (heuristics/common/heuristic_parameters.h), not here.

#include <cstdint>

#include "board/move.h"
#include "board/owned_record.h"
#include "board/sea_snake_data.h"
#include "board/short_square_list.h"
#include "board/zugzwang_triangle_pattern.h"

struct TChessboard;

// The kept-blocked list of SH_DONTLETFIGUREUNBLOCK. Writer: the board. Its
// list routines (board/heuristics_key.h) add and remove one square at a
// time; the heuristics, the window's heuristics dialog, the search's root
// preparation and the solve pass build, shorten, restore and mark it
// through the small steps of board/kept_blocked_list.h. The one write made
// elsewhere: the reply checks' selection of the kept figures fills the
// listed squares in place (SelectKeptBlockedSquares), as it reads the list
// while it chooses.
struct TKeptBlockedLine {
  std::uint8_t m_ucKeptBlockedCount;
  std::uint8_t m_ucKeptBlockedListedSquares[8];
  std::uint8_t m_ucKeptBlockedRootSquares[8];
  bool m_bKeptBlockedPawnsAllowed;
  bool m_bKeptBlockedSetAtRoot;
  std::uint16_t m_usKeptBlockedStartPlies;
};

// What the selection of the kept figures keeps beside the list. Writer: the
// heuristics (the reply checks' selection counts the listed figures by kind
// when it sets the list up, and their dynamic rule adds its figures).
struct TKeptBlockedSelection {
  std::uint8_t m_ucKeptBlockedCountByKind[4];  // listed queens, rooks, bishops, knights when set up
  TShortSquareList m_DynamicKeptBlockedList;
};

// The deferred edge checks: the ply from which they run again, and the
// key-figure test of make-move. Writer: the board (make-move, and the two
// routines below, through which the heuristics' edge rules defer a check
// and their snapshot's restore puts the ply back).
struct TEdgeCheckLine {
  std::uint16_t m_usDeferCheckFromPly;
  bool m_bKeyFigureTestRunning;
};

// The edge checks wait two plies a move for `moves` moves, but never past
// the last ply.
inline void DeferEdgeChecks(TEdgeCheckLine& edge, int pliesLeft, int moves) {
  const int fromPly = pliesLeft - 2 * moves;
  edge.m_usDeferCheckFromPly = static_cast<std::uint16_t>(fromPly > 1 ? fromPly : 1);
}
inline void RestoreDeferredEdgeChecks(TEdgeCheckLine& edge, std::uint16_t fromPly) {
  edge.m_usDeferCheckFromPly = fromPly;
}

// The single-queen-mate pattern. Writer: the board (its switch sets the
// pattern up; the search's single-queen-mate search resets it and tries its
// key squares through the switch's routines, board/single_queen_mate_switch.h).
struct TSingleQueenMateLine {
  std::uint32_t m_uiSingleQueenMateSquares;
  std::uint8_t m_ucSingleQueenMateIndex;
  std::int8_t m_cSingleQueenMateVariant;
};

// SH_SEASNAKE: the pattern record and its lists. Writer: the heuristics
// (heuristics/sea_snake detects the pattern, the choice clears the count,
// the snapshot and the dialog's edit restore the hand-entered squares),
// through heuristics/heuristic_settings_writer.h.
struct TSeaSnakeLine {
  TSeaSnakeData m_SeaSnake;
  // The signed count the detection keeps beside the record; the heuristics
  // text shows it after the record's squares when above 0. No step of the
  // detection counts into it, so it stays 0 and the text leaves it out.
  std::int8_t m_cSeaSnakeCount;
  TSeaSnakeLists m_SeaSnakeLists;
};

// The pieces the square probe maps follow. Writer: heuristics/sea_snake,
// which names them when it finds the pattern (the search's map builder
// writes its result byte into a copy).
struct TSquareProbeTracking {
  std::uint8_t m_ucTrackedPiece[6];
  // Which king-walk probe builds square probe maps: 0 the third, 1 the
  // second, 2 or more the first. No step sets it: it stays 0.
  std::uint8_t m_ucSquareProbeVariant;
};

// SH_ZUGZWANGTRIANGLES and the queen-line test. Writer: the search (its
// queen-line probe and Black's node).
struct TQueenLineRecord {
  bool m_bZugzwangTrianglesOn;
  TZugzwangTrianglePattern m_ZugzwangTriangles;
  std::int8_t m_cZugzwangQueenSquare;
  std::int8_t m_cZugzwangRookSquare;
  std::int16_t m_shBlockBlackPawnsPly;
  // The queen's square and the plies of the board it marked (255 none), the
  // threat depth found plus one, and the queen square the Black half marks
  // (-1 none).
  std::uint8_t m_ucQueenLineMarkSquare;
  std::uint16_t m_usQueenLineMarkPlies;
  std::uint8_t m_ucZugzwangThreatPlies;
  std::int8_t m_cQueenLineSquare;
};

// The White move list of one node, published by the candidate filter for
// its reply tests and by the scorer for its estimates of White's checks,
// with the board whose moves they are. Writer: the heuristics (the filter
// and the scorer, through heuristics/heuristic_settings_writer.h), each
// putting back what it found on every exit; readers take it only for their
// own board (StoredWhiteMovesOf).
struct TStoredWhiteMoves {
  std::uint8_t m_ucStoredWhiteMoveCount;
  TMove* m_pStoredWhiteMoves;
  const TChessboard* m_pStoredWhiteMovesOwner;
};

// The candidate filter's probes. Writer: the heuristics (the filter's root
// probes, the few-men choice).
struct TFilterProbeLine {
  std::uint8_t m_ucCaptureKnightState;
  bool m_bRegisterProbeSearch;
};

// Plies the one-move evaluation of a White candidate allows the quicker-mate
// probe of the positions after it (0xFFFF: no bound). Writer: the search
// (BoundEvaluationProbes, search/quicker_mate_depth.h), called by the
// candidate filter's evaluation; the search's evaluation of the root moves
// on several threads leaves the bound as one thread would.
struct TEvaluationProbeBound {
  std::uint16_t m_usEvaluationProbeDepth;
};

// Free squares next to the Black king, as the kernel's
// ListBlackKingFlightSquares found them. Writer: the board.
struct TBlackKingFlights {
  std::uint8_t m_ucBlackKingFlightSquares[8];
};

// The Black figure last found able to move. Writer: the predicates
// (NoteMovableBlackFigure, predicates/move_finders.h), for their mobility
// probe and the choice's.
struct TMobilityProbeLine {
  std::uint8_t m_ucMovableBlackFigureSquare;
};

// The key White figure's current square during a light search (255 none),
// kept while SH_KEYWHITEFIGURE names a figure. Writer: the search
// (FollowKeyWhiteFigure, search/light_mate_search.h): its light mate search
// follows the figure, and the scorer sets it through it at the nodes it
// scores.
struct TLightSearchLine {
  std::uint8_t m_ucKeyWhiteFigureNow;
};

// Fields the rules read but no step of the program writes: they keep the
// reset's values (goal square -1, no avoided or special squares, no rook
// pawn pattern, the kept-blocked rule neither in force at once nor tried
// first), and the tests set them to reach the rules behind them.
struct TUnwrittenLineFields {
  std::int8_t m_cGoalSquare;
  TMove m_GoalFirstMove;
  std::uint8_t m_ucKingAvoidSquares[64];  // a line of the queen tempo search may cover any square
  std::uint8_t m_ucKingAvoidCount;
  // Squares the node generator marks: a Black reply from one of them ends
  // the king-walk mate test with success.
  TShortSquareList m_SpecialSquares;
  bool m_bRookPawnPattern;
  // Whether the kept-blocked rule is in force at once, and whether Black's
  // node tries the kept figures' moves first.
  bool m_bKeptBlockedEffective;
  bool m_bTryDontLetFigureUnblockFirst;
};

// One member per record; the heuristics' own ones are owned records (one
// writer, const readers).
struct THeuristicLineState {
  TOwnedRecord<TStoredWhiteMoves> m_StoredWhiteMoves;
  TSingleQueenMateLine m_SingleQueenMate;
  TEdgeCheckLine m_EdgeChecks;
  TFilterProbeLine m_FilterProbes;
  TEvaluationProbeBound m_EvaluationProbes;
  TKeptBlockedLine m_KeptBlocked;
  TKeptBlockedSelection m_KeptSelection;
  TQueenLineRecord m_QueenLine;
  TOwnedRecord<TSeaSnakeLine> m_SeaSnakeLine;
  TSquareProbeTracking m_Tracking;
  TBlackKingFlights m_KingFlights;
  TMobilityProbeLine m_Mobility;
  TLightSearchLine m_LightSearch;
  TUnwrittenLineFields m_Unwritten;
};
static_assert(sizeof(THeuristicLineState) == 912,
              "THeuristicLineState is part of every copy of the search state: a new field sizes it here on purpose");

// The published White move list when it belongs to the board, else none
// (count 0, null): a list of another node, or of a frame that has returned,
// is never read.
inline TMove* StoredWhiteMovesOf(const THeuristicLineState& line, const TChessboard* board, int* count) {
  const TStoredWhiteMoves& stored = *line.m_StoredWhiteMoves;
  const bool own = stored.m_pStoredWhiteMovesOwner == board && stored.m_pStoredWhiteMoves != nullptr;
  *count = own ? stored.m_ucStoredWhiteMoveCount : 0;
  return own ? stored.m_pStoredWhiteMoves : nullptr;
}
