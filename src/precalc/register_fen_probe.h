#pragma once
// What the precalculated data say about a position given as FEN: the answer
// of its class's register, loaded on demand, for White to move.

#include <string>

#include "board/global_register_answer.h"

struct TFenProbe {
  bool m_bValid = false;
  std::string m_sError;  // why the FEN was refused
  TGlobalRegisterAnswer m_Answer{TGlobalRegisterVerdict::NoData, 0};
};

// A position with castling or en-passant rights, Black to move, or no
// register for its class has no data; an illegal position, and men no game
// can reach (UnreachableMaterialReason), are refused.
TFenProbe ProbeFenInGlobalRegister(const std::string& fen);

// "mate <n>", "nomate" or "nodata".
std::string GlobalRegisterAnswerText(const TGlobalRegisterAnswer& answer);
