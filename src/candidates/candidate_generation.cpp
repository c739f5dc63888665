/*
 * Builds the list of White moves that a search node will try. One compile-time step list,
 * RunSteps, serves every level in three modes, and each step appends to a caller-owned list and
 * passes the running count on. Run-time levels reach it through dispatch tables indexed by the
 * verify flag and the folded level. The list ends with an optional hint from the problem's sort
 * indications, which is added only after it has proved legal and new. The steps must keep their
 * order, because the checks are written from index 0 and later steps append behind them.
 */
#include "candidates/candidate_generation.h"

#include <array>
#include <utility>

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/search_context.h"
#include "candidates/candidate_classes.h"
#include "candidates/candidate_list.h"
#include "candidates/pawn_advances.h"
#include "candidates/root_candidates.h"
#include "candidates/threat_move_collectors.h"
#include "predicates/en_prise.h"
#include "predicates/side_move_lists.h"
#include "predicates/sixth_rank_pawn_moves.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_checking_moves.h"
#include "problem/chess_problem.h"

using board_geometry::Abs;

namespace {

// Node runs the plain step list, Root adds the root threat moves and an optional given move, and
// FirstHit returns as soon as a leading step has found something.
enum class TGenerationMode : std::uint8_t { Node, Root, FirstHit };

constexpr int FEW_FLIGHTS = 2;
constexpr std::uint16_t LONG_PROBLEM_PLIES = 23;
constexpr std::uint16_t NEAR_ROOT_PLIES = 5;
constexpr int PROMOTION_MINOR_LIMIT = 3;

// Every value but CHECKER_NONE counts as check, including one that names no square.
bool InCheck(const TChessboard* board) { return board->m_cWhiteKingChecker != CHECKER_NONE; }

// Step 1: White's legal checks, from index 0, with zero fourth bytes.
std::uint8_t LegalChecks(TChessboard* board, TMove* list) {
  // Writes from index 0 whatever the list held, so it has to run before the steps that append.
  std::uint8_t count = GenerateWhiteCheckingMoves(board, list);
  if (count != 0) count = DropIllegalWhiteMoves(board, list, count);
  for (int i = 0; i < count; ++i) list[i].m_ucExtra = 0;
  return count;
}

// The Black king (lifted) has at most two flight squares.
bool HasFewFlights(TChessboard* board) { return CountBlackKingFlightsKingLifted(board) <= FEW_FLIGHTS; }

// The in-check collector of levels 1 and 2 runs at the root of a line, when
// White was not in check two plies earlier, or when the checker is a man
// other than an ordinary pawn that Black has just moved en prise and White
// can take without stalemating.
bool InCheckCollectorApplies(TChessboard* board) {
  // The parent is the position before Black's last move and its parent the one before White's, so
  // the grandparent's checker field tells whether White was in check two plies ago.
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr) return true;
  if (parent->m_pParent != nullptr && parent->m_pParent->m_cWhiteKingChecker == CHECKER_NONE) return true;
  const std::int8_t checker = board->m_cWhiteKingChecker;
  // The range test comes first because the value indexes the board below. A checker that is not on
  // the target of Black's last move, as in a discovered check, does not qualify.
  if (checker < 0 || checker >= 64 || checker != board->m_LastMove.m_ucTo) return false;
  if (board->m_ucSquares[checker] == BLACK_PAWN) return false;
  return IsMovedFigureEnPrise(board) && !AreAllWhiteMovesStalemating(board, checker);
}

// White's previous move took the Black queen.
bool TookBlackQueen(const TChessboard* board) {
  // White's last move is stored in the parent, but its victim can only be seen one board further
  // back, on the target square before the capture. With fewer than two earlier boards the answer
  // is false.
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr || parent->m_pParent == nullptr) return false;
  return parent->m_pParent->m_ucSquares[parent->m_LastMove.m_ucTo] == BLACK_QUEEN;
}

// With one queen, rooks, bishops and knights are counted together: queen, rook and bishop give 2
// and allow promotions, while queen, two rooks and a knight give 3 and do not. Two queens always
// forbid them.
bool PromotionsAllowed(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_WHITE_QUEENS] == 0 ||
         (c[FC_WHITE_QUEENS] == 1 &&
          c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] < PROMOTION_MINOR_LIMIT);
}

// Level 5 near the root of a long problem takes the level-6 collector.
bool IsNearRootOfLongProblem(const TChessboard* board) {
  // True while at most five plies have been played. With 25 root plies, 21 left gives 26 >= 25 and
  // qualifies, while 19 left gives 24 and does not.
  return board->m_usRootPlies >= LONG_PROBLEM_PLIES && board->m_usPliesLeft + NEAR_ROOT_PLIES >= board->m_usRootPlies;
}

// Only level 5 can be redirected at run time; every other level is bound to its own collector at
// compile time.
template <int Level, bool VerifyHeuristics, TCollectorReach Reach>
std::uint8_t CollectorOfLevel(TChessboard* board, std::uint8_t count, TMove* list) {
  if constexpr (Level == 5)
    if (IsNearRootOfLongProblem(board)) return AppendThreatMovesOfLevel<6, VerifyHeuristics, Reach>(board, count, list);
  return AppendThreatMovesOfLevel<Level, VerifyHeuristics, Reach>(board, count, list);
}

// The one step list of every level. In first-hit mode a leading step starts
// from an empty list and ends the call as soon as it yields a move; the
// steps from the queen-or-checker captures on (and the repetition collector
// of levels 1 and 2) form the tail, which appends from count 0.
template <int Level, bool VerifyHeuristics, TGenerationMode Mode>
std::uint8_t RunSteps(TChessboard* board, TMove* list, bool repetition, const TMove* rootMove) {
  static_assert(Level >= 0 && Level < CANDIDATE_LEVELS);
  // Level 0 never uses the flag, so the dispatch tables must map both series to the false instance
  // or this assertion stops the build.
  static_assert(Level != 0 || !VerifyHeuristics, "level 0 has one instance for both series");
  constexpr bool kFirst = Mode == TGenerationMode::FirstHit;
  constexpr TCollectorReach kReach = kFirst ? TCollectorReach::FirstHit : TCollectorReach::FullList;
  std::uint8_t count = 0;
  // A leading step's result; in first-hit mode a non-empty one ends the call.
  const auto lead = [&](std::uint8_t result) {
    // Steps return the new total, not the number added, so the result replaces count. Outside
    // first-hit mode this is always false and the step list runs on.
    count = result;
    return kFirst && count != 0;
  };

  // Level 0 has the checks as its single leading step and then goes straight to the tail.
  if constexpr (Level == 0) {
    if (lead(LegalChecks(board, list))) return count;
  } else if constexpr (Level <= 2) {
    if (lead(LegalChecks(board, list))) return count;
    if (HasFewFlights(board) && lead(GenerateWhitePawnMoves(board, count, list))) return count;
    if (InCheck(board) && lead(AppendCheckEvasionsWithThreat(board, count, list))) return count;
    if (lead(AppendSafeCapturesThreateningMate<kFirst>(board, count, list))) return count;
    if constexpr (Level == 2)
      if (lead(AppendPawnMovesThreateningMate<kFirst>(board, count, list))) return count;
    if (lead(AppendBishopMovesThreateningMate<kFirst>(board, count, list))) return count;
    // The full-list form is used even in first-hit mode, so this step can hand back several moves
    // before the call ends.
    if (InCheck(board) && InCheckCollectorApplies(board) &&
        lead(AppendThreatMovesOfLevel<3, false, TCollectorReach::FullList>(board, count, list)))
      return count;
    // Assigned without lead, so moves found here do not end a first-hit call and the steps below
    // still append to them.
    if (repetition) count = AppendThreatMovesOfLevel<6, VerifyHeuristics, kReach>(board, count, list);
  } else {
    // From level 3 up there is no separate step for checks. Count is still 0 here, so the pawn
    // moves open the list.
    if (HasFewFlights(board) && lead(GenerateWhitePawnMoves(board, 0, list))) return count;
    if (InCheck(board) && lead(AppendCheckEvasionsWithThreat(board, count, list))) return count;
    if (lead(CollectorOfLevel<Level, VerifyHeuristics, kReach>(board, count, list))) return count;
    if (lead(AppendBatterySliderMoves(board, count, list))) return count;
    if (lead(AppendLoneQueenCaptures(board, count, list))) return count;
    if (TookBlackQueen(board) && lead(AppendPawnAdvancesAfterQueenCapture<Level>(board, count, list))) return count;
  }

  // These two follow the leading steps so that they append to what those found. A null rootMove
  // means there is no extra move to add.
  if constexpr (Mode == TGenerationMode::Root) {
    count = AppendRootThreatMoves(board, count, list);
    if (rootMove != nullptr) count = AppendRootMove(board, count, list, *rootMove);
  }
  // The tail is not wrapped in lead: in first-hit mode each of these steps may still add to the
  // list after an earlier one has. This one needs at least two White queens.
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] >= 2) count = AppendQueenOrCheckerCaptures<kFirst>(board, count, list);
  // The search context is read here without a null test, so a board generated at level 5 or above
  // must have one attached.
  if constexpr (Level >= 5)
    if (board->m_pSearchContext->m_State->m_ForcedMate->m_bForcedMateKingZoneCaptures)
      count = AppendCapturesNearBlackKing(board, count, list);
  if constexpr (Level >= 1)
    if (PromotionsAllowed(board)) count = AppendWhitePromotions(board, count, list);
  return AppendSortIndicationHint(board, count, list);
}

// The move of an indication, or a null move when it names no square.
TMove IndicatedMove(const TSortIndication& indication) {
  // The range test also covers the null move the caller tests for. The mask keeps only the
  // promotion bits, so other flags in the indication cannot make the move differ from a listed
  // one.
  if (indication.m_ucFrom > 63 || indication.m_ucTo > 63) return MakeMove(0, 0);
  return MakeMove(indication.m_ucFrom, indication.m_ucTo, indication.m_ucPromotion & MOVE_PROMOTION_MASK);
}

// The last `plies` moves that led to the board equal the first `plies`
// moves of the variant.
bool LineFollowsVariant(const TChessboard* board, const TVariant& variant, int plies) {
  if (static_cast<int>(variant.m_vMoves.size()) < plies) return false;
  const TChessboard* b = board;
  // Compares backwards while climbing the parents: for plies = 2 the board's last move must equal
  // move 1 of the variant and the parent's last move must equal move 0. Running out of parents
  // means no match.
  for (int i = plies - 1; i >= 0; --i) {
    if (b == nullptr || b->m_pParent == nullptr) return false;
    if (!MovesEqual(b->m_LastMove, variant.m_vMoves[static_cast<std::size_t>(i)].m_Move)) return false;
    b = b->m_pParent;
  }
  return true;
}

const TSortIndication* TakeIndication(const TChessboard* board, const std::vector<TSortIndication>& entries) {
  for (const TSortIndication& entry : entries) {
    // At the root there is no line to compare, so the first entry is taken whatever its variant or
    // move number.
    if (board->m_pParent == nullptr) return &entry;
    const int d = entry.m_shMoveNumber;
    // An entry for move d applies after d - 1 full moves: d = 3 compares 4 plies. The returned
    // pointer refers into the vector and lasts only as long as that vector is unchanged.
    if (entry.m_pSourceVariant != nullptr && d >= 2 && LineFollowsVariant(board, *entry.m_pSourceVariant, 2 * d - 2))
      return &entry;
  }
  return nullptr;
}

// Generates and filters White's whole move list, so legality is decided by the same routines that
// filter the checks. This is costly, and the caller runs the cheap geometric test first.
bool IsLegalWhiteMove(TChessboard* board, const TMove& move) {
  TMove moves[MAX_MOVES];
  std::uint8_t n = ListWhiteMovesOfSide(board, moves);
  n = DropIllegalWhiteMoves(board, moves, n);
  return HoldsMove(moves, n, move);
}

using TGenerator = std::uint8_t (*)(TChessboard*, TMove*, bool);

// Builds one function pointer per level. The condition on Levels turns the flag off for level 0,
// as RunSteps demands.
template <bool VerifyHeuristics, std::size_t... Levels>
constexpr std::array<TGenerator, sizeof...(Levels)> MakeDispatchTable(std::index_sequence<Levels...>) {
  return {&GenerateWhiteCandidates < static_cast<int>(Levels), VerifyHeuristics && Levels != 0 > ...};
}

template <bool VerifyHeuristics, std::size_t... Levels>
constexpr std::array<TGenerator, sizeof...(Levels)> MakeFirstHitTable(std::index_sequence<Levels...>) {
  return {&GenerateFirstWhiteCandidates < static_cast<int>(Levels), VerifyHeuristics && Levels != 0 > ...};
}

constexpr auto kLevels = std::make_index_sequence<CANDIDATE_LEVELS>();
// The first index is the verify flag (false is 0, true is 1) and the second the folded level.
constexpr std::array<std::array<TGenerator, CANDIDATE_LEVELS>, 2> kDispatch = {MakeDispatchTable<false>(kLevels),
                                                                               MakeDispatchTable<true>(kLevels)};
constexpr std::array<std::array<TGenerator, CANDIDATE_LEVELS>, 2> kFirstHitDispatch = {
    MakeFirstHitTable<false>(kLevels), MakeFirstHitTable<true>(kLevels)};

// 0 to 8 as they are, 9 to 12 as 9; -1 for any other level.
int FoldLevel(int level) {
  // Callers must test for -1 before indexing a table; they answer it with a count of 0 and leave
  // the list untouched.
  if (level < 0 || level > HIGHEST_FOLDED_LEVEL) return -1;
  return level < CANDIDATE_LEVELS ? level : CANDIDATE_LEVELS - 1;
}

}  // namespace

template <int Level, bool VerifyHeuristics>
std::uint8_t GenerateWhiteCandidates(TChessboard* board, TMove* list, bool repetition) {
  return RunSteps<Level, VerifyHeuristics, TGenerationMode::Node>(board, list, repetition, nullptr);
}

template <int Level, bool VerifyHeuristics>
std::uint8_t GenerateRootWhiteCandidates(TChessboard* board, TMove* list, const TMove* rootMove, bool repetition) {
  return RunSteps<Level, VerifyHeuristics, TGenerationMode::Root>(board, list, repetition, rootMove);
}

template <int Level, bool VerifyHeuristics>
std::uint8_t GenerateFirstWhiteCandidates(TChessboard* board, TMove* list, bool repetition) {
  return RunSteps<Level, VerifyHeuristics, TGenerationMode::FirstHit>(board, list, repetition, nullptr);
}

template <bool VerifyHeuristics>
std::uint8_t GenerateWhiteCandidatesForLevel(TChessboard* board, std::uint8_t level, TMove* list, bool repetition) {
  const int folded = FoldLevel(level);
  return folded < 0 ? 0 : kDispatch[VerifyHeuristics][static_cast<std::size_t>(folded)](board, list, repetition);
}

// Takes level and verify flag from the forced-mate settings instead of parameters. The cast turns
// a stored -1 into 255, which folds to -1 and yields no moves.
std::uint8_t GenerateFirstWhiteCandidatesForLevel(TChessboard* board, TMove* list, bool repetition) {
  const TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  const int folded = FoldLevel(static_cast<std::uint8_t>(state.m_ForcedMate->m_cForcedMateLevel));
  if (folded < 0) return 0;
  const bool verify =
      state.m_ForcedMate->m_cForcedMateWithOtherHeuristics == 1 || state.m_ForcedMate->m_bForcedMateCycleTwice;
  return kFirstHitDispatch[verify][static_cast<std::size_t>(folded)](board, list, repetition);
}

// Both plies of a full move share a number: with 7 root plies, 7 and 6 left give move 1, and 5
// left gives move 2.
int MoveNumberOfBoard(const TChessboard* board) { return (board->m_usRootPlies - board->m_usPliesLeft) / 2 + 1; }

std::uint8_t AppendSortIndicationHint(TChessboard* board, std::uint8_t count, TMove* list) {
  const TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr || board->m_pSearchContext == nullptr || !problem->m_SearchSortIndications) return count;
  const auto& byNumber = problem->m_SearchSortIndications->m_mapByMoveNumber;
  // Hints are also withheld while a quicker-mate search is nested, that is, while its counter is
  // not 0.
  if (byNumber.empty() || board->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting != 0) return count;
  const TSortIndication* taken = nullptr;
  // Entries filed under the current move number are tried first; those under key 0 serve as a
  // fallback when none of the former fits this line.
  for (const int key : {MoveNumberOfBoard(board), 0}) {
    const auto it = byNumber.find(static_cast<std::int16_t>(key));
    if (it != byNumber.end()) taken = TakeIndication(board, it->second);
    if (taken != nullptr || key == 0) break;
  }
  if (taken == nullptr) return count;
  const TMove hint = IndicatedMove(*taken);
  // A full list or a move already present leaves the count as it is, so the hint neither overruns
  // the capacity nor appears twice.
  if (hint.IsNull() || count >= CANDIDATE_CAPACITY || HoldsMove(list, count, hint)) return count;
  // A hint comes from a collection: make-move may see it only when it is one
  // of White's legal moves here.
  if (!IsMovePseudoLegal(board, hint) || !IsLegalWhiteMove(board, hint)) return count;
  list[count++] = hint;
  return count;
}

// Tests movement geometry and blocking men only. Whose turn it is, whether the king is left
// attacked and whether castling crosses attacked squares are left to the caller, which for hints
// is covered by IsLegalWhiteMove.
bool IsMovePseudoLegal(const TChessboard* board, const TMove& move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  if (from > 63 || to > 63) return false;
  // A move that stays on its square passes only when the special-rules flag is set.
  if (from == to) return (board->m_ucPlayFlags & PF_SPECIAL_RULES) != 0;
  const TFigureCode code = board->m_ucSquares[from];
  const int ff = FileOf(from), fr = RankOf(from), tf = FileOf(to), tr = RankOf(to);
  const int df = Abs(tf - ff), dr = Abs(tr - fr);
  const auto& sq = board->m_ucSquares;
  switch (KindOf(code)) {
    case KIND_KING: {
      if (df <= 1 && dr <= 1) return true;
      // What remains is castling: two files along one rank from the king's home square.
      if (fr != tr || ff != FileOf(E1) || df != 2) return false;
      const int home = code == WHITE_KING ? E1 : E8;
      if (from != home) return false;
      const TFigureCode rook = code == WHITE_KING ? WHITE_ROOK : BLACK_ROOK;
      // Going to the g-file needs the rook three squares to the right and the two between empty.
      // The other side needs the rook four squares to the left and all three between empty,
      // although the king crosses only two of them.
      if (tf == FileOf(G1)) return sq[home + 3] == rook && sq[home + 1] == EMPTY && sq[home + 2] == EMPTY;
      return sq[home - 4] == rook && sq[home - 1] == EMPTY && sq[home - 2] == EMPTY && sq[home - 3] == EMPTY;
    }
    case KIND_PAWN: {
      const bool white = IsWhite(code);
      const int forward = white ? 1 : -1;
      // Refusing pawns on the first and last ranks also keeps the square ahead, read below, on the
      // board.
      if (fr < 1 || fr > 6 || df > 1) return false;
      const int advance = tr - fr;
      if (df == 0) {
        if (sq[to] != EMPTY) return false;
        if (advance == forward) return true;
        // For e2-e4 the rank goes from 1 to 3, and e3, eight squares on, must be empty as well as
        // the target.
        return advance == 2 * forward && fr == (white ? 1 : 6) && sq[from + 8 * forward] == EMPTY;
      }
      if (advance != forward) return false;
      // Any man on the diagonal target counts as a capture; its colour is not looked at here.
      if (sq[to] != EMPTY) return true;
      // En passant: the enemy pawn beside has just made its double step.
      if (board->m_pParent == nullptr) return false;
      const TMove last = board->m_LastMove;
      const int beside = SquareAt(tf, fr);
      // For a White pawn on e5 taking on d6, the last move must be a Black pawn's d7-d5: from rank
      // index 6 to rank index 4, beside the White pawn.
      return sq[beside] == (white ? BLACK_PAWN : WHITE_PAWN) && last.m_ucTo == beside &&
             last.m_ucFrom == SquareAt(tf, fr + 2 * forward) && to == SquareAt(tf, fr + forward);
    }
    case KIND_BISHOP:
      return df == dr && board_geometry::IsWalkClear(board, from, to);
    case KIND_ROOK:
      return (df == 0 || dr == 0) && board_geometry::IsWalkClear(board, from, to);
    case KIND_QUEEN:
      return (df == dr || df == 0 || dr == 0) && board_geometry::IsWalkClear(board, from, to);
    case KIND_KNIGHT:
      // The product is 2 only for one file and two ranks or the reverse.
      return df * dr == 2;
    default:
      return false;
  }
}

// The template bodies live in this source file, so other sources can link only to the level and
// flag pairs instantiated here. A new pair has to be added to the instance list.
#define TESSARINE_DEFINE_CANDIDATE_INSTANCE(L, VH)                                                    \
  template std::uint8_t GenerateWhiteCandidates<L, VH>(TChessboard*, TMove*, bool);                   \
  template std::uint8_t GenerateRootWhiteCandidates<L, VH>(TChessboard*, TMove*, const TMove*, bool); \
  template std::uint8_t GenerateFirstWhiteCandidates<L, VH>(TChessboard*, TMove*, bool);
TESSARINE_CANDIDATE_INSTANCES(TESSARINE_DEFINE_CANDIDATE_INSTANCE)
#undef TESSARINE_DEFINE_CANDIDATE_INSTANCE

template std::uint8_t GenerateWhiteCandidatesForLevel<false>(TChessboard*, std::uint8_t, TMove*, bool);
template std::uint8_t GenerateWhiteCandidatesForLevel<true>(TChessboard*, std::uint8_t, TMove*, bool);
