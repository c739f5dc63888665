#pragma once
// The steps the kept-figure check (SH_DONTLETFIGUREUNBLOCK) shares between
// its tests of a moved kept figure: the outcomes of one figure's test, the
// kept-figure balance, the corner battery and the short mate probes.

#include <cstdint>
#include <optional>

#include "heuristics/common/reply_check_call.h"

namespace reply_checks::kept_figures {

enum class TFigureOutcome : std::uint8_t {
  Pass,           // the next kept figure
  PassAndMark,    // the reply's entry gets the 0x80 mark; the next figure
  PassUndecided,  // the undecided flag is set; the next figure
  Clear,          // the whole check answers 0 at once
  Refute,         // the whole check answers 1
};

// One kept figure the reply moved: its index in the list, where it stands
// now (the reply's to-square), its home square, and the pawn-skip flag of
// the block's gates.
struct TMovedFigure {
  TReplyCheckCall& m_Call;
  int m_iIndex;
  int m_iSquare;
  int m_iHome;
  bool m_bPawnSkip;

  TChessboard* Board() const { return m_Call.m_pBoard; }
};

// The Black king's flights, the king lifted.
int FlightCount(TChessboard* board);
// Black pieces lost since the start less White pieces lost, in 8 bits.
std::uint8_t KeptFigureBalance(const TChessboard* board);
// v of the figure tests: the balance, one more for 0 or 1 when a White pawn
// promotes by force; read signed.
int BalanceScore(TChessboard* board);
// Another kept figure stands more than a king step from its home.
bool IsOtherFigureAway(const TChessboard* board, int index);
// The Black king in a corner with a White rook diagonally next to it, x-rayed
// by a heavy piece and backed on that diagonal by a bishop or queen.
bool IsCornerBattery(const TChessboard* board);

// The short mate probes: 0 none, 1 a mate, 2 a mate but for a tolerated
// escape. A: mate in two; B: mate in two by a check with one reply; C: mate
// in three whose second move checks.
enum class TProbe : std::uint8_t { A, B, C };
std::uint8_t MateProbe(const TMovedFigure& moved, TProbe probe);

// A probe's answer read: no mate, a mate, or a mate but for a tolerated
// escape (the undecided flag is then set).
enum class TProbeVerdict : std::uint8_t { NotFound, Found, Undecided };
TProbeVerdict RunProbe(const TMovedFigure& moved, TProbe probe);
// A found mate: clear, or a pass once the undecided flag is set.
TFigureOutcome ClearUnlessUndecided(const TMovedFigure& moved);
// What a probe decides: a pass when undecided, a found mate read by
// ClearUnlessUndecided; nothing when it found none.
std::optional<TFigureOutcome> ProbedOutcome(const TMovedFigure& moved, TProbe probe);

TFigureOutcome TestKeptRookOrQueen(const TMovedFigure& moved);
TFigureOutcome TestKeptOtherFigure(const TMovedFigure& moved);
TFigureOutcome TestMatingForce(const TMovedFigure& moved, bool captureCounts);

}  // namespace reply_checks::kept_figures
