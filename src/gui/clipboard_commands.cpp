/*
 * Copies the shown problem, its position, moves or variants to the clipboard and pastes text or a
 * picture over the shown problem. DispatchClipboardCommand leads the command ids to the copy
 * functions or, through PasteCommand, to PasteFromClipboard. A paste first puts a snapshot of the
 * start board on the edit history. A picture then goes to the diagram reader, while text is tried
 * as moves from the shown board before it is read as a whole position into the start board.
 * Refused pastes take their snapshot off the history again.
 */
#include "gui/clipboard_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "board/board_geometry.h"
#include "board/fen_placement.h"
#include "board/figure_codes.h"
#include "board/move_text.h"
#include "board/reachable_material.h"
#include "gui/busy_state.h"
#include "gui/command_ids.h"
#include "gui/control_refresh.h"
#include "gui/diagram_recognition.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/pictures.h"
#include "gui/problem_commands.h"
#include "gui/progress_panel.h"
#include "gui/setup_mode.h"
#include "gui/shown_board.h"
#include "gui/status_text.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/check_state.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/move_notation.h"
#include "problem/move_text_parsing.h"
#include "problem/pasted_problem.h"
#include "problem/position_id_text.h"
#include "problem/position_legality.h"
#include "problem/position_problem_text.h"
#include "problem/problem_text_import.h"
#include "problem/shown_board_moves.h"
#include "problem/text_utilities.h"
#include "problem/variant_text.h"

namespace {

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

int Inform(const std::string& text) {
  return ShowMessageBox(g_MainWindow, text, CaptionInformation(), MB_ICONINFORMATION);
}

void ShowOperationFailed() { Inform(T("Operacja nie powiodła się", "Operation failed", "Операція не вдалася")); }

bool Ask(const std::string& text) {
  return ShowMessageBox(g_MainWindow, text, CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// A negative index stands for no hovered item.
bool IsStatusItemHovered() { return ProgressPanel().m_shHoveredItem >= 0; }

// The board must not be null; one without a parent is its own root.
const TChessboard* RootOf(const TChessboard* board) {
  while (board->m_pParent) board = board->m_pParent;
  return board;
}

// The boards of the line from the first move played to the board.
std::vector<const TChessboard*> LineBoards(const TChessboard* board) {
  // Collected from the last move back to the first and then reversed. The root is left out because
  // no move led to it, so a root board gives an empty line.
  std::vector<const TChessboard*> line;
  for (const TChessboard* b = board; b && b->m_pParent; b = b->m_pParent) line.push_back(b);
  std::reverse(line.begin(), line.end());
  return line;
}

// Only target squares are compared. That is enough for the castling test: a king or rook that left
// its square and stands there again must have landed on it.
bool LineLandsOn(const TChessboard* board, int square) {
  for (const TChessboard* b : LineBoards(board))
    if (b->m_LastMove.m_ucTo == square) return true;
  return false;
}

// True when the last move was a pawn's double step and an enemy pawn stands beside it. The squares
// alone don't tell that step, so a copied position may lose an en-passant capture that the line
// allows.
bool IsEnPassantAmbiguous(const TChessboard* board) {
  const TMove last = board->m_LastMove;
  const bool whiteToMove = board->IsWhiteToMove();
  const int from = last.m_ucFrom, to = last.m_ucTo;
  const TFigureCode pawn = whiteToMove ? BLACK_PAWN : WHITE_PAWN;
  // Ranks count from 0: Black's e7-e5 goes from rank 6 to rank 4, White's e2-e4 from rank 1 to
  // rank 3.
  const bool doubleStep = whiteToMove ? (RankOf(from) == 6 && RankOf(to) == 4 && FileOf(from) == FileOf(to))
                                      : (RankOf(from) == 1 && RankOf(to) == 3 && FileOf(from) == FileOf(to));
  // The figure's kind and its bits under 0xC0 are compared separately, here and for the neighbour
  // below.
  if (!doubleStep || KindOf(board->m_ucSquares[to]) != KIND_PAWN || (board->m_ucSquares[to] & 0xC0) != (pawn & 0xC0))
    return false;
  // In check by something else than that pawn: no en-passant capture helps.
  const std::int8_t checker = whiteToMove ? board->m_cWhiteKingChecker : board->m_cBlackKingChecker;
  if (checker != CHECKER_NONE && checker != to) return false;
  const TFigureCode own = whiteToMove ? WHITE_PAWN : BLACK_PAWN;
  for (const int side : {-1, +1}) {
    const int file = FileOf(to) + side;
    // The edge is tested by file, because square numbers run on from rank to rank: h4 is 31, and
    // 31 + 1 would be a5.
    if (file < 0 || file > 7) continue;
    const TFigureCode code = board->m_ucSquares[to + side];
    if (KindOf(code) == KIND_PAWN && (code & 0xC0) == (own & 0xC0)) return true;
  }
  return false;
}

// Compares two readings of each castling. By the squares alone it looks open when king and rook
// stand at home; by the line they must also have stood there at the root, with no move landing on
// either square since. After Rh1-h2 and Rh2-h1 the first reading says yes and the second no, so
// the result is true.
bool IsCastlingAmbiguous(const TChessboard* board) {
  const TChessboard* root = RootOf(board);
  struct TCorner {
    int king, rook;
    TFigureCode kingCode, rookCode;
  };
  static constexpr TCorner kCorners[] = {{E1, A1, WHITE_KING, WHITE_ROOK},
                                         {E1, H1, WHITE_KING, WHITE_ROOK},
                                         {E8, A8, BLACK_KING, BLACK_ROOK},
                                         {E8, H8, BLACK_KING, BLACK_ROOK}};
  for (const TCorner& c : kCorners) {
    const bool alone = board->m_ucSquares[c.king] == c.kingCode && board->m_ucSquares[c.rook] == c.rookCode;
    // Needed because the line test looks at landings only: a king that has left e1 for good would
    // still pass it.
    if (!alone) continue;
    const bool line = root->m_ucSquares[c.king] == c.kingCode && root->m_ucSquares[c.rook] == c.rookCode &&
                      !LineLandsOn(board, c.king) && !LineLandsOn(board, c.rook);
    if (alone != line) return true;
  }
  return false;
}

// Null unless there is both a current problem and a shown board, so a caller can use g_ShownBoard
// after this one test.
TChessProblem* ShownProblemOfBoard() {
  TChessProblem* problem = CurrentProblemOrNull();
  return problem && g_ShownBoard ? problem : nullptr;
}

// The hovered status-line position as a problem text; empty on any error.
std::string HoveredPositionText(const TChessProblem* problem) {
  return std::to_string(problem->m_nId) + " " + HoveredItemProblemText(problem);
}

bool IsCheckOn(const TChessboard* board, bool& doubleCheck) {
  const std::int8_t checker = board->IsWhiteToMove() ? board->m_cWhiteKingChecker : board->m_cBlackKingChecker;
  // Set on every call, also when there is no check.
  doubleCheck = checker == CHECKER_DOUBLE;
  return checker != CHECKER_NONE;
}

std::string VariantsText(TChessProblem* problem, bool shortNotation) {
  bool anyComment = false;
  for (const auto& [name, variant] : problem->m_mapVariants)
    for (const TVariantMove& move : variant.m_vMoves)
      if (!move.m_wsComment.empty()) anyComment = true;
  bool comments = true;
  // The question is put only when some move carries a comment; otherwise the flag stays true.
  if (anyComment) {
    const int answer = ShowMessageBox(
        g_MainWindow, T("Czy dołączyć komentarze?", "Do you want to include comments?", "Чи включити коментарі?"),
        CaptionQuestion(), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer != IDYES && answer != IDNO) return "";
    comments = answer == IDYES;
  }
  const bool busy = IsProblemBusy(problem->m_nId, false);
  // An idle problem is put back to its start first; a busy one keeps the board it shows.
  if (!busy && g_ShownBoard != problem->m_pStartBoard) ShowBoard(problem->m_pStartBoard, false, true);
  const TVariant* main = nullptr;
  for (const auto& [name, variant] : problem->m_mapVariants)
    if (name == MainVariantName()) main = &variant;
  // The main variant first, then by moves shared with it (more first), then
  // by name: the map is in name order and the sort is stable.
  std::vector<const TVariant*> order;
  for (const auto& [name, variant] : problem->m_mapVariants)
    if (&variant != main) order.push_back(&variant);
  if (main) {
    // Counts the leading moves that agree in both move and comment and stops at the first
    // difference. If the main variant is e4 e5 Nf3, then e4 e5 Bc4 shares 2 and d4 d5 shares 0, so
    // the first of them is listed earlier.
    auto shared = [main](const TVariant* v) {
      std::size_t n = 0;
      while (n < v->m_vMoves.size() && n < main->m_vMoves.size() &&
             MovesEqual(v->m_vMoves[n].m_Move, main->m_vMoves[n].m_Move) &&
             v->m_vMoves[n].m_wsComment == main->m_vMoves[n].m_wsComment)
        ++n;
      return n;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const TVariant* a, const TVariant* b) { return shared(a) > shared(b); });
    // Put in after the sort, so the main variant leads whatever the counts are.
    order.insert(order.begin(), main);
  }
  std::string text;
  const TVariant* previous = nullptr;
  for (const TVariant* variant : order) {
    // Each variant gets a fresh copy of the start board, so nothing done to one copy carries over
    // to the next. For a busy problem null is passed instead.
    TChessboard start = *problem->m_pStartBoard;
    text += VariantToText(*variant, comments, VARIANT_NAME_UNCHANGED, true, variant == main ? nullptr : main, previous,
                          busy ? nullptr : &start, shortNotation) +
            "\n";
    previous = variant;
  }
  return text;
}

// The moves of the text played one by one from the board, in long or short
// notation; the last board reached, or null when some word is no move there.
TChessboard* PlayMoveWords(TChessboard* board, const std::string& text, std::vector<TMove>& played) {
  std::string word;
  std::vector<std::string> words;
  // One step past the end counts as a blank, which stores the last word too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // A text without words is no line of moves; without this test the starting board itself would
  // come back as a success.
  if (words.empty()) return nullptr;
  TChessboard* current = board;
  for (std::string w : words) {
    while (!w.empty() && (w.back() == '+' || w.back() == '#' || w.back() == '!')) w.pop_back();
    // Stops at a word that held marks only, at a board with no plies left and at one without a
    // search context.
    if (w.empty() || current->m_usPliesLeft == 0 || !current->m_pSearchContext) return nullptr;
    TChessboard* next = MakeMove(current, w, [&](TMove move, std::int32_t) { played.push_back(move); });
    // Moves made before the failing word stay in `played`, so the caller may use that list only
    // when a board comes back.
    if (next == nullptr) return nullptr;
    current = next;
  }
  return current;
}

// Drops move numbers: a digit 1-9 that starts the text or follows a blank
// runs to the next '.' or blank, which goes with it.
std::string WithoutMoveNumbers(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // The blank before the digit is what tells a number from a square: in "1. e4 e5 2. Nf3" the
    // "1." and the "2." go, while the 4 of e4 follows a letter and stays. "1.e4" gives "e4".
    const bool starts = (i == 0 || text[i - 1] == ' ') && text[i] >= '1' && text[i] <= '9';
    if (!starts) {
      out += text[i++];
      continue;
    }
    while (i < text.size() && text[i] != '.' && text[i] != ' ') ++i;
    // Steps over the '.' or blank that ended the number, unless the text ended first.
    if (i < text.size()) ++i;
  }
  return out;
}

// Left to right: file f to 7 - f. False when a king and a rook of either
// side stood ready to castle (the rights change sides).
bool MirrorBoardFiles(TChessboard* board) {
  // Asked before the figures move, since a king from the e file stands on the d file afterwards.
  const bool ready = (board->m_ucSquares[E1] == WHITE_KING &&
                      (board->m_ucSquares[A1] == WHITE_ROOK || board->m_ucSquares[H1] == WHITE_ROOK)) ||
                     (board->m_ucSquares[E8] == BLACK_KING &&
                      (board->m_ucSquares[A8] == BLACK_ROOK || board->m_ucSquares[H8] == BLACK_ROOK));
  std::uint8_t squares[64];
  // s & ~7 keeps the rank and 7 - file turns the file, so e1 (4) goes to d1 (3). A second array is
  // needed because writing in place would overwrite squares not yet read.
  for (const int s : board_geometry::kAllSquares) squares[(s & ~7) | (7 - FileOf(s))] = board->m_ucSquares[s];
  std::memcpy(board->m_ucSquares, squares, sizeof squares);
  // The summary still describes the unmirrored squares until this call.
  CheckPositionLegality(board, true);
  return !ready;
}

// The variants' moves mirrored likewise; false when a castling was among
// them (it cannot be mirrored).
bool MirrorVariantMoves(TChessProblem* problem) {
  // A castling only clears the result and does not end the loop, so every move is mirrored in
  // either case.
  bool all = true;
  for (auto& [name, variant] : problem->m_mapVariants)
    for (TVariantMove& move : variant.m_vMoves) {
      const int from = move.m_Move.m_ucFrom, to = move.m_Move.m_ucTo;
      // Tested on the squares before mirroring: e1-g1 (4 to 6) becomes d1-b1 (3 to 1), which can
      // no longer be told as a castling.
      if ((from == E1 || from == E8) && (to - from == 2 || from - to == 2)) all = false;
      move.m_Move.m_ucFrom = static_cast<std::uint8_t>((from & ~7) | (7 - FileOf(from)));
      move.m_Move.m_ucTo = static_cast<std::uint8_t>((to & ~7) | (7 - FileOf(to)));
    }
  return all;
}

// A problem number and a blank before "#": dropped.
std::string WithoutProblemNumber(const std::string& text) {
  if (text.size() < 2) return text;
  // "12 #3 ..." becomes "#3 ...". A text that has anything but digits before the blank comes back
  // whole.
  const std::size_t hash = text.find(" #");
  if (hash == std::string::npos || hash == 0) return text;
  for (std::size_t i = 0; i < hash; ++i)
    if (text[i] < '0' || text[i] > '9') return text;
  return text.substr(hash + 1);
}

// The picture and the text paste share this text, so both refuse with the same words.
std::string MenCountRefusal() {
  return T(
      "Tej pozycji nie można osiągnąć w partii: za dużo pionów lub bierek jednej strony (najwyżej 8 pionów i "
      "16 bierek, a promowanych bierek nie więcej niż brakujących pionów).",
      "No legal game can reach this position: one side has too many men (at most 8 pawns and 16 men, and no "
      "more promoted men than missing pawns).",
      "Цю позицію неможливо отримати в партії: забагато фігур однієї сторони (щонайбільше 8 пішаків і 16 "
      "фігур, і не більше перетворених фігур, ніж бракує пішаків).");
}

// The squares as they were, with the board's summary rebuilt for them.
void RestoreSquares(TChessboard* board, const std::uint8_t (&saved)[64]) {
  std::memcpy(board->m_ucSquares, saved, sizeof saved);
  try {
    CheckPositionLegality(board, true);
  } catch (...) {
    // A start position that was illegal before stays so; the solve reports it.
  }
}

// Puts the problem back as the snapshot of this paste had it and takes the
// snapshot off the history.
void RevertPaste() {
  UndoEdit();
  // What the undo leaves on the redo stack is taken off too, so a redo cannot bring the refused
  // paste back.
  if (!EditHistoryState().m_RedoStack.empty()) EditHistoryState().m_RedoStack.pop_back();
  RefreshControls();
}

void FinishTextPaste(TChessProblem* problem, bool castlingNote) {
  ShowSetupStatus();
  InvalidateMainWindow(true);
  RefreshControls();
  (void)problem;
  // The box comes last, after the redraw was asked for and the controls were refreshed, as it
  // waits for the user.
  if (castlingNote)
    Inform(
        T("Uwaga: Program nie uwzględnia dodatkowych informacji o roszadach ani biciu w przelocie (problemy "
          "są rozwiązywane w standardowy sposób: wszystkie dostępne roszady są traktowane jako możliwe; bicie w "
          "przelocie nie jest możliwe w pierwszym ruchu)",
          "Note: Program does not consider additional information about castling or en passant (problems are "
          "solved in a standard way: all available castlings are treated as possible; en passant is not "
          "possible in the first move)",
          "Примітка: Програма не враховує додаткову інформацію про рокіровку чи взяття на проході (задачі "
          "розв'язуються стандартним способом: усі доступні рокіровки вважаються можливими; взяття на проході "
          "неможливе в першому ході)"));
}

// Why the squares read from a picture cannot be the problem's start
// position (empty when they can): the rules the start of a solve and a
// pasted FEN's position pass.
std::string PictureRefusal(const TChessProblem* problem, const std::uint8_t (&squares)[64]) {
  // The squares are tested on a copy, so a refused picture leaves the start board untouched.
  TChessboard read = *problem->m_pStartBoard;
  std::memcpy(read.m_ucSquares, squares, sizeof read.m_ucSquares);
  // Brings the plies down to an odd number: 3 and 4 both give 3, and 5 stays 5.
  const auto plies = static_cast<std::uint16_t>(((problem->m_nPlies + 1) & ~1u) - 1);
  if (const std::string reason = StartPositionRefusal(&read, plies); !reason.empty())
    return T("Pozycja odczytana z obrazu jest niepoprawna:\n", "The position read from the picture is not legal:\n",
             "Позиція, прочитана із зображення, неправильна:\n") +
           reason;
  // Asked only after the position rules have passed; here the count of men decides, with a message
  // of its own.
  if (!UnreachableMaterialReason(squares).empty()) return MenCountRefusal();
  return {};
}

// A picture of a diagram: its squares replace the start position's. A
// picture that does not read as a legal position changes nothing.
void PasteDiagramPicture(TChessProblem* problem, const QImage& picture, bool mirrored) {
  // Clamped at zero first, because a negative size would turn into a huge unsigned number.
  const std::size_t width = static_cast<std::size_t>(std::max(0, picture.width()));
  const std::size_t height = static_cast<std::size_t>(std::max(0, picture.height()));
  // Each refusal below comes before the start board is written, so dropping the snapshot is enough
  // and no square has to be put back.
  auto refuse = [](const std::string& text) {
    DropLastEditSnapshot();
    RefreshControls();
    Inform(text);
  };
  // Tested before the pixel buffer is made, so an oversized picture never asks for width * height
  // entries.
  if (width > DIAGRAM_SIDE_LIMIT || height > DIAGRAM_SIDE_LIMIT) {
    refuse(T("Obraz jest za duży (najwyżej 8192 piksele na bok)", "Image is too large (at most 8192 pixels a side)",
             "Зображення завелике (щонайбільше 8192 пікселі на сторону)"));
    return;
  }
  // This format has four bytes a pixel, which matches the 32-bit entries of the buffer and the
  // width * 4 copied below.
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  std::vector<std::uint32_t> pixels(width * height);
  // Copied line by line, so the buffer is packed at exactly width entries a row, whatever line
  // length the image uses.
  for (std::size_t y = 0; y < height; ++y)
    std::memcpy(pixels.data() + y * width, image.constScanLine(static_cast<int>(y)), width * 4);
  TDiagramRecognizer recognizer;
  // The null test comes first and keeps an image without pixels away from the recognizer.
  if (image.isNull() || !RecognizeDiagram(recognizer, width, height, pixels.data(), &OwnBoardLook())) {
    refuse(T("Obraz nie został poprawnie rozpoznany", "Image was not recognized properly",
             "Зображення не було правильно розпізнано"));
    return;
  }
  if (const std::string refusal = PictureRefusal(problem, recognizer.m_ucSquares); !refusal.empty()) {
    refuse(refusal);
    return;
  }
  {
    // Moves taken back belong to the old position and could not be replayed on the new one.
    std::lock_guard<std::mutex> lock(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves.erase(problem->m_nId);
  }
  // The true argument says that another board follows, since the start board is shown in full once
  // the new squares are in.
  if (g_ShownBoard != problem->m_pStartBoard) ShowBoard(problem->m_pStartBoard, false, true);
  TChessboard* start = problem->m_pStartBoard;
  std::memcpy(start->m_ucSquares, recognizer.m_ucSquares, 64);
  CheckPositionLegality(start, true);
  // The flip comes after the squares are copied in and before the board is shown, so the
  // unmirrored picture never appears.
  if (mirrored) MirrorBoardFiles(start);
  ShowBoard(start, false, false);
  ShowSetupStatus();
  InvalidateMainWindow(true);
  RefreshControls();
}

}  // namespace

bool IsPositionAmbiguousAlone(const TChessboard* board) {
  // A board without a parent has no line behind it, so reading it alone loses nothing.
  if (!board || !board->m_pParent) return false;
  return IsEnPassantAmbiguous(board) || IsCastlingAmbiguous(board);
}

void CopyWideTextToClipboard(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Without a clipboard object the user gets the general failure message and nothing is stored.
  if (!clipboard) {
    ShowOperationFailed();
    return;
  }
  clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CopyProblemText(bool withVariants, bool withTags) {
  TChessProblem* problem = ShownProblemOfBoard();
  if (!problem) return;
  // A hovered status-line item takes precedence over the shown board and is copied without the
  // questions below.
  if (IsStatusItemHovered()) {
    CopyWideTextToClipboard(HoveredPositionText(problem));
    return;
  }
  const TChessboard* board = g_ShownBoard;
  // Two separate questions: this one for any board but the start board, the next only when the
  // squares alone could be read differently. Declining either leaves the clipboard as it was.
  if (board != problem->m_pStartBoard &&
      !Ask(T("Bieżąca pozycja nie jest pozycją początkową problemu.\nCzy chcesz kontynuować?",
             "Current position is not a starting position of the problem.\nDo you want to continue?",
             "Поточна позиція не є початковою позицією задачі.\nБажаєте продовжити?")))
    return;
  if (board->m_pParent && IsPositionAmbiguousAlone(board) &&
      !Ask(T("Bieżąca pozycja traktowana niezależnie może być interpretowana inaczej niż pozycja "
             "oryginalna/początkowa (kwestie roszad i/lub bicia w przelocie)\nCzy chcesz kontynuować?",
             "Current position treated independently can be interpreted in another way than the original/starting "
             "position (castling and/or en-passant issues)\nDo you want to continue?",
             "Поточна позиція, розглянута окремо, може бути інтерпретована інакше, ніж оригінальна/початкова "
             "позиція (питання рокіровки та/або взяття на проході)\nБажаєте продовжити?")))
    return;
  try {
    // The whole text is built before the clipboard is touched, so an exception while writing it
    // keeps the old contents.
    CopyWideTextToClipboard(std::to_string(problem->m_nId) + " " +
                            ProblemEntryText(board, withVariants, VARIANT_NAME_UNCHANGED, withTags));
  } catch (const std::exception& error) {
    Inform(T("Operacja nie powiodła się:\n", "Operation failed:\n", "Операція не вдалася:\n") + error.what());
  }
}

void CopyFen(bool placementOnly) {
  if (!g_ShownBoard) return;
  if (!placementOnly) {
    // A hovered item offers just its squares, so the full FEN is refused here while the placement
    // form below is available.
    if (IsStatusItemHovered()) {
      Inform(T("Kod FEN jest niedostępny", "FEN code is unavailable", "Код FEN недоступний"));
      return;
    }
    CopyTextToClipboard(GetFenString(g_ShownBoard, false));
    return;
  }
  if (IsStatusItemHovered()) {
    CopyHoveredFen();
    return;
  }
  CopyTextToClipboard(GetFenString(g_ShownBoard, true));
}

void CopyHoveredFen() {
  TChessboard board;
  // Only the squares are filled in, which is why the placement form of the FEN is asked for.
  std::copy(ProgressPanel().m_aHoveredItemBoard.begin(), ProgressPanel().m_aHoveredItemBoard.end(), board.m_ucSquares);
  CopyTextToClipboard(GetFenString(&board, true));
}

std::string MovesMadeText(const TChessboard* board, bool shortNotation) {
  const std::vector<const TChessboard*> line = LineBoards(board);
  std::string text;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const TChessboard* b = line[k];
    const TChessboard* parent = b->m_pParent;
    // k counts plies from 0, so a number stands before each even one: k = 0 gives "1. " and k = 2
    // gives "2. ".
    if (k % 2 == 0) text += std::to_string(k / 2 + 1) + ". ";
    if (shortNotation) {
      text += ShortMoveText(b);
    } else {
      const TMove move = b->m_LastMove;
      // Read on the parent, because on the board itself the figure has already left its square.
      const TFigureCode figure = parent->m_ucSquares[move.m_ucFrom];
      // An en-passant capture ends on an empty square, so a pawn that changes its file counts as
      // capturing too. A move whose two squares are equal never counts through the first test.
      const bool capture = (parent->m_ucSquares[move.m_ucTo] != EMPTY && move.m_ucFrom != move.m_ucTo) ||
                           (KindOf(figure) == KIND_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo));
      char moveText[MOVE_TEXT_SIZE];
      Move2String(move, moveText, figure, capture);
      text += moveText;
    }
    bool doubleCheck = false;
    const bool check = IsCheckOn(b, doubleCheck);
    // Mate is tested for the last move only, as no move could have followed an earlier mate. It is
    // marked "x", a double check "++" and a simple check "+".
    if (k + 1 == line.size() && check && IsCheckmate(const_cast<TChessboard*>(b), false))
      text += "x";
    else if (check)
      text += doubleCheck ? "++" : "+";
    text += " ";
  }
  return text;
}

void CopyMovesMade(bool shortNotation) {
  // A busy problem copies nothing and says nothing.
  if (IsCurrentProblemBusy() || !g_ShownBoard) return;
  CopyTextToClipboard(MovesMadeText(g_ShownBoard, shortNotation));
}

void CopyVariants(bool shortNotation) {
  TChessProblem* problem = ShownProblemOfBoard();
  if (!problem) return;
  CopyWideTextToClipboard(VariantsText(problem, shortNotation));
}

void PasteFromClipboard(bool mirrored) {
  TChessProblem* problem = ShownProblemOfBoard();
  if (!problem) return;
  // Step 1: refuse while the position is analysed or a variant is shown.
  if (IsCurrentProblemBusy() || Presentation().m_ucMainVariantAfterSolve.load() != 0 ||
      Presentation().m_ucVariant.load() != 0) {
    Inform(T("Trwa analiza - nie można modyfikować pozycji", "Analysis pending - position cannot be modified",
             "Триває аналіз - позицію не можна змінити"));
    return;
  }
  // Step 2: leave setup mode, so that the paste replaces the start position.
  if (!IsNotInSetupMode() && g_ShownBoard == problem->m_pStartBoard) ToggleSetupMode();
  // Step 3: snapshot the start board for undo; the replay list is kept to restore on a failed paste.
  PushEditSnapshot(problem->m_pStartBoard, true);
  RefreshControls();
  TRedoMoveList redoCopy;
  {
    std::lock_guard<std::mutex> lock(EditHistoryState().m_RedoMovesMutex);
    // Indexing makes an empty list when the problem had none, so the copy is then simply empty.
    redoCopy = EditHistoryState().m_RedoMoves[problem->m_nId];
  }
  auto restoreRedo = [&] {
    std::lock_guard<std::mutex> lock(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves[problem->m_nId] = redoCopy;
  };
  auto clearRedo = [&] {
    std::lock_guard<std::mutex> lock(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves.erase(problem->m_nId);
  };
  // Steps 4 to 6: read the clipboard; a picture goes to the diagram reader, nothing usable undoes the snapshot.
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  // Three cases end here: no data at all, data that is neither text nor image, and a text of no
  // length. The start board is still unchanged, so the snapshot is dropped and not undone.
  if (!data || (!data->hasText() && !data->hasImage()) || (data->hasText() && data->text().isEmpty())) {
    ShowOperationFailed();
    DropLastEditSnapshot();
    RefreshControls();
    return;
  }
  // Text wins when the clipboard offers both; the picture is read only when there is no text.
  if (!data->hasText()) {
    PasteDiagramPicture(problem, qvariant_cast<QImage>(data->imageData()), mirrored);
    return;
  }
  // Step 7: take the text without surrounding spaces.
  const std::string wide = data->text().toStdString();
  const std::string text = TrimSpaces(wide);
  try {
    // Step 8: moves that can be played from the shown position are played there.
    std::vector<TMove> played;
    // Move numbers are dropped for this attempt alone; the position readers get the text with its
    // digits, which a FEN needs. One word that is no move makes the result null and sends the
    // whole text on to them.
    if (TChessboard* reached = PlayMoveWords(g_ShownBoard, WithoutMoveNumbers(text), played)) {
      // This path keeps the redo list and passes it each move in the order played, unlike a pasted
      // position, which clears it.
      for (const TMove move : played) PopRedoMove(move, problem->m_nId);
      ShowBoard(reached, false, false);
      FinishTextPaste(problem, false);
      return;
    }
    // Step 9: otherwise the text is a whole position: read it into the start board.
    clearRedo();
    if (g_ShownBoard != problem->m_pStartBoard) ShowBoard(problem->m_pStartBoard, false, true);
    TChessboard* start = problem->m_pStartBoard;
    // Set by the FEN branch only, so no other kind of text brings up the castling note at the end.
    bool rightsStated = false;
    bool unreachable = false;
    std::string description;
    // The readers write into the start board; an id refused halfway is
    // undone here, the other readers put the board back themselves.
    std::uint8_t saved[64];
    std::memcpy(saved, start->m_ucSquares, sizeof saved);
    if (StartsWithFenPlacement(text)) {
      // Read as every start position's FEN is, refusals with their reason.
      // A problem of the window keeps no moves before its start, so the
      // rights a FEN states earn the note only.
      try {
        rightsStated = ReadStartPositionFen(start, text).StatesAny();
      } catch (const TUnreachableMaterialError&) {
        // Only remembered here, so that all formats meet at the one refusal below.
        unreachable = true;
      }
    } else {
      // The readers are tried in order: a position id, then the problem-file form without its
      // leading number, then the more general problem text.
      if (!ParseChessboardIdText(start, text)) {
        try {
          description = ReadProblemFile(start, WithoutProblemNumber(text), false);
        } catch (const std::exception&) {
          TProblemTextInfo info;
          ParseProblemText(start, info, wide);
          // Rethrows the error of ReadProblemFile, so the user reads why that form failed and not
          // a message from the fallback.
          if (!info.m_bRecognised || info.m_sFenPlacement.empty()) throw;
          ApplyProblemTextInfo(start, info);
        }
      } else {
        try {
          // The id reader has filled the squares by now, and this check decides whether they can
          // stay.
          CheckPositionLegality(start, true);
        } catch (...) {
          RestoreSquares(start, saved);
          // Passed on to the outer handler, which restores the redo list and shows the reason.
          throw;
        }
      }
    }
    // The start board may already hold the refused position, so the snapshot is put back here and
    // not merely dropped.
    if (unreachable || !UnreachableMaterialReason(start->m_ucSquares).empty()) {
      RevertPaste();
      Inform(MenCountRefusal());
      return;
    }
    // Step 10: a mirrored paste flips the files of the board and of the variants.
    if (mirrored) {
      // The squares are flipped whatever comes back; changed castling chances earn a note and the
      // paste goes on.
      if (!MirrorBoardFiles(start))
        Inform(T("Uwaga: w pozycji lustrzanej zmieniły się możliwości roszad",
                 "Note: in the mirror position possibilities of castling are changed",
                 "Примітка: у дзеркальній позиції змінилися можливості рокіровки"));
      // Variants are asked for first, so a problem without any is spared the second message.
      if (!problem->m_mapVariants.empty() && !MirrorVariantMoves(problem))
        Inform(T("Niektóre warianty pozycji nie zostały poprawnie odwrócone (roszady)",
                 "Some variants that position contains were not rotated properly (castling)",
                 "Деякі варіанти позиції не були правильно перевернуті (рокіровка)"));
    }
    // Step 11: take the pasted description, marked as mirrored when it was flipped.
    if (!description.empty()) {
      // Mirroring twice takes the mark off again: "A" becomes "Mirror: A", and that becomes "A".
      // The 8 is the length of "Mirror: ".
      if (mirrored)
        description = description.rfind("Mirror: ", 0) == 0 ? description.substr(8) : "Mirror: " + description;
      problem->m_wsDescription = description;
    }
    ShowBoard(start, false, false);
    FinishTextPaste(problem, rightsStated);
  } catch (const std::exception& error) {
    // The snapshot is dropped without being undone, which relies on the readers leaving the start
    // board as they found it when they throw.
    restoreRedo();
    DropLastEditSnapshot();
    SetStatusText("");
    RefreshControls();
    InvalidateMainWindow(true);
    ShowMessageBox(g_MainWindow,
                   T("Operacja nie powiodła się:\n", "Operation failed:\n", "Операція не вдалася:\n") + error.what(),
                   CaptionInformation(), MB_ICONWARNING);
  }
}

namespace {

// A paste from the menu: over a shown problem, a failure said in a box.
void PasteCommand(bool mirrored) {
  if (!CurrentProblemOrNull()) return;
  // PasteFromClipboard answers standard exceptions from reading the text itself; this outer catch
  // takes whatever else gets out, such as an exception from the picture path.
  try {
    PasteFromClipboard(mirrored);
  } catch (...) {
    ShowMessageBox(g_MainWindow, "Error pasting data from clipboard", CaptionError(), MB_ICONINFORMATION);
  }
}

}  // namespace

// True means that the id belongs to this group, even when the command found nothing to copy or
// paste; false means that it is none of these.
bool DispatchClipboardCommand(int id) {
  switch (id) {
    case CMD_COPY:
    case CMD_ACCEL_COPY:
      CopyProblemText(true, true);
      return true;
    case CMD_COPY_WITHOUT_VARIANTS:
      CopyProblemText(false, true);
      return true;
    case CMD_COPY_WITHOUT_VARIANTS_OR_TAGS:
      CopyProblemText(false, false);
      return true;
    case CMD_COPY_POSITION:
      // Works on a hovered status-line item alone; without one nothing is copied, yet the command
      // counts as handled.
      if (TChessProblem* problem = ShownProblemOfBoard(); problem && IsStatusItemHovered())
        CopyWideTextToClipboard(HoveredPositionText(problem));
      return true;
    // The accelerator copies the placement only, while the full FEN has a command of its own.
    case CMD_ACCEL_COPY_FEN:
      CopyFen(true);
      return true;
    case CMD_COPY_FULL_FEN:
      CopyFen(false);
      return true;
    case CMD_COPY_POSITION_FEN:
      CopyHoveredFen();
      return true;
    case CMD_COPY_MOVES_FULL:
      CopyMovesMade(false);
      return true;
    case CMD_COPY_MOVES_SHORT:
      CopyMovesMade(true);
      return true;
    case CMD_COPY_VARIANTS_FULL:
      CopyVariants(false);
      return true;
    case CMD_COPY_VARIANTS_SHORT:
      CopyVariants(true);
      return true;
    case CMD_PASTE:
    case CMD_ACCEL_PASTE:
      PasteCommand(false);
      return true;
    case CMD_PASTE_MIRRORED:
      PasteCommand(true);
      return true;
    default:
      return false;
  }
}
