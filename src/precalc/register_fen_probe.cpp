/*
 * Turns a FEN into a board, refuses it at the first check it fails, and looks up the rest in the
 * register of its class. A refusal carries its reason in the probe's error text; a valid position
 * that cannot be looked up keeps the probe's default no-data answer. The answer is turned into
 * text separately.
 */
#include "precalc/register_fen_probe.h"

#include <sstream>

#include "board/board_summary.h"
#include "board/fen_placement.h"
#include "board/global_register_registry.h"
#include "board/reachable_material.h"

namespace {

TFenProbe Refused(const std::string& why) {
  TFenProbe probe;
  probe.m_sError = why;
  return probe;
}

}  // namespace

TFenProbe ProbeFenInGlobalRegister(const std::string& fen) {
  std::istringstream fields(fen);
  // A field the FEN leaves out keeps its default, so a bare placement reads as White to move
  // without rights. Anything after the fourth field is ignored.
  std::string placement, side = "w", castling = "-", enPassant = "-";
  fields >> placement >> side >> castling >> enPassant;
  TChessboard board;
  if (!ReadFenPlacement(placement, board.m_ucSquares)) return Refused("Malformed FEN placement: " + placement);
  if (side != "w" && side != "b") return Refused("Malformed side to move: " + side);
  // The side to move reaches the board only through this count, set before the summary is
  // recomputed.
  board.m_usPliesLeft = side == "w" ? 1 : 2;
  if (!RecomputeChessboardSummary(&board, true)) return Refused("Not a legal position: " + fen);
  // Worded as the start-position reader words it: the tools refuse such men alike.
  if (const std::string reason = UnreachableMaterialReason(board.m_ucSquares); !reason.empty())
    return Refused("illegal position: " + reason);
  if (KingDistance(board.WhiteKingSquare(), board.BlackKingSquare()) <= 1)
    return Refused("Not a legal position (the kings touch): " + fen);
  const bool whiteToMove = side == "w";
  if (whiteToMove ? board.m_cBlackKingChecker != CHECKER_NONE : board.m_cWhiteKingChecker != CHECKER_NONE)
    return Refused("Not a legal position (the side not to move is in check): " + fen);
  TFenProbe probe;
  // Set before the lookup, so that the early return below and a null register both give a valid
  // probe without data.
  probe.m_bValid = true;
  // The data hold White to move without castling or en-passant rights.
  if (!whiteToMove || castling != "-" || enPassant != "-") return probe;
  TGlobalRegisterPin reg(GetGlobalRegister(&board));
  if (reg) probe.m_Answer = ReadGlobalRegisterPlies(reg->IsMateByIndex(&board));
  return probe;
}

std::string GlobalRegisterAnswerText(const TGlobalRegisterAnswer& answer) {
  switch (answer.m_Verdict) {
    case TGlobalRegisterVerdict::Mate:
      return "mate " + std::to_string(answer.Moves());
    case TGlobalRegisterVerdict::NoMate:
      return "nomate";
    // Leaves the switch for the final return, which also catches any value outside the
    // enumerators.
    case TGlobalRegisterVerdict::NoData:
      break;
  }
  return "nodata";
}
