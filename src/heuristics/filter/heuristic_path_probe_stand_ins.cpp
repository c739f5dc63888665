#include "heuristics/filter/heuristic_path_probe_stand_ins.h"

// TODO(filter probes): no data, so no bonus.
std::uint16_t ProbeNoMovePrecalc(TChessboard* /*board*/) { return 0; }

// TODO(filter probes): no pawn found, so the king is not held back.
bool HasWhitePassedPawnBelowSquare(const TChessboard* /*board*/, int /*square*/) { return false; }

// TODO(filter probes): not known, so no bonus.
bool CanWhitePawnPromoteAfterEveryBlackMove(TChessboard* /*board*/) { return false; }

// TODO(filter probes): "yes", with which the capture value stays as it is.
int CanWhiteWinLoneBlackFigure(TChessboard* /*board*/, TMove /*move*/) { return 1; }

// TODO(filter probes): "yes", with which every square is passed over.
int CanBlackDefendSquareAfterReply(TChessboard* /*board*/, int /*square*/) { return 1; }

// TODO(filter probes): not known, so the fact rests on the pawn run alone.
bool CanWhitePawnPromoteWithSquareEmptied(TChessboard* /*board*/, int /*square*/) { return false; }

// TODO(filter probes): not known, so the endangered man gains nothing by it.
bool IsWhitePawnBelowSquareUnstoppable(TChessboard* /*board*/, int /*file*/, int /*rank*/) { return false; }

// TODO(filter probes): not known, so the push is weighed as a stoppable one.
bool IsPushedWhitePawnRunUnstoppable(TChessboard* /*board*/, int /*fromRank*/, int /*file*/, int /*toRank*/) {
  return false;
}

// TODO(filter probes): "no", with which a White king's approach is not
// weighed against the Black pawn.
bool CanWhiteFigureStopBlackPawn(TChessboard* /*board*/, int /*pawn*/) { return false; }

// TODO(filter probes): "no": no further bonus for the run.
bool HasBlackRunnerMatchingWhitePawn(TChessboard* /*board*/, int /*q*/, int /*e*/) { return false; }

// TODO(filter probes): "yes" and "yes": the pushed pawn gets no further
// bonus over the others.
bool HasFartherUnstoppableWhitePawnOnRank(TChessboard* /*board*/, int /*s*/) { return true; }
bool HasUnstoppableWhitePawnAboveRank(TChessboard* /*board*/, int /*s*/) { return true; }

// TODO(filter probes): no line found, so no root move is favoured.
bool RunRootMateProbe(TChessboard* /*board*/, TMove* firstMove) {
  *firstMove = TMove{};
  return false;
}

// TODO(filter probes): "no", so the Black pawn is not counted unstoppable.
bool DoesNoWhitePawnOutrunBlackPawn(TChessboard* /*board*/, int /*pawn*/) { return false; }
