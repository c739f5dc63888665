#include "session/defence_register_lookups.h"

#include <map>
#include <optional>

#include "board/global_register_answer.h"
#include "board/global_register_registry.h"
#include "board/heuristics_key.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/men_on_board.h"
#include "board/register_comparability.h"
#include "board/special_heuristic_bits.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/quicker_mate_probes.h"
#include "search/register_key_move.h"
#include "session/defence_searches.h"

namespace {

constexpr int kMaxGlobalRegisterMen = 7;
// A reply without a mate at all outranks every mate length.
constexpr std::int16_t kEscapes = 0x7FFF;
constexpr int kManyMen = 12;
constexpr int kLongSecondMate = 13;
constexpr std::uint16_t kQuickerMatePlies = 13;
constexpr std::uint16_t kQuickerMatePliesManyMen = 11;

TChessboard* MakeReplyOnChild(TChessboard* board, TMove reply, std::uint8_t& made) {
  TChessboard* child = CopyIntoChildSlot(board);
  made = child != nullptr ? MakeBlackMove(child, reply, false) : MAKE_MOVE_REFUSED;
  return child;
}

TLastMoveText ReplyText(TChessboard* board, TMove reply) {
  std::uint8_t made = MAKE_MOVE_REFUSED;
  TChessboard* child = MakeReplyOnChild(board, reply, made);
  return made == MAKE_MOVE_REFUSED ? TLastMoveText{reply, {}} : LastMoveToString(child);
}

// The precalculated data's word on the position after a reply, read through
// the one typed reading; no register, a right in play or one-colour play
// give no answer.
std::optional<TGlobalRegisterAnswer> GlobalRegisterAnswerAfter(const TChessboard* reached) {
  const TGlobalRegisterPin reg(GetGlobalRegisterForNode(reached));
  if (!reg || !HasNoCastlingOrEnPassantRights(reached)) return std::nullopt;
  return ReadGlobalRegisterPlies(reg->IsMateByIndex(reached));
}

// The replies the global-register answer keeps, each with whether it holds
// out beyond the plies left.
struct TKeptReplies {
  std::int16_t m_shBest = DEFENCE_NO_ANSWER;
  int m_iBestIndex = -1;
  std::map<int, bool> m_mapReplies;
};

void Keep(TKeptReplies& kept, int index, std::int16_t value, bool holdsOut, bool quick) {
  if (value == kEscapes) {
    // Every escape is kept; the last one is shown first.
    if (quick && kept.m_shBest < kEscapes) kept.m_mapReplies.clear();
    kept.m_shBest = kEscapes;
    kept.m_iBestIndex = index;
    kept.m_mapReplies[index] = true;
  } else if (value > kept.m_shBest) {
    if (quick) kept.m_mapReplies.clear();
    kept.m_shBest = value;
    kept.m_iBestIndex = index;
    kept.m_mapReplies[index] = holdsOut;
  } else if (value == kept.m_shBest) {
    kept.m_mapReplies[index] = holdsOut;
  } else if (!quick && holdsOut) {
    kept.m_mapReplies[index] = true;
  }
}

// The temporary register's mate length after a reply (0 a stored no-mate,
// -1 not stored), completed by the short mate tests and the register proof
// of a key; false when even they leave it open.
bool ReplyMateLength(TChessboard* reached, int& n) {
  TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(ProblemOf(reached));
  n = -1;
  if (reg != nullptr) {
    TOneColourMarker marker(reached);
    const std::int16_t known = reg->GetShortestKnownMate(reached->m_usPliesLeft, reached, 0, 0);
    if (known > 0)
      n = known;
    else if (known == 0)
      n = 0;
  }
  if (n != -1 && n != 3 && n != 5 && n != 7) return true;
  const bool stored = n != -1;
  if (IsWhiteMateInOne(reached)) {
    n = 1;
  } else if (n != 3) {
    if (WhiteMatesInTwo(reached)) {
      n = 3;
    } else if (n == 5 || IsWhiteMateInThree(reached)) {
      n = 5;
    } else if (!stored) {
      const TMove key = FindKeyMoveFromRegisters(reached, 0);
      if (key.IsNull()) return false;
      n = reached->m_usPliesLeft;
    }
  }
  return true;
}

// Drops the moves of the longest entry after which a quicker mate is found
// without heuristics; false when the routine must leave the answer open.
bool ConfirmLongestEntry(TChessboard* board, std::map<int, std::vector<int>>& lengths, const TMove* replies, bool all) {
  if (lengths.size() < 2) return true;
  const int longest = lengths.rbegin()->first;
  const int second = std::next(lengths.rbegin())->first;
  const int men = MenOnBoard(board);
  // Only a long second mate leaves the longest in doubt.
  if (second < kLongSecondMate || (second == kLongSecondMate && men <= kManyMen)) return true;
  if (all || longest == second + 2) return false;
  const std::uint16_t q = men > kManyMen ? kQuickerMatePliesManyMen : kQuickerMatePlies;
  std::vector<int>& entry = lengths.rbegin()->second;
  std::vector<int> kept;
  for (const int index : entry) {
    std::uint8_t made = MAKE_MOVE_REFUSED;
    TChessboard* reached = MakeReplyOnChild(board, replies[index], made);
    if (made != MAKE_MOVE_MADE) {
      kept.push_back(index);
      continue;
    }
    reached->m_uiSpecialHeuristics = 0;
    reached->m_ucSearchMode = 2;
    reached->m_iHeuristicsKey = ComputeHeuristicsKey(reached);
    if (!LookForQuickerMateWithinPlies(reached, q)) kept.push_back(index);
  }
  entry = kept;
  return !entry.empty();
}

}  // namespace

std::int16_t FindDefenceFromGlobalRegister(TChessboard* board, std::vector<TLastMoveText>& list, bool all) {
  // Step 1: only small material has data (or the single-queen pattern).
  if (MenOnBoard(board) > kMaxGlobalRegisterMen && (board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) == 0)
    return DEFENCE_NO_ANSWER;
  // Step 2: the legal replies.
  TMove replies[MAX_MOVES];
  const std::uint8_t count = ListLegalBlackReplies(board, replies);
  if (count == 0) return DEFENCE_NO_ANSWER;
  // Step 3: every reply judged by the data.
  const bool quick = !all;
  const int plies = board->m_usPliesLeft;
  TKeptReplies kept;
  bool everyReplyAnswered = true;
  for (std::uint8_t i = 0; i < count; ++i) {
    std::uint8_t made = MAKE_MOVE_REFUSED;
    TChessboard* reached = MakeReplyOnChild(board, replies[i], made);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) {
      // White cannot mate after it by the material rules.
      Keep(kept, i, kEscapes, true, quick);
      continue;
    }
    const std::optional<TGlobalRegisterAnswer> answer = GlobalRegisterAnswerAfter(reached);
    if (!answer || !answer->IsKnown()) {
      everyReplyAnswered = false;
      continue;
    }
    if (answer->m_Verdict == TGlobalRegisterVerdict::NoMate) {
      Keep(kept, i, kEscapes, true, quick);
      continue;
    }
    const auto length = static_cast<std::int16_t>(answer->m_usPlies);
    Keep(kept, i, length, plies < length, quick);
  }
  // Step 4: an answer only when every reply had one, or one escapes.
  if ((kept.m_shBest != kEscapes && !everyReplyAnswered) || kept.m_iBestIndex < 0) return DEFENCE_NO_ANSWER;
  // Step 5: the best reply first, then those alike.
  const bool bestHoldsOut = kept.m_mapReplies[kept.m_iBestIndex];
  list.push_back(ReplyText(board, replies[kept.m_iBestIndex]));
  if (all)
    for (const auto& [index, holdsOut] : kept.m_mapReplies)
      if (index != kept.m_iBestIndex && holdsOut == bestHoldsOut) list.push_back(ReplyText(board, replies[index]));
  // Step 6: the best entry's answer.
  return kept.m_shBest == kEscapes ? DEFENCE_ESCAPES : kept.m_shBest;
}

namespace {

std::uint8_t AskTemporaryRegister(TChessboard* board, std::vector<TLastMoveText>& list, bool all) {
  // Step 1: an empty list; nothing to ask with two plies or fewer.
  list.clear();
  if (board->m_usPliesLeft <= 2) return REGISTER_UNDECIDED;
  TMove replies[MAX_MOVES];
  const std::uint8_t count = ListBlackReplies(board, replies);
  // Step 2: pass 1 looks for defences; pass 2, only without one, measures.
  bool defenceFound = false;
  std::map<int, std::vector<int>> lengths;
  for (int pass = 1; pass <= 2 && !(pass == 2 && defenceFound); ++pass) {
    for (std::uint8_t i = 0; i < count; ++i) {
      std::uint8_t made = MAKE_MOVE_REFUSED;
      TChessboard* reached = MakeReplyOnChild(board, replies[i], made);
      if (made == MAKE_MOVE_REFUSED) continue;
      if (made == MAKE_MOVE_DOUBTFUL || !IsRegisterComparable(reached)) return REGISTER_UNDECIDED;
      int n = -1;
      if (!ReplyMateLength(reached, n)) return REGISTER_UNDECIDED;
      if (pass == 2)
        while (n > 3 && !FindKeyMoveFromRegisters(reached, static_cast<std::uint16_t>(n - 2)).IsNull()) n -= 2;
      if (n == 0) {
        defenceFound = true;
        if (pass == 1) list.push_back(LastMoveToString(reached));
      } else if (pass == 2) {
        lengths[n].push_back(i);
      }
    }
  }
  // Step 3: every reply mated: those that hold out longest.
  if (list.empty() && !lengths.empty()) {
    if (!ConfirmLongestEntry(board, lengths, replies, all)) return REGISTER_UNDECIDED;
    for (const int index : lengths.rbegin()->second) list.push_back(ReplyText(board, replies[index]));
  }
  // Step 4: defences found, every reply mated, or no answer.
  if (defenceFound) return REGISTER_DEFENCES_FOUND;
  return list.empty() ? REGISTER_UNDECIDED : REGISTER_EVERY_REPLY_MATED;
}

}  // namespace

std::uint8_t FindDefenceFromTemporaryRegister(TChessboard* board, std::vector<TLastMoveText>& list, bool all) {
  const std::uint8_t answer = AskTemporaryRegister(board, list, all);
  // Without an answer nothing it met on the way is shown.
  if (answer == REGISTER_UNDECIDED) list.clear();
  return answer;
}
