/*
 * Settles, before candidates are scored, whether stored endgame data can help at this node. A gate
 * on depth, men and plies comes first, then the precalculated register, and the tablebase is asked
 * only when the register has no answer. The tablebase's reply reorders the call's move array in
 * place and lowers its count, so moves beyond the count are still there, behind the kept ones.
 * Apart from that chain, KeepPromotedQueen may change the board's heuristic word and key.
 */
#include "heuristics/filter/entry_probes.h"

#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/global_register.h"
#include "board/global_register_registry.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/position_type.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_lift.h"
#include "heuristics/filter/reply_check_stand_ins.h"
#include "predicates/blocked_positions.h"
#include "problem/chess_problem.h"
#include "tablebase/candidate_answers.h"
#include "tablebase/root_move_filter.h"

namespace {

// Both kings are included, so at most five other men may be on the board.
constexpr int MAX_PROBED_MEN = 7;
// From this many plies on a register may be fetched for the node; one that is read from a file
// needs FILE_READ_PLIES.
constexpr std::uint16_t REGISTER_PLIES = 11;
constexpr std::uint16_t FILE_READ_PLIES = 13;

int MenBesideKings(const TChessboard* b) {
  int n = 0;
  for (const std::uint8_t c : b->m_ucFigureCounts) n += c;
  return n;
}

// The run's tablebase, when the problem carries one.
const TSolveTablebase* TablebaseOf(const TChessboard* board) {
  // The problem's root move filter may be of another type; the cast then gives null, which callers
  // take as having no tablebase.
  const TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr) return nullptr;
  const auto* source = dynamic_cast<const TTablebaseRootMoveFilter*>(problem->m_pRootMoveFilter);
  return source != nullptr ? &source->Tablebase() : nullptr;
}

// Without a tablebase levels is 1, so the gate still opens near the root for the register's sake.
// With 21 root plies and 17 left, d is 2: more than two levels are needed, and 17 just meets 2 * 2
// + 13.
bool IsProbeGateOpen(const TChessboard* board, const TSolveTablebase* tablebase) {
  // The White moves made since the root, halved as an arithmetic shift.
  const int d = (board->m_usRootPlies - board->m_usPliesLeft) >> 1;
  const std::int16_t levels = tablebase != nullptr ? tablebase->m_Settings.m_shLichessLevels : 1;
  const TChessProblem* problem = ProblemOf(board);
  const std::int16_t problemLevels = problem != nullptr ? problem->m_shLichessLevelsOption : -1;
  if (!(d < levels || (problemLevels > 0 && d < problemLevels))) return false;
  return MenBesideKings(board) + 2 <= MAX_PROBED_MEN && board->m_usPliesLeft >= 2 * d + 13;
}

// A register can be file-backed itself or through its packed buffer, so both are asked.
bool IsFileRead(const TGlobalRegister* reg) {
  if (reg->IsFileBacked()) return true;
  const CRandomAccessPackedBufferBase* packed = reg->GetPackedBuffer();
  return packed != nullptr && packed->IsFileBacked();
}

void SetRegisterFlag(TChessboard* board, bool on) {
  board->m_usNodeFlags = static_cast<std::uint16_t>(on ? board->m_usNodeFlags | NF_GLOBAL_REGISTER
                                                       : board->m_usNodeFlags & ~NF_GLOBAL_REGISTER);
}

// Step 2: true when the precalculated data answer the node (the tablebase
// is then not asked).
bool ProbeGlobalRegisterAtEntry(TChessboard* board) {
  // On each way out the node flag is written with the same value that is returned, so no older
  // flag survives a probe.
  const int n = MenBesideKings(board);
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const bool root = board->m_usPliesLeft == board->m_usRootPlies;
  // A memory ratio of 0 switches off fetching only; a register that is already loaded can still be
  // found by the second half.
  if (board->m_usPliesLeft >= REGISTER_PLIES && EngineSettingsOf(board).m_uiMaxMemRatioForPrecalculatedData != 0) {
    if (n == 0) {
      SetRegisterFlag(board, false);
      return false;
    }
    bool test = n <= 5;
    if (!test) {
      const TMove last = board->m_LastMove;
      const bool lastTookOrPromoted =
          board->m_pParent != nullptr &&
          ((!last.IsNull() && board->m_pParent->m_ucSquares[last.m_ucTo] != EMPTY) || last.PromotionKind() != 0);
      const bool singleQueen = (board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) != 0;
      if (singleQueen || ((root || lastTookOrPromoted) && (AreBlackPiecesBlockedWithoutWhiteQueen(board, false) ||
                                                           AreBlackPiecesBlockedWithoutWhiteQueen(board, true)))) {
        if (!root && fc[FC_WHITE_QUEENS] == 0) {
          SetRegisterFlag(board, false);
          return false;
        }
        test = true;
      }
    }
    if (test) {
      // A null register does not end the probe: control falls through to the second half. One read
      // from a file with too few plies does end it, with false.
      const TGlobalRegisterPin reg(GetGlobalRegisterForNode(board));
      if (reg) {
        if (IsFileRead(reg.get()) && board->m_usPliesLeft < FILE_READ_PLIES) {
          SetRegisterFlag(board, false);
          return false;
        }
        SetRegisterFlag(board, true);
        return true;
      }
    }
  }
  // Step 2, second half: a register already held as a plain array.
  if (board->m_usPliesLeft < 3 || (board->m_usPliesLeft < 5 && fc[FC_WHITE_QUEENS] == 0)) {
    SetRegisterFlag(board, false);
    return false;
  }
  const bool ready = IsGlobalRegisterReadyForType(GetPosType(board));
  SetRegisterFlag(board, ready);
  return ready;
}

// The candidates whose move is in `keep` first (in their order), the others
// after them (in theirs).
int PartitionMoves(TMove* moves, int count, bool (*keepTest)(const void*, TMove), const void* context) {
  // The others wait in rest, so writing kept moves to the front loses nothing: A B C D with B and
  // D kept becomes B D A C, and 2 is returned. count must not exceed FILTER_MAX_CANDIDATES.
  TMove rest[FILTER_MAX_CANDIDATES];
  int kept = 0, others = 0;
  for (int i = 0; i < count; ++i) {
    if (keepTest(context, moves[i]))
      moves[kept++] = moves[i];
    else
      rest[others++] = moves[i];
  }
  std::copy(rest, rest + others, moves + kept);
  return kept;
}

bool GroupHolds(const std::set<TTablebaseGroupMove>& group, TMove move) {
  // Promotion kinds are compared as well as squares, so promotions to different pieces on one
  // square stay separate moves.
  for (const TTablebaseGroupMove& g : group)
    if (g.m_ucFrom == move.m_ucFrom && g.m_ucTo == move.m_ucTo &&
        (g.m_ucPromotion & MOVE_PROMOTION_MASK) == move.PromotionKind())
      return true;
  return false;
}

// The vectors hold pointers into the caller's groups, which must outlive this object.
struct TDistanceSets {
  std::vector<const std::set<TTablebaseGroupMove>*> mating, winning, failing;
  bool Holds(const std::vector<const std::set<TTablebaseGroupMove>*>& sets, TMove move) const {
    return std::any_of(sets.begin(), sets.end(), [&](const auto* set) { return GroupHolds(*set, move); });
  }
};

}  // namespace

void KeepPromotedQueen(TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  if (board->m_ucSearchMode >= 2 || (board->m_uiSpecialHeuristics & SH_SAVEQUEENROOK)) return;
  if (fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] != 1) return;
  const TChessboard* parent = board->m_pParent;
  // White is to move, so the board's last move is Black's reply and the parent's last move is
  // White's promotion.
  if (parent == nullptr || parent->m_pParent == nullptr || parent->m_LastMove.PromotionKind() != KIND_QUEEN) return;
  const int queen = parent->m_LastMove.m_ucTo;
  // Black's reply landed on the queen's square, so the new queen is already gone.
  if (board->m_LastMove.m_ucTo == queen) return;
  std::uint8_t flights;
  {
    // With the king lifted, White's lines run on through its square, so a square behind it on such
    // a line is not taken for a flight. The inner block ends the lift before the board is used
    // again.
    const TSquareLift lift(board, board->BlackKingSquare());
    flights = CountBlackKingFlightSquares(board);
  }
  // Black must have two flights, or one flight and a pawn that can move.
  if (flights < 1 || (flights == 1 && !CanAnyBlackPawnMove(board))) return;
  TAttackerList attackers;
  if (ListUnpinnedBlackAttackersWithXRays(board, FileOf(queen), RankOf(queen), attackers) != 0) return;
  // The key is computed from the board after the bit is set; in the other order it would not match
  // the new heuristic word.
  board->m_uiSpecialHeuristics |= SH_SAVEQUEENROOK;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

std::pair<int, int> PruneMovesByTablebaseDistances(const TChessboard* board, TMove* moves, int count,
                                                   const TTablebaseMoveGroups& groups) {
  // Step 1: the three sets.
  const int p = board->m_usPliesLeft;
  TDistanceSets sets;
  int mates = 0;
  for (const auto& [code, group] : groups) {
    // With 15 plies left, code 9 is a mate in time, while 21, if below TB_CODE_WIN, is one that
    // comes too late. A code that fits no branch puts its moves in no set.
    if (code > 0 && code <= p) {
      sets.mating.push_back(&group);
      // This counts the group's entries, not the candidates found among them.
      mates += static_cast<int>(group.size());
    } else if (code == TB_CODE_WIN) {
      sets.winning.push_back(&group);
    } else if (code == TB_CODE_DRAW || (code > 0 && code < TB_CODE_WIN)) {
      sets.failing.push_back(&group);
    }
  }
  int kept = count;
  if (!sets.mating.empty() || !sets.winning.empty()) {
    // Steps 2 and 4: the mating moves, then the winning ones, first.
    kept = PartitionMoves(
        moves, count,
        [](const void* c, TMove m) {
          return static_cast<const TDistanceSets*>(c)->Holds(static_cast<const TDistanceSets*>(c)->mating, m);
        },
        &sets);
    // The second pass sees only the tail, so the mating moves keep their place and its result is
    // added: with 2 mating and 3 winning moves out of 10 it sorts 8 and kept becomes 5.
    kept += PartitionMoves(
        moves + kept, count - kept,
        [](const void* c, TMove m) {
          return static_cast<const TDistanceSets*>(c)->Holds(static_cast<const TDistanceSets*>(c)->winning, m);
        },
        &sets);
  } else if (!sets.failing.empty()) {
    // Step 3: the moves that draw or mate too late go behind.
    kept = PartitionMoves(
        moves, count,
        [](const void* c, TMove m) {
          // The test is negated, so moves in no failing group stay in front; if all candidates
          // fail, kept is 0.
          return !static_cast<const TDistanceSets*>(c)->Holds(static_cast<const TDistanceSets*>(c)->failing, m);
        },
        &sets);
  }
  return {kept, mates};
}

bool ProbeRegisterAndTablebase(TFilterCall& call) {
  TChessboard* board = call.m_pBoard;
  const TSolveTablebase* tablebase = TablebaseOf(board);
  if (!IsProbeGateOpen(board, tablebase)) return false;
  // Step 2: the precalculated data.
  if (ProbeGlobalRegisterAtEntry(board)) return false;
  // Step 3: the tablebase, through the cache; no service, no answer.
  if (tablebase == nullptr || tablebase->m_pService == nullptr) return false;
  TMove collected[FILTER_MAX_CANDIDATES];
  // The tablebase step works on a copy, because the original list is needed afterwards to find the
  // moves it left out.
  std::copy(call.m_pMoves, call.m_pMoves + call.m_iCount, collected);
  TTablebaseMoveGroups groups;
  const TTablebaseCandidateAnswer answer = ApplyTablebaseToWhiteCandidates(
      *tablebase->m_pService, tablebase->m_Settings, board, collected, call.m_iCount, groups);
  if (!answer.m_bAnswered) return false;
  // Step 4: the collected moves (with their tablebase byte) first, the
  // others behind, so that the list stays a permutation.
  const int kept = answer.m_nCount;
  int others = 0;
  TMove rest[FILTER_MAX_CANDIDATES];
  // The left-out moves must be gathered before the copies below overwrite the call's list.
  for (int i = 0; i < call.m_iCount; ++i)
    if (std::none_of(collected, collected + kept, [&](TMove k) { return MovesEqual(k, call.m_pMoves[i]); }))
      rest[others++] = call.m_pMoves[i];
  std::copy(collected, collected + kept, call.m_pMoves);
  std::copy(rest, rest + others, call.m_pMoves + kept);
  call.m_iCount = kept;
  // Step 5: the tablebase bytes.
  for (int i = 0; i < kept; ++i) call.m_ucTablebaseBytes[i] = call.m_pMoves[i].m_ucExtra;
  call.m_bTablebase = true;
  // Steps 6 to 8: a decisive answer orders the moves; even a mate it names
  // ends the call only as an order: outside data never proves a mate.
  if (!answer.m_bDecisive) return false;
  // Only the moves kept so far are sorted again; those already behind them are not touched.
  const auto [count, mates] = PruneMovesByTablebaseDistances(board, call.m_pMoves, call.m_iCount, groups);
  call.m_iCount = count;
  // The bytes follow their moves.
  for (int i = 0; i < count; ++i) call.m_ucTablebaseBytes[i] = call.m_pMoves[i].m_ucExtra;
  // Moves that merely win are brought forward too, but the call ends here only when a group mates
  // within the plies.
  return mates != 0;
}
