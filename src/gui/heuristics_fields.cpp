/*
 * Carries the special heuristics between a root board and plain field values keyed by control id,
 * with no widget involved. FillHeuristicsFields reads the board, its settings and its problem into
 * the fields. ApplyHeuristicsFields goes the other way step by step and stops at the first step
 * that refuses its input and has told why through the callback. Bits go straight into the board's
 * heuristics word, while settings go through an edit that writes its copies back when it ends, so
 * what was set before a refusal stays set. Squares run from 0 for a1 to 63 for h8; values above
 * mark an empty or refused field.
 */
#include "gui/heuristics_fields.h"

#include <cctype>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "board/chessboard.h"
#include "board/kept_blocked_list.h"
#include "board/line_rights.h"
#include "board/move_text.h"
#include "board/plain_make_moves.h"
#include "board/special_heuristic_bits.h"
#include "board/text_helpers.h"
#include "gui/heuristics_dialog_ids.h"
#include "gui/settings_file.h"
#include "heuristics/heuristic_settings_edits.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/move_notation.h"
#include "search/root_move_preparation.h"
#include "search/special_heuristics_text.h"
#include "search/special_heuristics_word.h"
#include "search/zugzwang_position.h"
#include "session/shown_position_survey.h"

namespace {

// What the dialog shows of the heuristics of a board's thread, and what it
// edits (an edit of copies, written back when the edit ends).
struct TShownHeuristics {
  const THeuristicSettings* m_Heuristics;
  const TForcedMateSettings* m_ForcedMate;
  const THeuristicLineState& m_HeuristicLine;
};
TShownHeuristics ShownHeuristics(const TChessboard* board) {
  // Holds addresses, not copies, so the view is good only as long as what the three readers
  // return.
  return {&ReadHeuristicSettings(board), &ReadForcedMateSettings(board), ReadHeuristicLineState(board)};
}
struct TEditedHeuristics {
  THeuristicSettings* m_Heuristics;
  TForcedMateSettings* m_ForcedMate;
  THeuristicLineState& m_HeuristicLine;
  TSeaSnakeData& m_SeaSnake;
};
TEditedHeuristics EditedHeuristics(THeuristicsEdit& edit) {
  // Everything here points into the edit, so the view must not be used after the edit has ended.
  // Values assigned earlier in a step can be read back through it at once.
  return {&edit.Settings(), &edit.ForcedMate(), edit.Line(), edit.SeaSnake()};
}

// The limits count bytes of the UTF-8 text, not letters.
constexpr std::size_t kShortFieldChars = 7;
constexpr std::size_t kDepthFieldChars = 14;
constexpr std::size_t kMoveFieldChars = 1023;
// Both marks lie outside 0 to 63, so one byte can carry a square or a mark. The refused mark is
// the lower of the two, which lets a single test for >= kFieldRefused catch both.
constexpr std::uint8_t kEmptySquare = 255;
constexpr std::uint8_t kFieldRefused = 254;
// These share a type with the number of moves read. A field of 1023 characters holds at most 512
// words, so a real count cannot reach either mark.
constexpr std::uint16_t kNoMoves = 0xFFFF;
constexpr std::uint16_t kMovesRefused = 0xFFFE;

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

// A field as the dialog reads it: at most `limit` characters, trimmed.
std::string FieldText(const THeuristicsFields& f, int id, std::size_t limit) {
  // The cut comes before the trim, so leading blanks use up the limit: with a limit of 7, five
  // blanks and "12345" give "12".
  return TrimSpaces(f.Text(id).substr(0, limit));
}

// What a standard string-to-integer conversion takes: a sign and the
// leading digits; 0 without them.
long NumberOf(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// An empty text is no number. The cast matters because isdigit is undefined for the negative
// values a plain char can have with UTF-8 text.
bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Changes the bare word only. ApplyHeuristicsFields passes the finished word to
// SetSpecialHeuristicsWord after the last step, so code that uses SetBit elsewhere has to think of
// that call too.
void SetBit(TChessboard* board, std::uint32_t bit, bool on) {
  if (on)
    board->m_uiSpecialHeuristics |= bit;
  else
    board->m_uiSpecialHeuristics &= ~bit;
}

bool HasBit(const TChessboard* board, std::uint32_t bit) { return (board->m_uiSpecialHeuristics & bit) != 0; }

// The range test has to come first: it turns away the marks 254 and 255 before they could index
// the board. The king does not count as a man here.
bool IsBlackMan(const TChessboard* board, std::uint8_t square) {
  return square < 64 && (board->m_ucSquares[square] & BLACK) != 0 && board->m_ucSquares[square] != BLACK_KING;
}

// True on a1-h8 and on h1-a8. Square 28 is e4, with file 4 and rank 3: the sum is 7, so it lies on
// the second one. The square has to be a real one, as the marks are not tested for.
bool OnLongDiagonal(std::uint8_t square) {
  const int file = square % 8;
  const int rank = square / 8;
  return file == rank || file + rank == 7;
}

// Text of a first move as the fields write it: the figure on its from-square
// and the capture mark when its to-square holds a man.
std::string FirstMoveText(const TChessboard* board, const TMove& move) {
  char text[MOVE_TEXT_SIZE];
  // Reads both squares as they stand before the move, so the board must be the one the move starts
  // from. An en passant capture goes to an empty square and gets no capture mark.
  Move2String(move, text, board->m_ucSquares[move.m_ucFrom], board->m_ucSquares[move.m_ucTo] != EMPTY);
  return text;
}

template <class TContainer>
std::string FirstMovesText(const TChessboard* board, const TContainer& moves) {
  std::string text;
  for (const auto& entry : moves) {
    // One blank between moves is what NextBlankToken splits on, so this text can be read back from
    // the field. ApplyZugzwang also compares against it.
    if (!text.empty()) text += ' ';
    // Takes a set of moves or a map keyed by moves; of a map only the keys are written.
    if constexpr (std::is_same_v<typename TContainer::value_type, TMove>)
      text += FirstMoveText(board, entry);
    else
      text += FirstMoveText(board, entry.first);
  }
  return text;
}

// The moves of field 1377: legal White first moves from the root.
std::uint16_t ReadOnlyAfterMoves(const THeuristicsFields& f, TChessboard* board, std::vector<TMove>& moves,
                                 const THeuristicsMessage& say) {
  const std::string text = FieldText(f, HD_SEA_SNAKE_ONLY_AFTER, kMoveFieldChars);
  // An empty field is a valid answer with its own mark, apart from a refusal. The caller treats it
  // as a sea snake not tied to certain first moves.
  if (text.empty()) return kNoMoves;
  std::size_t cursor = 0;
  for (std::string word = NextBlankToken(text, cursor); !word.empty(); word = NextBlankToken(text, cursor)) {
    try {
      // ParseMoveText reports a bad word by throwing. The moves before it are already in the
      // vector then, so the caller must look at the result before using them.
      moves.push_back(ParseMoveText(board, word));
    } catch (...) {
      say(T("Nieprawidłowy ruch: \"", "Invalid move: \n", "Неправильний хід: \n") + "Sea snake: Only after" + "\"");
      return kMovesRefused;
    }
  }
  return static_cast<std::uint16_t>(moves.size());
}

// The first Black man pinned by the key figure against the Black king: a
// knight on any line, a rook on a diagonal, a bishop on a file or rank.
std::uint8_t FindPinnedMan(const TChessboard* board, std::uint8_t key) {
  // Distance from the key figure to the king in files and ranks. For a rook on e1 and a king on e8
  // it is 0 and 7, so the step becomes 0 and 1 and the search goes e2, e3 and so on.
  const int df = board->m_cBlackKingFile - key % 8;
  const int dr = board->m_cBlackKingRank - key / 8;
  // The two squares have to differ and share a file, a rank or a diagonal; otherwise there is no
  // line to search.
  if ((df != 0 && dr != 0 && std::abs(df) != std::abs(dr)) || (df == 0 && dr == 0)) return kEmptySquare;
  const int sf = (df > 0) - (df < 0);
  const int sr = (dr > 0) - (dr < 0);
  const bool diagonal = sf != 0 && sr != 0;
  for (int file = key % 8 + sf, rank = key / 8 + sr; file >= 0 && file < 8 && rank >= 0 && rank < 8;
       file += sf, rank += sr) {
    const std::uint8_t code = board->m_ucSquares[rank * 8 + file];
    // These men cannot move along the line they stand on, so they cannot take the key figure that
    // pins them. Black queens and pawns do not count.
    if (code == BLACK_KNIGHT || (diagonal && code == BLACK_ROOK) || (!diagonal && code == BLACK_BISHOP))
      return static_cast<std::uint8_t>(rank * 8 + file);
  }
  return kEmptySquare;
}

// Turns the radio buttons into levels 2 to 9. Level 2 stands for "check+excps" and is also the
// answer when no button is on. ForcedMateLevelControl is the reverse, and a new level has to be
// added to both.
int ForcedMateLevelOf(const THeuristicsFields& f) {
  if (f.Checked(HD_FFM_THREAT_1)) return 3;
  if (f.Checked(HD_FFM_MATE_2)) return 5;
  if (f.Checked(HD_FFM_MATE_1_PLUS)) return 4;
  if (f.Checked(HD_FFM_MATE_2_PLUS)) return 6;
  if (f.Checked(HD_FFM_MATE_3)) return 7;
  if (f.Checked(HD_FFM_MATE_4)) return 8;
  if (f.Checked(HD_FFM_MATE_5)) return 9;
  return 2;
}

// The level's radio button.
int ForcedMateLevelControl(int level) {
  switch (level) {
    case 3:
      return HD_FFM_THREAT_1;
    case 4:
      return HD_FFM_MATE_1_PLUS;
    case 5:
      return HD_FFM_MATE_2;
    case 6:
      return HD_FFM_MATE_2_PLUS;
    case 7:
      return HD_FFM_MATE_3;
    case 8:
      return HD_FFM_MATE_4;
    case 9:
      return HD_FFM_MATE_5;
    // Level 2 and anything outside 3 to 9; FillForcedMate asks only for 2 to 9.
    default:
      return HD_FFM_CHECK_EXCEPTIONS;
  }
}

void FillSeaSnakeSquares(THeuristicsFields& f, const TShownHeuristics& st) {
  f.Check(HD_SEA_SNAKE, true);
  // Approach and pendulum squares are kept in signed bytes, where 255 is held as -1; the cast
  // brings the unsigned value back before it is turned into text. The turn-back square is unsigned
  // already.
  f.SetText(HD_SEA_SNAKE_APPROACH,
            SquareToText(static_cast<std::uint8_t>(st.m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake.m_cApproachSquare)));
  f.SetText(HD_SEA_SNAKE_TURN_BACK, SquareToText(st.m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake.m_ucTurnBackSquare));
  f.SetText(HD_SEA_SNAKE_PENDULUM_1,
            SquareToText(static_cast<std::uint8_t>(st.m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake.m_cPendulumSquare1)));
  f.SetText(HD_SEA_SNAKE_PENDULUM_2,
            SquareToText(static_cast<std::uint8_t>(st.m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake.m_cPendulumSquare2)));
}

// Shows the sea snake the board has, or else lets ProposeSeaSnakeMoves look for first moves after
// which one would apply. In the second case the box is ticked although the board's bit is off.
// This can change the board: a proposal drops the forced-mate search from its word.
void FillSeaSnake(THeuristicsFields& f, TChessboard* board, int count, TMove* moves) {
  const TShownHeuristics st = ShownHeuristics(board);
  TChessProblem* problem = ProblemOf(board);
  if (HasBit(board, SH_SEASNAKE)) {
    FillSeaSnakeSquares(f, st);
    return;
  }
  f.Check(HD_SEA_SNAKE, false);
  ProposeSeaSnakeMoves(board, count, moves);
  if (problem == nullptr || problem->m_setSeaSnakeOnlyAfter.empty()) return;
  f.SetText(HD_SEA_SNAKE_ONLY_AFTER, FirstMovesText(board, problem->m_setSeaSnakeOnlyAfter));
  FillSeaSnakeSquares(f, st);
  // The approach and turn-back squares of a proposal are shown but locked; the pendulum squares
  // and the list of moves stay open to change.
  f.m_setDisabled.insert(HD_SEA_SNAKE_APPROACH);
  f.m_setDisabled.insert(HD_SEA_SNAKE_TURN_BACK);
  // The sea snake and the forced-mate search exclude each other.
  if (HasBit(board, SH_FINDFORCEDMATE))
    SetSpecialHeuristicsWord(board, board->m_uiSpecialHeuristics & ~SH_FINDFORCEDMATE);
}

void FillEdgeHeuristics(THeuristicsFields& f, const TChessboard* board, const TShownHeuristics& st) {
  const bool edge = HasBit(board, SH_KEEPKINGONTHEEDGE);
  // One bit serves two boxes: with the strict flag the king may not move at all, without it he may
  // move along the edge. The extended edge below is split between its two boxes in the same way.
  f.Check(HD_DONT_LET_KING_MOVE, edge && st.m_Heuristics->m_bDontLetKingMoveStrict);
  f.Check(HD_ALLOW_EXCEPTIONS,
          edge && st.m_Heuristics->m_bDontLetKingMoveStrict && st.m_Heuristics->m_bDontLetKingMoveAllowExceptions);
  f.Check(HD_KING_ON_EDGE, edge && !st.m_Heuristics->m_bDontLetKingMoveStrict);
  f.Check(HD_EDGE_INCL_CORNER, st.m_Heuristics->m_bEdgeInclCorner);
  const bool extEdge = HasBit(board, SH_KEEPKINGWITHINEXTEDGE);
  f.Check(HD_EXT_EDGE, extEdge && !st.m_Heuristics->m_bExtEdgeStrict);
  f.Check(HD_EXT_EDGE_STRICT, extEdge && st.m_Heuristics->m_bExtEdgeStrict);
  f.Check(HD_NEAR_CORNER, HasBit(board, SH_KEEPKINGNEARCORNER));
  // The sign carries the unit: 3 means three squares, -2 means two moves. The field shows the size
  // alone and the two radio buttons show the sign.
  f.SetText(HD_NEAR_CORNER_DISTANCE,
            std::to_string(std::abs(static_cast<int>(st.m_Heuristics->m_cKeepNearCornerDistance))));
  f.Check(HD_NEAR_CORNER_SQUARES, st.m_Heuristics->m_cKeepNearCornerDistance >= 0);
  f.Check(HD_NEAR_CORNER_MOVES, st.m_Heuristics->m_cKeepNearCornerDistance < 0);
  const bool surrounded = HasBit(board, SH_ASSERTBLACKKINGSURROUNDED);
  f.Check(HD_SURROUNDED, surrounded);
  f.Check(HD_SURROUNDED_STRICT, surrounded && st.m_Heuristics->m_bAssertSurroundedStrict);
  f.Check(HD_RELAX_ADVANCED_PAWN, st.m_Heuristics->m_bRelaxOnAdvancedPawn);
  f.SetText(HD_RELAX_CAPTURED_FIGURES, std::to_string(st.m_Heuristics->m_ucRelaxOnCapturedFigures));
  f.Check(HD_RELAX_PAWNS_TOO, st.m_Heuristics->m_bRelaxOnCapturedPawnsToo);
  f.SetText(HD_DEFER_CHECK_MOVES, std::to_string(st.m_Heuristics->m_usDeferCheckMoves));
  f.Check(HD_RELAX_EXT_EDGE_ONLY, st.m_Heuristics->m_bRelaxForExtEdgeOnly);
  f.Check(HD_SKIP_DEFER_CHECK, st.m_Heuristics->m_bSkipDeferCheckIfNoBalanceChange);
  f.Check(HD_AUTO_DYNAMIC_RELAXATION, st.m_Heuristics->m_bAutoDynamicRelaxation);
}

void FillOtherHeuristics(THeuristicsFields& f, const TChessboard* board, const TShownHeuristics& st) {
  const TChessProblem* problem = ProblemOf(board);
  f.Check(HD_SWEEPING_ROOK, HasBit(board, SH_SWEEPINGWHITEROOK));
  f.Check(HD_DONT_RECEDE_KING, HasBit(board, SH_DONTRECEDEBLACKKING));
  f.Check(HD_KINGS_NEAR, HasBit(board, SH_AREKINGSNEAR));
  f.Check(HD_SAVE_QUEEN_ROOK, HasBit(board, SH_SAVEQUEENROOK));
  const bool lose = HasBit(board, SH_DONTLOSEANYFIGURES);
  f.Check(HD_DONT_LOSE_FIGURES, lose);
  // The setting has three states: 0 for figures only, 1 for pawns too, above 1 for promotable
  // pawns. The boxes show them only while the main bit is set.
  f.Check(HD_LOSE_INCL_PAWNS, lose && st.m_Heuristics->m_ucDontLoseFiguresPawns == 1);
  f.Check(HD_LOSE_INCL_PROMOTABLE, lose && st.m_Heuristics->m_ucDontLoseFiguresPawns > 1);
  f.Check(HD_MAIN_DIAGONAL, HasBit(board, SH_DONTLEAVEMAINDIAGONAL));
  f.SetText(HD_MAIN_DIAGONAL_PIECE, SquareToText(st.m_Heuristics->m_ucMainDiagonalBlackPiece));
  const bool promotedQueen = HasBit(board, SH_DONTLETPROMOTEDQUEENMOVE);
  const bool promotedFigure = HasBit(board, SH_DONTLETPROMOTEDFIGUREMOVE);
  f.Check(HD_DONT_LET_PROMOTED, promotedQueen || promotedFigure);
  f.Check(HD_PROMOTED_QUEEN, promotedQueen);
  f.Check(HD_PROMOTED_ANY_FIGURE, promotedFigure);
  f.Check(HD_PROMOTED_STRICT, st.m_Heuristics->m_bDontLetPromotedStrict);
  f.Check(HD_QUEEN_CHECK_TWICE, HasBit(board, SH_DONTLETBLACKQUEENCHECKTWICE));
  const bool unblock = HasBit(board, SH_DONTLETFIGUREUNBLOCK);
  f.Check(HD_DONT_LET_UNBLOCK, unblock);
  // Entries past the count are blanked, so a field does not show a square left over from a longer
  // list.
  for (int i = 0; i < 8; ++i)
    f.SetText(HD_UNBLOCK_FIRST + i, unblock && i < st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount
                                        ? SquareToText(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i])
                                        : "");
  f.Check(HD_UNBLOCK_DYNAMICALLY, st.m_Heuristics->m_bApplyDLFUDynamically);
  f.Check(HD_GLOBAL_REGISTER, HasBit(board, SH_REDUCTIONTOGLOBREGPOS));
  f.Check(HD_THREE_MOVES_TO_MATE, HasBit(board, SH_3MOVESTOMATE));
  const bool singleQueen = HasBit(board, SH_SINGLEQUEENMATE);
  f.Check(HD_SINGLE_QUEEN, singleQueen);
  std::string queenSquares;
  // Up to four squares are packed into one word, the lowest byte first, and 255 ends the list.
  // 0xFFFF0700 holds 0, 7 and then 255, which is shown as "a1, h1".
  for (int i = 0; singleQueen && i < 4; ++i) {
    const auto square =
        static_cast<std::uint8_t>(st.m_HeuristicLine.m_SingleQueenMate.m_uiSingleQueenMateSquares >> (8 * i));
    if (square == 255) break;
    if (!queenSquares.empty()) queenSquares += ", ";
    std::string text = SquareToText(square);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    queenSquares += text;
  }
  f.SetText(HD_SINGLE_QUEEN_SQUARES, queenSquares);
  f.Check(HD_SKIP_WORST_MOVES, HasBit(board, SH_SKIPWORSTWHITEMOVES));
  f.Check(HD_ONE_COLOR_PLAY, HasBit(board, SH_ONECOLORPLAYPOSSIBLE));
  const bool keyFigure = HasBit(board, SH_KEYWHITEFIGURE);
  f.Check(HD_KEY_WHITE_FIGURE, keyFigure);
  f.SetText(HD_KEY_WHITE_FIGURE_SQUARE, keyFigure ? SquareToText(st.m_Heuristics->m_ucKeyWhiteFigureSquare) : "");
  const bool keyLine = HasBit(board, SH_KEYLINE);
  f.Check(HD_KEY_LINE, keyLine);
  // Files are numbered from 0, so 2 is shown as "C". The test for less than 8 keeps the mark 255,
  // which ApplyKeyHeuristics sets for a missing file, from becoming a letter.
  f.SetText(HD_KEY_LINE_FILE, keyLine && problem != nullptr && problem->m_nKeyLine < 8
                                  ? std::string(1, static_cast<char>('A' + problem->m_nKeyLine))
                                  : "");
  const bool keyDiagonal = HasBit(board, SH_KEYDIAGONAL);
  f.Check(HD_KEY_DIAGONAL, keyDiagonal);
  const bool diagonalShown = keyDiagonal && problem != nullptr;
  // The two ends share 16 bits, the first in the low byte and the second in the high byte: a1 and
  // h8 are 0 and 63, kept as 0x3F00.
  f.SetText(HD_KEY_DIAGONAL_1, diagonalShown ? SquareToText(problem->m_shKeyDiagonal & 0xFF) : "");
  f.SetText(HD_KEY_DIAGONAL_2,
            diagonalShown ? SquareToText(static_cast<std::uint8_t>(problem->m_shKeyDiagonal >> 8)) : "");
  const bool zugzwang = HasBit(board, SH_ZUGZWANG);
  f.Check(HD_ZUGZWANG, zugzwang);
  f.SetText(HD_ZUGZWANG_MOVES,
            zugzwang && problem != nullptr ? FirstMovesText(board, problem->m_mapZugzwangPositions) : "");
  f.Check(HD_CAPTURE_KNIGHT, HasBit(board, SH_CAPTUREKNIGHT));
}

void FillForcedMate(THeuristicsFields& f, const TChessboard* board, const TShownHeuristics& st) {
  f.Check(HD_FIND_FORCED_MATE, HasBit(board, SH_FINDFORCEDMATE));
  // All eight are cleared first, so a level outside 2 to 9 shows a group with no button on.
  for (const int id : {HD_FFM_CHECK_EXCEPTIONS, HD_FFM_THREAT_1, HD_FFM_MATE_1_PLUS, HD_FFM_MATE_2, HD_FFM_MATE_2_PLUS,
                       HD_FFM_MATE_3, HD_FFM_MATE_4, HD_FFM_MATE_5})
    f.Check(id, false);
  if (st.m_ForcedMate->m_cForcedMateLevel >= 2 && st.m_ForcedMate->m_cForcedMateLevel <= 9)
    f.Check(ForcedMateLevelControl(st.m_ForcedMate->m_cForcedMateLevel), true);
  f.Check(HD_FFM_KING_ZONE_CAPTURES, st.m_ForcedMate->m_bForcedMateKingZoneCaptures);
  const int others = st.m_ForcedMate->m_cForcedMateWithOtherHeuristics;
  f.Check(HD_FFM_OTHERS_NO, others == 0);
  f.Check(HD_FFM_OTHERS_YES, others == 1);
  // The value -1 covers two buttons, told apart by the flag for the initial edge pass. That flag
  // shows nowhere when the value is 0 or 1.
  f.Check(HD_FFM_OTHERS_PARTIALLY, others == -1 && !st.m_ForcedMate->m_bForcedMateInitialEdgePass);
  f.Check(HD_FFM_OTHERS_INITIAL_EDGE, others == -1 && st.m_ForcedMate->m_bForcedMateInitialEdgePass);
  f.SetText(HD_FFM_RELAX_COUNT, std::to_string(st.m_ForcedMate->m_ucForcedMateRelaxCount));
  f.Check(HD_FFM_CYCLE_TWICE, st.m_ForcedMate->m_bForcedMateCycleTwice);
}

void FillPasses(THeuristicsFields& f, const TChessboard* board, const TShownHeuristics& st) {
  const TChessProblem* problem = ProblemOf(board);
  f.Check(HD_LET_RELAX, st.m_Heuristics->m_bLetRelaxHeuristics);
  f.Check(HD_RUN_PASS_2, st.m_Heuristics->m_bRunPass2);
  f.Check(HD_FALLBACK, st.m_Heuristics->m_bHeuristicsFallback);
  // Kept in half-moves, shown in moves: 5 / 2 + 1 = 3. A negative depth means the default and
  // shows no number. ApplyQuickerMateDepth turns it back with 2 * 3 - 1 = 5.
  const int depth = problem != nullptr ? problem->m_shQuickerMateDepth : -1;
  f.SetText(HD_QUICKER_MATE_DEPTH, depth < 0 ? "" : std::to_string(depth / 2 + 1));
}

// Steps 1 to 11: the edge and king-position heuristics with their dynamic
// relaxation.
bool ApplyEdgeHeuristics(TChessboard* board, const THeuristicsFields& f, const THeuristicsMessage& say) {
  THeuristicsEdit edit(board);
  const TEditedHeuristics st = EditedHeuristics(edit);
  const bool dontMove = f.Checked(HD_DONT_LET_KING_MOVE);
  const bool allowExceptions = f.Checked(HD_ALLOW_EXCEPTIONS);
  const bool surroundedStrict = f.Checked(HD_SURROUNDED_STRICT);
  const bool onEdge = f.Checked(HD_KING_ON_EDGE);
  const bool extEdge = f.Checked(HD_EXT_EDGE);
  const bool extEdgeStrict = f.Checked(HD_EXT_EDGE_STRICT);
  const bool inclCorner = f.Checked(HD_EDGE_INCL_CORNER);
  const bool nearCorner = f.Checked(HD_NEAR_CORNER);
  // The three checks for contradicting boxes come before the first write, so a refusal here leaves
  // the board and its settings as they were. Refusals further down come after some values are set.
  if (extEdge && extEdgeStrict) {
    say(
        T("Konflikt heurystyk: wybierz tylko jedną z 'Nie wypuszczaj czarnego króla poza poszerzoną bandę' i '(Nie "
          "pozwól czarnemu królowi) ruszać się, chyba że z powrotem na bandę'",
          "Conflict of heuristics: select only one of 'Don't let black king out of ext.edge' and '(Don't let black "
          "king) move unless back to the edge'",
          "Конфлікт евристик: виберіть лише одну з 'Не випускати чорного короля за розширений край' і '(Не "
          "дозволяти чорному королю) ходити, хіба що назад на край'"));
    return false;
  }
  // Both boxes use the same bit and differ only in the strict flag, so the two together could not
  // be stored.
  if (dontMove && onEdge) {
    say(
        T("Konflikt heurystyk (\"Nie pozwól ruszać się czarnemu królowi\" i \"Nie wypuszczaj czarnego króla poza "
          "bandę i/lub poszerzoną bandę\") ",
          "Conflict of heuristics (\"Don't let black king move\" and \"Don't let black king out of the edge and/or "
          "ext.edge\") ",
          "Конфлікт евристик (\"Не дозволяти чорному королю ходити\" і \"Не випускати чорного короля за край і/або "
          "розширений край\") "));
    return false;
  }
  if (!dontMove && allowExceptions) {
    say(
        T("Heurystyka 'Nie pozwól ruszać się czarnemu królowi' jest wyłączona, a 'allow exc' włączona.\nWymaga to "
          "poprawienia.",
          "Heuristics 'Don't let black king move' is off, while 'allow exc' is on.\nIt requires correction.",
          "Евристика 'Не дозволяти чорному королю ходити' вимкнена, а 'allow exc' увімкнена.\nЦе потребує "
          "виправлення."));
    return false;
  }
  st.m_Heuristics->m_bEdgeInclCorner = inclCorner;
  SetBit(board, SH_KEEPKINGNEARCORNER, nearCorner);
  if (nearCorner) {
    const bool squares = f.Checked(HD_NEAR_CORNER_SQUARES);
    const long distance = NumberOf(FieldText(f, HD_NEAR_CORNER_DISTANCE, kShortFieldChars));
    // The limit is 5 when counted in squares and 2 when counted in moves. Text without a number
    // reads as 0 and is refused as well.
    if (distance == 0 || distance > (squares ? 5 : 2)) {
      say(T("Nieprawidłowa maksymalna odległość od narożnika w parametrze heurystyki 'Trzymaj króla blisko narożnika'",
            "Invalid maximum distance from corner in the parameter of heuristics 'Keep king near corner'",
            "Неправильна максимальна відстань від кута в параметрі евристики 'Тримати короля біля кута'"));
      return false;
    }
    // Moves are stored negated, which is how FillEdgeHeuristics knows which radio button to switch
    // on.
    st.m_Heuristics->m_cKeepNearCornerDistance = static_cast<std::int8_t>(squares ? distance : -distance);
  }
  // Either box sets the shared bit. The flag for exceptions is stored only together with the
  // strict one, since it has no meaning without it.
  SetBit(board, SH_KEEPKINGONTHEEDGE, dontMove || onEdge);
  st.m_Heuristics->m_bDontLetKingMoveStrict = dontMove;
  st.m_Heuristics->m_bDontLetKingMoveAllowExceptions = dontMove && allowExceptions;
  SetBit(board, SH_KEEPKINGWITHINEXTEDGE, extEdge || extEdgeStrict);
  st.m_Heuristics->m_bExtEdgeStrict = extEdgeStrict;
  SetBit(board, SH_ASSERTBLACKKINGSURROUNDED, f.Checked(HD_SURROUNDED) || surroundedStrict);
  st.m_Heuristics->m_bAssertSurroundedStrict = surroundedStrict;
  st.m_Heuristics->m_bRelaxForExtEdgeOnly = f.Checked(HD_RELAX_EXT_EDGE_ONLY);
  st.m_Heuristics->m_bSkipDeferCheckIfNoBalanceChange = f.Checked(HD_SKIP_DEFER_CHECK);
  st.m_Heuristics->m_bAutoDynamicRelaxation = f.Checked(HD_AUTO_DYNAMIC_RELAXATION);
  st.m_Heuristics->m_bRelaxOnAdvancedPawn = f.Checked(HD_RELAX_ADVANCED_PAWN);
  const std::string figures = FieldText(f, HD_RELAX_CAPTURED_FIGURES, kShortFieldChars);
  st.m_Heuristics->m_ucRelaxOnCapturedFigures = static_cast<std::uint8_t>(NumberOf(figures));
  // Zero is allowed but has to be typed as exactly "0": a blank field or a word also reads as 0
  // and would otherwise pass for "off". The deferral below is read by the same rule.
  if (st.m_Heuristics->m_ucRelaxOnCapturedFigures == 0 && figures != "0") {
    say(T("Nieprawidłowa liczba figur do zbicia dla rozluźnienia heurystyk bandy",
          "Invalid number of figures to capture for relaxation of edge heuristics",
          "Неправильна кількість фігур для взяття для послаблення евристик краю"));
    return false;
  }
  // With a count of 0 the pawn option has nothing to add to, so its old value stays and the box is
  // not read.
  if (st.m_Heuristics->m_ucRelaxOnCapturedFigures != 0)
    st.m_Heuristics->m_bRelaxOnCapturedPawnsToo = f.Checked(HD_RELAX_PAWNS_TOO);
  const std::string defer = FieldText(f, HD_DEFER_CHECK_MOVES, kShortFieldChars);
  st.m_Heuristics->m_usDeferCheckMoves = static_cast<std::uint16_t>(NumberOf(defer));
  if (st.m_Heuristics->m_usDeferCheckMoves == 0 && defer != "0") {
    say(T("Nieprawidłowa liczba ruchów odroczenia", "Invalid number of moves to defer",
          "Неправильна кількість ходів відкладення"));
    return false;
  }
  // A deferral needs something to defer: at least one of the two triggers has to be on.
  if (st.m_Heuristics->m_usDeferCheckMoves != 0 && st.m_Heuristics->m_ucRelaxOnCapturedFigures == 0 &&
      !st.m_Heuristics->m_bRelaxOnAdvancedPawn) {
    say("Defer check is meaningful only when 'on advanced pawn' or 'on figure captured' selected.");
    return false;
  }
  return true;
}

// Steps 12 to 16.
bool ApplyLossAndPromotionHeuristics(TChessboard* board, const THeuristicsFields& f, const THeuristicsMessage& say) {
  THeuristicsEdit edit(board);
  const TEditedHeuristics st = EditedHeuristics(edit);
  SetBit(board, SH_AREKINGSNEAR, f.Checked(HD_KINGS_NEAR));
  SetBit(board, SH_DONTRECEDEBLACKKING, f.Checked(HD_DONT_RECEDE_KING));
  SetBit(board, SH_SAVEQUEENROOK, f.Checked(HD_SAVE_QUEEN_ROOK));
  const bool pawns = f.Checked(HD_LOSE_INCL_PAWNS);
  const bool promotable = f.Checked(HD_LOSE_INCL_PROMOTABLE);
  if (pawns && promotable) {
    say("Only one of additional options of Don't lose any figures (incl. pawns + incl.promotable pawns) can be "
        "selected.");
    return false;
  }
  // Either pawn option switches the main heuristic on, even when its own box is not ticked.
  SetBit(board, SH_DONTLOSEANYFIGURES, f.Checked(HD_DONT_LOSE_FIGURES) || pawns || promotable);
  st.m_Heuristics->m_ucDontLoseFiguresPawns = pawns ? 1 : promotable ? 2 : 0;
  SetBit(board, SH_DONTLEAVEMAINDIAGONAL, f.Checked(HD_MAIN_DIAGONAL));
  // May be left empty, and 255 is then stored as "no piece". The bit set above does not depend on
  // it.
  const std::uint8_t piece =
      ReadSquareField(f, HD_MAIN_DIAGONAL_PIECE, "Black figure not let leave main diagonal", true, say);
  if (piece == kFieldRefused) return false;
  // An empty field skips the test. A black man on e5 passes, with file 4 and rank 4; one on e6
  // fails, as 4 and 5 are neither equal nor add up to 7.
  if (piece != kEmptySquare && (!IsBlackMan(board, piece) || !OnLongDiagonal(piece))) {
    say(T("Niewłaściwe pole (Black figure not let leave main diagonal)",
          "Improper field (Black figure not let leave main diagonal)",
          "Невідповідне поле (Black figure not let leave main diagonal)"));
    return false;
  }
  st.m_Heuristics->m_ucMainDiagonalBlackPiece = piece;
  st.m_Heuristics->m_bDontLetPromotedStrict = f.Checked(HD_PROMOTED_STRICT);
  const bool promoted = f.Checked(HD_DONT_LET_PROMOTED);
  // The radio buttons count only while the main box is ticked; with the box off, both bits are
  // cleared.
  SetBit(board, SH_DONTLETPROMOTEDFIGUREMOVE, promoted && f.Checked(HD_PROMOTED_ANY_FIGURE));
  SetBit(board, SH_DONTLETPROMOTEDQUEENMOVE, promoted && f.Checked(HD_PROMOTED_QUEEN));
  SetBit(board, SH_DONTLETBLACKQUEENCHECKTWICE, f.Checked(HD_QUEEN_CHECK_TWICE));
  st.m_Heuristics->m_bApplyDLFUDynamically = f.Checked(HD_UNBLOCK_DYNAMICALLY);
  return true;
}

// Step 17 but its mark: the kept-blocked list, rebuilt from the eight
// fields; the thread holds it once the edit ends.
bool ReadKeptBlockedList(TChessboard* board, const THeuristicsFields& f, const THeuristicsMessage& say) {
  THeuristicsEdit edit(board);
  const TEditedHeuristics st = EditedHeuristics(edit);
  TKeptBlockedLine& list = st.m_HeuristicLine.m_KeptBlocked;
  int count = 0;
  for (int i = 0; i < 8; ++i) {
    // The list and the board's own copy of the squares are emptied together and filled together
    // below. The count goes to 0 before any field is read, so a refusal leaves a list with no
    // valid entries.
    SetKeptBlockedEntry(list, i, kEmptySquare, kEmptySquare);
    board->m_ucKeptBlockedSquares[i] = kEmptySquare;
  }
  SetKeptBlockedCount(list, 0);
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "Figure not let unblock #" + std::to_string(i);
    // Only the first field has to be filled; a list that is accepted therefore has at least one
    // entry.
    const std::uint8_t square = ReadSquareField(f, HD_UNBLOCK_FIRST + i - 1, name, i > 1, say);
    if (square == kFieldRefused) return false;
    // Gaps are closed: with the first and third fields filled, the men become entries 0 and 1 and
    // the count is 2.
    if (square == kEmptySquare) continue;
    if (!IsBlackMan(board, square)) {
      say(T("Niewłaściwe pole:", "Improper field:", "Невідповідне поле:") + " " + name);
      return false;
    }
    SetKeptBlockedEntry(list, count, square, square);
    board->m_ucKeptBlockedSquares[count] = square;
    ++count;
  }
  SetKeptBlockedCount(list, count);
  // Pawns are looked for on the root board of the line.
  const TChessboard* root = board->m_usPliesLeft == board->m_usRootPlies ? board : LineRootOf(board);
  bool pawn = false;
  // One pawn in the list is enough to allow pawns for the whole list.
  for (int i = 0; i < count; ++i) pawn |= root->m_ucSquares[list.m_ucKeptBlockedListedSquares[i]] == BLACK_PAWN;
  AllowKeptBlockedPawns(list, pawn);
  SetKeptBlockedAtRoot(list, true);
  return true;
}

// Step 17: the figures not to let unblock.
bool ApplyKeptBlocked(TChessboard* board, const THeuristicsFields& f, const THeuristicsMessage& say) {
  const bool on = f.Checked(HD_DONT_LET_UNBLOCK);
  SetBit(board, SH_DONTLETFIGUREUNBLOCK, on);
  // With the box off the bit is cleared but the stored list is left alone.
  if (!on) return true;
  // Reading is a function of its own so that its edit has ended, and the list is written back,
  // before the sweeping-rook test below looks at it. Holding an edit open here would let that test
  // see the old list.
  if (!ReadKeptBlockedList(board, f, say)) return false;
  // The White king's walk is scored where a sweeping rook holds or can be
  // forced, as the choice marks it; the pattern reads the list just kept.
  if (SweepingRookHoldsOrCanBeForced(board)) board->m_usStateFlags |= SF_KEYSQUARE_BOOKKEEPING;
  return true;
}

// Steps 18 to 22: the key figure, line and diagonal.
bool ApplyKeyHeuristics(TChessboard* board, const THeuristicsFields& f, const THeuristicsMessage& say) {
  THeuristicsEdit edit(board);
  const TEditedHeuristics st = EditedHeuristics(edit);
  TChessProblem* problem = ProblemOf(board);
  SetBit(board, SH_SINGLEQUEENMATE, f.Checked(HD_SINGLE_QUEEN));
  SetBit(board, SH_REDUCTIONTOGLOBREGPOS, f.Checked(HD_GLOBAL_REGISTER));
  SetBit(board, SH_3MOVESTOMATE, f.Checked(HD_THREE_MOVES_TO_MATE));
  if (!f.Checked(HD_KEY_WHITE_FIGURE)) {
    SetBit(board, SH_KEYWHITEFIGURE, false);
  } else {
    st.m_Heuristics->m_ucKeyWhiteFigureSquare = kEmptySquare;
    const std::uint8_t key = ReadSquareField(f, HD_KEY_WHITE_FIGURE_SQUARE, "Key white figure", false, say);
    if (key == kFieldRefused) return false;
    // An empty field was refused above, so the key is a real square and may index the board.
    const std::uint8_t code = board->m_ucSquares[key];
    if (code != WHITE_BISHOP && code != WHITE_ROOK && code != WHITE_QUEEN) {
      say(T("Nieprawidłowa kluczowa biała figura", "Invalid key white figure", "Неправильна ключова біла фігура"));
      return false;
    }
    // A key figure makes sense only with a man it pins, so the bit, the square and the pinned
    // square are set together once both checks have passed.
    const std::uint8_t pinned = FindPinnedMan(board, key);
    if (pinned == kEmptySquare) {
      say(T("Nieprawidłowa kluczowa biała figura (nie znaleziono związanej bierki)",
            "Invalid key white figure (pinned piece not found)",
            "Неправильна ключова біла фігура (зв'язану фігуру не знайдено)"));
      return false;
    }
    SetBit(board, SH_KEYWHITEFIGURE, true);
    st.m_Heuristics->m_ucKeyWhiteFigureSquare = key;
    st.m_Heuristics->m_ucKeyWhiteFigurePinnedSquare = pinned;
    st.m_Heuristics->m_bKeyWhiteFigureIsRook = code == WHITE_ROOK;
  }
  SetBit(board, SH_ONECOLORPLAYPOSSIBLE, f.Checked(HD_ONE_COLOR_PLAY));
  SetBit(board, SH_SWEEPINGWHITEROOK, f.Checked(HD_SWEEPING_ROOK));
  SetBit(board, SH_SKIPWORSTWHITEMOVES, f.Checked(HD_SKIP_WORST_MOVES));
  if (!f.Checked(HD_KEY_LINE)) {
    SetBit(board, SH_KEYLINE, false);
  } else {
    SetBit(board, SH_KEYLINE, true);
    // Marked as missing until the letter is accepted, so a refusal does not leave the file chosen
    // before. The diagonal below does the same with 0xFFFF, which is 255 in both bytes.
    if (problem != nullptr) problem->m_nKeyLine = kEmptySquare;
    const std::string file = FieldText(f, HD_KEY_LINE_FILE, kShortFieldChars);
    // Exactly one letter in either case: "c" becomes 'C' and is kept as 2. A longer or blank text
    // gives 0, which fails the range test.
    const char letter = file.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(file[0]))) : 0;
    if (letter < 'A' || letter > 'H') {
      say(T("Nieprawidłowe pole Key line", "Invalid field Key line", "Неправильне поле Key line"));
      return false;
    }
    if (problem != nullptr) problem->m_nKeyLine = static_cast<std::uint8_t>(letter - 'A');
  }
  if (!f.Checked(HD_KEY_DIAGONAL)) {
    SetBit(board, SH_KEYDIAGONAL, false);
    return true;
  }
  SetBit(board, SH_KEYDIAGONAL, true);
  if (problem != nullptr) problem->m_shKeyDiagonal = 0xFFFF;
  const std::uint8_t s1 = ReadSquareField(f, HD_KEY_DIAGONAL_1, "Key diagonal - field 1", false, say);
  const std::uint8_t s2 = ReadSquareField(f, HD_KEY_DIAGONAL_2, "Key diagonal - field 2", false, say);
  // Tested only after both fields are read, so two bad fields give two messages. The arithmetic
  // below needs real squares.
  if (s1 == kFieldRefused || s2 == kFieldRefused) return false;
  // On a diagonal the files differ by as much as the ranks: c1 and h6 differ by 5 in both.
  if (std::abs(s1 % 8 - s2 % 8) != std::abs(s1 / 8 - s2 / 8)) {
    say(T("Nieprawidłowe pole Key diagonal", "Invalid field Key diagonal", "Неправильне поле Key diagonal"));
    return false;
  }
  // The first square goes into the low byte, the second into the high one: c1 and h6 are 2 and 47,
  // which gives 2 + 47 * 256 = 12034.
  if (problem != nullptr) problem->m_shKeyDiagonal = static_cast<std::uint16_t>(s1 | (s2 << 8));
  return true;
}

// Step 23: the sea snake, its squares and the moves after which it applies.
bool ApplySeaSnake(TChessboard* board, const THeuristicsFields& f, const THeuristicsMessage& say) {
  THeuristicsEdit edit(board);
  const TEditedHeuristics st = EditedHeuristics(edit);
  TChessProblem* problem = ProblemOf(board);
  const bool on = f.Checked(HD_SEA_SNAKE);
  // While moves are listed after which the sea snake applies, it does not hold at the root itself,
  // so the root's bit is left as it is. The list tested here is the old one; the fields replace it
  // further down.
  if (problem == nullptr || problem->m_setSeaSnakeOnlyAfter.empty()) SetBit(board, SH_SEASNAKE, on);
  st.m_Heuristics->m_bSeaSnakeAllowed = on;
  if (!on) return true;
  // Every field tells its own message before any is judged.
  const std::uint8_t approach = ReadSquareField(f, HD_SEA_SNAKE_APPROACH, "Sea snake - approach square", false, say);
  // The only one of the four squares that may be empty, which is why the test below refuses just
  // 254 for it.
  const std::uint8_t turnBack = ReadSquareField(f, HD_SEA_SNAKE_TURN_BACK, "Sea snake - turn back square", true, say);
  const std::uint8_t pendulum1 =
      ReadSquareField(f, HD_SEA_SNAKE_PENDULUM_1, "Sea snake - pendulum square 1 (approachable)", false, say);
  const std::uint8_t pendulum2 =
      ReadSquareField(f, HD_SEA_SNAKE_PENDULUM_2, "Sea snake - pendulum square 2", false, say);
  std::vector<TMove> moves;
  const std::uint16_t read = ReadOnlyAfterMoves(f, board, moves, say);
  // Stored before the fields are judged, so after a refusal the marks are in the data as well; the
  // step still returns false.
  st.m_SeaSnake.m_cApproachSquare = static_cast<std::int8_t>(approach);
  st.m_SeaSnake.m_ucTurnBackSquare = turnBack;
  st.m_SeaSnake.m_cPendulumSquare1 = static_cast<std::int8_t>(pendulum1);
  st.m_SeaSnake.m_cPendulumSquare2 = static_cast<std::int8_t>(pendulum2);
  if (approach >= kFieldRefused || turnBack == kFieldRefused || pendulum1 == kFieldRefused ||
      pendulum2 == kFieldRefused || read == kMovesRefused)
    return false;
  if (problem != nullptr) {
    // The typed list replaces the old one as a whole, and an empty field removes it. A set keeps a
    // move typed twice only once.
    problem->m_setSeaSnakeOnlyAfter.clear();
    problem->m_setSeaSnakeOnlyAfter.insert(moves.begin(), moves.end());
  }
  // Marks the squares as given by hand, and only for a sea snake that holds at the root: the bit
  // is on and no first moves were typed.
  if (read == kNoMoves && HasBit(board, SH_SEASNAKE)) st.m_Heuristics->m_bSeaSnakeManualSquares = true;
  // Judged by the box and not by the board's bit, since the step that sets the bit for the
  // forced-mate search comes later.
  if (f.Checked(HD_FIND_FORCED_MATE)) {
    say(T("FindForcedMate nie może być użyte razem z SeaSnake.",
          "FindForcedMate cannot be used together with SeaSnake.",
          "FindForcedMate не може використовуватися разом з SeaSnake."));
    return false;
  }
  return true;
}

// Step 25: the zugzwang positions, rebuilt when their moves changed.
bool ApplyZugzwang(TChessboard* board, const THeuristicsFields& f, const THeuristicsMessage& say) {
  TChessProblem* problem = ProblemOf(board);
  if (!f.Checked(HD_ZUGZWANG)) {
    SetBit(board, SH_ZUGZWANG, false);
    return true;
  }
  SetBit(board, SH_ZUGZWANG, true);
  if (problem == nullptr) return true;
  TZugzwangPositionMap& map = problem->m_mapZugzwangPositions;
  // The same text the field was filled with. If the user left it alone, the positions already
  // prepared are kept and the work below is skipped.
  const std::string current = FirstMovesText(board, map);
  const std::string text = f.Text(HD_ZUGZWANG_MOVES).substr(0, kMoveFieldChars);
  if (!current.empty() && TrimSpaces(text) == current) return true;
  map.clear();
  std::size_t cursor = 0;
  for (std::string word = NextBlankToken(text, cursor); !word.empty(); word = NextBlankToken(text, cursor)) {
    try {
      TMove move = ParseMoveText(board, word);
      // The child slot of the board serves as scratch space: each move is played there and the
      // root keeps its position. Whatever the slot held before is overwritten.
      TChessboard* copy = ChildSlotOf(board);
      *copy = *board;
      // Has to follow the copy, which would otherwise leave the root's own parent in the slot.
      copy->m_pParent = board;
      // Thrown so that an illegal move takes the same way out as one that cannot be read.
      if (!MakeWhiteMovePlain(copy, move)) throw std::runtime_error("Illegal move");
      TZugzwangPosition position{*copy, {}};
      PrepareZugzwangPosition(copy, position.m_ucPawns);
      // The board is copied a second time, as the preparation works on the slot and the first copy
      // was taken before it.
      position.m_Board = *copy;
      map[move] = position;
    } catch (...) {
      // One bad move drops the whole list, so the map does not stay with only the moves before it.
      map.clear();
      say(T("Nieprawidłowy ruch dla SH_ZUGZWANG", "Invalid move for SH_ZUGZWANG", "Неправильний хід для SH_ZUGZWANG"));
      return false;
    }
  }
  return true;
}

// Steps 26 to 28: the passes and the forced-mate search.
bool ApplyForcedMate(TChessboard* board, const THeuristicsFields& f, const THeuristicsMessage& say) {
  THeuristicsEdit edit(board);
  const TEditedHeuristics st = EditedHeuristics(edit);
  // Set before the forced-mate part, which reads it back to decide about the note on ignored
  // relaxations.
  st.m_Heuristics->m_bLetRelaxHeuristics = f.Checked(HD_LET_RELAX);
  st.m_Heuristics->m_bHeuristicsFallback = f.Checked(HD_FALLBACK);
  st.m_Heuristics->m_bRunPass2 = f.Checked(HD_RUN_PASS_2);
  if (!f.Checked(HD_FIND_FORCED_MATE)) {
    SetBit(board, SH_FINDFORCEDMATE, false);
  } else {
    SetBit(board, SH_FINDFORCEDMATE, true);
    const int level = ForcedMateLevelOf(f);
    st.m_ForcedMate->m_cForcedMateLevel = static_cast<std::int8_t>(level);
    const std::string text = FieldText(f, HD_FFM_RELAX_COUNT, kShortFieldChars);
    // Accepts digits alone, so a sign or a blank field is refused while "0" is fine. With seven
    // characters at most, the sum below cannot overflow.
    if (!AllDigits(text)) {
      say(T("Nieprawidłowa wartość w polu z liczbą rozluźnień heurystyk dla FFM (FindForcedMate)",
            "Invalid value in field with number of heuristics relaxations for FFM (FindForcedMate)",
            "Неправильне значення в полі з кількістю послаблень евристик для FFM (FindForcedMate)"));
      return false;
    }
    const long n = NumberOf(text);
    // Each relaxation raises the level by one and 9, which is "#5", is the last. From "#3", level
    // 7, two are possible; three would make 10 and are refused with "max = 2".
    if (level + n > 9) {
      const std::string most = std::to_string(9 - level);
      say(T("Liczba rozluźnień heurystyk dla FFM jest za duża (max = ",
            "Number of heuristics relaxations for FFM is too large (max = ",
            "Кількість послаблень евристик для FFM завелика (max = ") +
          most + " => #5)");
      return false;
    }
    SetForcedMateStartLevel(board, static_cast<std::int8_t>(level));
    st.m_ForcedMate->m_ucForcedMateRelaxCount = static_cast<std::uint8_t>(n);
    // Only a note: the count is kept and the step goes on.
    if (n > 0 && !st.m_Heuristics->m_bLetRelaxHeuristics)
      say(T("Uwaga: rozluźnianie heurystyk jest wyłączone, więc ustawienie dla FFM (",
            "Note: relaxation of heuristics is off, so setting for FFM (",
            "Увага: послаблення евристик вимкнено, тому налаштування для FFM (") +
          std::to_string(n) +
          T(" raz(y)) zostanie zignorowane", " time(s)) will be ignored", " раз(и)) буде проігноровано"));
  }
  st.m_ForcedMate->m_bForcedMateKingZoneCaptures = f.Checked(HD_FFM_KING_ZONE_CAPTURES);
  // Cleared first, so the flag is on only together with the value -1, as FillForcedMate expects.
  st.m_ForcedMate->m_bForcedMateInitialEdgePass = false;
  if (f.Checked(HD_FFM_OTHERS_YES)) {
    st.m_ForcedMate->m_cForcedMateWithOtherHeuristics = 1;
  } else if (f.Checked(HD_FFM_OTHERS_NO)) {
    st.m_ForcedMate->m_cForcedMateWithOtherHeuristics = 0;
  } else {
    // Covers both "Partially" buttons and also a group with no button on.
    st.m_ForcedMate->m_cForcedMateWithOtherHeuristics = -1;
    st.m_ForcedMate->m_bForcedMateInitialEdgePass = f.Checked(HD_FFM_OTHERS_INITIAL_EDGE);
  }
  st.m_ForcedMate->m_bForcedMateCycleTwice = f.Checked(HD_FFM_CYCLE_TWICE);
  return true;
}

// Step 29: the depth of the quicker-mate search, in moves.
bool ApplyQuickerMateDepth(TChessboard* board, const THeuristicsFields& f, const THeuristicsMessage& say) {
  TChessProblem* problem = ProblemOf(board);
  const std::string text = FieldText(f, HD_QUICKER_MATE_DEPTH, kDepthFieldChars);
  // An empty field stands for the default and is stored as -1.
  std::int16_t depth = -1;
  if (!text.empty()) {
    const long n = NumberOf(text);
    if (n < 1 || n > 16) {
      say("Value of depth for quicker mate is out of range.");
      return false;
    }
    // A mate in n moves takes n moves of the side that mates and n - 1 replies: 3 moves give 5
    // half-moves, and the range 1 to 16 gives 1 to 31.
    depth = static_cast<std::int16_t>(2 * n - 1);
  }
  if (problem != nullptr) problem->m_shQuickerMateDepth = depth;
  return true;
}

}  // namespace

// An id that was not set counts as off, and in Text as empty, so callers need not fill in every
// control. For a field that must not be empty this ends in a refusal.
bool THeuristicsFields::Checked(int id) const {
  const auto it = m_mapChecked.find(id);
  return it != m_mapChecked.end() && it->second;
}

std::string THeuristicsFields::Text(int id) const {
  const auto it = m_mapText.find(id);
  return it != m_mapText.end() ? it->second : std::string();
}

std::string QuickModeLabelText(const TChessboard* board) {
  const TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr || problem->m_bSafeMode == 0) return "> Quick Mode implicit heuristics ON (see Options)";
  // Safe mode is on here. If the user's setting still asks for quick mode, the engine must have
  // switched it, and the label says so.
  return g_Settings.QuickMode != 0 ? "> Safe Mode forced by engine" : "> Safe Mode (Quick Mode heuristics is OFF)";
}

// Needs a board it may change, as the search for sea-snake moves can take the forced-mate bit out
// of its word.
THeuristicsFields FillHeuristicsFields(TChessboard* board, int rootMoveCount, TMove* rootMoves) {
  THeuristicsFields f;
  f.SetText(HD_QUICK_MODE_LABEL, QuickModeLabelText(board));
  const TShownHeuristics st = ShownHeuristics(board);
  FillEdgeHeuristics(f, board, st);
  FillOtherHeuristics(f, board, st);
  // The sea-snake finding may drop the forced-mate search: it runs first.
  FillSeaSnake(f, board, rootMoveCount, rootMoves);
  FillForcedMate(f, board, st);
  FillPasses(f, board, st);
  return f;
}

// The steps run in a fixed order, and the || chains stop at the first refusal. Nothing is rolled
// back then: the caller has to keep the input open for correction or give the solve up. The
// kept-blocked list has to be stored before its sweeping-rook test, and the sea snake is judged
// before the forced-mate bit is set.
bool ApplyHeuristicsFields(TChessboard* board, const THeuristicsFields& f, const THeuristicsMessage& say) {
  if (!ApplyEdgeHeuristics(board, f, say) || !ApplyLossAndPromotionHeuristics(board, f, say) ||
      !ApplyKeptBlocked(board, f, say) || !ApplyKeyHeuristics(board, f, say) || !ApplySeaSnake(board, f, say))
    return false;
  SetBit(board, SH_CAPTUREKNIGHT, f.Checked(HD_CAPTURE_KNIGHT));
  if (!ApplyZugzwang(board, f, say) || !ApplyForcedMate(board, f, say) || !ApplyQuickerMateDepth(board, f, say))
    return false;
  // The word is handed over once, complete, after the single bits were changed in place. A refused
  // apply does not get this far.
  SetSpecialHeuristicsWord(board, board->m_uiSpecialHeuristics);
  return true;
}

// Reads "c4" or "Bc4" in either case into a square: file 2 and rank 3 give 3 * 8 + 2 = 26. The
// result is a square, 255 for an empty field where that is allowed, or 254 after a message, so
// callers have to test it before using it as an index.
std::uint8_t ReadSquareField(const THeuristicsFields& fields, int id, const std::string& name, bool emptyAllowed,
                             const THeuristicsMessage& say) {
  std::string text = FieldText(fields, id, kShortFieldChars);
  // The first of three characters is dropped unread; whether the right figure stands on the square
  // is for the caller to check.
  if (text.size() == 3) text.erase(0, 1);  // a figure letter, as in Bc4
  if (text.empty() && emptyAllowed) return kEmptySquare;
  if (text.size() == 2) {
    const int file = std::toupper(static_cast<unsigned char>(text[0])) - 'A';
    const int rank = text[1] - '1';
    if (file >= 0 && file < 8 && rank >= 0 && rank < 8) return static_cast<std::uint8_t>(rank * 8 + file);
  }
  // Also reached by an empty field that has to be filled.
  say(T("Nieprawidłowa bierka (", "Invalid piece (", "Неправильна фігура (") + name + ")");
  return kFieldRefused;
}

// The cursor belongs to the caller and moves past the word returned, so repeated calls walk the
// text. On "ab  cd" they give "ab" with the cursor at 2, "cd" with it at 6, and then an empty
// word, which ends the callers' loops. Only blanks separate words, not tabs or commas.
std::string NextBlankToken(const std::string& text, std::size_t& cursor) {
  while (cursor < text.size() && text[cursor] == ' ') ++cursor;
  const std::size_t start = cursor;
  while (cursor < text.size() && text[cursor] != ' ') ++cursor;
  return text.substr(start, cursor - start);
}
