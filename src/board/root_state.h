#pragma once
// TRootState: what the root of a solve keeps for its passes on the thread:
// the SH_ word of the current pass, the root move being searched, the lists
// the root preparation fills, and the key verification that runs. Owner: the
// search (its roots, their preparation and the verification of their keys);
// readers: the kernel's make-move (the lists), the search's nodes (the
// verification).

#include <cstdint>

#include "board/move.h"

struct TRootState {
  // The SH_ word of the root's current pass, and the few-men block on
  // both roots' proposals of another thread count.
  // The few-men choice names the block without saying when it holds, so
  // nothing sets it and the roots propose as without it.
  std::uint32_t m_uPassHeuristics;
  bool m_bFewMenNoThreadProposal;
  // While a candidate key is verified on the thread (non-zero): every Black
  // reply is searched, and White's candidates are filtered under
  // m_uVerificationWhiteWord, the SH_ word the verification keeps for White
  // (root_key_verification.h).
  std::uint8_t m_ucKeyVerificationNesting;
  std::uint32_t m_uVerificationWhiteWord;
  TMove m_CurrentRootMove;  // the root move whose line this thread searches
  TMove m_QueenLineKeyMove;

  // Lists filled by the root preparation.
  std::uint8_t m_ucPosTypeMenSquares[64];
  std::uint8_t m_ucPosTypeMenCount;
  std::uint8_t m_ucBlockedPawnSquares[64];
  std::uint8_t m_ucBlockedPawnCount;
  // Special-rules mode 3 restrictions of White's play.
  std::uint8_t m_ucForbiddenTargetSquares[23];
  std::uint8_t m_ucForbiddenTargetCount;
  std::uint8_t m_ucForbiddenPathSquares[64];
  std::uint8_t m_ucForbiddenPathCount;
};
static_assert(sizeof(TRootState) == 240,
              "TRootState is part of every copy of the search state: a new field sizes it here on purpose");
