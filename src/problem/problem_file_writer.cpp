#include "problem/problem_file_writer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "board/board_geometry.h"
#include "board/move_text.h"
#include "board/special_heuristic_names.h"
#include "board/text_error.h"
#include "board/text_helpers.h"
#include "platform/atomic_file.h"
#include "platform/engine_host.h"
#include "platform/file_fingerprint.h"
#include "platform/file_utilities.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/problem_file.h"
#include "problem/run_options.h"
#include "problem/sort_indication_text.h"
#include "problem/variant_text.h"

namespace {

struct TWrittenFlag {
  std::uint32_t m_uBit;
  const char* m_szWord;
};

// The order of the words on the header line.
constexpr TWrittenFlag LEADING_FLAGS[] = {
    {RO_NOMIRROR, " NoMirror"},
    {RO_MIRRORONLY, " MirrorOnly"},
    {RO_ALLSOLUTIONS, " AllSolutions"},
    {RO_STOPONDUAL, " StopOnDual"},
    {RO_STOPON3SOL, " StopOn3Sol"},
    {RO_STOPON4SOL, " StopOn4Sol"},
    {RO_USEMAINVARIANTASSORTINDICATIONS, " UseMainVariantAsSortIndications"},
};
constexpr TWrittenFlag TRAILING_FLAGS[] = {
    {RO_SAFEMODE, " SAFEMODE"},
    {RO_REQUIRESSYZYGY, " RequiresSyzygy"},
    {RO_ALLSOLUTIONSREQUIRESSYZYGY, " AllSolutionsRequiresSyzygy"},
    {RO_USEPREDEFINEDSETTINGS, " UsePredefinedSettings"},
    {RO_HYBRIDBRUTEFORCE, " HybridBruteForce"},
    {RO_BRUTEFORCE, " BruteForce"},
};

// The new problem's description prompt in Polish, English and Ukrainian.
constexpr std::string_view DESCRIPTION_PROMPTS[] = {"Kliknij, aby zmienić opis problemu",
                                                    "Click here to change problem description",
                                                    "Натисніть тут, щоб змінити опис проблеми"};

// A line of the file cannot hold a line break: one inside a text set by the
// interface becomes a blank.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

void AppendGuiCheck(std::string& text, const char* word, std::int16_t depth) {
  text += word;
  if (depth > 1) text += " " + std::to_string(depth);
}

void AppendHeader(std::string& text, const TChessProblem* problem) {
  const std::uint32_t flags = problem->m_nRunOptions;
  switch (problem->m_nType) {
    case PROBLEM_DIRECT_MATE:
      text += std::to_string(problem->m_nId) + " #" + std::to_string((problem->m_nPlies + 1) / 2);
      break;
    case PROBLEM_SELFMATE:
      text += std::to_string(problem->m_nId) + " s#" + std::to_string(problem->m_nPlies / 2);
      break;
    default:
      text += std::to_string(problem->m_nId) + " ";
      break;
  }
  for (const TWrittenFlag& flag : LEADING_FLAGS)
    if (flags & flag.m_uBit) text += flag.m_szWord;
  if (flags & RO_GUICHECK) AppendGuiCheck(text, " GUICHECK", problem->m_shGuiCheckDepth);
  if (flags & RO_GUICHECKBESTDEFENCE) AppendGuiCheck(text, " GUICHECKBESTDEFENCE", problem->m_shGuiCheckDepth);
  // THREADS n^m; an unset thread count with levels is written as 255, which
  // reads back as unset.
  const bool threadsSet = problem->m_nThreadsOption != 255 && static_cast<std::int8_t>(problem->m_nThreadsOption) >= 0;
  if (threadsSet || problem->m_nLevelsOption >= 0) {
    text += " THREADS " + std::to_string(threadsSet ? problem->m_nThreadsOption : 255);
    if (problem->m_nLevelsOption >= 0) text += "^" + std::to_string(problem->m_nLevelsOption);
  }
  for (const TWrittenFlag& flag : TRAILING_FLAGS)
    if (flags & flag.m_uBit) text += flag.m_szWord;
  for (const std::string& word : problem->m_setRequires) text += " Requires " + word;
  // Options the reader accepts beyond those above, so that nothing read is
  // lost by a save.
  if (flags & RO_NOGLOBREG) text += " NoGlobReg";
  if (problem->m_shSchedulerLevelsOption >= 0)
    text += " SchedulerLevels " + std::to_string(problem->m_shSchedulerLevelsOption);
  if (problem->m_nGlobRegMBOption >= 0) text += " GlobRegMB " + std::to_string(problem->m_nGlobRegMBOption);
  if (problem->m_shLichessLevelsOption >= 0)
    text += " LichessLevels " + std::to_string(problem->m_shLichessLevelsOption);
  if (problem->m_bStopRelaxOnFirstSolution) text += " StopRelaxHeuristicsOnFirstSolution";
  for (const std::string& word : problem->m_setAllSolutionsRequires) text += " AllSolutionsRequires " + word;
  for (const auto& [bit, option] : problem->m_mapHeuristicOptions) {
    const std::string name = SpecialHeuristicName(bit);
    // A name the lexer cannot read back as one word is not written.
    if (name.find('/') != std::string::npos || name == "...") continue;
    text += " " + name + (option == "OFF" ? " OFF" : " (" + option + ")");
  }
  text += "\n";
}

// Long notation of a move given the position it is made in.
std::string MoveText(TMove move, TFigureCode figure, bool capture) {
  char text[MOVE_TEXT_SIZE];
  Move2String(move, text, figure, capture);
  return text;
}

// e1, where White's castling starts.
constexpr std::uint8_t WHITE_KING_SQUARE = 4;

// "d1-d1", "d7-d7Q", "e8-g8": the squares of a move, as an answer list reads
// them back whatever stands on them.
std::string SquaresText(TMove move) {
  std::string text;
  for (const int square : {static_cast<int>(move.m_ucFrom), -1, static_cast<int>(move.m_ucTo)}) {
    if (square < 0) {
      text += '-';
      continue;
    }
    text += static_cast<char>('a' + FileOf(square));
    text += static_cast<char>('1' + RankOf(square));
  }
  if (move.PromotionKind() != 0) text += static_cast<char>(LetterByFigureCode[WHITE | move.PromotionKind()]);
  return text;
}

void AppendMoveList(std::string& text, const char* keyword, const TMoveList& list, const TChessboard* start) {
  text += keyword;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const TMove move = list.m_vMoves[i];
    text += i > 0 ? ", " : " ";
    const bool onBoard = move.m_ucFrom < 64 && move.m_ucTo < 64;
    const TFigureCode figure = onBoard ? start->m_ucSquares[move.m_ucFrom] : EMPTY;
    const bool capture = onBoard && start->m_ucSquares[move.m_ucTo] != EMPTY;
    // A move that goes nowhere would be written as the null move "-", and a
    // promotion to a pawn or king with a blank for its letter; neither reads
    // back, so their squares and letters are written as they were read.
    const std::uint8_t promotion = move.PromotionKind();
    const bool plain = !move.IsNull() && promotion != KIND_PAWN && promotion != KIND_KING;
    std::string written = plain || !onBoard ? MoveText(move, figure, capture) : SquaresText(move);
    // Castling text reads back as White's castling: any other king move of
    // two or more files (a Black king's, or one an answer names from
    // another square) is written by its squares.
    const bool whiteCastling = move.m_ucFrom == WHITE_KING_SQUARE && (move.m_ucTo == 2 || move.m_ucTo == 6);
    if (written.starts_with('0') && !whiteCastling) written = SquaresText(move);
    text += written;
  }
  text += "\n";
}

// A move without the marks a solve may leave on its squares.
bool SameSquares(TMove a, TMove b) {
  constexpr std::uint8_t SQUARE_BITS = 63;
  return (a.m_ucFrom & SQUARE_BITS) == (b.m_ucFrom & SQUARE_BITS) &&
         (a.m_ucTo & SQUARE_BITS) == (b.m_ucTo & SQUARE_BITS) && a.PromotionKind() == b.PromotionKind();
}

// The list as the file wrote it while it holds the moves read from there;
// else written anew from the moves and the start position.
void AppendKeptMoveList(std::string& text, const char* keyword, const TMoveList& list, const TWrittenMoveList& written,
                        const TChessboard* start) {
  if (!written.m_sText.empty() && std::ranges::equal(list.m_vMoves, written.m_vMoves, SameSquares)) {
    text += written.m_sText + "\n";
    return;
  }
  AppendMoveList(text, keyword, list, start);
}

// The moves from the start board to the current board, first move first.
void AppendMovesLine(std::string& text, const TChessProblem* problem) {
  std::vector<const TChessboard*> line;
  for (const TChessboard* b = problem->m_pCurrentBoard; b && b != problem->m_pStartBoard; b = b->m_pParent)
    line.push_back(b);
  text += "   Moves:    ";
  for (auto it = line.rbegin(); it != line.rend(); ++it) {
    const TChessboard* after = *it;
    const TChessboard* before = after->m_pParent;
    const TMove move = after->m_LastMove;
    if (before == nullptr || move.m_ucFrom > 63 || move.m_ucTo > 63) continue;
    const TFigureCode figure = before->m_ucSquares[move.m_ucFrom];
    const bool enPassant = KindOf(after->m_ucSquares[move.m_ucTo]) == KIND_PAWN &&
                           FileOf(move.m_ucFrom) != FileOf(move.m_ucTo) && before->m_ucSquares[move.m_ucTo] == EMPTY;
    const bool capture = (before->m_ucSquares[move.m_ucTo] != EMPTY && move.m_ucFrom != move.m_ucTo) || enPassant;
    text += " " + MoveText(move, figure, capture);
  }
  text += "\n";
}

// The men of one colour as a list of the first position form ("Ke1, Qd1, Pa2").
std::string MenList(const TChessboard* board, TFigureCode colour) {
  std::string list;
  for (const int square : board_geometry::kAllSquares) {
    const TFigureCode man = board->m_ucSquares[square];
    if ((man & colour) == 0 || KindOf(man) == 0) continue;
    if (!list.empty()) list += ", ";
    list += static_cast<char>(LetterByFigureCode[WHITE | KindOf(man)]);
    list += static_cast<char>('a' + FileOf(square));
    list += static_cast<char>('1' + RankOf(square));
  }
  return list;
}

// The FEN placement, or, for a position the FEN reader refuses (a missing
// king, a pawn on an edge rank), which the lists of men still carry, the
// lists: a save never drops a position that was read.
void AppendPosition(std::string& text, const TChessboard* board) {
  const std::string placement = GetFenString(board, true);
  if (IsValidFen(placement)) {
    text += "\tFEN: " + placement + "\n";
    return;
  }
  text += "\tWhite: " + MenList(board, WHITE) + "\n";
  text += "\tBlack: " + MenList(board, BLACK) + "\n";
}

bool WriteNewFile(const std::string& path, const std::string& text) { return WriteFileReplacing(path, text); }

// The save of a collection: the new text goes to a temporary file beside the
// old one, the old file gets a second name, path + ".BAK" (an older backup
// goes), and the temporary file is renamed over the path in one step, so
// that the path always names a whole collection. Temporary files that an
// interrupted save left go first.
bool SaveCollectionFile(const std::string& path, const std::string& text) {
  RemoveStaleTempFiles(path);
  return ReplaceFileKeepingBackup(path, text, path + ".BAK");
}

// The files a save of the collection under a path writes, the one the
// reader reads first: with CommentCompatibilityMode the path with "x" (with
// comments), then without it (no comments).
struct TWritePass {
  std::string m_sName;
  bool m_bComments;
};

std::vector<TWritePass> WritePasses(const std::string& path, const TChessProblemFile& collection) {
  if (collection.m_Settings.m_nCommentCompatibilityMode == 0) return {{path, true}};
  return {{ToggleCompanionSuffix(path, true), true}, {ToggleCompanionSuffix(path, false), false}};
}

}  // namespace

std::string ProblemDefinitionText(const TChessProblem* problem, bool comments) {
  std::string text;
  AppendHeader(text, problem);
  if (!problem->m_setTags.empty()) {
    text += "//#TAGS\n";
    for (const std::string& tag : problem->m_setTags) text += "//#" + OneLine(tag) + "\n";
  }
  if (!problem->m_mapVariants.empty()) {
    text += "//!VARIANTS\n";
    // The main variant goes under its English name, unless variants of two
    // main-variant names exist: then each keeps its own, or one would replace
    // the other when the file is read.
    int mainVariants = 0;
    for (const auto& entry : problem->m_mapVariants) mainVariants += IsMainVariantName(entry.first) ? 1 : 0;
    const int nameMode = mainVariants > 1 ? VARIANT_NAME_UNCHANGED : VARIANT_NAME_MAIN_IN_ENGLISH;
    for (const auto& entry : problem->m_mapVariants)
      text += "//!" + OneLine(VariantFileText(entry.second, comments, nameMode)) + "\n";
    text += "//!ENDVARIANTS\n";
  }
  if (!problem->m_SortIndications.m_mapByMoveNumber.empty())
    text += "//@SortIndications: " + JoinSortIndications(problem->m_SortIndications) + "\n";
  text += "{\n";
  // The description as the reader takes it back: one line, trimmed of
  // blanks, so that a second save writes the same text.
  const std::string description = TrimSpaces(OneLine(problem->m_wsDescription));
  if (!description.empty() && !IsNewProblemDescriptionPrompt(description))
    text += "\tDescription: " + description + "\n";
  AppendPosition(text, problem->m_pStartBoard);
  // The moves before the answers: the reader takes them in this order.
  if (problem->m_nType == PROBLEM_MOVE_TASK && problem->m_pCurrentBoard != nullptr &&
      problem->m_pCurrentBoard != problem->m_pStartBoard)
    AppendMovesLine(text, problem);
  const std::uint32_t flags = problem->m_nRunOptions;
  if (flags & RO_EXPECTEDANSWERS)
    AppendKeptMoveList(text, "\tAnswer:", problem->m_lExpectedAnswers, problem->m_WrittenAnswers,
                       problem->m_pStartBoard);
  if (flags & RO_EXPECTEDSORTWHITEMOVES)
    AppendKeptMoveList(
        text, flags & RO_EXPECTEDSORTWHITEMOVESONLY ? "\tExpectedSortWhiteMovesOnly:" : "\tExpectedSortWhiteMoves:",
        problem->m_lExpectedSortWhiteMoves, problem->m_WrittenSortWhiteMoves, problem->m_pStartBoard);
  text += "}\n";
  return text;
}

std::string ProblemFileText(const TChessProblemFile& collection, bool comments) {
  std::string text = collection.m_mapProblems.empty() ? "UTF-8\n\n" : "UTF-8\n";
  // The comments of the file go back where the reader found them, with
  // their blank lines: before their problem, and after the last one. Where
  // there are none the blank lines are the writer's own.
  const char* blankLines = "\n\n";
  for (const auto& entry : collection.m_mapProblems) {
    const std::string& leading = entry.second->m_sLeadingComments;
    text += leading.empty() ? blankLines : leading;
    text += ProblemDefinitionText(entry.second, comments);
    blankLines = "\n";
  }
  text += collection.m_sTrailingComments;
  return text;
}

void WriteProblemFile(const std::string& path) { WriteProblemFile(path, g_ProblemFile); }

void WriteProblemFile(const std::string& path, TChessProblemFile& collection) {
  // Step 1: stop watching the file while it is written
  collection.CloseChangeNotification();
  // Steps 2 to 4: write every file of the save, each with or without its comments
  const std::vector<TWritePass> passes = WritePasses(path, collection);
  for (std::size_t i = 0; i < passes.size(); ++i) {
    const std::string text = ProblemFileText(collection, passes[i].m_bComments);
    if (!SaveCollectionFile(passes[i].m_sName, text)) throw TTextError("Error opening file: " + passes[i].m_sName);
    // The first file is the one the reader reads: from now on a save
    // compares the file with what was written.
    if (i == 0) collection.m_ReadState = FingerprintOfBytes(passes[i].m_sName, text);
  }
  collection.RefreshFileInfo();
}

bool IsCollectionFileChanged(const std::string& path, const TChessProblemFile& collection) {
  const TFileFingerprint& read = collection.m_ReadState;
  if (!read.IsKnown()) return false;
  for (const TWritePass& pass : WritePasses(path, collection))
    if (pass.m_sName == read.m_sPath) return IsFileChangedSince(read);
  return false;
}

std::string NewProblemFileText() {
  return "UTF-8\n1 #2\n{\n\tDesc: " + NewProblemDescriptionPrompt() + "\n\tWhite: Ke1\n\tBlack: Ke8\n}\n";
}

std::string NewProblemDescriptionPrompt() {
  return PickLanguageText(DESCRIPTION_PROMPTS[0].data(), DESCRIPTION_PROMPTS[1].data(), DESCRIPTION_PROMPTS[2].data());
}

bool IsNewProblemDescriptionPrompt(std::string_view description) {
  return std::ranges::find(DESCRIPTION_PROMPTS, description) != std::end(DESCRIPTION_PROMPTS);
}

bool CreateNewProblemFile(const std::string& path, IEngineHost* host, int mode, bool commentCompatibility) {
  // Step 1: an existing file is kept, or replaced only if the user agrees, as the mode says
  if (IsExistingFile(path)) {
    if (mode == NEW_FILE_KEEP_EXISTING) return false;
    if (mode == NEW_FILE_ASK) {
      const std::string question = PickLanguageText("Plik ", "File ", "Файл ") + path +
                                   PickLanguageText(" już istnieje.\nCzy chcesz go zastąpić nowym plikiem?",
                                                    " already exists.\nDo you want to replace it with a new file?",
                                                    " вже існує.\nБажаєте замінити його новим файлом?");
      const THostAnswer answer = HostOrNone(host).AskQuestion(PickLanguageText("Pytanie", "Question", "Питання"),
                                                              question, THostQuestion::YesNo, TMessageIcon::Question);
      if (answer != THostAnswer::Yes) return false;
    }
  }
  // Step 2: write the new collection, in both files in compatibility mode
  const std::string text = NewProblemFileText();
  bool written = true;
  if (commentCompatibility) {
    written = WriteNewFile(ToggleCompanionSuffix(path, true), text) && written;
    written = WriteNewFile(ToggleCompanionSuffix(path, false), text) && written;
  } else {
    written = WriteNewFile(path, text);
  }
  // Step 3: true when every file was written
  return written;
}
