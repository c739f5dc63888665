// The White candidate filter as the search meets it: its list stays a
// permutation of the candidates, without special heuristics it keeps every
// one and the search's answers stay the reference's, its call leaves the
// nesting counter, the published list and the board as it found them on
// every way out, its path decision and its cut of the worst moves.

#include "heuristics/filter/white_candidate_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/filter/filter_call.h"
#include "heuristics/filter/path_decision.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "search/find_mate.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kScale = 4;
#else
constexpr int kScale = 1;
#endif

std::vector<std::string> SortedTexts(const TMove* moves, int count) {
  return movetest::Sorted(movetest::Texts(moves, count));
}

struct TFilterRun {
  int kept = 0;
  int playable = 0;  // candidates the kernel's make-move accepts
  int mateMoves = 0;
  std::vector<std::string> before, after;
};

// One call on the board's legal moves, with what it must leave alone
// checked: the nesting counter and the published candidate list.
TFilterRun Filter(TChessboard* b, std::uint8_t hint = 0) {
  TMove moves[materef::kMoveRoom];
  const int count = materef::LegalMoves(b, moves);
  TFilterRun run;
  run.before = SortedTexts(moves, count);
  // Make-move refuses a few legal moves by the material rules (no mate can
  // follow them) in every search; those alone may be cut without a word.
  for (int i = 0; i < count; ++i) {
    TChessboard* child = ChildSlotOf(b);
    *child = *b;
    child->m_pParent = b;
    TMove m = moves[i];
    run.playable += MakeWhiteMove(child, m) != MAKE_MOVE_REFUSED;
  }
  const TSearchStatePlain& st = StateOf(b);
  const std::uint8_t nesting = st.m_Counters.m_ucCandidateFilterNesting;
  const std::uint8_t published = st.m_HeuristicLine.m_StoredWhiteMoves->m_ucStoredWhiteMoveCount;
  TMove* const publishedMoves = st.m_HeuristicLine.m_StoredWhiteMoves->m_pStoredWhiteMoves;
  const TChessboard* const publishedOwner = st.m_HeuristicLine.m_StoredWhiteMoves->m_pStoredWhiteMovesOwner;
  std::uint8_t marked = 0, unblock = 0;
  run.kept = ApplySpecialHeuristicsToWhiteMoves(b, count, moves, &run.mateMoves, &marked, hint, &unblock);
  run.after = SortedTexts(moves, count);
  EXPECT_EQ(st.m_Counters.m_ucCandidateFilterNesting, nesting);
  EXPECT_EQ(st.m_HeuristicLine.m_StoredWhiteMoves->m_ucStoredWhiteMoveCount, published);
  EXPECT_EQ(st.m_HeuristicLine.m_StoredWhiteMoves->m_pStoredWhiteMoves, publishedMoves);
  EXPECT_EQ(st.m_HeuristicLine.m_StoredWhiteMoves->m_pStoredWhiteMovesOwner, publishedOwner);
  EXPECT_GE(run.kept, 0);
  EXPECT_LE(run.kept, count);
  return run;
}

void SetWord(TChessboard* b, std::uint32_t word, std::uint8_t searchMode) {
  b->m_uiSpecialHeuristics = word;
  b->m_ucSearchMode = searchMode;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
}

// White to move below the root: one White move and one Black reply played
// by hand from the root (the first legal ones), or null.
TChessboard* NodeBelowRoot(TChessboard* root) {
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(root, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = materef::PlayOnChild(root, moves[i]);
    TMove replies[materef::kMoveRoom];
    if (materef::LegalMoves(after, replies) == 0) continue;
    TChessboard* node = materef::PlayOnChild(after, replies[0]);
    if (materef::LegalMoves(node, moves) > 0) return node;
  }
  return nullptr;
}

constexpr std::uint32_t kWords[] = {
    0,
    SH_FINDFORCEDMATE,
    SH_KEEPKINGONTHEEDGE | SH_SKIPWORSTWHITEMOVES,
    SH_DONTLOSEANYFIGURES | SH_SAVEQUEENROOK | SH_KEYWHITEFIGURE,
    SH_SWEEPINGWHITEROOK | SH_USEBLOCKBLACKPAWNSLEVEL | SH_DONTLETFIGUREUNBLOCK,
    SH_ZUGZWANG | SH_CAPTUREKNIGHT | SH_3MOVESTOMATE | SH_ASSERTBLACKKINGSURROUNDED,
    SH_KEEPKINGWITHINEXTEDGE | SH_AREKINGSNEAR | SH_DONTRECEDEBLACKKING | SH_SINGLEQUEENMATE,
};

// Under every word, at the root and below it, in the quick pass and in the
// exact one: a permutation, never a mate by itself; with no word and in
// the exact pass every candidate kept that make-move accepts.
TEST(WhiteCandidateFilter, ListStaysAPermutationAndNoWordKeepsEveryCandidate) {
  matepos::TMatePositionSource source(4646, {4, 4});
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  UseHeuristicsLayerHooks(root.get());
  const int count = 60 / kScale;
  int filtered = 0;
  for (int i = 0; i < count; ++i) {
    const int plies = 3 + 2 * (i % 4);
    TChessboard* start = source.Next(root, plies);
    for (const std::uint32_t word : kWords)
      for (const std::uint8_t mode : {std::uint8_t{1}, std::uint8_t{2}})
        for (const bool below : {false, true}) {
          if (below && plies < 5) continue;
          SetWord(start, word, mode);
          TChessboard* b = below ? NodeBelowRoot(start) : start;
          if (b == nullptr) continue;
          const std::string where = matepos::Describe(b) + " word " + std::to_string(word) + " mode " +
                                    std::to_string(mode) + " plies " + std::to_string(b->m_usPliesLeft);
          const TFilterRun run = Filter(b, static_cast<std::uint8_t>(i & 1));
          EXPECT_EQ(run.after, run.before) << where;
          EXPECT_EQ(run.mateMoves, 0) << where;
          if (word == 0 && mode == 2) {
            EXPECT_EQ(run.kept, run.playable) << where;
          }
          filtered += run.kept < static_cast<int>(run.before.size());
          if (HasFailure()) return;
        }
  }
  // The words do restrict White somewhere.
  EXPECT_GT(filtered, 0);
}

TEST(WhiteCandidateFilter, AnEmptyListStaysEmptyOnEveryPath) {
  // A stalemate: White has no move; the heuristic path (pawns only) and the
  // evaluation path (two rooks) alike.
  for (const char* fen : {"8/8/8/8/8/1k6/p7/K7 w", "7k/8/8/8/8/8/R7/R6K w"}) {
    for (const std::uint32_t word : {0u, SH_FINDFORCEDMATE, SH_KEEPKINGONTHEEDGE}) {
      TRootBoard b(fen, 5);
      ASSERT_TRUE(b.IsSetUp()) << fen;
      UseHeuristicsLayerHooks(b.get());
      SetWord(b.get(), word, 1);
      TMove none[1] = {};
      int mates = 0;
      std::uint8_t marked = 0;
      EXPECT_EQ(ApplySpecialHeuristicsToWhiteMoves(b.get(), 0, none, &mates, &marked, 0, nullptr), 0) << fen;
      EXPECT_EQ(mates, 0);
      EXPECT_EQ(StateOf(b.get()).m_Counters.m_ucCandidateFilterNesting, 0);
    }
  }
}

// The node's search with the filter in place: without special heuristics
// its answers are the reference's (the exact pass); in the quick pass with
// no word a mate it finds is a real one.
using materef::ReferenceMates;

TEST(WhiteCandidateFilter, NodeAnswersWithoutHeuristicsAreTheReferences) {
  matepos::TMatePositionSource source(46046, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  UseHeuristicsLayerHooks(root.get());
  const int count = 160 / kScale;
  int mates = 0;
  for (int i = 0; i < count; ++i) {
    const int plies = i % 3 == 2 ? 5 : 3;
    TChessboard* b = nullptr;
    bool reference = false;
    for (int tries = 0; tries < 200; ++tries) {
      b = source.Next(root, plies);
      reference = ReferenceMates(b);
      if (reference == ((i & 1) == 0)) break;
    }
    mates += reference;
    for (const std::uint8_t mode : {std::uint8_t{2}, std::uint8_t{1}}) {
      SetWord(b, 0, mode);
      const TChessboard before = *b;
      const TNodeResult result = FindMate(b, true);
      if (mode == 2) {
        EXPECT_EQ(result == TNodeResult::Mate, reference) << matepos::Describe(b) << " plies " << plies;
      } else if (result == TNodeResult::Mate) {
        EXPECT_TRUE(reference) << matepos::Describe(b) << " plies " << plies;
      }
      b->m_ucSearchMode = before.m_ucSearchMode;
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(mates, count / 3);
}

// A filter call that throws on its way leaves everything as it found it,
// from the innermost of nested calls out.
std::uint8_t g_ucThrowFromNesting = 0;
std::uint8_t g_ucDeepestNesting = 0;

THeuristicsEntry g_FilterTestEntry{};

// The entries the filter's look-ahead asks (the nested filter calls and the
// checks of Black's replies) note how deep the filter calls nest around
// them, and throw from the chosen depth.
void NoteFilterNesting(const TChessboard* board) {
  const std::uint8_t nesting = StateOf(board).m_Counters.m_ucCandidateFilterNesting;
  g_ucDeepestNesting = std::max(g_ucDeepestNesting, nesting);
  if (g_ucThrowFromNesting != 0 && nesting >= g_ucThrowFromNesting) throw std::runtime_error("look-ahead");
}
TWhiteFilterResult NestingFilter(TChessboard* node, int count, TMove* moves, bool hint) {
  NoteFilterNesting(node);
  return g_FilterTestEntry.FilterWhiteCandidates(node, count, moves, hint);
}
template <int LogMoves>
TReplyCheck NestingReplyCheck(TChessboard* afterReply, TMove* reply) {
  NoteFilterNesting(afterReply);
  return g_FilterTestEntry.CheckReply[LogMoves](afterReply, reply);
}

TEST(WhiteCandidateFilter, EveryExitRestoresNestingListAndBoard) {
  // Two rooks against a king near the corner, a long stipulation: the
  // evaluation path, whose look-ahead at the root searches deep enough to
  // reach the filter again.
  TRootBoard b("6k1/8/6K1/1n6/8/8/R7/1R6 w", 21);
  ASSERT_TRUE(b.IsSetUp());
  UseSearchLayerHooks(b.get());
  UseHeuristicsLayerHooks(b.get());
  const THeuristicsEntry* layerEntry = b->m_pSearchContext->m_Hooks.m_pHeuristics;
  g_FilterTestEntry = *layerEntry;
  THeuristicsEntry entry = g_FilterTestEntry;
  entry.FilterWhiteCandidates = NestingFilter;
  entry.CheckReply[0] = NestingReplyCheck<0>;
  entry.CheckReply[1] = NestingReplyCheck<1>;
  b->m_pSearchContext->m_Hooks.m_pHeuristics = &entry;
  SetWord(b.get(), SH_KEYWHITEFIGURE | SH_FINDFORCEDMATE, 1);

  g_ucThrowFromNesting = 0;
  g_ucDeepestNesting = 0;
  Filter(b.get());
  const std::uint8_t deepest = g_ucDeepestNesting;
  ASSERT_GE(deepest, 2) << "the look-ahead reaches the filter again";

  TSearchStatePlain& st = StateOf(b.get());
  TMove published[4] = {};
  for (std::uint8_t from = 1; from <= deepest; ++from) {
    WritableStoredWhiteMoves(st.m_HeuristicLine).m_pStoredWhiteMoves = published;
    WritableStoredWhiteMoves(st.m_HeuristicLine).m_ucStoredWhiteMoveCount = 3;
    g_ucThrowFromNesting = from;
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, b.get(), sizeof before);
    TMove moves[materef::kMoveRoom];
    const int count = materef::LegalMoves(b.get(), moves);
    int mates = 0;
    std::uint8_t marked = 0;
    EXPECT_THROW(ApplySpecialHeuristicsToWhiteMoves(b.get(), count, moves, &mates, &marked, 0, nullptr),
                 std::runtime_error)
        << "from nesting " << int{from};
    EXPECT_EQ(std::memcmp(before, b.get(), sizeof before), 0) << "from nesting " << int{from};
    EXPECT_EQ(st.m_Counters.m_ucCandidateFilterNesting, 0);
    EXPECT_EQ(st.m_HeuristicLine.m_StoredWhiteMoves->m_pStoredWhiteMoves, published);
    EXPECT_EQ(st.m_HeuristicLine.m_StoredWhiteMoves->m_ucStoredWhiteMoveCount, 3);
  }
  g_ucThrowFromNesting = 0;
  WritableStoredWhiteMoves(st.m_HeuristicLine).m_pStoredWhiteMoves = nullptr;
  WritableStoredWhiteMoves(st.m_HeuristicLine).m_ucStoredWhiteMoveCount = 0;
  b->m_pSearchContext->m_Hooks.m_pHeuristics = layerEntry;
}

TEST(WhiteCandidateFilter, SkipWorstMovesKeepsFourFifthsOfMany) {
  TRootBoard b("7k/8/8/8/8/8/8/QQQQK3 w", 7);
  ASSERT_TRUE(b.IsSetUp());
  const std::pair<int, int> cuts[] = {{0, 0}, {24, 24}, {25, 25}, {30, 25}, {33, 26}, {40, 32}, {100, 80}};
  for (const auto& [kept, expected] : cuts) {
    b->m_uiSpecialHeuristics = SH_SKIPWORSTWHITEMOVES;
    EXPECT_EQ(SkipWorstWhiteMoves(b.get(), kept), expected) << kept;
    b->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
    EXPECT_EQ(SkipWorstWhiteMoves(b.get(), kept), kept) << kept;
  }
}

struct TPathCase {
  const char* name;
  const char* fen;
  std::uint32_t word;
  int plies, rootPlies;
  bool hint;
  TFilterPath path;
};

TEST(WhiteCandidateFilter, PathDecisionTable) {
  using enum TFilterPath;
  const TPathCase cases[] = {
      {"two rooks", "6k1/8/8/8/8/8/R7/1R4K1 w", 0, 7, 7, false, Evaluation},
      {"king and pawns only", "8/8/4k3/8/8/3P4/2P5/4K3 w", 0, 7, 7, false, Heuristic},
      {"pawns only, forced mate below the root", "8/8/4k3/8/8/3P4/2P5/4K3 w", SH_FINDFORCEDMATE, 5, 7, false,
       Evaluation},
      {"pawns only, forced mate at the root", "8/8/4k3/8/8/3P4/2P5/4K3 w", SH_FINDFORCEDMATE, 7, 7, false, Heuristic},
      {"three pieces, forced mate at the root", "4k3/8/8/8/8/8/8/RNB1K3 w", SH_FINDFORCEDMATE | SH_CAPTUREKNIGHT, 7, 7,
       false, Evaluation},
      {"two rooks, knight capture wanted", "6k1/8/8/8/8/8/R7/1R4K1 w", SH_CAPTUREKNIGHT, 7, 7, false, Heuristic},
      {"queen, knight beside the king, the caller's hint", "8/8/4n3/4k3/8/8/8/K6Q w", SH_KEEPKINGONTHEEDGE, 7, 7, true,
       Heuristic},
      {"two rooks, the caller's hint", "6k1/8/8/8/8/8/R7/1R4K1 w", 0, 7, 7, true, Evaluation},
      {"two minor pieces", "8/8/4k3/8/8/8/8/2B1KN2 w", 0, 7, 7, false, Evaluation},
      {"one bishop, a free king", "8/8/4k3/8/8/8/8/2B1K3 w", 0, 7, 7, false, Heuristic},
      {"one bishop, a king with two flights", "k7/p7/1K6/8/8/8/8/2B5 w", 0, 7, 7, false, Evaluation},
      // One rook and a pawn, the Black king on the edge: near kings decide.
      {"rook, edge king, kings five apart", "8/8/8/7k/2K5/1P6/R7/8 w", 0, 7, 7, false, Heuristic},
      {"rook, edge king, kings four apart", "8/8/8/7k/3K4/1P6/R7/8 w", 0, 7, 7, false, Evaluation},
      // A lone queen against a knight, the Black king off the edge.
      {"queen, kings four apart, knight far", "1n6/8/8/4k3/8/8/8/K6Q w", 0, 7, 7, false, Heuristic},
      {"queen, knight beside the king, edge heuristic", "8/8/4n3/4k3/8/8/8/K6Q w", SH_KEEPKINGONTHEEDGE, 7, 7, false,
       Evaluation},
      // Bishop and a-pawn against a- and b-pawns: a bishop that does not
      // cover a8 cannot win by the pawn, so the look-ahead decides.
      {"wrong bishop", "8/1p6/p7/P3k3/8/8/8/K1B5 w", 0, 7, 7, false, Evaluation},
      {"right bishop", "8/1p6/p7/P3k3/8/8/8/KB6 w", 0, 7, 7, false, Heuristic},
  };
  for (const TPathCase& c : cases) {
    TRootBoard b(c.fen, c.rootPlies);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    UseSearchLayerHooks(b.get());
    UseHeuristicsLayerHooks(b.get());
    b->m_usPliesLeft = static_cast<std::uint16_t>(c.plies);
    SetWord(b.get(), c.word, 1);
    TFilterCall call;
    call.m_pBoard = b.get();
    call.m_bHeuristicPathHint = c.hint;
    EXPECT_EQ(DecideFilterPath(call), c.path) << c.name;
  }
}

}  // namespace
