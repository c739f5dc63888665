#include "search/register_key_move.h"

#include "board/global_register_registry.h"
#include "board/legal_move_counts.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/register_comparability.h"
#include "board/search_context.h"
#include "predicates/register_reply_proofs.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "register/temporary_chessboard_register.h"
#include "search/mate_in_one.h"
#include "search/short_mate_register.h"

namespace {

constexpr std::uint16_t kMinLookupPlies = 3;
// The temporary register's "a mate stored under the heuristics key" answer.
constexpr std::uint8_t kDoubtfulMate = 253;
// Answers from 1 to this are mates within the plies.
constexpr std::uint8_t kLastMateAnswer = 127;

enum class TReplyVerdict : std::uint8_t { Proven, Refuted, Unproven };

bool QuickerMateProbeWithExtraMoves(const TChessboard* b) {
  const TSearchStatePlain& st = StateOf(b);
  return st.m_Counters.m_ucQuickerMateNesting != 0 && st.m_Counters.m_usQuickerMateRegisterMoves != 0;
}

// The register gate (deep root, 3 plies or a probe with extra moves) and the
// comparability test.
bool MayLookUpHere(const TChessboard* b) {
  return (b->m_usPliesLeft >= kMinLookupPlies || QuickerMateProbeWithExtraMoves(b)) &&
         short_mate_register::MayLookUp(b);
}

TReplyVerdict FromTemporaryRegister(TChessboard* reply, std::uint16_t plies) {
  if (!MayLookUpHere(reply)) return TReplyVerdict::Unproven;
  const std::uint8_t answer =
      short_mate_register::LookupWithHeuristics(reply, plies == OWN_PLIES ? reply->m_usPliesLeft : plies);
  if (answer >= REGISTER_MATE && answer <= kLastMateAnswer) return TReplyVerdict::Proven;
  if (answer == kDoubtfulMate || answer == REGISTER_UNKNOWN) return TReplyVerdict::Unproven;
  return TReplyVerdict::Refuted;
}

// The register is handed back on every path.
TReplyVerdict FromGlobalRegister(TChessboard* reply, std::uint16_t plies) {
  TGlobalRegister* reg = FindGlobalRegisterForReply(reply);
  if (reg == nullptr) return TReplyVerdict::Unproven;
  TReplyVerdict verdict = TReplyVerdict::Unproven;
  if (HasNoCastlingOrEnPassantRights(reply)) {
    const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg->IsMateByIndex(reply));
    // OWN_PLIES bounds the mate by the reply's own plies, as in the
    // temporary register: a longer mate proves nothing within them.
    const std::uint16_t within = plies == OWN_PLIES ? reply->m_usPliesLeft : plies;
    if (answer.IsKnown())
      verdict = answer.m_Verdict == TGlobalRegisterVerdict::Mate && answer.MatesWithin(within) ? TReplyVerdict::Proven
                                                                                               : TReplyVerdict::Refuted;
  }
  TouchGlobalRegister(reg, false);
  return verdict;
}

// A made reply: the temporary register, a mate in one, the global register,
// the first that answers.
TReplyVerdict JudgeReply(TChessboard* reply, int plies) {
  const auto asked = static_cast<std::uint16_t>(plies);
  const TReplyVerdict stored = FromTemporaryRegister(reply, asked);
  if (stored != TReplyVerdict::Unproven) return stored;
  if (IsWhiteMateInOne(reply)) return TReplyVerdict::Proven;
  return FromGlobalRegister(reply, asked);
}

// Plies is what is left after the reply (OWN_PLIES for each reply's own);
// it may be 0 or less when the caller's count leaves no room.
std::int8_t JudgeAllReplies(TChessboard* board, int plies) {
  // No count left for a reply and White's mate (a key asked to mate within
  // one or two plies): only a mate on the board counts. The board may have
  // no plies left for a reply to be made on.
  if (plies <= 0)
    return board->m_cBlackKingChecker >= 0 && BlackHasLegalMove(board) == 0 ? REPLIES_PROVEN : REPLIES_REFUTED;
  TMove replies[MAX_MOVES];
  const std::uint8_t count = ListBlackRepliesOfSide(board, replies);
  // A doubtful reply, or none and no check (stalemate), refutes as well.
  std::int8_t answer = REPLIES_PROVEN;
  const TWalkAnswer walk = AnswerEveryListedBlackReply(board, replies, count, [&](TChessboard* reply) {
    const TReplyVerdict verdict = JudgeReply(reply, plies);
    if (verdict == TReplyVerdict::Unproven) answer = REPLIES_UNPROVEN;
    return verdict != TReplyVerdict::Refuted;
  });
  return walk == TWalkAnswer::Answered ? answer : REPLIES_REFUTED;
}

}  // namespace

TMove FindKeyMoveFromRegisters(TChessboard* board, std::uint16_t plies) {
  const TMove none{};
  if (!MayLookUpHere(board)) return none;
  const int asked = plies == 0 ? board->m_usPliesLeft : plies;
  TMove moves[MAX_MOVES];
  const std::uint8_t count = ListWhiteMovesOfSide(board, moves);
  for (std::uint8_t i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return none;
    TMove move = moves[i];
    // A move whose line make-move cuts (255) is not a proven key.
    if (MakeWhiteMove(child, move) != MAKE_MOVE_MADE) continue;
    if (JudgeAllReplies(child, asked - 2) == REPLIES_PROVEN) return move;
  }
  return none;
}

std::int8_t AllBlackRepliesMateInRegisters(TChessboard* board, std::uint16_t plies) {
  if (plies == OWN_PLIES) return JudgeAllReplies(board, OWN_PLIES);
  return JudgeAllReplies(board, plies == 0 ? board->m_usPliesLeft - 1 : plies);
}

std::uint8_t LookupTemporaryRegisterForPlies(TChessboard* board) {
  if (ProblemOf(board) == nullptr || FindTemporaryRegister(ProblemOf(board)) == nullptr) return 0;
  if (!IsRegisterComparable(board)) return 0;
  const std::uint8_t answer = short_mate_register::LookupWithHeuristics(board, board->m_usPliesLeft);
  return answer >= REGISTER_MATE && answer <= kLastMateAnswer ? 1 : 0;
}
