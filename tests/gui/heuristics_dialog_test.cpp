// The heuristics dialog: every control sets and clears its heuristic on the
// root board, the checks refuse what the engine cannot use with their
// texts, the dialog runs for a solving thread that waits for it, and a stop
// while it is open ends the wait without a deadlock.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "command_window_fixture.h"
#include "gui/heuristics_dialog.h"
#include "gui/heuristics_dialog_ids.h"
#include "gui/heuristics_fields.h"
#include "gui/heuristics_help_texts.h"
#include "gui/heuristics_prompt.h"
#include "gui/solve_thread.h"
#include "gui/solving_commands.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/relaxation_clock.h"
#include "search/search_layer_hooks.h"
#include "timed_relaxation.h"

namespace {

using movetest::TRootBoard;

// A rook on e1 pins a knight on e5 against the king on e8; a pawn on d5;
// a bishop on a2 off every line to the king.
constexpr const char* kPinFen = "4k3/8/8/3pn3/8/8/B7/4R1K1 w";

// A root board of a problem with every special heuristic off.
struct TDialogBoard {
  // The board is wired in order: the problem is attached, the solver state reset, the heuristic
  // word zeroed, and the key computed last, because it is derived from the board and has to match
  // the empty word.
  explicit TDialogBoard(const char* fen = kPinFen, int plies = 9) : m_Root(fen, plies) {
    m_Root->m_pProblem = &m_Problem;
    AttachSolveControl(m_Root.get(), &m_Problem);
    ResetSolverState(m_Root->m_pSearchContext->m_State, 1);
    m_Root->m_uiSpecialHeuristics = 0;
    m_Root->m_iHeuristicsKey = ComputeHeuristicsKey(m_Root.get());
  }
  // Runs before the members are destroyed, so the board is cut off from the problem and its solve
  // control while both still exist.
  ~TDialogBoard() {
    AttachSolveControl(m_Root.get(), nullptr);
    m_Root->m_pProblem = nullptr;
  }
  TDialogBoard(const TDialogBoard&) = delete;
  TDialogBoard& operator=(const TDialogBoard&) = delete;

  TChessboard* Board() { return m_Root.get(); }
  TSearchStatePlain& State() { return StateOf(m_Root.get()); }
  // Reads the board into a fresh set of fields. Tests change a few entries and hand the whole set
  // to Apply, so whatever they leave alone goes back as it was read.
  THeuristicsFields Fill() { return FillHeuristicsFields(Board(), 0, nullptr); }
  // Applies the fields; the messages told are kept.
  bool Apply(const THeuristicsFields& fields) {
    // Emptied at each call, so FirstMessage speaks of the latest Apply and not of an earlier one
    // on the same board.
    m_vMessages.clear();
    return ApplyHeuristicsFields(Board(), fields, [this](const std::string& text) { m_vMessages.push_back(text); });
  }
  // With no message told this gives an empty text, so a refusal that says nothing fails the
  // comparison with its expected text instead of reading past the vector.
  std::string FirstMessage() const { return m_vMessages.empty() ? "" : m_vMessages.front(); }

  // Declared before m_Root and therefore destroyed after it: the root board points to this problem
  // and must not outlive it.
  TChessProblem m_Problem;
  TRootBoard m_Root;
  std::vector<std::string> m_vMessages;
};

// One way to switch a bit on from the dialog: `on` edits filled fields, and `bit` is the whole
// heuristic word expected afterwards.
struct TBitCase {
  std::uint32_t bit;
  std::function<void(THeuristicsFields&)> on;
};

// Ticks the boxes, then writes the texts. It does not untick anything, so a case that needs one
// box of a pair cleared has to do that itself.
void Set(THeuristicsFields& f, std::initializer_list<int> checked,
         std::initializer_list<std::pair<int, const char*>> texts = {}) {
  for (int id : checked) f.Check(id, true);
  for (const auto& [id, text] : texts) f.SetText(id, text);
}

// A bit that two controls can set has two rows, for example SH_KEEPKINGONTHEEDGE through
// HD_DONT_LET_KING_MOVE and through HD_KING_ON_EDGE. Squares in the texts fit the men of kPinFen;
// another position would need other squares. The table is built once, at the first call.
const std::vector<TBitCase>& BitCases() {
  static const std::vector<TBitCase> cases = {
      {SH_AREKINGSNEAR, [](auto& f) { Set(f, {HD_KINGS_NEAR}); }},
      {SH_SWEEPINGWHITEROOK, [](auto& f) { Set(f, {HD_SWEEPING_ROOK}); }},
      {SH_KEEPKINGONTHEEDGE, [](auto& f) { Set(f, {HD_DONT_LET_KING_MOVE}); }},
      {SH_KEEPKINGONTHEEDGE, [](auto& f) { Set(f, {HD_KING_ON_EDGE}); }},
      {SH_ONECOLORPLAYPOSSIBLE, [](auto& f) { Set(f, {HD_ONE_COLOR_PLAY}); }},
      {SH_DONTLEAVEMAINDIAGONAL, [](auto& f) { Set(f, {HD_MAIN_DIAGONAL}); }},
      {SH_KEEPKINGWITHINEXTEDGE, [](auto& f) { Set(f, {HD_EXT_EDGE}); }},
      {SH_KEEPKINGWITHINEXTEDGE, [](auto& f) { Set(f, {HD_EXT_EDGE_STRICT}); }},
      {SH_DONTLETFIGUREUNBLOCK,
       [](auto& f) {
         // The first square has to name a man: e5 holds the knight. Left blank, the same box is
         // refused, as the refusal cases show.
         Set(f, {HD_DONT_LET_UNBLOCK}, {{HD_UNBLOCK_FIRST, "e5"}});
       }},
      {SH_FINDFORCEDMATE,
       [](auto& f) {
         Set(f, {HD_FIND_FORCED_MATE}, {{HD_FFM_RELAX_COUNT, "0"}});
       }},
      {SH_DONTRECEDEBLACKKING, [](auto& f) { Set(f, {HD_DONT_RECEDE_KING}); }},
      {SH_DONTLETPROMOTEDQUEENMOVE,
       [](auto& f) {
         // The second box decides the bit: the queen box gives SH_DONTLETPROMOTEDQUEENMOVE, while
         // HD_PROMOTED_ANY_FIGURE with the same main box gives SH_DONTLETPROMOTEDFIGUREMOVE.
         Set(f, {HD_DONT_LET_PROMOTED, HD_PROMOTED_QUEEN});
       }},
      {SH_KEYLINE,
       [](auto& f) {
         Set(f, {HD_KEY_LINE}, {{HD_KEY_LINE_FILE, "c"}});
       }},
      {SH_KEYDIAGONAL,
       [](auto& f) {
         // Two squares name the diagonal, and they must share one: a1 and h8 do, a1 and h7 do not.
         Set(f, {HD_KEY_DIAGONAL}, {{HD_KEY_DIAGONAL_1, "a1"}, {HD_KEY_DIAGONAL_2, "h8"}});
       }},
      {SH_SAVEQUEENROOK, [](auto& f) { Set(f, {HD_SAVE_QUEEN_ROOK}); }},
      {SH_DONTLOSEANYFIGURES, [](auto& f) { Set(f, {HD_DONT_LOSE_FIGURES}); }},
      {SH_DONTLOSEANYFIGURES, [](auto& f) { Set(f, {HD_LOSE_INCL_PROMOTABLE}); }},
      {SH_DONTLETBLACKQUEENCHECKTWICE, [](auto& f) { Set(f, {HD_QUEEN_CHECK_TWICE}); }},
      {SH_ASSERTBLACKKINGSURROUNDED, [](auto& f) { Set(f, {HD_SURROUNDED}); }},
      {SH_ASSERTBLACKKINGSURROUNDED, [](auto& f) { Set(f, {HD_SURROUNDED_STRICT}); }},
      {SH_SINGLEQUEENMATE, [](auto& f) { Set(f, {HD_SINGLE_QUEEN}); }},
      {SH_3MOVESTOMATE, [](auto& f) { Set(f, {HD_THREE_MOVES_TO_MATE}); }},
      {SH_KEYWHITEFIGURE,
       [](auto& f) {
         // The rook on e1 looks up the e-file at the knight on e5 with the king on e8 behind it,
         // which is the pin this heuristic asks for.
         Set(f, {HD_KEY_WHITE_FIGURE}, {{HD_KEY_WHITE_FIGURE_SQUARE, "e1"}});
       }},
      {SH_CAPTUREKNIGHT, [](auto& f) { Set(f, {HD_CAPTURE_KNIGHT}); }},
      {SH_SKIPWORSTWHITEMOVES, [](auto& f) { Set(f, {HD_SKIP_WORST_MOVES}); }},
      {SH_DONTLETPROMOTEDFIGUREMOVE,
       [](auto& f) {
         Set(f, {HD_DONT_LET_PROMOTED, HD_PROMOTED_ANY_FIGURE});
       }},
      {SH_KEEPKINGNEARCORNER,
       [](auto& f) {
         Set(f, {HD_NEAR_CORNER, HD_NEAR_CORNER_SQUARES}, {{HD_NEAR_CORNER_DISTANCE, "2"}});
       }},
      {SH_SEASNAKE,
       [](auto& f) {
         // The sea snake takes three squares, and a missing approach square is refused. The same
         // three serve in the refusal cases, where they leave something else as the reason for the
         // refusal.
         Set(f, {HD_SEA_SNAKE},
             {{HD_SEA_SNAKE_APPROACH, "c3"}, {HD_SEA_SNAKE_PENDULUM_1, "d5"}, {HD_SEA_SNAKE_PENDULUM_2, "d4"}});
       }},
      {SH_REDUCTIONTOGLOBREGPOS, [](auto& f) { Set(f, {HD_GLOBAL_REGISTER}); }},
      {SH_ZUGZWANG, [](auto& f) { Set(f, {HD_ZUGZWANG}); }},
  };
  return cases;
}

// Every named bit but the three the dialog has no control for.
TEST(HeuristicsFields, EveryControlSetsAndClearsItsBitOnTheRootBoard) {
  // Collects the bits of the cases that passed, for the comparison with the full word at the end.
  std::uint32_t covered = 0;
  for (const TBitCase& c : BitCases()) {
    // A new board for each case, so no setting or parameter of one control can help or spoil the
    // next.
    TDialogBoard board;
    THeuristicsFields fields = board.Fill();
    c.on(fields);
    ASSERT_TRUE(board.Apply(fields)) << std::hex << c.bit << " " << board.FirstMessage();
    // The whole word is compared, not just the bit: a control that switched on a second heuristic
    // as a side effect would fail here.
    EXPECT_EQ(board.Board()->m_uiSpecialHeuristics, c.bit) << std::hex << c.bit;
    // Apply has to bring the key up to date after it changes the word; a key left from the empty
    // word would no longer describe the board's heuristics.
    EXPECT_EQ(board.Board()->m_iHeuristicsKey, ComputeHeuristicsKey(board.Board())) << std::hex << c.bit;
    // What the dialog shows again is what it applied.
    const THeuristicsFields again = board.Fill();
    ASSERT_TRUE(board.Apply(again)) << std::hex << c.bit << " " << board.FirstMessage();
    EXPECT_EQ(board.Board()->m_uiSpecialHeuristics, c.bit) << std::hex << c.bit;
    // Every control off: nothing is left, and the search runs without
    // special heuristics.
    THeuristicsFields off = again;
    // Boxes are cleared but the texts stay as filled, so leftover squares and counts must neither
    // be refused nor switch a heuristic on by themselves.
    for (auto& [id, on] : off.m_mapChecked) on = false;
    ASSERT_TRUE(board.Apply(off)) << std::hex << c.bit << " " << board.FirstMessage();
    EXPECT_EQ(board.Board()->m_uiSpecialHeuristics, 0u) << std::hex << c.bit;
    EXPECT_EQ(board.Board()->m_ucSearchMode, 2) << std::hex << c.bit;
    covered |= c.bit;
  }
  // The comparison covers all 32 bits: the table names 26 different heuristics and six bits are
  // left out. A row lost from the table, or a control that gains one of the six, has to be matched
  // here.
  EXPECT_EQ(covered,
            ~(SH_ZUGZWANGTRIANGLES | SH_USEBLOCKBLACKPAWNSLEVEL | SH_KEYSQUARE | 0x100u | 0x10000000u | 0x20000000u));
}

// Apply must merge into the word rather than overwrite it. Here one box goes off and another on,
// so kept | SH_AREKINGSNEAR becomes kept | SH_CAPTUREKNIGHT, and the four bits in `kept` come
// through untouched.
TEST(HeuristicsFields, BitsWithoutAControlKeepTheirValues) {
  TDialogBoard board;
  const std::uint32_t kept = SH_ZUGZWANGTRIANGLES | SH_USEBLOCKBLACKPAWNSLEVEL | SH_KEYSQUARE | 0x100u;
  board.Board()->m_uiSpecialHeuristics = kept | SH_AREKINGSNEAR;
  THeuristicsFields fields = board.Fill();
  EXPECT_TRUE(fields.Checked(HD_KINGS_NEAR));
  fields.Check(HD_KINGS_NEAR, false);
  fields.Check(HD_CAPTURE_KNIGHT, true);
  ASSERT_TRUE(board.Apply(fields)) << board.FirstMessage();
  EXPECT_EQ(board.Board()->m_uiSpecialHeuristics, kept | SH_CAPTUREKNIGHT);
}

// `change` spoils freshly filled fields in one respect, and `message` is the complete text
// expected first. `what` names the case when it fails.
struct TRefusalCase {
  const char* what;
  std::function<void(THeuristicsFields&)> change;
  const char* message;
};

// Where several checks could object, the first message counts, so the order of the checks is part
// of what is tested. "Invalid piece" answers a text that names no square, "Improper field" a real
// square whose occupant does not suit.
TEST(HeuristicsFields, TheChecksRefuseWithTheirTexts) {
  const TRefusalCase cases[] = {
      {"both ext-edge forms",
       [](auto& f) {
         Set(f, {HD_EXT_EDGE, HD_EXT_EDGE_STRICT});
       },
       "Conflict of heuristics: select only one of 'Don't let black king out of ext.edge' and '(Don't let black king) "
       "move unless back to the edge'"},
      {"both king boxes",
       [](auto& f) {
         Set(f, {HD_DONT_LET_KING_MOVE, HD_KING_ON_EDGE});
       },
       "Conflict of heuristics (\"Don't let black king move\" and \"Don't let black king out of the edge and/or "
       "ext.edge\") "},
      {"exceptions without the king box", [](auto& f) { Set(f, {HD_ALLOW_EXCEPTIONS}); },
       "Heuristics 'Don't let black king move' is off, while 'allow exc' is on.\nIt requires correction."},
      {"six squares from the corner",
       [](auto& f) {
         // One above the limit for squares: 5 is accepted in the test of permitted values.
         Set(f, {HD_NEAR_CORNER, HD_NEAR_CORNER_SQUARES}, {{HD_NEAR_CORNER_DISTANCE, "6"}});
       },
       "Invalid maximum distance from corner in the parameter of heuristics 'Keep king near corner'"},
      {"three moves from the corner",
       [](auto& f) {
         // Counted in moves the limit is lower: 3 is refused here, while 2 passes further down.
         // The squares box is cleared so that the moves box alone gives the unit.
         Set(f, {HD_NEAR_CORNER, HD_NEAR_CORNER_MOVES}, {{HD_NEAR_CORNER_DISTANCE, "3"}});
         f.Check(HD_NEAR_CORNER_SQUARES, false);
       },
       "Invalid maximum distance from corner in the parameter of heuristics 'Keep king near corner'"},
      {"no figure count",
       [](auto& f) {
         Set(f, {}, {{HD_RELAX_CAPTURED_FIGURES, ""}});
       },
       "Invalid number of figures to capture for relaxation of edge heuristics"},
      {"256 figures read as 0",
       [](auto& f) {
         // In one byte 256 wraps to 0, and a typed 0 is a permitted count. The check must
         // therefore look at the number before it is narrowed.
         Set(f, {}, {{HD_RELAX_CAPTURED_FIGURES, "256"}});
       },
       "Invalid number of figures to capture for relaxation of edge heuristics"},
      {"no defer count",
       [](auto& f) {
         Set(f, {}, {{HD_DEFER_CHECK_MOVES, "x"}});
       },
       "Invalid number of moves to defer"},
      {"a deferral with nothing to wait for",
       [](auto& f) {
         // The count itself is readable; it is refused because neither of the two events a
         // deferral can wait for has been selected.
         Set(f, {}, {{HD_DEFER_CHECK_MOVES, "2"}});
       },
       "Defer check is meaningful only when 'on advanced pawn' or 'on figure captured' selected."},
      {"both pawn options",
       [](auto& f) {
         Set(f, {HD_LOSE_INCL_PAWNS, HD_LOSE_INCL_PROMOTABLE});
       },
       "Only one of additional options of Don't lose any figures (incl. pawns + incl.promotable pawns) can be "
       "selected."},
      {"a square off the board",
       [](auto& f) {
         Set(f, {}, {{HD_MAIN_DIAGONAL_PIECE, "c9"}});
       },
       "Invalid piece (Black figure not let leave main diagonal)"},
      {"a White man on a long diagonal",
       [](auto& f) {
         Set(f, {}, {{HD_MAIN_DIAGONAL_PIECE, "a2"}});
       },
       "Improper field (Black figure not let leave main diagonal)"},
      {"an empty square",
       [](auto& f) {
         // h8 lies on the long diagonal from a1 but is empty, so there is no Black man to hold
         // there.
         Set(f, {}, {{HD_MAIN_DIAGONAL_PIECE, "h8"}});
       },
       "Improper field (Black figure not let leave main diagonal)"},
      {"no first kept-blocked man", [](auto& f) { Set(f, {HD_DONT_LET_UNBLOCK}); },
       "Invalid piece (Figure not let unblock #1)"},
      {"an empty square kept blocked",
       [](auto& f) {
         Set(f, {HD_DONT_LET_UNBLOCK}, {{HD_UNBLOCK_FIRST, "a1"}});
       },
       "Improper field: Figure not let unblock #1"},
      {"a text of four characters",
       [](auto& f) {
         // Three characters are the longest form shown to pass, a piece letter and a square as in
         // "Ne5"; a fourth makes the text unreadable as a man.
         Set(f, {HD_DONT_LET_UNBLOCK}, {{HD_UNBLOCK_FIRST, "Ne5x"}});
       },
       "Invalid piece (Figure not let unblock #1)"},
      {"a single letter",
       [](auto& f) {
         Set(f, {HD_DONT_LET_UNBLOCK}, {{HD_UNBLOCK_FIRST, "e"}});
       },
       "Invalid piece (Figure not let unblock #1)"},
      {"file i",
       [](auto& f) {
         Set(f, {HD_DONT_LET_UNBLOCK}, {{HD_UNBLOCK_FIRST, "i1"}});
       },
       "Invalid piece (Figure not let unblock #1)"},
      {"a key king",
       [](auto& f) {
         // g1 holds the White king, which cannot pin anything and is turned down before a pinned
         // man is looked for.
         Set(f, {HD_KEY_WHITE_FIGURE}, {{HD_KEY_WHITE_FIGURE_SQUARE, "g1"}});
       },
       "Invalid key white figure"},
      {"a key figure off every line to the king",
       [](auto& f) {
         // The bishop's long line from a2 runs to g8 and misses the king on e8. The man is
         // acceptable as a key figure, but no pinned man is found, hence the longer text.
         Set(f, {HD_KEY_WHITE_FIGURE}, {{HD_KEY_WHITE_FIGURE_SQUARE, "a2"}});
       },
       "Invalid key white figure (pinned piece not found)"},
      {"file I",
       [](auto& f) {
         Set(f, {HD_KEY_LINE}, {{HD_KEY_LINE_FILE, "I"}});
       },
       "Invalid field Key line"},
      {"a1 and h7",
       [](auto& f) {
         // From a1 to h7 is seven files but six ranks, so no diagonal joins them.
         Set(f, {HD_KEY_DIAGONAL}, {{HD_KEY_DIAGONAL_1, "a1"}, {HD_KEY_DIAGONAL_2, "h7"}});
       },
       "Invalid field Key diagonal"},
      {"three relaxations after #3",
       [](auto& f) {
         // Each relaxation adds a move to the mate searched for: from #3 two steps reach #5, the
         // longest permitted, and a third would reach #6.
         Set(f, {HD_FIND_FORCED_MATE, HD_FFM_MATE_3}, {{HD_FFM_RELAX_COUNT, "3"}});
       },
       "Number of heuristics relaxations for FFM is too large (max = 2 => #5)"},
      {"a relaxation count with a sign",
       [](auto& f) {
         // The number would be 1 and in range; it is the sign that makes the text invalid.
         Set(f, {HD_FIND_FORCED_MATE}, {{HD_FFM_RELAX_COUNT, "+1"}});
       },
       "Invalid value in field with number of heuristics relaxations for FFM (FindForcedMate)"},
      {"the forced-mate search with the sea snake",
       [](auto& f) {
         // Both heuristics are complete and each is accepted alone, so the refusal comes from the
         // combination.
         Set(f, {HD_FIND_FORCED_MATE, HD_SEA_SNAKE},
             {{HD_SEA_SNAKE_APPROACH, "c3"}, {HD_SEA_SNAKE_PENDULUM_1, "d5"}, {HD_SEA_SNAKE_PENDULUM_2, "d4"}});
       },
       "FindForcedMate cannot be used together with SeaSnake."},
      {"a sea snake without its approach", [](auto& f) { Set(f, {HD_SEA_SNAKE}); },
       "Invalid piece (Sea snake - approach square)"},
      {"an illegal sea-snake move",
       [](auto& f) {
         // The squares are those of the accepted sea snake, which leaves the move at fault: the
         // rook's way from e1 to e8 is barred by the knight on e5, and the Black king stands on
         // e8.
         Set(f, {HD_SEA_SNAKE},
             {{HD_SEA_SNAKE_APPROACH, "c3"},
              {HD_SEA_SNAKE_PENDULUM_1, "d5"},
              {HD_SEA_SNAKE_PENDULUM_2, "d4"},
              {HD_SEA_SNAKE_ONLY_AFTER, "Re1-e8"}});
       },
       "Invalid move: \nSea snake: Only after\""},
      {"an illegal zugzwang move",
       [](auto& f) {
         // A king moves one square, and g1 to g3 is two ranks.
         Set(f, {HD_ZUGZWANG}, {{HD_ZUGZWANG_MOVES, "Kg1-g3"}});
       },
       "Invalid move for SH_ZUGZWANG"},
      {"depth 0",
       [](auto& f) {
         // Zero and 17 lie just outside the permitted depths 1 to 16. A blank field is a different
         // matter: it is accepted and stored as -1.
         Set(f, {}, {{HD_QUICKER_MATE_DEPTH, "0"}});
       },
       "Value of depth for quicker mate is out of range."},
      {"depth 17",
       [](auto& f) {
         Set(f, {}, {{HD_QUICKER_MATE_DEPTH, "17"}});
       },
       "Value of depth for quicker mate is out of range."},
  };
  for (const TRefusalCase& c : cases) {
    // A new board again, so each refusal is caused by its own change and by nothing a former case
    // wrote before it was refused.
    TDialogBoard board;
    THeuristicsFields fields = board.Fill();
    c.change(fields);
    EXPECT_FALSE(board.Apply(fields)) << c.what;
    EXPECT_EQ(board.FirstMessage(), c.message) << c.what;
  }
}

// Counterpart of the refusals: the outermost values and the loosest spellings that must pass, then
// a second round on the same board to show that new values replace the old ones.
TEST(HeuristicsFields, TheValuesTheChecksLetThrough) {
  TDialogBoard board;
  THeuristicsFields f = board.Fill();
  // Several tolerances at once: blanks around a number, a piece letter before a square, a capital
  // file letter, and an empty second entry in the list of kept-blocked men.
  Set(f, {HD_NEAR_CORNER, HD_NEAR_CORNER_SQUARES, HD_DONT_LET_UNBLOCK, HD_KEY_DIAGONAL, HD_KEY_WHITE_FIGURE},
      {{HD_NEAR_CORNER_DISTANCE, " 5 "},
       {HD_UNBLOCK_FIRST, "Ne5"},
       {HD_UNBLOCK_FIRST + 1, ""},
       {HD_UNBLOCK_FIRST + 2, "D5"},
       {HD_KEY_DIAGONAL_1, "c4"},
       {HD_KEY_DIAGONAL_2, "c4"},
       {HD_KEY_WHITE_FIGURE_SQUARE, "Re1"},
       {HD_RELAX_CAPTURED_FIGURES, "0"},
       {HD_QUICKER_MATE_DEPTH, "16"}});
  ASSERT_TRUE(board.Apply(f)) << board.FirstMessage();
  // A reference to the live state, so the checks after the second Apply read the new values
  // through it.
  const TSearchStatePlain& st = board.State();
  EXPECT_EQ(st.m_Heuristics->m_cKeepNearCornerDistance, 5);
  // The empty second entry is skipped and the list closed up: two men are counted, d5 moves to the
  // second place, and the next place holds 255 for no square.
  EXPECT_EQ(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 2);
  // Squares are numbered file + 8 * rank from a1 = 0, so e5 is 4 + 8 * 4 = 36 and d5 is 35.
  EXPECT_EQ(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[0], 36);  // e5
  EXPECT_EQ(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[1], 35);  // d5
  EXPECT_EQ(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[2], 255);
  EXPECT_EQ(board.Board()->m_ucKeptBlockedSquares[1], 35);
  // One of the listed men, on d5, is a pawn, so the list is expected to admit pawns.
  EXPECT_TRUE(st.m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedPawnsAllowed);
  // One square per byte: c4 is 2 + 8 * 3 = 26, stored in the low byte and again in the next.
  EXPECT_EQ(board.m_Problem.m_shKeyDiagonal, 26 | (26 << 8)) << "the same square twice is a diagonal";
  EXPECT_EQ(st.m_Heuristics->m_ucKeyWhiteFigureSquare, 4);
  // The pinned square is not typed in: Apply finds it from the key figure's square, here the
  // knight on e5 in front of the king.
  EXPECT_EQ(st.m_Heuristics->m_ucKeyWhiteFigurePinnedSquare, 36);
  EXPECT_TRUE(st.m_Heuristics->m_bKeyWhiteFigureIsRook);
  // The depth is typed in moves and stored in plies, ending with White's move: 2 * 16 - 1 = 31.
  // Fill turns it back into 16.
  EXPECT_EQ(board.m_Problem.m_shQuickerMateDepth, 31);

  // Moves in place of squares, a blank depth, a forced-mate level with its
  // relaxations and the note that relaxation is off.
  f = board.Fill();
  EXPECT_EQ(f.Text(HD_NEAR_CORNER_DISTANCE), "5");
  EXPECT_EQ(f.Text(HD_QUICKER_MATE_DEPTH), "16");
  // Both boxes of the pair are set by hand, so that the fields name a single unit for the
  // distance.
  f.Check(HD_NEAR_CORNER_SQUARES, false);
  f.Check(HD_NEAR_CORNER_MOVES, true);
  f.SetText(HD_NEAR_CORNER_DISTANCE, "2");
  f.SetText(HD_QUICKER_MATE_DEPTH, "");
  f.Check(HD_LET_RELAX, false);
  f.Check(HD_FIND_FORCED_MATE, true);
  f.Check(HD_FFM_MATE_3, true);
  f.SetText(HD_FFM_RELAX_COUNT, "2");
  ASSERT_TRUE(board.Apply(f)) << board.FirstMessage();
  // A message does not by itself mean a refusal: Apply returns true here and tells a note. Callers
  // must go by the result, not by whether something was told.
  EXPECT_EQ(board.m_vMessages,
            std::vector<std::string>{
                "Note: relaxation of heuristics is off, so setting for FFM (2 time(s)) will be ignored"});
  // The sign carries the unit: 5 squares are stored as 5, 2 moves as -2. Fill has to undo this,
  // showing "2" and ticking the moves box.
  EXPECT_EQ(st.m_Heuristics->m_cKeepNearCornerDistance, -2);
  EXPECT_EQ(board.m_Problem.m_shQuickerMateDepth, -1);
  EXPECT_EQ(st.m_ForcedMate->m_cForcedMateLevel, 7);
  EXPECT_EQ(HeuristicParameters(board.State()).m_cForcedMateStartLevel, 7);
  // The note calls the count ignored, yet it is still stored, so it is there when relaxation is
  // switched on again.
  EXPECT_EQ(st.m_ForcedMate->m_ucForcedMateRelaxCount, 2);
  f = board.Fill();
  EXPECT_TRUE(f.Checked(HD_NEAR_CORNER_MOVES));
  EXPECT_FALSE(f.Checked(HD_NEAR_CORNER_SQUARES));
  EXPECT_EQ(f.Text(HD_NEAR_CORNER_DISTANCE), "2");
  EXPECT_TRUE(f.Checked(HD_FFM_MATE_3));
}

// Apply writes as it goes and does not roll back. The depth 40 is refused after the edge option
// and the heuristic bit have reached the board, so a caller that gets false must not take the
// board as unchanged.
TEST(HeuristicsFields, ARefusalKeepsWhatTheEarlierStepsWrote) {
  TDialogBoard board;
  THeuristicsFields f = board.Fill();
  Set(f, {HD_EDGE_INCL_CORNER, HD_KINGS_NEAR}, {{HD_QUICKER_MATE_DEPTH, "40"}});
  // Cleared after the fields were filled, so a true value afterwards can only have come from the
  // refused Apply.
  WritableHeuristicSettings(board.State()).m_bEdgeInclCorner = false;
  EXPECT_FALSE(board.Apply(f));
  EXPECT_TRUE(board.State().m_Heuristics->m_bEdgeInclCorner);
  EXPECT_TRUE(board.Board()->m_uiSpecialHeuristics & SH_AREKINGSNEAR);
}

// Positions are rebuilt when the set of moves differs from the stored one, and kept otherwise. The
// test tells the two apart by a mark that a rebuilt position would not carry.
TEST(HeuristicsFields, AnUnchangedZugzwangTextKeepsItsPositions) {
  TDialogBoard board;
  THeuristicsFields f = board.Fill();
  Set(f, {HD_ZUGZWANG}, {{HD_ZUGZWANG_MOVES, "Kg1-f2  Re1-e2"}});
  ASSERT_TRUE(board.Apply(f)) << board.FirstMessage();
  ASSERT_EQ(board.m_Problem.m_mapZugzwangPositions.size(), 2u);
  // A mark on a kept position shows whether it was built again.
  board.m_Problem.m_mapZugzwangPositions.begin()->second.m_ucPawns[0] = 77;
  f = board.Fill();
  // The moves come back with a single blank and Re1-e2 first, unlike the text typed in. Applying
  // this form must still count as no change.
  EXPECT_EQ(f.Text(HD_ZUGZWANG_MOVES), "Re1-e2 Kg1-f2");
  ASSERT_TRUE(board.Apply(f)) << board.FirstMessage();
  EXPECT_EQ(board.m_Problem.m_mapZugzwangPositions.begin()->second.m_ucPawns[0], 77);
  f.SetText(HD_ZUGZWANG_MOVES, "Re1-e2");
  ASSERT_TRUE(board.Apply(f)) << board.FirstMessage();
  ASSERT_EQ(board.m_Problem.m_mapZugzwangPositions.size(), 1u);
  // Re1-e2 was in the old list too, but the changed text builds its position anew and the mark is
  // gone.
  EXPECT_NE(board.m_Problem.m_mapZugzwangPositions.begin()->second.m_ucPawns[0], 77);
}

TEST(HeuristicsHelpTexts, EveryHeuristicHasItsTextAndTheDepthFieldComesLast) {
  const auto texts = HeuristicsHelpTexts();
  ASSERT_EQ(texts.size(), 40u);
  EXPECT_EQ(texts.back().m_nControlId, HD_QUICKER_MATE_DEPTH);
  EXPECT_STREQ(HeuristicsHelpText(HD_KEY_LINE), HeuristicsHelpText(HD_KEY_DIAGONAL));
  EXPECT_EQ(std::string(HeuristicsHelpText(HD_DONT_LET_KING_MOVE)),
            "In a pass with this heuristics on checkmate is considered doubtful after any move by black king (when "
            "there is no immediate mate after such move)");
  EXPECT_EQ(HeuristicsHelpText(HD_KINGS_NEAR) != nullptr, true);
  // An id without a help text gives a null pointer, so callers have to test the result before
  // using it as a string.
  EXPECT_EQ(HeuristicsHelpText(HD_OK), nullptr);
}

// The dialog fits a 1280 x 800 screen with room for a title bar, borders and
// a panel, in every language. It takes no more than the screen gives; on a
// smaller screen the heuristics scroll, every one of them can be brought
// into view, and Show, OK and Cancel stay in sight.
TEST(HeuristicsDialogSize, ItFitsTheScreenAndItsButtonsStayInSight) {
  // The allowance for frame and panel leaves 1264 x 728 pixels for the dialog itself.
  constexpr int kRoomOn1280By800Width = 1280 - 16;
  constexpr int kRoomOn1280By800Height = 800 - 72;
  for (const std::int32_t language : {LANGUAGE_POLISH, LANGUAGE_ENGLISH, LANGUAGE_UKRAINIAN}) {
    SCOPED_TRACE(language);
    // Set before the dialog is built, because its size depends on the length of the texts it is
    // built with. The language is global to the process.
    g_LanguageId.store(language);
    TDialogBoard board;
    // The dialog reaches the board through this callback. With no solving thread to hand the work
    // to, it runs at once on this thread and reports success.
    THeuristicsDialog dialog(nullptr, board.Board(), 0, nullptr, [](const std::function<void()>& access) {
      access();
      return true;
    });
    EXPECT_LE(dialog.sizeHint().width(), kRoomOn1280By800Width);
    EXPECT_LE(dialog.sizeHint().height(), kRoomOn1280By800Height);
    dialog.show();
    // Showing and resizing take effect through events; these have to be handled before positions
    // and sizes are measured.
    QApplication::processEvents();
    const QSize screen = dialog.screen()->availableGeometry().size();
    EXPECT_LE(dialog.width(), screen.width());
    EXPECT_LE(dialog.height(), screen.height());

    // The room a 1024 x 600 screen gives.
    dialog.resize(1024 - 16, 600 - 72);
    QApplication::processEvents();
    for (const int id : {HD_SHOW, HD_OK, HD_CANCEL}) {
      QAbstractButton* button = dialog.Button(id);
      // isVisible alone says that the button is not hidden, and it stays true for one outside the
      // window's edge. The rectangle, mapped to the dialog's coordinates, shows that it is within
      // the window.
      EXPECT_TRUE(button->isVisible()) << id;
      EXPECT_TRUE(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size()))) << id;
    }
    auto* area = dialog.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    // Each button in the scrolled part is scrolled to in turn and must then fit the viewport
    // completely. One wider than the viewport would fail however far the area scrolls.
    for (QAbstractButton* control : area->widget()->findChildren<QAbstractButton*>()) {
      area->ensureWidgetVisible(control, 0, 0);
      const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
      EXPECT_TRUE(area->viewport()->rect().contains(shown)) << control->text().toStdString();
    }
  }
  // Put back for the tests that follow, which compare English texts.
  g_LanguageId.store(LANGUAGE_ENGLISH);
}

// The dialog on the GUI thread for a solving thread that waits for it.
class HeuristicsPrompt : public CommandWindowTest {
 protected:
  // Remembered heuristics outlive a test in the same process. One left over could answer the first
  // ask without a dialog, so they are dropped here and again at the end.
  void SetUp() override {
    CommandWindowTest::SetUp();
    ForgetRememberedHeuristics();
  }
  // A test that ended early may leave the asking thread waiting. The stop ends its wait, and
  // events are served until it answers, because joining at once would block the thread the dialog
  // needs. The join itself is required: destroying a joinable std::thread terminates the program.
  void TearDown() override {
    if (m_Asker.joinable()) {
      m_Board.m_Problem.StopAll();
      ServeUntil([this] { return m_bAnswered.load(); }, std::chrono::seconds(30));
      m_Asker.join();
    }
    ForgetRememberedHeuristics();
    CommandWindowTest::TearDown();
  }

  // The solving thread's ask, answered when the dialog closes.
  void Ask() {
    // Cleared before the thread starts, so an earlier answer cannot be taken for this one. The
    // former thread must have been joined by Answer, since assigning over a joinable std::thread
    // terminates the program.
    m_bAnswered = false;
    m_Asker = std::thread([this] {
      // The result is written before the flag is raised, so whoever sees the flag set also sees
      // the finished answer.
      m_nAnswer = HeuristicsDialogCallback(m_Board.Board(), 0, nullptr);
      m_bAnswered = true;
    });
  }
  // Serves events while it waits, since the dialog and its close run on this thread. A missed
  // deadline is reported, and the join follows all the same. The answers tested are 1 to go on and
  // 2 for Cancel or a stop.
  int Answer() {
    EXPECT_TRUE(ServeUntil([this] { return m_bAnswered.load(); }, std::chrono::seconds(60))) << "no answer";
    m_Asker.join();
    return m_nAnswer;
  }
  // Gives a null pointer when the dialog did not open in time, so tests check it before touching a
  // control.
  THeuristicsDialog* WaitForDialog() {
    EXPECT_TRUE(ServeUntil([] { return OpenHeuristicsDialog() != nullptr; }, std::chrono::seconds(60)));
    return OpenHeuristicsDialog();
  }

  TDialogBoard m_Board;
  std::thread m_Asker;
  std::atomic<bool> m_bAnswered{false};
  int m_nAnswer = 0;
};

// Follows one problem through three asks: the dialog is confirmed, then the same start position is
// answered from memory, then a changed one is left with the heuristics it came with.
TEST_F(HeuristicsPrompt, OkAppliesTheControlsAndLaterAsksAreAnsweredAtOnce) {
  m_Board.Board()->m_uiSpecialHeuristics = SH_AREKINGSNEAR;
  Ask();
  THeuristicsDialog* dialog = WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Selection of heuristics");
  // The problem is flagged while the dialog is up, and the flag must be down again once the ask is
  // answered.
  EXPECT_EQ(m_Board.m_Problem.m_bHeuristicsDialogOpen.load(), 1);
  EXPECT_TRUE(dialog->Button(HD_KINGS_NEAR)->isChecked());
  EXPECT_FALSE(dialog->Button(HD_KINGS_NEAR)->toolTip().isEmpty());
  dialog->Button(HD_KINGS_NEAR)->setChecked(false);
  dialog->Button(HD_THREE_MOVES_TO_MATE)->setChecked(true);
  dialog->Edit(HD_QUICKER_MATE_DEPTH)->setText("5");
  dialog->Button(HD_OK)->click();
  EXPECT_EQ(Answer(), 1);
  EXPECT_EQ(m_Board.Board()->m_uiSpecialHeuristics, SH_3MOVESTOMATE);
  // Five moves are stored as 2 * 5 - 1 = 9 plies.
  EXPECT_EQ(m_Board.m_Problem.m_shQuickerMateDepth, 9);
  EXPECT_EQ(m_Board.m_Problem.m_bHeuristicsDialogOpen.load(), 0);
  // The answer can reach the solving thread before the window is gone, so the closing is given
  // time of its own.
  ServeUntil([] { return OpenHeuristicsDialog() == nullptr; }, std::chrono::seconds(10));
  EXPECT_EQ(OpenHeuristicsDialog(), nullptr);

  // The next ask of the same start position takes the same heuristics, and
  // no dialog opens; another position keeps the engine's choice.
  struct TStart {
    // Restores the problem's own start board however the test ends; the problem lives on in the
    // fixture after the local board it was pointed at is gone.
    TChessProblem& problem;
    TChessboard* own;
    ~TStart() { problem.m_pStartBoard = own; }
  } start{m_Board.m_Problem, m_Board.m_Problem.m_pStartBoard};
  TChessboard same = *m_Board.Board();
  m_Board.m_Problem.m_pStartBoard = &same;
  // Stands for the engine's choice at a later root. The remembered set has to replace it, which is
  // why the word expected after the answer is SH_3MOVESTOMATE.
  m_Board.Board()->m_uiSpecialHeuristics = SH_AREKINGSNEAR;
  Ask();
  EXPECT_EQ(Answer(), 1);
  EXPECT_EQ(m_Board.Board()->m_uiSpecialHeuristics, SH_3MOVESTOMATE);
  EXPECT_EQ(OpenHeuristicsDialog(), nullptr);
  // A knight on a1, empty until now, makes it a different start position. The remembered set no
  // longer applies, and the word given before the ask stays.
  same.m_ucSquares[0] = WHITE_KNIGHT;
  m_Board.Board()->m_uiSpecialHeuristics = SH_AREKINGSNEAR;
  Ask();
  EXPECT_EQ(Answer(), 1);
  EXPECT_EQ(m_Board.Board()->m_uiSpecialHeuristics, SH_AREKINGSNEAR);
  EXPECT_EQ(OpenHeuristicsDialog(), nullptr);
}

TEST_F(HeuristicsPrompt, ARefusedOkKeepsTheDialogOpenAndCancelAnswersTwo) {
  Ask();
  THeuristicsDialog* dialog = WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->Edit(HD_QUICKER_MATE_DEPTH)->setText("99");
  dialog->Button(HD_OK)->click();
  // This is the fixture's list of message boxes shown, not the list TDialogBoard keeps for direct
  // calls of Apply.
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_EQ(m_vMessages.back().m_sText, "Value of depth for quicker mate is out of range.");
  EXPECT_EQ(m_vMessages.back().m_sCaption, "Information");
  // The refusal is told to the user, not to the solver: the solving thread goes on waiting until
  // the dialog is really closed.
  EXPECT_FALSE(m_bAnswered.load());
  EXPECT_EQ(OpenHeuristicsDialog(), dialog);
  dialog->Button(HD_CANCEL)->click();
  EXPECT_EQ(Answer(), 2);
}

TEST_F(HeuristicsPrompt, AStopWhileTheDialogIsOpenEndsTheWaitAndClosesIt) {
  Ask();
  ASSERT_NE(WaitForDialog(), nullptr);
  // The GUI thread stops the solve and serves its events while it waits
  // for the solving thread, as the stop command does.
  m_Board.m_Problem.StopAll();
  // A stop gives the same answer as Cancel. Answer serves the events meanwhile, which lets the
  // dialog close although the solving thread no longer waits for a button.
  EXPECT_EQ(Answer(), 2);
  EXPECT_TRUE(ServeUntil([] { return OpenHeuristicsDialog() == nullptr; }, std::chrono::seconds(30)));
  EXPECT_EQ(m_Board.m_Problem.m_bHeuristicsDialogOpen.load(), 0);
}

// Show works on the controls as they stand, so clearing the box changes the next list without OK.
// The solving thread gets its answer from the Cancel at the end.
TEST_F(HeuristicsPrompt, ShowListsThePassesWithoutClosingTheDialog) {
  m_Board.Board()->m_uiSpecialHeuristics = SH_AREKINGSNEAR;
  m_Board.m_Problem.m_bSafeMode = 1;
  Ask();
  THeuristicsDialog* dialog = WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->Button(HD_SHOW)->click();
  ASSERT_FALSE(m_vMessages.empty());
  // rfind with position 0 can match at the start alone, so this checks that the text begins with
  // the first pass.
  EXPECT_EQ(m_vMessages.back().m_sText.rfind("Pass 1: SH_AREKINGSNEAR", 0), 0u) << m_vMessages.back().m_sText;
  dialog->Button(HD_KINGS_NEAR)->setChecked(false);
  dialog->Button(HD_SHOW)->click();
  EXPECT_EQ(m_vMessages.back().m_sText, "No heuristics selected.");
  EXPECT_EQ(OpenHeuristicsDialog(), dialog);
  dialog->Button(HD_CANCEL)->click();
  EXPECT_EQ(Answer(), 2);
}

// The window's commands: 677 shows the dialog at the first root of the
// solve, and a stop from the window while it is open ends the solve with
// nothing claimed.
TEST_F(CommandWindowTest, SelectHeuristicsAndSolveAsksOnceAndAStopEndsIt) {
  ForgetRememberedHeuristics();
  GoTo(4);
  Command(CMD_ASK_HEURISTICS_START_ALL);
  // Also ends when the solve is over, so a solve that passed without asking fails at the next
  // check instead of using up the full deadline.
  ASSERT_TRUE(ServeUntil([] { return OpenHeuristicsDialog() != nullptr || !IsCurrentProblemBusy(); }));
  ASSERT_NE(OpenHeuristicsDialog(), nullptr) << "the dialog did not open";
  // Emptied just before the stop, so the search below sees the messages of the stop and no earlier
  // ones.
  m_vMessages.clear();
  Command(CMD_STOP);
  // The stop command has finished its work when it returns: the problem is no longer busy, with no
  // further events served.
  EXPECT_FALSE(IsCurrentProblemBusy());
  EXPECT_TRUE(ServeUntil([] { return OpenHeuristicsDialog() == nullptr; }, std::chrono::seconds(30)));
  EXPECT_TRUE(SolvingState().m_FoundKeyMoves.empty());
  for (const TMessageBoxCall& call : m_vMessages)
    EXPECT_EQ(call.m_sText.find("Not found any solutions"), std::string::npos) << call.m_sText;

  // OK goes on with the heuristics shown; the request was used up.
  Command(CMD_ASK_HEURISTICS_START);
  ASSERT_TRUE(ServeUntil([] { return OpenHeuristicsDialog() != nullptr || !IsCurrentProblemBusy(); }));
  ASSERT_NE(OpenHeuristicsDialog(), nullptr);
  OpenHeuristicsDialog()->Button(HD_OK)->click();
  // The solve being over is not enough: the animation has to end as well before the window's state
  // is settled enough to read.
  ASSERT_TRUE(ServeUntil([] { return !IsCurrentProblemBusy() && !Presentation().m_bAnimationRunning.load(); }));
  EXPECT_FALSE(SolvingState().m_FoundKeyMoves.empty()) << "Ra7 and Rh8 mate";
  // The request holds for one solve and is cleared by it, so the next ordinary solve does not open
  // the dialog.
  EXPECT_EQ(Presentation().m_bAskHeuristicsOnce, 0);
}

// The command answers in one message box: the heuristics of the shown board come first and the
// verdict last, so the two ends of the text are checked and the wording between them is left free.
TEST_F(CommandWindowTest, TheDoubtfulnessCheckTellsTheHeuristicsAndTheVerdict) {
  GoTo(1);
  g_ShownBoard->m_uiSpecialHeuristics = SH_AREKINGSNEAR;
  m_vMessages.clear();
  Command(CMD_DOUBTFULNESS_CHECK);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sCaption, "IsMateDoubtful");
  EXPECT_EQ(m_vMessages[0].m_sText.rfind("SH_AREKINGSNEAR", 0), 0u) << m_vMessages[0].m_sText;
  // No per-reply check finds the position doubtful.
  const std::string& text = m_vMessages[0].m_sText;
  EXPECT_EQ(text.substr(text.size() - 3), " No") << text;
  g_ShownBoard->m_uiSpecialHeuristics = 0;
}

}  // namespace

namespace {

// A kept-blocked list set in the dialog marks the White king's walk for
// scoring where a sweeping rook holds (the king on a1 walks to the Black
// king past the boxed rook on h8, Rb8 checking), as the choice marks it;
// elsewhere the mark stays off.
TEST(HeuristicsFields, TheKeptBlockedListMarksASweepingRookPosition) {
  // In the first position the rook on h8 has free squares beside it towards the king. In the
  // second a bishop on g8 closes them, and the mark stays off. The third has no such pattern at
  // all.
  const struct {
    const char* fen;
    int plies;
    const char* kept;
    bool marked;
  } cases[] = {
      {"4k2r/6pp/8/8/8/8/8/KR6 w", 15, "h8", true},
      {"4k1br/6pp/8/8/8/8/8/KR6 w", 15, "h8", false},  // the kept rook is shut in
      {kPinFen, 9, "e5", false},
  };
  for (const auto& c : cases) {
    TDialogBoard board(c.fen, c.plies);
    UseSearchLayerHooks(board.Board());
    // A copy of the 64 squares, taken before Apply, because testing the pattern may move men about
    // on the board itself.
    const std::vector<std::uint8_t> before(board.Board()->m_ucSquares, board.Board()->m_ucSquares + 64);
    THeuristicsFields fields = board.Fill();
    Set(fields, {HD_DONT_LET_UNBLOCK}, {{HD_UNBLOCK_FIRST, c.kept}});
    ASSERT_TRUE(board.Apply(fields)) << c.fen << ": " << board.FirstMessage();
    // The flag is one bit of a word; the comparison with zero turns it into a bool that can be
    // held against the expected value.
    EXPECT_EQ((board.Board()->m_usStateFlags & SF_KEYSQUARE_BOOKKEEPING) != 0, c.marked) << c.fen;
    // The pattern's tests leave the position as they found it.
    EXPECT_EQ(std::vector<std::uint8_t>(board.Board()->m_ucSquares, board.Board()->m_ucSquares + 64), before) << c.fen;
  }
}

// Show lists a time-dependent step as possible however long ago the solve
// began (every step counts as reached in no time), and the solve's own
// moments are as they were afterwards, so that its passes still measure
// from its root's start.
TEST(HeuristicsPassesText, ATimeDependentStepCountsAsReachedInNoTime) {
  // The clock is driven by hand. By its time the root began 599800 ms ago, long enough for the
  // time rule to deny the step, so a step that is listed shows that the text does not measure from
  // there.
  TDialogBoard board("4k3/8/8/8/8/8/8/RRR1K3 w", 9);
  timedrelax::UseForcedMateWithTimeStep(board.Board());
  board.m_Problem.m_bSafeMode = 1;
  TRelaxationClock& clock = board.m_Problem.m_pSolveState->m_RelaxationClock;
  clock.m_pfnNow = timedrelax::Now;
  timedrelax::g_Now = 5000;
  clock.MarkSolveStart();
  timedrelax::g_Now = 5000 + 10 * 60 * 1000;  // the dialog opened ten minutes later
  // Differs from the solve's start at 5000, so a restore that mixed up the two moments would show.
  clock.m_ullRootStartTick.store(5200);

  const std::string text = HeuristicsPassesText(board.Board(), 0, nullptr);
  EXPECT_EQ(text.rfind("Pass 1: SH_FINDFORCEDMATE", 0), 0u) << text;
  // The asterisk marks the pass reached by a time-dependent step, and the note at the end of the
  // text explains it.
  EXPECT_NE(text.find("\n\nPass 1b*: SH_FINDFORCEDMATE"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\n* time-dependent relaxation (non-deterministic)"), std::string::npos) << text;

  // Producing the text may set the clock for its own use, but the solve's start, the root's start
  // and the pass moments must read as before, with no pass moment left behind.
  EXPECT_EQ(clock.m_ullSolveStartTick.load(), 5000u);
  EXPECT_EQ(clock.m_ullRootStartTick.load(), 5200u);
  for (const auto& tick : clock.m_aullPassTicks) EXPECT_EQ(tick.load(), 0u);
}

// Show names the moves after which the sea snake applies, numbered, or
// "some moves" for 64 and more.
TEST(HeuristicsPassesText, TheSeaSnakeMovesAreListedUpTo63) {
  TDialogBoard board;
  board.m_Problem.m_bSafeMode = 1;
  // The sea snake's bit is not in this word; it appears in pass 1 on account of the moves it is
  // limited to, and is gone in pass 1b.
  board.Board()->m_uiSpecialHeuristics = SH_AREKINGSNEAR;
  board.m_Problem.m_setSeaSnakeOnlyAfter = {movetest::ParseMove("g1h1"), movetest::ParseMove("e1e2")};
  // Moves follow one another without a separator, so "Re1-e2" and the number "2." read as
  // "Re1-e22.". They are listed in the set's order, not the order in which they were put in.
  EXPECT_EQ(HeuristicsPassesText(board.Board(), 0, nullptr),
            "Pass 1: SH_AREKINGSNEAR, SH_SEASNAKE(after 1. Re1-e22. Kg1-h1 only)\n\nPass 1b: SH_AREKINGSNEAR");
  TFirstMoveSet many;
  // Eight squares of the first rank to eight of the second give 64 different moves, the smallest
  // number that is no longer listed.
  for (int from = 0; from < 8; ++from)
    for (int to = 8; to < 16; ++to) many.insert(MakeMove(from, to));
  ASSERT_EQ(many.size(), 64u);
  board.m_Problem.m_setSeaSnakeOnlyAfter = many;
  // The word is set again before each text, so every list starts from the same heuristics whatever
  // the previous call left on the board.
  board.Board()->m_uiSpecialHeuristics = SH_AREKINGSNEAR;
  EXPECT_NE(HeuristicsPassesText(board.Board(), 0, nullptr).find("(after some moves only)"), std::string::npos);
  // One move fewer makes 63, the longest list still written out; the last number in it must be 63.
  many.erase(many.begin());
  board.m_Problem.m_setSeaSnakeOnlyAfter = many;
  board.Board()->m_uiSpecialHeuristics = SH_AREKINGSNEAR;
  const std::string listed = HeuristicsPassesText(board.Board(), 0, nullptr);
  EXPECT_NE(listed.find("63. "), std::string::npos) << listed;
  EXPECT_EQ(listed.find("64. "), std::string::npos) << listed;
}

}  // namespace
