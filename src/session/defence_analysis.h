#pragma once
// Black's best defence in a position reached on the board with Black to move
// (an even, non-zero number of plies left). The cheap sources come first: a
// single legal reply, the only reply that keeps White from a short mate, the
// precalculated data, the problem's temporary register, its solved-positions
// store; then the defence analysis's own search with relaxation of the
// special heuristics and a search without them. The defence to present is
// then chosen (refined by a search for the hardest one when the mate is
// short), and the result kept in the solved-positions store.
//
// This is the analysis itself, on the calling thread, without any display:
// the window's thread shows its result and plays the move, the console
// prints it. The analysis never asks the user anything.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/move_text.h"
#include "problem/chess_problem.h"

struct TDefenceAnalysisOptions {
  // The quick analysis (the solve commands) or the more exact one (all
  // solutions): the exact one searches a single reply and lists every
  // reply that holds out as long as the defence shown (each reply measured
  // by the position analysis after it).
  bool m_bQuick = true;
  // The solved-positions store may answer (the start button's corner).
  bool m_bStoreMayAnswer = false;
  // Whether the engine has reported a refutation during the run (through
  // the problem's dropped-reply callback); a stop keeps what it proved.
  std::function<bool()> m_fnRefutationsReported;
};

// How the run ended.
enum class TDefenceOutcome : std::uint8_t {
  NoPlies,     // no ply left: nothing to analyse
  Repetition,  // the position repeats an earlier one of the line
  Stopped,     // the user stopped it before a refutation was proven
  NoMove,      // nothing to present (Black has no move)
  Found,       // a defence to present
};

// What the result says about the position, as far as it is proven.
enum class TDefenceVerdict : std::uint8_t {
  Mate,          // White mates within the plies against every reply
  NoMate,        // some reply keeps White from mating within them
  Inconclusive,  // neither was proven (a search stayed doubtful or was cut)
  NotSearched,   // a single reply shown without a search
};

struct TDefenceAnalysisResult {
  TDefenceOutcome m_Outcome = TDefenceOutcome::NoPlies;
  TDefenceVerdict m_Verdict = TDefenceVerdict::Inconclusive;
  // The moves to present, the defence first.
  std::vector<TMove> m_vMoves;
  // The equally good moves after the first, as the result text lists them;
  // before the one at the separator index (255: none) stands " | ".
  std::vector<TLastMoveText> m_vEquivalents;
  std::uint8_t m_ucSeparator = 255;
  bool m_bSingleReply = false;
  bool m_bOnlyReplyPreventingShortMate = false;
  // The single reply was found before the more exact analysis searched it.
  bool m_bSingleReplyFound = false;
  bool m_bKnownToLose = false;  // the single reply loses, by the temporary register
  bool m_bFromStore = false;
  bool m_bStoppedByUser = false;
  // A long position's defence chosen without the temporary register's help:
  // it may be wrong.
  bool m_bNoRegisterData = false;
  // The more exact analysis: the plies of White's shortest mate after the
  // defence, as measured (0: not measured, or no mate).
  std::uint16_t m_usMatePliesAfterDefence = 0;
};

// Runs the analysis of the board (Black to move) for its problem. The board
// is one of the problem's line; it comes back as it was, apart from its
// heuristics. Throws ChessException for an illegal position; the engine's
// exceptions pass through, the problem's registers given back first.
TDefenceAnalysisResult RunDefenceAnalysis(TChessProblem* problem, TChessboard* board,
                                          const TDefenceAnalysisOptions& options);

// The status line's text of a Found result on the board (before the move),
// in the interface language.
std::string DefenceResultText(const TDefenceAnalysisResult& result, const TChessboard* board);

// Black to move, before the search without heuristics: node flag 0x0800 by
// the probe rule of the search's root (enough plies, a register read from
// disk only for long lines, the blockade gate for more than five men, else
// a loaded register in memory for the position's type). A position whose
// castling or en-passant rights the data cannot know is never covered.
void DecideDefenceRegisterFlag(TChessboard* board);

// The board repeats an earlier position of its line: two, four, ... plies
// further up through reversible moves, with the same squares and castling,
// within the problem's stipulation. (The search's own test is
// RepeatsEarlierPosition, predicates/line_repetition.h.)
bool RepeatsPositionOfAnalysedLine(const TChessboard* board);
