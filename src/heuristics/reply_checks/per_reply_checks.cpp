#include "heuristics/reply_checks/per_reply_checks.h"

#include "board/special_heuristic_bits.h"
#include "heuristics/common/doubtful_check_nesting.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/reply_checks/closing_material_checks.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "heuristics/reply_checks/white_check_parry.h"

namespace reply_checks {

namespace {

constexpr std::uint8_t kNoObjection = 0;
constexpr std::uint8_t kDoubtful = 1;
constexpr std::uint8_t kLost = 2;
constexpr std::uint8_t kUndecided = 255;

// The blocks in their order: the bits that let a block run (any of them),
// and the value the logged instance writes when it decides.
struct TBlock {
  std::uint32_t m_uGate;
  std::int32_t m_iDecidingValue;
  TBlockOutcome (*m_pfnCheck)(TReplyCheckCall& call);
};

constexpr TBlock kBlocks[] = {
    {SH_SAVEQUEENROOK, SH_SAVEQUEENROOK, CheckSaveQueenOrRook},
    {SH_DONTLETFIGUREUNBLOCK, SH_DONTLETFIGUREUNBLOCK, CheckKeptFigures},
    {SH_DONTLETPROMOTEDQUEENMOVE, SH_DONTLETPROMOTEDQUEENMOVE, CheckPromotedQueen},
    {SH_DONTLETPROMOTEDFIGUREMOVE, SH_DONTLETPROMOTEDFIGUREMOVE, CheckPromotedFigure},
    {SH_KEYLINE, SH_KEYLINE, CheckKeyLine},
    {SH_KEYDIAGONAL, SH_KEYDIAGONAL, CheckKeyDiagonal},
    {SH_DONTLETBLACKQUEENCHECKTWICE, SH_DONTLETBLACKQUEENCHECKTWICE, CheckBlackQueenCheckingTwice},
    {SH_DONTLOSEANYFIGURES, SH_DONTLOSEANYFIGURES, CheckNoFigureLost},
    {SH_AREKINGSNEAR, SH_AREKINGSNEAR, CheckKingsNear},
    {SH_KEEPKINGNEARCORNER, SH_KEEPKINGNEARCORNER, CheckKingNearCorner},
    {SH_KEEPKINGONTHEEDGE, SH_KEEPKINGONTHEEDGE, CheckKingOnTheEdge},
    {SH_KEEPKINGWITHINEXTEDGE, SH_KEEPKINGWITHINEXTEDGE, CheckKingWithinExtendedEdge},
    {SH_ASSERTBLACKKINGSURROUNDED, SH_ASSERTBLACKKINGSURROUNDED, CheckBlackKingSurrounded},
    {SH_CAPTUREKNIGHT, SH_CAPTUREKNIGHT, CheckCaptureKnight},
    {SH_KEYWHITEFIGURE, SH_KEYWHITEFIGURE, CheckKeyWhiteFigure},
    // Both bits run the reduction, which the log names by the first.
    {SH_REDUCTIONTOGLOBREGPOS | SH_ZUGZWANGTRIANGLES, static_cast<std::int32_t>(SH_REDUCTIONTOGLOBREGPOS),
     CheckReductionToGlobalRegister},
    {SH_DONTLEAVEMAINDIAGONAL, SH_DONTLEAVEMAINDIAGONAL, CheckMainDiagonal},
    {SH_SEASNAKE, SH_SEASNAKE, CheckSeaSnake},
    {SH_SWEEPINGWHITEROOK, SH_SWEEPINGWHITEROOK, CheckSweepingWhiteRook},
    {SH_ONECOLORPLAYPOSSIBLE, SH_ONECOLORPLAYPOSSIBLE, CheckOneColourPlay},
};

// The answer and, when the check decides against White, what decided.
struct TAnswer {
  std::uint8_t m_ucResult;
  std::int32_t m_iDecidingValue;
};

TAnswer Judge(TChessboard* board, TMove* reply) {
  TReplyCheckCall call{board, reply};
  const std::uint32_t sh = board->m_uiSpecialHeuristics;
  // Step 2: the three-move test before everything.
  if (sh & SH_3MOVESTOMATE) {
    call.m_iDecidingValue = SH_3MOVESTOMATE;
    if (CheckThreeMovesToMate(call) == TBlockOutcome::Doubtful) return {kDoubtful, call.m_iDecidingValue};
  }
  // Step 3: a reply that mates White ends the line (no reason is named).
  if (board->m_cWhiteKingChecker != CHECKER_NONE && !WhiteKingHasFlightSquareScan(board) &&
      !CanWhiteParryCheckWithoutKing(board))
    return {kLost, 0};
  // Steps 4 and 5: the blocks, where plies are left.
  if (board->m_usPliesLeft != 0) {
    for (const TBlock& block : kBlocks) {
      if ((board->m_uiSpecialHeuristics & block.m_uGate) == 0) continue;
      call.m_iDecidingValue = block.m_iDecidingValue;
      switch (block.m_pfnCheck(call)) {
        case TBlockOutcome::Accept:
          return {kNoObjection, 0};
        case TBlockOutcome::Doubtful:
          return {kDoubtful, call.m_iDecidingValue};
        case TBlockOutcome::Pass:
          break;
      }
    }
  }
  // Step 7: the closing checks of White's material.
  const TMaterialVerdict material = RunClosingMaterialChecks(board);
  if (material.m_ucResult != 0) return {material.m_ucResult, material.m_cCode};
  // Step 8: no block decided; undecided when one of them said so.
  return {call.m_bUndecided ? kUndecided : kNoObjection, 0};
}

template <bool LogMoves>
std::uint8_t CheckReply(TChessboard* board, TMove* reply) {
  // The exact search (no SH_ bit) is never pruned here.
  if (board->m_uiSpecialHeuristics == 0) return kNoObjection;
  TAnswer answer;
  {
    const TDoubtfulCheckNesting nesting(board);
    answer = Judge(board, reply);
  }
  if constexpr (LogMoves) {
    if ((answer.m_ucResult == kDoubtful || answer.m_ucResult == kLost) && answer.m_iDecidingValue != 0)
      StateOf(board).m_MovesLog.m_iDecidingHeuristic = answer.m_iDecidingValue;
  }
  return answer.m_ucResult;
}

}  // namespace

}  // namespace reply_checks

std::uint8_t IsMateDoubtfulAfterBlackMove(TChessboard* board, TMove* reply) {
  return reply_checks::CheckReply<false>(board, reply);
}

std::uint8_t IsMateDoubtfulAfterBlackMoveLogged(TChessboard* board, TMove* reply) {
  return reply_checks::CheckReply<true>(board, reply);
}
