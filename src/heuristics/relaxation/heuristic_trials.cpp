/*
 * Answers whether a short mate is still found when a chosen set of heuristics is in force on the
 * position. A trial saves what it is about to change, puts the candidate word, edge settings or
 * single listed square in place, recomputes the heuristics key, searches, and writes the saved
 * state back. Cached results are looked up by word and key, so the key has to match the changed
 * state before the search starts. The pruning at the end runs such trials over the
 * figures-not-to-unblock list and really removes the entries that fail.
 */
#include "heuristics/relaxation/heuristic_trials.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/figure_counts.h"
#include "board/heuristics_key.h"
#include "board/kept_blocked_list.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "heuristics/common/black_figures_with_safe_move.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/relaxation/heavy_piece_mobility.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "predicates/special_heuristic_services.h"
#include "search/iterative_short_mate_search.h"

namespace {

// First of the two depths handed to the iterative search; the chosen trial depth is the second.
constexpr int kFirstTrialPlies = 2;
constexpr int kStrictEdgeTrialPlies = 6;

// True with at most seven men on the board, kings included, and at least two pawns one step from
// promotion, both colours added together. Two kings, a White pawn on the seventh rank and a Black
// one on the second are enough.
bool IsPawnRace(const TChessboard* board) {
  const int men = static_cast<int>(std::count_if(std::begin(board->m_ucSquares), std::end(board->m_ucSquares),
                                                 [](std::uint8_t code) { return code != EMPTY; }));
  if (men > 7) return false;
  int pawns = 0;
  for (int f = 0; f < 8; ++f)
    if (board->m_ucSquares[SquareAt(f, 6)] == WHITE_PAWN) ++pawns;
  for (int s = 0; s < 16; ++s)
    if (board->m_ucSquares[s] == BLACK_PAWN) ++pawns;
  return pawns >= 2;
}

// A Black pawn on the second rank with a free first-rank square in front of
// it that White does not hold once the pawn is gone.
bool HasFreePromotionSquare(TChessboard* board) {
  for (int f = 0; f < 8; ++f) {
    const int pawn = SquareAt(f, 1), target = SquareAt(f, 0);
    if (board->m_ucSquares[pawn] != BLACK_PAWN || board->m_ucSquares[target] != EMPTY) continue;
    // The pawn is lifted so that a White line piece behind it on the file counts as holding the
    // promotion square. It has to be back before either return, because this is the caller's
    // board.
    board->m_ucSquares[pawn] = EMPTY;
    const bool held = IsSquareAttackedByWhiteScanning(board, f, 0);
    board->m_ucSquares[pawn] = BLACK_PAWN;
    if (!held) return true;
  }
  return false;
}

bool HasMovableBlackHeavyPiece(TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if ((code == BLACK_ROOK || code == BLACK_QUEEN) && CanBlackPieceMove(board, FileOf(s), RankOf(s))) return true;
  }
  return false;
}

// The depth of a trial on the board, by its material and plies.
int ChooseTrialDepth(TChessboard* board) {
  // The rules are tried from the top and the first match decides, so their order matters: a pawn
  // race with 30 plies left gets 6, even where a later rule would give 10.
  const std::uint8_t* c = board->m_ucFigureCounts;
  const TSearchStatePlain& st = StateOf(board);
  const int r = board->m_usPliesLeft;
  const int figures = CountWhiteOfficers(board);
  const int heavy = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS];
  const bool blackHeavy = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] != 0;
  if (IsPawnRace(board)) return r < 25 ? 4 : 6;
  // One Black figure with a safe move is tolerated when White has neither queen nor rook; with a
  // White heavy piece there may be none.
  if (r >= 25 && figures <= 2 && CountBlackFiguresWithSafeMoveUpTo(board, 2) <= (heavy == 0 ? 1 : 0)) return 10;
  if (r >= 29 && !blackHeavy && figures + c[FC_WHITE_PAWNS] <= 2) return 10;
  if (r >= 29 && (board->m_uiSpecialHeuristics & SH_DONTLETPROMOTEDQUEENMOVE) != 0 && heavy == 0 &&
      !HasMovableBlackHeavyPiece(board) && HasFreePromotionSquare(board))
    return 10;
  if (r >= 25 && figures <= 1 && CountBlackOfficers(board) == 0) return 8;
  if (r >= 23 && c[FC_WHITE_QUEENS] == 0 && (CountBlackOfficers(board) == 0 || !HasBlackFigureWithSafeMove(board)))
    return 6;
  // This rule can only add two plies to the default: 6 when the White king stands three or more
  // squares from the Black king, otherwise the same 4 as below.
  if (r >= 19 && (board->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) != 0 &&
      st.m_Heuristics->m_bDontLetKingMoveStrict && !st.m_Heuristics->m_bDontLetKingMoveAllowExceptions &&
      BlackKingHasFlightSquare(board, board->m_cBlackKingFile, board->m_cBlackKingRank) && figures <= 2 &&
      c[FC_BLACK_QUEENS] != 0)
    return KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) > 2 ? 6 : 4;
  return 4;
}

// The problem's safe mode for the length of a trial.
class TSafeModeForTrial {
 public:
  // Trials nest: the edge trial holds one of these while TestHeuristicSet creates another. The
  // inner one saves the 1 already set and puts back 1, so the original mode returns only when the
  // outermost one ends. A board without a solve control is left alone.
  explicit TSafeModeForTrial(const TChessboard* board) : m_pControl(SolveControlOf(board)) {
    if (m_pControl == nullptr) return;
    m_ucSaved = m_pControl->m_bSafeMode;
    m_pControl->m_bSafeMode = 1;
  }
  ~TSafeModeForTrial() {
    if (m_pControl != nullptr) m_pControl->m_bSafeMode = m_ucSaved;
  }
  // A copy would write the saved mode back a second time, possibly after someone else had changed
  // it.
  TSafeModeForTrial(const TSafeModeForTrial&) = delete;
  TSafeModeForTrial& operator=(const TSafeModeForTrial&) = delete;

 private:
  TSolveControl* m_pControl;
  std::uint8_t m_ucSaved = 0;
};

// Both copies of the figures-not-to-unblock list, with their root squares.
struct TKeptBlockedLists {
  std::uint8_t m_ucCount;
  // The first two arrays come from the search state's list, the third from the board's own copy;
  // the same position in all three belongs to the same figure.
  std::array<std::uint8_t, 8> m_Listed, m_Root, m_Board;

  static TKeptBlockedLists Of(const TChessboard* board) {
    const TSearchStatePlain& st = StateOf(board);
    TKeptBlockedLists lists{};
    lists.m_ucCount = st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
    std::copy(std::begin(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares),
              std::end(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares), lists.m_Listed.begin());
    std::copy(std::begin(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares),
              std::end(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares), lists.m_Root.begin());
    std::copy(std::begin(board->m_ucKeptBlockedSquares), std::end(board->m_ucKeptBlockedSquares),
              lists.m_Board.begin());
    return lists;
  }
  // Restores the list only. The heuristics key still belongs to the reduced list until the caller
  // recomputes it.
  void PutBack(TChessboard* board) const {
    RestoreKeptBlockedList(StateOf(board).m_HeuristicLine.m_KeptBlocked, m_ucCount, m_Listed.data(), m_Root.data());
    std::copy(m_Board.begin(), m_Board.end(), board->m_ucKeptBlockedSquares);
  }
};

// Removes list position g from both lists; later entries move down.
void RemoveListedSquare(TChessboard* board, int g) {
  // Needs g below the current count. The count is read before the removal, so count - 1 names the
  // slot left free: with three entries and g = 0, entries 1 and 2 move to 0 and 1, and slot 2 is
  // blanked in both lists.
  TSearchStatePlain& st = StateOf(board);
  const int count = st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  RemoveMarkedSquare(board, g);
  SetKeptBlockedEntry(st.m_HeuristicLine.m_KeptBlocked, count - 1, NO_SQUARE, NO_SQUARE);
  board->m_ucKeptBlockedSquares[count - 1] = NO_SQUARE;
  // With the last entry gone the heuristic has nothing to act on, so its bit leaves the word as
  // well. The key is computed after this because it must reflect both changes.
  if (st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount == 0)
    board->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

// The trial of the list reduced to its square at g.
bool TestListedSquareAlone(TChessboard* board, int g, std::uint32_t set, THeuristicTrialCache* cache) {
  TSearchStatePlain& st = StateOf(board);
  // A list of one is already reduced, so it is tried as it stands without swapping anything.
  if (st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount == 1) return TestHeuristicSet(board, set, cache, 0);
  const TKeptBlockedLists kept = TKeptBlockedLists::Of(board);
  THeuristicParameters& params = HeuristicParameters(st);
  // Tells the search, for the length of this trial, how many listed Black rooks and queens were
  // taken off the list; it goes back to 0 afterwards.
  params.m_ucTrialLeftOutHeavyPieces = 0;
  for (int i = 0; i < kept.m_ucCount; ++i) {
    if (i == g) continue;
    const std::uint8_t s = kept.m_Listed[static_cast<std::size_t>(i)];
    // The bound keeps an entry that names no board square from indexing the board.
    if (s < 64 && (board->m_ucSquares[s] == BLACK_ROOK || board->m_ucSquares[s] == BLACK_QUEEN))
      ++params.m_ucTrialLeftOutHeavyPieces;
  }
  const auto at = static_cast<std::size_t>(g);
  // Both copies are emptied before the one entry goes in at position 0, so nothing of the full
  // list stays in force. Its root square moves with it.
  ClearKeptBlockedList(st.m_HeuristicLine.m_KeptBlocked);
  std::fill(std::begin(board->m_ucKeptBlockedSquares), std::end(board->m_ucKeptBlockedSquares), NO_SQUARE);
  AppendKeptBlockedEntry(st.m_HeuristicLine.m_KeptBlocked, kept.m_Listed[at], kept.m_Root[at]);
  board->m_ucKeptBlockedSquares[0] = kept.m_Board[at];
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  const bool passed = TestHeuristicSet(board, set, cache, 0);
  kept.PutBack(board);
  params.m_ucTrialLeftOutHeavyPieces = 0;
  // TestHeuristicSet put back the key it found, which was the one for the single-entry list, so
  // the key of the full list has to be computed again.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return passed;
}

// A listed rook that the search for the figures to list found alone, listed
// with every other Black figure under the strict edge rule, is not needed
// when each flight of the Black king (the king lifted) lies off the edge.
bool IsLoneRookWithInnerFlights(TChessboard* board, int g) {
  const TSearchStatePlain& st = StateOf(board);
  const THeuristicParameters& p = HeuristicParameters(st);
  const THeuristicLineState& line = st.m_HeuristicLine;
  const int square = line.m_KeptBlocked.m_ucKeptBlockedListedSquares[g];
  // The earlier search must have locked exactly one figure, and it must be this one.
  if (p.m_ucLockedFigureCount != 1 || p.m_ucLockedFigureSquares[0] != square) return false;
  if (board->m_ucSquares[square] != BLACK_ROOK || line.m_KeptBlocked.m_ucKeptBlockedCount <= 1) return false;
  if ((board->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) == 0 || !st.m_Heuristics->m_bDontLetKingMoveStrict)
    return false;
  // Looks only at the first count entries; slots behind them hold no figure.
  const auto listed = [&](int s) {
    return std::find(line.m_KeptBlocked.m_ucKeptBlockedListedSquares,
                     line.m_KeptBlocked.m_ucKeptBlockedListedSquares + line.m_KeptBlocked.m_ucKeptBlockedCount,
                     s) != line.m_KeptBlocked.m_ucKeptBlockedListedSquares + line.m_KeptBlocked.m_ucKeptBlockedCount;
  };
  // One Black officer missing from the list is enough to refuse; pawns and the king are exempt.
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (IsBlack(code) && code != BLACK_KING && KindOf(code) != KIND_PAWN && !listed(s)) return false;
  }
  // Equal counts mean that no flight lies on the edge. A king without flights also passes, as 0
  // equals 0.
  return CountBlackKingFlightsKingLifted(board) == CountBlackKingInnerFlightsKingLifted(board);
}

}  // namespace

bool FindsShortMateUnderHeuristics(TChessboard* board, THeuristicTrialCache* cache, int plies) {
  const int depth = plies != 0 ? plies : ChooseTrialDepth(board);
  const std::pair<std::uint32_t, std::uint32_t> key{board->m_uiSpecialHeuristics,
                                                    static_cast<std::uint32_t>(board->m_iHeuristicsKey)};
  if (cache != nullptr) {
    const auto found = cache->find(key);
    // A stored result serves only requests that are no deeper: one tried at 6 plies answers for 4
    // but not for 10. This holds for found mates as well as for failures.
    if (found != cache->end() && found->second.m_ucDepth >= depth) return !found->second.m_bNoMate;
  }
  const int result = SearchShortMateIteratively(board, kFirstTrialPlies, static_cast<std::uint16_t>(depth), true);
  // Written only after a real search; an answer from the cache returns earlier and leaves the
  // previous depth standing.
  HeuristicParameters(StateOf(board)).m_ucLastTrialDepth = static_cast<std::uint8_t>(depth);
  if (cache != nullptr) {
    THeuristicTrialEntry& entry = (*cache)[key];
    // A new entry starts at depth 0, so the first result is stored, and later a deeper one
    // replaces a shallower one.
    if (entry.m_ucDepth < depth) {
      entry.m_ucDepth = static_cast<std::uint8_t>(depth);
      entry.m_bNoMate = result != 0;
    }
  }
  return result == 0;
}

bool TestHeuristicSet(TChessboard* board, std::uint32_t set, THeuristicTrialCache* cache, int plies) {
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  const std::int32_t key = board->m_iHeuristicsKey;
  const std::uint8_t playFlags = board->m_ucPlayFlags;
  const bool atRoot = board->m_usPliesLeft == board->m_usRootPlies;
  // When the board's word holds the key-figure bit, a trial of the edge heuristic carries it
  // along, except at the root where SuitsSweepingWhiteRook holds.
  if ((set & SH_KEEPKINGONTHEEDGE) != 0 && (word & SH_KEYWHITEFIGURE) != 0 &&
      !(atRoot && SuitsSweepingWhiteRook(board)))
    set |= SH_KEYWHITEFIGURE;
  board->m_uiSpecialHeuristics = set;
  board->m_ucPlayFlags = static_cast<std::uint8_t>(playFlags & ~PF_SPECIAL_RULES);
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  bool found = false;
  {
    // The inner block ends the forced safe mode before the word, flags and key are put back.
    const TSafeModeForTrial safeMode(board);
    found = FindsShortMateUnderHeuristics(board, cache, plies);
  }
  board->m_uiSpecialHeuristics = word;
  board->m_ucPlayFlags = playFlags;
  // The saved key can be reused without computing it, since the word and flags are again those it
  // was taken with.
  board->m_iHeuristicsKey = key;
  return found;
}

bool TestKeepKingOnEdge(TChessboard* board, bool strict, bool exceptions, bool queenFlag, THeuristicTrialCache* cache) {
  TSearchStatePlain& st = StateOf(board);
  const bool savedStrict = st.m_Heuristics->m_bDontLetKingMoveStrict,
             savedExceptions = st.m_Heuristics->m_bDontLetKingMoveAllowExceptions;
  const std::int32_t key = board->m_iHeuristicsKey;
  WritableHeuristicSettings(st).m_bDontLetKingMoveStrict = strict;
  WritableHeuristicSettings(st).m_bDontLetKingMoveAllowExceptions = exceptions;
  // TestHeuristicSet computes its own key for the set and then returns to this one; the key from
  // before the settings changed comes back only at the end.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  bool passed = false;
  {
    const TSafeModeForTrial safeMode(board);
    passed = TestHeuristicSet(
        board, queenFlag ? SH_KEEPKINGONTHEEDGE | SH_DONTLETPROMOTEDQUEENMOVE : SH_KEEPKINGONTHEEDGE, cache, 0);
  }
  WritableHeuristicSettings(st).m_bDontLetKingMoveStrict = savedStrict;
  WritableHeuristicSettings(st).m_bDontLetKingMoveAllowExceptions = savedExceptions;
  board->m_iHeuristicsKey = key;
  return passed;
}

bool TestStrictKingOnEdge(TChessboard* board, THeuristicTrialCache* cache) {
  TSearchStatePlain& st = StateOf(board);
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  const std::int32_t key = board->m_iHeuristicsKey;
  const bool savedStrict = st.m_Heuristics->m_bDontLetKingMoveStrict,
             savedExceptions = st.m_Heuristics->m_bDontLetKingMoveAllowExceptions;
  // The word is written directly instead of through TestHeuristicSet, so the key-figure bit is not
  // added and the play flags stay as they are.
  board->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  WritableHeuristicSettings(st).m_bDontLetKingMoveStrict = true;
  WritableHeuristicSettings(st).m_bDontLetKingMoveAllowExceptions = true;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  bool passed = false;
  {
    const TSafeModeForTrial safeMode(board);
    passed = FindsShortMateUnderHeuristics(board, cache, kStrictEdgeTrialPlies);
  }
  board->m_uiSpecialHeuristics = word;
  WritableHeuristicSettings(st).m_bDontLetKingMoveStrict = savedStrict;
  WritableHeuristicSettings(st).m_bDontLetKingMoveAllowExceptions = savedExceptions;
  board->m_iHeuristicsKey = key;
  return passed;
}

bool CachedTestKeepKingOnEdge(TChessboard* board, bool strict, bool exceptions, std::uint8_t& cacheByte,
                              THeuristicTrialCache* cache) {
  // The byte does not record which form was tried, so each pair of strict and exceptions needs its
  // own byte, set to TRIAL_NOT_TRIED beforehand.
  if (cacheByte == TRIAL_NOT_TRIED) cacheByte = TestKeepKingOnEdge(board, strict, exceptions, false, cache) ? 1 : 0;
  return cacheByte != 0;
}

bool CachedTestExtEdge(TChessboard* board, std::uint8_t& cacheByte, THeuristicTrialCache* cache) {
  if (cacheByte == TRIAL_NOT_TRIED) cacheByte = TestHeuristicSet(board, SH_KEEPKINGWITHINEXTEDGE, cache, 0) ? 1 : 0;
  return cacheByte != 0;
}

std::uint8_t TestHeuristicSetOrFallback(TChessboard* board, std::uint32_t a, std::uint32_t b,
                                        THeuristicTrialCache* cache) {
  if (TestHeuristicSet(board, a | b, cache, 0)) return TRIAL_BOTH_PASS;
  // Without a fallback set there is nothing more to try, and no second search runs.
  if (b == 0) return TRIAL_FALLBACK_ONLY;
  // A depth other than 0 is used as given. ChooseTrialDepth looks at the word and might pick
  // another depth for b alone.
  const int depth = HeuristicParameters(StateOf(board)).m_ucLastTrialDepth;
  return TestHeuristicSet(board, b, cache, depth) ? TRIAL_FALLBACK_ONLY : TRIAL_NEITHER;
}

std::uint8_t PruneFiguresNotToUnblockByTrial(TChessboard* board, std::uint8_t index, THeuristicTrialCache* cache) {
  const TSearchStatePlain& st = StateOf(board);
  const std::uint8_t* c = board->m_ucFigureCounts;
  const bool strictEdge =
      (board->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) != 0 && st.m_Heuristics->m_bDontLetKingMoveStrict;
  const bool lightWhite = CountWhiteOfficers(board) <= 2 && c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0;
  // The edge heuristic joins the trial only for a strict edge rule, at most two White officers
  // without queen or rook, and Black above twice White's material: 19 against 9 qualifies, 18
  // against 9 does not. The set is chosen once and kept while the list shrinks.
  const std::uint32_t set = BlackMaterial(board) > 2 * WhiteMaterial(board) && strictEdge && lightWhite
                                ? SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGONTHEEDGE
                                : SH_DONTLETFIGUREUNBLOCK;
  std::uint8_t dropped = 0;
  // 255 walks the whole list from the start; any other index judges that entry alone, and an index
  // beyond the list drops nothing.
  int g = index == 255 ? 0 : index;
  while (g < st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount) {
    if (!TestListedSquareAlone(board, g, set, cache)) {
      RemoveListedSquare(board, g);
      ++dropped;
      if (index != 255) break;
      // g stays where it is, because the next entry has moved down into this position.
      continue;
    }
    // Even an entry that passed its trial is dropped here. The test needs another listed figure,
    // so it cannot remove the last one.
    if (IsLoneRookWithInnerFlights(board, g)) {
      RemoveListedSquare(board, g);
      ++dropped;
      if (index != 255) break;
      continue;
    }
    if (index != 255) break;
    ++g;
  }
  return dropped;
}
