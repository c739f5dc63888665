// The key move from what is already known: every Black reply must be a
// stored mate, a mate in one or a mate of the precalculated data; a stored
// no-mate refutes at once; positions whose rights the squares do not show
// are never looked up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/register_comparability.h"
#include "board/solve_control.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "reference_keys.h"
#include "register/register_caller_protocol.h"
#include "search/register_key_move.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::MoveText;
using movetest::PlayLineByHand;
using movetest::TRootBoard;

constexpr std::uint16_t kDeepRoot = 11;

bool IsNoKey(TMove move) { return move.m_ucFrom == 0 && move.m_ucTo == 0 && move.m_ucPromotion == 0; }

class RegisterKeyMove : public ::testing::Test {
 protected:
  void SetUp() override { GetTemporaryRegister(&m_Problem).SetSlotCount(4096); }
  void TearDown() override {
    m_Root->m_pProblem = nullptr;
    AttachSolveControl(m_Root.get(), nullptr);
  }

  // The position as the root of a problem with the given root plies.
  TChessboard* Board(const char* fen, int plies, std::uint16_t rootPlies = kDeepRoot) {
    EXPECT_TRUE(m_Root.Set(fen, plies)) << fen;
    m_Root->m_usRootPlies = rootPlies;
    m_Root->m_pProblem = &m_Problem;
    AttachSolveControl(m_Root.get(), &m_Problem);
    UseSearchLayerHooks(m_Root.get());
    return m_Root.get();
  }

  TAggregatedTemporaryChessboardRegister& Register() { return *m_Problem.m_TemporaryRegister; }
  // An empty register, sub-registers and all.
  void EmptyRegister() {
    Register().Clear(0, true);
    Register().SetSlotCount(4096);
  }

  // The position after each legal reply, played by the reference.
  std::vector<TChessboard> Replies(TChessboard* b) {
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, moves);
    std::vector<TChessboard> after;
    for (int i = 0; i < n; ++i) after.push_back(*materef::PlayOnChild(b, moves[i]));
    return after;
  }

  std::string KeyText(TChessboard* b, std::uint16_t plies) {
    const TMove key = FindKeyMoveFromRegisters(b, plies);
    return IsNoKey(key) ? std::string("none") : MoveText(key);
  }

  TChessProblem m_Problem;
  TRootBoard m_Root;
};

// Kb6 and Rh8 mate in two.
constexpr const char* kMateInTwo = "k7/8/2K5/8/8/8/8/7R w";

TEST_F(RegisterKeyMove, AKeyWhoseRepliesAllMateInOneIsFoundAndIsAReferenceKey) {
  TChessboard* b = Board(kMateInTwo, 3);
  const std::vector<std::string> keys = materef::ReferenceKeys(b, 3);
  const std::string key = KeyText(b, 0);
  EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

// Kb6 and Rh8 mate at once.
constexpr const char* kRookMateInOneFen = "k7/8/1K6/8/8/8/8/7R w";

// The gate: a root of 9 plies or fewer, or fewer than 3 plies left outside
// a quicker-mate probe with extra moves, gives no key without a move made.
TEST_F(RegisterKeyMove, ShallowBoardsGetNoKeyAndNoMoveIsMade) {
  struct TRow {
    const char* fen;
    int plies;
    std::uint16_t rootPlies;
    bool extraMovesProbe;
    const char* key;
  };
  const TRow rows[] = {
      {kMateInTwo, 3, 9, false, nullptr},
      {kMateInTwo, 3, 10, false, "any"},
      {kRookMateInOneFen, 1, kDeepRoot, false, nullptr},
      {kRookMateInOneFen, 1, kDeepRoot, true, "h1h8"},
      // No count is left for Black's reply and White's mate: only a move
      // that mates at once qualifies.
      {kMateInTwo, 1, kDeepRoot, true, nullptr},
  };
  for (const TRow& row : rows) {
    TChessboard* b = Board(row.fen, row.plies, row.rootPlies);
    TSearchStatePlain& st = StateOf(b);
    st.m_Counters.m_ucQuickerMateNesting = row.extraMovesProbe ? 1 : 0;
    st.m_Counters.m_usQuickerMateRegisterMoves = row.extraMovesProbe ? 2 : 0;
    TChessboard* slot = ChildSlotOf(b);
    std::memset(slot->m_ucSquares, 0x5A, sizeof slot->m_ucSquares);
    const std::string key = KeyText(b, static_cast<std::uint16_t>(row.plies));
    const std::string where =
        std::string(row.fen) + ", " + std::to_string(row.plies) + " plies, root " + std::to_string(row.rootPlies);
    if (row.key == nullptr) {
      EXPECT_EQ(key, "none") << where;
      if (!row.extraMovesProbe) {
        EXPECT_EQ(slot->m_ucSquares[0], 0x5A) << "a move was made: " << where;
      }
    } else if (std::string(row.key) == "any") {
      EXPECT_NE(key, "none") << where;
    } else {
      EXPECT_EQ(key, row.key) << where;
    }
    // Asked for two plies, the mate in one is still the key.
    if (row.extraMovesProbe) {
      EXPECT_EQ(KeyText(b, 2), row.key == nullptr ? "none" : row.key) << where;
    }
    st.m_Counters.m_ucQuickerMateNesting = 0;
    st.m_Counters.m_usQuickerMateRegisterMoves = 0;
  }
  // The count asked holds, not the board's own: a mate in two is no key
  // within one or two plies.
  TChessboard* b = Board(kMateInTwo, 11);
  EXPECT_EQ(KeyText(b, 1), "none");
  EXPECT_EQ(KeyText(b, 2), "none");
  EXPECT_NE(KeyText(b, 3), "none");
}

// Positions whose rights the squares do not show: a double step beside a
// pawn that may take en passant, a rook back on its corner after it moved.
// The same squares as a fresh root get their key.
TEST_F(RegisterKeyMove, PositionsTheRegisterCannotCompareGetNoKey) {
  TChessboard* root = Board("k7/3p4/2K5/4P3/8/8/8/7R b", 12);
  TChessboard* passant = PlayLineByHand(root, {"d7d5"});
  EXPECT_EQ(KeyText(passant, 3), "none");
  EXPECT_NE(KeyText(Board("k7/8/2K5/3pP3/8/8/8/7R w", 11), 3), "none");

  root = Board("k7/2Q3p1/8/8/8/8/8/4K2R w", 15, 15);
  TChessboard* back = PlayLineByHand(root, {"h1h2", "g7g6", "h2h1", "g6g5"});
  EXPECT_EQ(KeyText(back, 3), "none");
  EXPECT_NE(KeyText(Board("k7/2Q5/8/6p1/8/8/8/4K2R w", 11), 3), "none");
}

// Kh8 with Qf6 has two replies, Kg8 and Kh7, neither mated in one; what the
// register holds of them decides.
TEST_F(RegisterKeyMove, StoredVerdictsOfTheRepliesDecide) {
  constexpr const char* kTwoReplies = "7k/8/5Q2/8/8/8/8/K7 b";
  enum TStore { None, Mate, NoMate, HeuristicsMate, HeuristicsNoMate };
  struct TRow {
    TStore first, second;
    std::int8_t answer;
  };
  const TRow rows[] = {
      {None, None, REPLIES_UNPROVEN},
      {Mate, Mate, REPLIES_PROVEN},
      {Mate, None, REPLIES_UNPROVEN},
      {None, NoMate, REPLIES_REFUTED},  // the unproven first reply does not hold the answer back
      {NoMate, Mate, REPLIES_REFUTED},
      {Mate, HeuristicsMate, REPLIES_UNPROVEN},  // known under a heuristics key only: not proven
      {Mate, HeuristicsNoMate, REPLIES_REFUTED},
  };
  for (const TRow& row : rows) {
    EmptyRegister();
    TChessboard* b = Board(kTwoReplies, 10);
    std::vector<TChessboard> replies = Replies(b);
    ASSERT_EQ(replies.size(), 2u);
    const TStore stores[2] = {row.first, row.second};
    for (int i = 0; i < 2; ++i) {
      TChessboard& r = replies[static_cast<std::size_t>(i)];
      if (stores[i] == Mate || stores[i] == NoMate) StoreInTemporaryRegister(Register(), &r, 9, stores[i] == Mate);
      if (stores[i] == HeuristicsMate || stores[i] == HeuristicsNoMate)
        Register().InsertDoubtfulResult(9, &r, r.m_uiSpecialHeuristics, r.m_iHeuristicsKey,
                                        stores[i] == HeuristicsNoMate);
    }
    EXPECT_EQ(AllBlackRepliesMateInRegisters(b, 0), row.answer) << row.first << " " << row.second;
    EXPECT_EQ(AllBlackRepliesMateInRegisters(b, OWN_PLIES), row.answer) << row.first << " " << row.second;
    // A mate stored for 9 plies does not prove a reply asked about 7.
    if (row.answer == REPLIES_PROVEN) {
      EXPECT_EQ(AllBlackRepliesMateInRegisters(b, 7), REPLIES_UNPROVEN);
    }
    for (int i = 0; i < 2; ++i) {
      TChessboard& r = replies[static_cast<std::size_t>(i)];
      r.m_pParent = b;
      EXPECT_EQ(LookupTemporaryRegisterForPlies(&r), stores[i] == Mate ? 1 : 0) << i;
    }
  }
}

TEST_F(RegisterKeyMove, WithoutAReplyMateIsProvenAndStalemateRefuted) {
  EXPECT_EQ(AllBlackRepliesMateInRegisters(Board("k7/1Q6/1K6/8/8/8/8/8 b", 10), 0), REPLIES_PROVEN);
  EXPECT_EQ(AllBlackRepliesMateInRegisters(Board("k7/8/1QK5/8/8/8/8/8 b", 10), 0), REPLIES_REFUTED);
}

// In one-colour play Black may pass: the stalemated king's pass is a reply,
// looked up with the marker bishop, which leaves the board afterwards.
// After the pass White has no mate in one (Qg7 is taken).
TEST_F(RegisterKeyMove, OneColourPlayLooksUpThePassWithTheMarker) {
  constexpr const char* kStalemate = "7k/5Q2/8/8/8/8/8/K7 b";
  for (const bool withMarker : {true, false}) {
    EmptyRegister();
    TChessboard* b = Board(kStalemate, 10);
    b->m_ucPlayFlags = static_cast<std::uint8_t>((b->m_ucPlayFlags & ~PF_SPECIAL_RULES) | 1);
    TChessboard stored = *b;
    if (withMarker) {
      StoreInTemporaryRegister(Register(), &stored, 9, true);
    } else {
      Register().Insert(9, &stored, true);
    }
    const TChessboard before = *b;
    EXPECT_EQ(AllBlackRepliesMateInRegisters(b, 0), withMarker ? REPLIES_PROVEN : REPLIES_UNPROVEN);
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, sizeof before.m_ucSquares), 0);
  }
}

// Kd5 and Rh1 against Ka8 mate in three. With the truth of every reply
// position (mate in two or not) stored, the key comes from the register
// alone, and it is the reference's first key in generation order.
TEST_F(RegisterKeyMove, AKeyProvenByStoredRepliesIsTheReferencesKey) {
  TChessboard* b = Board("k7/8/8/3K4/8/8/8/7R w", 5);
  const std::vector<std::string> keys = materef::ReferenceKeys(b, 5);
  ASSERT_FALSE(keys.empty());
  TMove moves[MAX_MOVES];
  const std::uint8_t count = ListWhiteMovesOfSide(b, moves);
  std::string expected = "none";
  for (std::uint8_t i = 0; i < count; ++i) {
    const std::string text = MoveText(moves[i]);
    if (expected == "none" && std::find(keys.begin(), keys.end(), text) != keys.end()) expected = text;
    TMove legal[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, legal);
    const auto it = std::find_if(legal, legal + n, [&](const TMove& m) { return MoveText(m) == text; });
    if (it == legal + n) continue;
    TChessboard after = *materef::PlayOnChild(b, *it);
    for (TChessboard reply : Replies(&after)) {
      reply.m_pParent = &after;
      const bool mate = materef::WhiteMatesWithin(&reply, 3);
      StoreInTemporaryRegister(Register(), &reply, 3, mate);
    }
  }
  EXPECT_EQ(KeyText(b, 0), expected);
  EXPECT_EQ(KeyText(b, 3), "none") << "no mate in two";
}

// With nothing stored, a key is a mate in two by the mate-in-one test of
// every reply. Every key found is a key of the brute-force reference, and
// every mate in two is found where the register may compare the position.
TEST(RegisterKeyMoveReference, AgreesWithTheReferenceOnRandomPositions) {
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(16);
  matepos::TMatePositionSource source(4242, {});
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  const int count = 1500 / refcheck::kScale;
  int mates = 0, uncomparable = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* b = nullptr;
    bool mate = false;
    for (int tries = 0; tries < 400; ++tries) {
      b = source.Next(root, 3);
      mate = materef::WhiteMatesWithin(b, 3);
      if (mate == ((i & 1) == 0)) break;
    }
    const TChessboard saved = *b;
    b->m_usRootPlies = kDeepRoot;
    b->m_pProblem = &problem;
    const bool comparable = IsRegisterComparable(b);
    const TMove key = FindKeyMoveFromRegisters(b, 3);
    *b = saved;
    mates += mate;
    uncomparable += comparable ? 0 : 1;
    if (IsNoKey(key)) {
      EXPECT_TRUE(!mate || !comparable) << "mate missed: " << matepos::Describe(b);
      continue;
    }
    const std::vector<std::string> keys = materef::ReferenceKeys(b, 3);
    ASSERT_NE(std::find(keys.begin(), keys.end(), MoveText(key)), keys.end()) << matepos::Describe(b);
  }
  EXPECT_GT(mates, count / 3);
  EXPECT_LT(uncomparable, count / 10);
}

// The sealed-bishop play mode is no chess: a search in it leaves no certain
// result, whatever its SH word.
TEST_F(RegisterKeyMove, TheSealedBishopPlayModeStoresNothingCertain) {
  EmptyRegister();
  TChessboard* b = Board("7k/5Q2/8/8/8/8/8/K7 b", 10);
  b->m_ucPlayFlags = static_cast<std::uint8_t>(b->m_ucPlayFlags | PF_SPECIAL_RULES);
  TChessboard stored = *b;
  StoreInTemporaryRegister(Register(), &stored, 9, true);
  EXPECT_EQ(Register().GetElementsIn(), 0u);
  EXPECT_EQ(AllBlackRepliesMateInRegisters(b, 0), REPLIES_UNPROVEN);
}

}  // namespace
