/*
 * Readies a problem and its start board for a solve pass and answers the questions asked before
 * one. PrepareSolvePass settles scheduler levels, mode bits, thread count and multithreading
 * levels; the mode comes before the threads because the later steps add to it and test it. Where
 * the pass's overrides name a value, it wins over the problem's options and the engine settings.
 * ApplyProblemHeuristicOptions edits the board's SH_ word and keeps the heuristics key in step
 * with it. ApplyPredefinedSortIndications looks the start position up in two built-in tables and
 * hands the text found there to the sort-indication parser.
 */
#include "problem/solve_pass.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "board/fen_placement.h"
#include "board/heuristics_key.h"
#include "board/kept_blocked_list.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "platform/language.h"
#include "platform/processors.h"
#include "problem/known_solutions.h"
#include "problem/predefined_sort_indications.h"
#include "problem/problem_services.h"
#include "problem/run_options.h"
#include "problem/solve_overrides.h"
#include "problem/sort_indication_text.h"
#include "problem/square_set.h"
#include "problem/text_utilities.h"
#include "problem/variant_text.h"

namespace {

constexpr std::uint8_t MODE_MULTITHREADED_KEY = MODE_KEY_MOVE | MODE_THREADS;       // 5
constexpr std::uint8_t MODE_MULTITHREADED_ALL = MODE_ALL_SOLUTIONS | MODE_THREADS;  // 6
constexpr std::int64_t MAX_PASS_THREADS = 255;
// One queen and eight pawns make nine, and a promotion to a queen removes a pawn, so no legal game
// exceeds this sum.
constexpr int MAX_QUEENS_AND_PAWNS = 9;

// Limits before narrowing, so 300 becomes 255 and -1 becomes 0 instead of wrapping round.
std::uint8_t ToByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// True just for the three letters "off" in whatever case. An empty text, or the word with a space
// beside it, does not match, and ApplyProblemHeuristicOptions then switches the heuristic on.
bool IsOff(const std::string& words) {
  if (words.size() != 3) return false;
  return (words[0] == 'O' || words[0] == 'o') && (words[1] == 'F' || words[1] == 'f') &&
         (words[2] == 'F' || words[2] == 'f');
}

// Queens plus pawns of the colour on the board's squares.
int QueensAndPawns(const TChessboard* board, bool white) {
  int count = 0;
  for (const TFigureCode code : board->m_ucSquares)
    if (code == (white ? WHITE_QUEEN : BLACK_QUEEN) || code == (white ? WHITE_PAWN : BLACK_PAWN)) ++count;
  return count;
}

void SetDontLetFigureUnblockSquares(const TChessProblem* problem, TChessboard* board, const std::string& words) {
  TSquareSet set;
  ParseSetOfSquares(set, words);
  // Mirroring reverses the file and keeps the rank: square 12 becomes 8 + 7 - 4 = 11. Either flag,
  // or both, gives one reflection.
  const bool mirror = problem->m_bMirrored || problem->m_bMirrorRun;
  if (board->m_ucSearchMode >= 2) return;
  board->m_uiSpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
  for (int i = 0; i < set.m_ucCount; ++i) {
    const int square = set.m_ucSquares[i];
    AddDontLetFigureUnblockSquare(board, mirror ? (square & 0xF8) + 7 - (square & 7) : square);
  }
  RelaxationHooks(board).SetUpFiguresNotToUnblock(board);
}

}  // namespace

TChessboard* PrepareSolvePass(TChessProblem* problem, std::uint8_t threadsRequested) {
  // May be null, so each use below tests the pointer first and then whether the field holds a
  // value.
  const TSolveOverrides* pass = problem->m_pPassSettings;
  const TEngineSettings& settings = problem->m_Settings;

  // Step 1: forget what the last pass found
  if (problem->m_mapSquareProbes) problem->m_mapSquareProbes->clear();
  if (problem->m_mapIndicationSquares) problem->m_mapIndicationSquares->clear();
  if (problem->m_setIndicatedMoves) problem->m_setIndicatedMoves->clear();
  if (problem->m_pRootMoves) problem->m_pRootMoves->clear();

  // Step 2: the scheduler levels, from the pass, the problem's option or the settings
  if (pass != nullptr && pass->m_cSchedulerLevels >= 0) {
    problem->m_nSchedulerLevels = static_cast<std::uint8_t>(pass->m_cSchedulerLevels);
    problem->m_bCustomScheduler = pass->m_cSchedulerLevels != 0;
  } else {
    // The setting is one less than the levels used: -1 gives 0 and 2 gives 3. The problem's
    // option, when 0 or more, replaces the result and is taken without the added one.
    int levels = settings.m_nSchedulerLevels + 1;
    if (problem->m_shSchedulerLevelsOption >= 0) levels = problem->m_shSchedulerLevelsOption;
    problem->m_nSchedulerLevels = ToByte(levels);
    // Zero levels switch the custom scheduler off, but a higher count leaves the flag as it was,
    // unlike an override, which sets it either way.
    if (problem->m_nSchedulerLevels == 0) problem->m_bCustomScheduler = 0;
  }

  // Step 3: the mode: as the caller set it, or from the overrides, the cores and whether all solutions are wanted
  std::uint8_t modeBits;
  // The caller's mark serves one pass: the bits are stored back without it below, so the next pass
  // chooses the mode itself unless the mark is set again.
  if (problem->m_nModeBits & MODE_SET_BY_CALLER) {
    modeBits = static_cast<std::uint8_t>(problem->m_nModeBits & ~MODE_SET_BY_CALLER);
  } else {
    if (problem->m_nThreadModeOverride != 0)
      modeBits = problem->m_nThreadModeOverride;
    else
      modeBits = problem->m_nThreadsOverride > 1 || GetNumberOfProcessorCores(false) > 1 ? MODE_MULTITHREADED_KEY
                                                                                         : MODE_KEY_MOVE;
    // Asking for all solutions swaps the key-move mode for the all-solutions one and keeps the
    // threads bit, so 5 becomes 6. An override with some other combination of bits stays as it is.
    if (problem->m_nRunOptions & RO_ALLSOLUTIONS) {
      if (modeBits == MODE_MULTITHREADED_KEY) modeBits = MODE_MULTITHREADED_ALL;
      if (modeBits == MODE_KEY_MOVE) modeBits = MODE_ALL_SOLUTIONS;
    }
  }
  problem->m_nModeBits = modeBits;

  // Step 4: the thread count, from the pass (half the processors named), the caller, or the problem's override
  std::uint8_t threads;
  if (pass != nullptr && pass->m_llThreads > 0) {
    const std::int64_t n =
        pass->m_llThreads == OVERRIDE_ALL_PROCESSORS ? GetNumberOfProcessorCores(true) : pass->m_llThreads;
    // Halved and capped while still 64 bits wide, so the cast cannot wrap: 12 gives 6, and 600
    // gives 255 rather than 300 cut down to 44.
    threads = static_cast<std::uint8_t>(std::min(n / 2, MAX_PASS_THREADS));
  } else if (threadsRequested != 0) {
    threads = threadsRequested;
    // A caller that names a count gets a threaded pass even if step 3 chose a mode without
    // threads. Step 6 tests this bit, so it has to be set before that.
    problem->m_nModeBits |= MODE_THREADS;
  } else {
    threads = problem->m_nThreadsOverride;
  }

  // Step 5: a start board for that many threads
  SetThreadCount(problem, threads);

  // Step 6: the multithreading levels of a threaded pass, from the pass, the problem's option or the settings
  if (problem->m_nModeBits & MODE_THREADS) {
    // Zero is a real choice here, so the tests are for 0 or more. In a pass without the threads
    // bit the levels keep their earlier value.
    if (pass != nullptr && pass->m_cMultithreadingLevels >= 0)
      problem->m_nMultithreadingLevels = static_cast<std::uint8_t>(pass->m_cMultithreadingLevels);
    else if (problem->m_nLevelsOption >= 0)
      problem->m_nMultithreadingLevels = static_cast<std::uint8_t>(problem->m_nLevelsOption);
    else
      problem->m_nMultithreadingLevels = ToByte(settings.m_nMultithreadingLevels);
  }

  // Step 7: the kept-blocked list starts unset at the root.
  TChessboard* start = problem->m_pStartBoard;
  // The start board is fetched after step 5, which sets it up. A board without a search context
  // has no list to reset.
  if (start->m_pSearchContext != nullptr)
    SetKeptBlockedAtRoot(start->m_pSearchContext->m_State->m_HeuristicLine.m_KeptBlocked, false);
  return start;
}

std::int16_t SchedulerDepthLimit(const TChessboard* board, std::int16_t requested) {
  const int plies = board->m_usRootPlies;
  // Two plies deeper in few-men mode.
  const int threshold = (board->m_usNodeFlags & NF_DEPTH_VARIANT) ? 17 : 15;
  // Two plies past the threshold allow one level: 21 plies give 3 with threshold 15 and 2 with 17.
  // An odd ply is dropped, so 16 plies still give 0.
  const int allowed = plies > threshold ? (plies - threshold) / 2 : 0;
  return static_cast<std::int16_t>(std::min<int>(requested, allowed));
}

void ApplyProblemHeuristicOptions(const TChessProblem* problem, TChessboard* board) {
  if (problem->m_mapHeuristicOptions.empty()) return;
  for (const auto& [bit, words] : problem->m_mapHeuristicOptions) {
    if (IsOff(words)) {
      board->m_uiSpecialHeuristics &= ~bit;
    } else {
      board->m_uiSpecialHeuristics |= bit;
      // The key follows the word at once, before SetDontLetFigureUnblockSquares asks for the
      // board's hooks. The branches below can change the word again, hence the second computation
      // at the end of the round.
      board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
      // The three king bits exclude one another. Switching one on clears the other two, so when
      // several are in the map the last one applied stays.
      if (bit == SH_KEEPKINGONTHEEDGE)
        board->m_uiSpecialHeuristics &= ~(SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED);
      else if (bit == SH_KEEPKINGWITHINEXTEDGE)
        board->m_uiSpecialHeuristics &= ~(SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED);
      else if (bit == SH_ASSERTBLACKKINGSURROUNDED)
        board->m_uiSpecialHeuristics &= ~(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
      else if (bit == SH_DONTLETFIGUREUNBLOCK)
        SetDontLetFigureUnblockSquares(problem, board, words);
    }
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

std::string QueensAndPawnsNote() {
  return PickLanguageText(
      "Uwaga: Jest więcej niż 9 hetmanów i pionów tego samego koloru. Program potrafi poprawnie obsłużyć tylko "
      "legalne pozycje (w których możliwych jest nie więcej niż 218 ruchów); w przeciwnym razie jego zachowanie "
      "może być nieprzewidywalne.",
      "Note: There are more than 9 queens and pawns of the same color. Program is able to properly handle only "
      "legal positions (in which no more than 218 moves are possible); otherwise its behaviour may be "
      "unpredictable.",
      "Увага: Є більше ніж 9 ферзів і пішаків одного кольору. Програма здатна правильно обробляти лише легальні "
      "позиції (у яких можливо не більше 218 ходів); інакше її поведінка може бути непередбачуваною.");
}

bool CheckQueensAndPawns(const TChessProblem* problem, IEngineHost* window) {
  const TChessboard* start = problem->m_pStartBoard;
  if (start == nullptr) return true;
  // The colours are counted apart: nine of each pass, while ten of one colour bring up the note.
  if (QueensAndPawns(start, true) <= MAX_QUEENS_AND_PAWNS && QueensAndPawns(start, false) <= MAX_QUEENS_AND_PAWNS)
    return true;
  const std::string note = QueensAndPawnsNote();
  if (window == nullptr) {
    // The standard output of a windowless run holds only its results.
    std::fprintf(stderr, "\n%s\n", note.c_str());
    return true;
  }
  const std::string question =
      note + PickLanguageText("\nCzy chcesz mimo to kontynuować?", "\nDo you want to continue anyway?",
                              "\nВи все одно бажаєте продовжити?");
  const THostAnswer answer = window->AskQuestion(PickLanguageText("Pytanie", "Question", "Питання"), question,
                                                 THostQuestion::YesNo, TMessageIcon::Question);
  // Just a plain No stops the solve; whatever else the host answers lets it go on.
  return answer != THostAnswer::No;
}

bool UsesPredefinedSettings(const TChessProblem* problem) {
  return (problem->m_nRunOptions & RO_USEPREDEFINEDSETTINGS) != 0;
}

int ApplyPredefinedSortIndications(TChessProblem* problem) {
  if (problem->m_pStartBoard == nullptr) return 0;
  if (!problem->m_SearchSortIndications) problem->m_SearchSortIndications = std::make_unique<TSortIndications>();
  TSortIndications& target = *problem->m_SearchSortIndications;
  // This text is the key of both tables, so an entry is found only if its key is spelled exactly
  // as GetFenString writes the position.
  const std::string placement = GetFenString(problem->m_pStartBoard, true);
  int variants = 0;
  try {
    // Step 1: the known solutions of the position, as variants and sort indications
    if (const auto lines = g_KnownSolutions.find(placement); lines != g_KnownSolutions.end()) {
      int number = 0;
      for (const std::string& line : lines->second) {
        // A comma marks a list of indications; other lines are read as a variant.
        // ParseSortIndications replaces the indications gathered so far, so the order of the lines
        // matters.
        if (line.find(',') != std::string::npos) {
          ParseSortIndications(target, line);
        } else {
          TVariant variant;
          // The number counts list lines too: a variant on the third line is named Variant2
          // whatever the first two were.
          ParseVariantText(variant, "{Variant" + std::to_string(number) + "}" + StripMoveNumbers(line), false);
          AddSortIndicationsFromVariant(target, variant);
          ++variants;
        }
        ++number;
      }
    }
    // Step 2: the predefined sort indications of the position
    if (const auto table = g_PredefinedSortIndications.find(placement); table != g_PredefinedSortIndications.end()) {
      for (const auto& [reached, moveText] : table->second) {
        TSortIndication indication;
        ParseSortIndication(indication, moveText);
        // Set after parsing, which resets the whole indication, and before adding, which counts
        // the letters of this text.
        indication.m_sAttachedText = reached;
        AddSortIndication(target, indication);
      }
    }
  } catch (const std::exception&) {
    // A bad entry ends the loading with a warning, not the solve. What was added before it stays,
    // and the returned count covers the variants already added.
    HostOf(static_cast<const TSolveControl*>(problem))
        .ShowMessage(PickLanguageText("Błąd", "Error", "Помилка"),
                     PickLanguageText("Błąd we wstępnie zdefiniowanych wskazówkach sortowania.",
                                      "Error in predefined sort indications.",
                                      "Помилка в попередньо визначених вказівках сортування."),
                     TMessageIcon::Warning);
  }
  return variants;
}
