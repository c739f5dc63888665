/*
 * Lets the user see and change the special heuristics of a root board, and lists the relaxation
 * passes a solve would go through. Values travel in one struct of fields: the board fills it,
 * ShowFields puts it on the controls, Fields reads it back and ApplyHeuristicsFields writes it to
 * the board. Controls are found by id in maps that BuildControls fills, so it has to run before
 * the others. Filling and applying happen under the guard, and message boxes wait until the guard
 * is let go. HeuristicsPassesText relaxes the real board step by step, so it changes what it
 * lists.
 */
#include "gui/heuristics_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "board/chessboard.h"
#include "board/special_heuristic_bits.h"
#include "gui/heuristics_dialog_ids.h"
#include "gui/heuristics_help_texts.h"
#include "gui/message_box.h"
#include "gui/move_texts.h"
#include "gui/small_dialogs.h"
#include "heuristics/heuristic_settings_edits.h"
#include "platform/language.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"
#include "problem/problem_solve_state.h"
#include "problem/relaxation_clock.h"
#include "search/relaxation.h"
#include "search/root_move_preparation.h"
#include "search/special_heuristics_text.h"
#include "session/shown_position_survey.h"

namespace {

constexpr int kDialogResultOk = 1;
// Not QDialog::Rejected, which is 0: closing with 2 sends finished(2) but no rejected() signal, so
// callers have to test the result itself.
constexpr int kDialogResultCancel = 2;
constexpr std::size_t kMaxListedSeaSnakeMoves = 64;

std::string InformationCaption() { return PickLanguageText("Informacja", "Information", "Інформація"); }

QString Q(const char* text) { return QString::fromUtf8(text); }

// The indent of a row that goes on with the controls of the row above.
constexpr int kContinuedRowIndent = 20;
// Room left on the screen for the window's title bar and borders.
constexpr QSize kFrameAllowance(16, 40);

// A scroll area that asks for room for everything it holds: it scrolls only
// where the screen gives less.
class TWholeScrollArea final : public QScrollArea {
 public:
  explicit TWholeScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
  }
  // QScrollArea's own hint is capped at a size reckoned from the font, so tall contents would open
  // with scroll bars even on a large screen. As the area has no frame, the widget's hint needs
  // nothing added to it.
  QSize sizeHint() const override { return widget() != nullptr ? widget()->sizeHint() : QScrollArea::sizeHint(); }
};

// The numbered moves after which the sea snake applies ("1. Kd2-e3" and so
// on, nothing between a move and the next number); "some moves" for 64 or
// more.
std::string SeaSnakeMovesText(const TChessboard* board, const TFirstMoveSet& moves) {
  if (moves.size() >= kMaxListedSeaSnakeMoves) return "some moves";
  std::string text;
  std::size_t i = 1;
  // Two moves give, for instance, "1. Kd2-e32. Kd2-d3".
  for (const TMove& move : moves) text += std::to_string(i++) + ". " + MoveToNotation(move, board->m_ucSquares);
  return text;
}

}  // namespace

// Runs the relaxation for real on the board and writes down the heuristics after each step. The
// clock and the pass index are put back at the end, the board's heuristics are not, so a caller
// who needs the earlier ones has to apply them again.
std::string HeuristicsPassesText(TChessboard* board, int rootMoveCount, TMove* rootMoves) {
  TChessProblem* problem = ProblemOf(board);
  BeginForcedMateInitialEdgePass(board);
  std::string text;
  char letter = 'a';
  bool seaSnakeListed = false;
  if (!(board->m_uiSpecialHeuristics & SH_SEASNAKE)) {
    ProposeSeaSnakeMoves(board, rootMoveCount, rootMoves);
    if (problem != nullptr && !problem->m_setSeaSnakeOnlyAfter.empty()) {
      const std::string heuristics = SpecialHeuristicsText(board, true);
      // With a sea snake that holds only after certain moves the first pass is listed twice, with
      // it and without it. Both lines share one heuristics text, taken before anything is relaxed.
      text = "Pass 1: " + heuristics + ", SH_SEASNAKE(after " +
             SeaSnakeMovesText(board, problem->m_setSeaSnakeOnlyAfter) + " only)" + "\n\nPass 1b: " + heuristics;
      letter = 'b';
      seaSnakeListed = true;
    }
  }
  if (!seaSnakeListed) text = "Pass 1: " + SpecialHeuristicsText(board, true);
  // Every time-dependent step counts as reached in no time: solving starts
  // now for the listing, and the solve's own moments come back after it.
  TProblemSolveState* solve = FindSolveState(problem);
  const TKeptRelaxationClock keptClock(solve != nullptr ? &solve->m_RelaxationClock : nullptr);
  if (solve != nullptr) solve->m_RelaxationClock.MarkSolveStart();
  // Kept by value, as the relaxation below works on the same board; SetRelaxationPassIndex puts it
  // back, so that a listing does not count as passes already run.
  const std::uint8_t passCounter = ReadHeuristicSettings(board).m_ucRelaxCount;
  bool timeDependent = false;
  TRelaxation relaxation(board);
  for (;;) {
    const TRelaxStep step = relaxation.TryRelax();
    if (step == TRelaxStep::Nothing) break;
    // Raised before it is used: after a plain "Pass 1" the first relaxation is "Pass 1b", after a
    // listed "Pass 1b" it is "Pass 1c".
    ++letter;
    const bool byTime = step == TRelaxStep::RelaxedByTime;
    timeDependent |= byTime;
    // The step has already changed the board here, so the text names the heuristics that are left
    // for this pass.
    text += std::string("\n\nPass 1") + letter + (byTime ? "*" : "") + ": " + SpecialHeuristicsText(board, true);
  }
  SetRelaxationPassIndex(board, passCounter);
  if (timeDependent)
    text +=
        "\n\n* time-dependent relaxation (non-deterministic) - possible, but actually occurs only if all previous "
        "passes are completed in a short time";
  return text;
}

THeuristicsDialog::THeuristicsDialog(QWidget* owner, TChessboard* board, int rootMoveCount, TMove* rootMoves,
                                     TBoardGuard guard)
    : QDialog(owner),
      m_pBoard(board),
      m_nRootMoveCount(rootMoveCount),
      m_pRootMoves(rootMoves),
      m_Guard(std::move(guard)),
      m_ullOpenedTick(GetTickCount64()) {
  setWindowTitle(
      QString::fromStdString(PickLanguageText("Wybór heurystyk", "Selection of heuristics", "Вибір евристики ")));
  BuildControls();
  THeuristicsFields fields;
  // When the guard refuses, the board is not touched and the controls stay as BuildControls made
  // them; the dialog opens all the same, and OK then closes it as cancelled.
  if (m_Guard([&] {
        // Raised under the same guard as the filling, and lowered under the guard by OnOk and
        // OnCancel. A new way to close the dialog has to lower it too.
        if (TChessProblem* problem = ProblemOf(m_pBoard)) problem->m_bHeuristicsDialogOpen.store(1);
        fields = FillHeuristicsFields(m_pBoard, m_nRootMoveCount, m_pRootMoves);
      }))
    ShowFields(fields);
  // Filled first: the labels' texts take room.
  FitToScreen();
}

// Null for an id that is unknown or belongs to an edit or a label, so the result needs a test. The
// same holds for Edit and Label, each of which looks in its own map only.
QAbstractButton* THeuristicsDialog::Button(int id) const {
  const auto it = m_mapButtons.find(id);
  return it != m_mapButtons.end() ? it->second : nullptr;
}

QLineEdit* THeuristicsDialog::Edit(int id) const {
  const auto it = m_mapEdits.find(id);
  return it != m_mapEdits.end() ? it->second : nullptr;
}

QLabel* THeuristicsDialog::Label(int id) const {
  const auto it = m_mapLabels.find(id);
  return it != m_mapLabels.end() ? it->second : nullptr;
}

// The small builders below share the variables row, column and group: newRow opens a row in the
// current column, and check, radio, edit and label append to that row. The order of the calls is
// therefore the layout, and moving a line moves its control. Each control is also entered in the
// map of its kind, through which the other methods reach it.
void THeuristicsDialog::BuildControls() {
  // The heuristics scroll when the screen is too small for them; the
  // right-hand column with Show, OK and Cancel stays in sight.
  auto* top = new QHBoxLayout(this);
  auto* scroll = new TWholeScrollArea(this);
  auto* heuristics = new QWidget(scroll);
  auto* columns = new QHBoxLayout(heuristics);
  columns->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  auto* middle = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(middle);
  top->addWidget(scroll, 1);
  top->addLayout(right);
  QButtonGroup* group = nullptr;
  QHBoxLayout* row = nullptr;
  QVBoxLayout* column = left;
  // The heuristics' rows keep their controls together at the left; a row
  // that goes on with the controls of the row above is indented.
  const auto newRow = [&](bool continued = false) {
    row = new QHBoxLayout;
    column->addLayout(row);
    // Rows of the right-hand column are left unaligned, so their buttons take the whole width of
    // the column.
    if (column != right) row->setAlignment(Qt::AlignLeft);
    if (continued) row->addSpacing(kContinuedRowIndent);
  };
  const auto check = [&](int id, const char* text) {
    auto* box = new QCheckBox(Q(text), this);
    m_mapButtons[id] = box;
    row->addWidget(box);
  };
  const auto radio = [&](int id, const char* text) {
    auto* button = new QRadioButton(Q(text), this);
    m_mapButtons[id] = button;
    // The group is null until the first newGroup, so radio buttons need one before them. A button
    // joins the group opened last, even across rows: "#1+" to "#5" belong with "check+excps" of
    // the row above.
    group->addButton(button, id);
    row->addWidget(button);
  };
  const auto edit = [&](int id, int width) {
    auto* field = new QLineEdit(this);
    field->setMaximumWidth(width);
    // As wide as it asks for: a row's controls stay together.
    field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_mapEdits[id] = field;
    row->addWidget(field);
  };
  const auto label = [&](int id, const char* text) {
    auto* shown = new QLabel(Q(text), this);
    m_mapLabels[id] = shown;
    row->addWidget(shown);
  };
  const auto newGroup = [&] {
    group = new QButtonGroup(this);
    m_vRadioGroups.push_back(group);
  };
  // A framed box in the outer column: the rows that follow go into it.
  const auto newFrame = [&](QVBoxLayout* outer, const QString& title) {
    auto* box = new QGroupBox(title, this);
    auto* inner = new QVBoxLayout(box);
    outer->addWidget(box);
    // The column stays inside the frame until the caller sets it again; rows added before that
    // land in the box.
    column = inner;
  };

  // Edge and king-position heuristics.
  newRow();
  check(HD_DONT_LET_KING_MOVE, "Don't let bl.king move (unless immed.mate)");
  check(HD_ALLOW_EXCEPTIONS, "allow exc");
  newRow();
  check(HD_KING_ON_EDGE, "Don't let bl.king out of the edge");
  check(HD_EDGE_INCL_CORNER, "incl.b2/b7/g2/g7");
  newRow();
  label(HD_EXT_EDGE_LABEL, "Don't let bl.king");
  check(HD_EXT_EDGE, "out of ext.edge");
  check(HD_EXT_EDGE_STRICT, "move unless on the edge");
  newRow();
  check(HD_NEAR_CORNER, "Keep king near corner, max.");
  edit(HD_NEAR_CORNER_DISTANCE, 30);
  newGroup();
  radio(HD_NEAR_CORNER_SQUARES, "squares");
  radio(HD_NEAR_CORNER_MOVES, "moves away");
  newRow();
  check(HD_SURROUNDED, "Assert black king surrounded");
  check(HD_SURROUNDED_STRICT, "strict (max 2 free sqrs)");

  newFrame(left, Q("Dynamically relax edge/ext.edge heuristics"));
  newRow();
  check(HD_RELAX_ADVANCED_PAWN, "on advanced pawn");
  newRow();
  label(HD_RELAX_CAPTURED_LABEL, "on figure(s) captured");
  edit(HD_RELAX_CAPTURED_FIGURES, 30);
  label(HD_RELAX_OFF_LABEL, "(0 = off)");
  check(HD_RELAX_PAWNS_TOO, "also pawn(s)");
  newRow();
  label(HD_DEFER_CHECK_LABEL, "defer check");
  edit(HD_DEFER_CHECK_MOVES, 30);
  label(HD_DEFER_MOVES_LABEL, "moves");
  newRow(true);
  check(HD_RELAX_EXT_EDGE_ONLY, "applicable for ext.edge version ONLY");
  newRow();
  check(HD_SKIP_DEFER_CHECK, "skip defer check if balance change impossible");
  newRow();
  check(HD_AUTO_DYNAMIC_RELAXATION, "let program automatically dyn.relax heuristics");
  // Leaves the frame: the next rows go below it in the left column.
  column = left;

  // Other heuristics.
  newRow();
  check(HD_SWEEPING_ROOK, "Sweeping white rook");
  check(HD_DONT_RECEDE_KING, "Don't recede black king");
  newRow();
  check(HD_KINGS_NEAR, "Are kings near?");
  check(HD_SAVE_QUEEN_ROOK, "Save queen/rook");
  newRow();
  check(HD_DONT_LOSE_FIGURES, "Don't lose any figures");
  check(HD_LOSE_INCL_PAWNS, "including pawns");
  newRow(true);
  check(HD_LOSE_INCL_PROMOTABLE, "including promotable pawns");
  newRow();
  check(HD_MAIN_DIAGONAL, "Don't leave main diagonal (wh.bishop)");
  newRow(true);
  label(HD_MAIN_DIAGONAL_LABEL, "Black piece not let leave main diagonal: ");
  edit(HD_MAIN_DIAGONAL_PIECE, 40);
  newRow();
  check(HD_DONT_LET_PROMOTED, "Don't let promoted");
  newGroup();
  radio(HD_PROMOTED_QUEEN, "queen");
  radio(HD_PROMOTED_ANY_FIGURE, "any figure move");
  newRow(true);
  check(HD_PROMOTED_STRICT, "strict (less exceptions)");
  newRow();
  check(HD_QUEEN_CHECK_TWICE, "Don't let black queen check twice");
  left->addStretch();

  column = middle;
  newRow();
  check(HD_DONT_LET_UNBLOCK, "Don't let unblock figure");
  newRow(true);
  // The eight ids have to follow one another, since filling and reading also count up from
  // HD_UNBLOCK_FIRST.
  for (int i = 0; i < 8; ++i) edit(HD_UNBLOCK_FIRST + i, 34);
  newRow();
  check(HD_UNBLOCK_DYNAMICALLY, "let program apply this heuristics dynamically");
  newRow();
  check(HD_GLOBAL_REGISTER, "Try reduce pos.to global reg. (endgame tablebase)");
  newRow();
  check(HD_THREE_MOVES_TO_MATE, "Check position on 3 moves to mate");
  newRow();
  check(HD_SINGLE_QUEEN, "Single queen mate");
  label(HD_SINGLE_QUEEN_SQUARES, "");
  newRow();
  check(HD_SKIP_WORST_MOVES, "Skip worst wh.moves");
  label(HD_SKIP_WORST_LABEL, "");
  newRow();
  check(HD_ONE_COLOR_PLAY, "One color play possible");
  newRow();
  check(HD_KEY_WHITE_FIGURE, "Key white figure");
  edit(HD_KEY_WHITE_FIGURE_SQUARE, 40);
  check(HD_KEY_LINE, "Key line (vertical)");
  edit(HD_KEY_LINE_FILE, 30);
  newRow();
  check(HD_KEY_DIAGONAL, "Key diagonal");
  edit(HD_KEY_DIAGONAL_1, 40);
  edit(HD_KEY_DIAGONAL_2, 40);
  newRow();
  check(HD_ZUGZWANG, "Zugzwang position to return to");
  label(HD_ZUGZWANG_AFTER_LABEL, "after");
  edit(HD_ZUGZWANG_MOVES, 200);
  newRow();
  check(HD_CAPTURE_KNIGHT, "Capture black knight");
  newRow();
  check(HD_SEA_SNAKE, "Sea snake");
  label(HD_SEA_SNAKE_APPROACH_LABEL, "approach");
  edit(HD_SEA_SNAKE_APPROACH, 40);
  label(HD_SEA_SNAKE_TURN_BACK_LABEL, "turn back");
  edit(HD_SEA_SNAKE_TURN_BACK, 40);
  newRow(true);
  label(HD_SEA_SNAKE_PENDULUM_LABEL, "pendulum");
  edit(HD_SEA_SNAKE_PENDULUM_1, 40);
  label(HD_SEA_SNAKE_DASH_LABEL, "-");
  edit(HD_SEA_SNAKE_PENDULUM_2, 40);
  label(HD_SEA_SNAKE_ONLY_AFTER_LABEL, "only after");
  edit(HD_SEA_SNAKE_ONLY_AFTER, 200);

  newFrame(middle, QString());
  newRow();
  check(HD_FIND_FORCED_MATE, "First run FindForcedMate");
  newGroup();
  radio(HD_FFM_CHECK_EXCEPTIONS, "check+excps");
  radio(HD_FFM_THREAT_1, "threat #1");
  newRow(true);
  radio(HD_FFM_MATE_1_PLUS, "#1+");
  radio(HD_FFM_MATE_2, "#2");
  radio(HD_FFM_MATE_2_PLUS, "#2+");
  radio(HD_FFM_MATE_3, "#3");
  radio(HD_FFM_MATE_4, "#4");
  radio(HD_FFM_MATE_5, "#5");
  newRow();
  check(HD_FFM_KING_ZONE_CAPTURES, "add captures of fig.in bl.king neighborh.in FFM #2/#2+...");
  newRow();
  label(HD_FFM_OTHERS_LABEL, "FFM with other heuristics");
  newGroup();
  radio(HD_FFM_OTHERS_NO, "No");
  radio(HD_FFM_OTHERS_YES, "Yes");
  radio(HD_FFM_OTHERS_PARTIALLY, "Partially");
  newRow(true);
  radio(HD_FFM_OTHERS_INITIAL_EDGE, "Partially + initial pass with edge heur.");
  newRow();
  label(HD_FFM_RELAX_LABEL, "Let relax FFM");
  edit(HD_FFM_RELAX_COUNT, 30);
  label(HD_FFM_TIMES_LABEL, "time(s) and");
  newRow(true);
  check(HD_FFM_CYCLE_TWICE, "run the whole FFM cycle twice (first with all other heuristics on)");
  middle->addStretch();
  // Given its rows first: the area asks for the room they take.
  scroll->setWidget(heuristics);

  // Right-hand column.
  column = right;
  newRow();
  check(HD_LET_RELAX, "Let relax heuristics");
  auto* show = new QPushButton(Q("Show"), this);
  m_mapButtons[HD_SHOW] = show;
  row->addWidget(show);
  newRow();
  check(HD_RUN_PASS_2, "Let program run pass 2 (without heuristics)");
  newRow();
  check(HD_FALLBACK, "Enable heur.fallback");
  newRow();
  label(HD_QUICKER_MATE_LABEL, "Depth for quicker mate\n(empty for default)");
  edit(HD_QUICKER_MATE_DEPTH, 40);
  newRow();
  auto* sort = new QPushButton(Q("Sort indications..."), this);
  m_mapButtons[HD_SORT_INDICATIONS] = sort;
  row->addWidget(sort);
  newRow();
  auto* ok = new QPushButton(Q("&OK"), this);
  // Enter presses OK from the edit fields too.
  ok->setDefault(true);
  m_mapButtons[HD_OK] = ok;
  row->addWidget(ok);
  auto* cancel = new QPushButton(Q("&Cancel"), this);
  m_mapButtons[HD_CANCEL] = cancel;
  row->addWidget(cancel);
  newRow();
  label(HD_QUICK_MODE_LABEL, "");
  right->addStretch();

  // The help of each heuristic; plain text, so nothing in it is markup.
  for (const THeuristicsHelpText& help : HeuristicsHelpTexts()) {
    QWidget* control = Button(help.m_nControlId);
    // A help text may belong to a button or to an edit, so both maps are tried; an id found in
    // neither is passed over.
    if (control == nullptr) control = Edit(help.m_nControlId);
    if (control != nullptr) control->setToolTip(QString::fromUtf8(help.m_pText).toHtmlEscaped().replace('\n', "<br>"));
  }

  connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(show, &QPushButton::clicked, this, [this] { OnShowPasses(); });
  // The sort-indications dialog waits for the user: not under the guard,
  // which a stop of the solve must be able to take meanwhile.
  connect(sort, &QPushButton::clicked, this, [this] {
    // The empty access only asks whether the board may still be used; on a refusal the click does
    // nothing.
    if (m_Guard([] {})) ShowSortIndicationsDialog(m_pBoard);
  });
}

// Takes the size the layout asks for and bounds it by the free part of the screen. With room for
// 1350 x 688, a 16 pixel scroll bar and a hint of 1200 x 900, the height is too large, so the
// width grows to 1216 and the window opens at 1216 x 688.
void THeuristicsDialog::FitToScreen() {
  const QScreen* shownOn = screen();
  if (shownOn == nullptr) return;
  const QSize room = shownOn->availableGeometry().size() - kFrameAllowance;
  // Where one direction scrolls, the other makes room for its scroll bar.
  QSize size = sizeHint();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (size.width() > room.width()) size.rheight() += scrollBar;
  // Tests the height with the first scroll bar already added, so a horizontal bar that makes the
  // window too tall brings room for a vertical one as well.
  if (size.height() > room.height()) size.rwidth() += scrollBar;
  resize(size.boundedTo(room));
}

THeuristicsFields THeuristicsDialog::Fields() const {
  THeuristicsFields fields;
  // OK, Cancel, Show and the sort button share this map but hold no state, so they are left out
  // here and in ShowFields.
  for (const auto& [id, button] : m_mapButtons)
    if (button->isCheckable()) fields.Check(id, button->isChecked());
  for (const auto& [id, edit] : m_mapEdits) fields.SetText(id, edit->text().toStdString());
  return fields;
}

void THeuristicsDialog::ShowFields(const THeuristicsFields& fields) {
  // Radio groups may show no button on, as the board may have none.
  for (QButtonGroup* group : m_vRadioGroups) group->setExclusive(false);
  for (const auto& [id, button] : m_mapButtons)
    if (button->isCheckable()) button->setChecked(fields.Checked(id));
  // An exclusive group does not let its checked button be switched off, so exclusivity is lifted
  // while the values are set and comes back only after the last button.
  for (QButtonGroup* group : m_vRadioGroups) group->setExclusive(true);
  for (const auto& [id, edit] : m_mapEdits) {
    edit->setText(QString::fromStdString(fields.Text(id)));
    // Set for every edit, not just the locked ones, so a field locked by an earlier call opens
    // again when the new fields no longer lock it.
    edit->setEnabled(fields.m_setDisabled.count(id) == 0);
  }
  // The two labels whose text depends on the board; the other labels keep what BuildControls gave
  // them.
  for (const int id : {HD_QUICK_MODE_LABEL, HD_SINGLE_QUEEN_SQUARES})
    if (QLabel* shown = Label(id)) shown->setText(QString::fromStdString(fields.Text(id)));
}

// Counts from the constructor, before the controls are built, and not from the moment the window
// appears.
std::uint64_t THeuristicsDialog::OpenMs() const { return GetTickCount64() - m_ullOpenedTick; }

void THeuristicsDialog::ShowMessages(const std::vector<std::string>& messages) {
  for (const std::string& text : messages) ShowMessageBox(this, text, InformationCaption(), MB_ICONINFORMATION);
}

// Reads the controls before it takes the guard, so the board is held only for the writing. There
// are three ways out: a refused guard closes the dialog with 2, an accepted set of fields closes
// it with 1, and a refused field leaves it open for the user to correct.
void THeuristicsDialog::OnOk() {
  const THeuristicsFields fields = Fields();
  std::vector<std::string> messages;
  bool applied = false;
  // The boxes are shown once the board is let go: the solve may want it.
  const bool usable = m_Guard([&] {
    if (TChessProblem* problem = ProblemOf(m_pBoard)) problem->m_bHeuristicsDialogOpen.store(0);
    applied = ApplyHeuristicsFields(m_pBoard, fields, [&](const std::string& text) { messages.push_back(text); });
  });
  // Also runs after success, because some messages are only notes and do not stop the apply.
  ShowMessages(messages);
  if (!usable)
    done(kDialogResultCancel);
  else if (applied)
    done(kDialogResultOk);
}

// The guard's answer does not matter here: with or without the board the dialog closes, and only
// the lowering of the flag depends on it. Edits already applied by Show are not taken back.
void THeuristicsDialog::OnCancel() {
  m_Guard([this] {
    if (TChessProblem* problem = ProblemOf(m_pBoard)) problem->m_bHeuristicsDialogOpen.store(0);
  });
  done(kDialogResultCancel);
}

// Esc and the window's close button arrive here. The base version would close with 0 and leave the
// flag raised.
void THeuristicsDialog::reject() { OnCancel(); }

// Show first applies the controls, as OK does, because the passes are worked out on the board
// itself. Afterwards the board is in its last relaxed state while the controls still show what the
// user chose; OK applies them again.
void THeuristicsDialog::OnShowPasses() {
  const THeuristicsFields fields = Fields();
  std::vector<std::string> messages;
  std::string passes;
  bool none = false;
  m_Guard([&] {
    if (!ApplyHeuristicsFields(m_pBoard, fields, [&](const std::string& text) { messages.push_back(text); })) return;
    if (m_pBoard->m_uiSpecialHeuristics == 0) {
      none = true;
      return;
    }
    passes = HeuristicsPassesText(m_pBoard, m_nRootMoveCount, m_pRootMoves);
  });
  ShowMessages(messages);
  // No box appears when a field was refused or the guard said no: the passes are then empty and
  // "none" is still false.
  if (none || !passes.empty())
    ShowMessageBox(this, none ? "No heuristics selected." : passes, InformationCaption(), MB_ICONINFORMATION);
}
