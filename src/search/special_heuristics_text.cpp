/*
 * Turns a word of heuristic bits into readable text without changing the board.
 * SpecialHeuristicsText splits the word into single bits, SpecialHeuristicItemText joins a bit's
 * name with its detail, and SpecialHeuristicDetail picks the parameters that belong to the bit
 * from the search state, the board or the problem. The details are plain strings that the item
 * text compares literally, so their wording matters beyond display.
 */
#include "search/special_heuristics_text.h"

#include <string_view>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/special_heuristic_names.h"
#include "problem/chess_problem.h"

namespace {

// Called before a part is appended, so the first part gets no leading comma.
void CommaIfAny(std::string& text) {
  if (!text.empty()) text += ',';
}

bool AnyDynamicRelaxation(const TSearchStatePlain& st) {
  return st.m_Heuristics->m_bRelaxOnAdvancedPawn || st.m_Heuristics->m_ucRelaxOnCapturedFigures != 0 ||
         st.m_Heuristics->m_usDeferCheckMoves != 0;
}

// The dynamic relaxation of the edge heuristics: captured figures, an
// advanced pawn, a deferred check, then (for the extended edge only) the
// corner squares and the strict form.
void AppendRelaxationPart(std::string& text, const TSearchStatePlain& st, bool extendedEdge) {
  // A limit of 3 captured figures reads "C3" when pawns count too and "C3f" when they do not.
  if (st.m_Heuristics->m_ucRelaxOnCapturedFigures != 0) {
    CommaIfAny(text);
    text += 'C' + std::to_string(st.m_Heuristics->m_ucRelaxOnCapturedFigures);
    if (!st.m_Heuristics->m_bRelaxOnCapturedPawnsToo) text += 'f';
  }
  if (st.m_Heuristics->m_bRelaxOnAdvancedPawn) {
    CommaIfAny(text);
    text += 'A';
  }
  // Both numbers are written together: 2 deferred moves from ply 5 read "D2,M5".
  if (st.m_Heuristics->m_usDeferCheckMoves != 0) {
    CommaIfAny(text);
    text += 'D' + std::to_string(st.m_Heuristics->m_usDeferCheckMoves) + ",M" +
            std::to_string(st.m_HeuristicLine.m_EdgeChecks.m_usDeferCheckFromPly);
  }
  // The plain edge detail writes its corner word itself and passes false here; without this test
  // the word would appear twice.
  if (extendedEdge && st.m_Heuristics->m_bEdgeInclCorner) {
    CommaIfAny(text);
    text += "incl.corner";
  }
  if (st.m_Heuristics->m_bExtEdgeStrict) {
    CommaIfAny(text);
    text += "strict";
  }
}

// The words STRICT and ALMOST_STRICT are matched by SpecialHeuristicItemText, so a change here
// must be made there as well. The match needs the word to stand alone: "STRICT,incl.corner" keeps
// the name of the king-edge heuristic.
std::string KingOnTheEdgeDetail(const TSearchStatePlain& st) {
  std::string text;
  if (st.m_Heuristics->m_bDontLetKingMoveStrict)
    text = st.m_Heuristics->m_bDontLetKingMoveAllowExceptions ? "ALMOST_STRICT" : "STRICT";
  if (st.m_Heuristics->m_bEdgeInclCorner) {
    CommaIfAny(text);
    text += "incl.corner";
  }
  // When the relaxation is reserved for the extended edge, it is left out here and shows up under
  // that heuristic's own detail.
  if (AnyDynamicRelaxation(st) && !st.m_Heuristics->m_bRelaxForExtEdgeOnly) {
    // The strict word is followed by a comma of its own, so its relaxation
    // part reads after two commas.
    if (st.m_Heuristics->m_bDontLetKingMoveStrict) text += ',';
    AppendRelaxationPart(text, st, false);
  }
  return text;
}

const char* OneColourDetail(std::uint8_t playFlags) {
  switch (playFlags & PF_SPECIAL_RULES) {
    case 1:
      return "WhiteSquaresOnly";
    case 2:
      return "BlackSquaresOnly";
    case 3:
      return "SeparatedBlackBishop";
    default:
      return "";
  }
}

// Levels outside 2 to 9 have no word and give an empty text, which the caller may still extend
// with its suffixes.
const char* ForcedMateLevelWord(int level) {
  switch (level) {
    case 2:
      return "CheckOnly";
    case 3:
      return "#1";
    case 4:
      return "#1+";
    case 5:
      return "#2";
    case 6:
      return "#2+";
    case 7:
      return "#3";
    case 8:
      return "#4";
    case 9:
      return "#5";
    default:
      return "";
  }
}

std::string KeptBlockedDetail(const TSearchStatePlain& st) {
  std::string text = st.m_HeuristicLine.m_Unwritten.m_bKeptBlockedEffective ? "EFF" : "";
  // At most eight listed squares are read, even if the stored count is larger.
  const int count = st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount < 8
                        ? st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount
                        : 8;
  for (int i = 0; i < count; ++i) {
    // The comma also separates the first square from "EFF": squares 27 and 28 give "EFF,D4,E4", or
    // "D4,E4" without the flag.
    if (i > 0 || !text.empty()) text += ',';
    text += SquareToText(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i]);
  }
  return text;
}

// The sign selects the unit letter and the size is printed without it: 3 reads "3S", -2 reads "2M"
// and 0 reads "0M".
std::string NearCornerDetail(std::int8_t distance) {
  if (distance > 0) return std::to_string(distance) + 'S';
  return std::to_string(-static_cast<int>(distance)) + 'M';
}

}  // namespace

std::string SquareToText(std::uint8_t square, const char* fallback) {
  // A null fallback must become an empty literal, since a std::string cannot be built from a null
  // pointer.
  if (square >= 64) return fallback != nullptr ? fallback : "";
  // Square 27 has remainder 3 and quotient 3 by 8, hence 'D' and '4'.
  return {static_cast<char>('A' + square % 8), static_cast<char>('1' + square / 8)};
}

std::string SpecialHeuristicDetail(std::uint32_t value, const TChessboard* board) {
  // The state lives in the search context, so it must exist before StateOf is used; the problem
  // may still be null, and the cases that need it test for that.
  if (board == nullptr || board->m_pSearchContext == nullptr) return {};
  const TSearchStatePlain& st = StateOf(board);
  const TChessProblem* problem = ProblemOf(board);
  switch (value) {
    case SH_KEEPKINGONTHEEDGE:
      return KingOnTheEdgeDetail(st);
    case SH_KEEPKINGWITHINEXTEDGE: {
      std::string text;
      AppendRelaxationPart(text, st, true);
      return text;
    }
    case SH_ONECOLORPLAYPOSSIBLE:
      return OneColourDetail(board->m_ucPlayFlags);
    case SH_DONTLEAVEMAINDIAGONAL:
      return SquareToText(st.m_Heuristics->m_ucMainDiagonalBlackPiece);
    case SH_DONTLETFIGUREUNBLOCK:
      return KeptBlockedDetail(st);
    // The suffixes are independent and keep this order, so level 3 with both flags reads
    // "#1-Preliminary-Custom".
    case SH_FINDFORCEDMATE: {
      std::string text = ForcedMateLevelWord(st.m_ForcedMate->m_cForcedMateLevel);
      if (st.m_ForcedMate->m_bForcedMateInitialEdgePass) text += "-Preliminary";
      if (st.m_ForcedMate->m_bForcedMateCycleTwice) text += "-Custom";
      return text;
    }
    case SH_DONTLETPROMOTEDQUEENMOVE:
    case SH_DONTLETPROMOTEDFIGUREMOVE:
    case SH_ASSERTBLACKKINGSURROUNDED:
      // The two promoted-piece heuristics share one strict flag, while the surrounded king has its
      // own.
      return (value == SH_ASSERTBLACKKINGSURROUNDED ? st.m_Heuristics->m_bAssertSurroundedStrict
                                                    : st.m_Heuristics->m_bDontLetPromotedStrict)
                 ? "strict"
                 : "";
    case SH_KEYLINE:
      return problem != nullptr ? std::string(1, static_cast<char>('A' + problem->m_nKeyLine)) : "";
    case SH_KEYDIAGONAL:
      if (problem == nullptr) return {};
      // Two squares are packed into one value, the first in the low byte: 0x3F00 holds 0 and 63
      // and reads "A1-H8".
      return SquareToText(static_cast<std::uint8_t>(problem->m_shKeyDiagonal & 0xFF)) + '-' +
             SquareToText(static_cast<std::uint8_t>(problem->m_shKeyDiagonal >> 8));
    case SH_DONTLOSEANYFIGURES:
      if (st.m_Heuristics->m_ucDontLoseFiguresPawns == 1) return "incl.pawns";
      return st.m_Heuristics->m_ucDontLoseFiguresPawns >= 2 ? "incl.pawnsBeforePromo" : "";
    case SH_KEYSQUARE:
      return SquareToText(st.m_Heuristics->m_ucKeySquare);
    case SH_KEYWHITEFIGURE:
      return SquareToText(st.m_Heuristics->m_ucKeyWhiteFigureSquare);
    case SH_KEEPKINGNEARCORNER:
      return NearCornerDetail(st.m_Heuristics->m_cKeepNearCornerDistance);
    case SH_SEASNAKE: {
      const THeuristicLineState& line = st.m_HeuristicLine;
      // The cast turns an approach square of -1 into 255, which reads as empty text, so the detail
      // then begins with the comma.
      std::string text = SquareToText(static_cast<std::uint8_t>(line.m_SeaSnakeLine->m_SeaSnake.m_cApproachSquare)) +
                         ',' + SquareToText(line.m_SeaSnakeLine->m_SeaSnake.m_ucTurnBackSquare);
      if (line.m_SeaSnakeLine->m_cSeaSnakeCount > 0)
        text += ',' + std::to_string(line.m_SeaSnakeLine->m_cSeaSnakeCount);
      return text;
    }
    default:
      return {};
  }
}

void SpecialHeuristicBitsToSet(std::uint32_t word, std::set<std::uint32_t>& bits) {
  bits.clear();
  // The shifted one is unsigned so that bit 31 is well defined; a word of 5 yields the values 1
  // and 4.
  for (int bit = 0; bit < 32; ++bit)
    if (word & (std::uint32_t{1} << bit)) bits.insert(std::uint32_t{1} << bit);
}

std::string SpecialHeuristicItemText(std::uint32_t value, const TChessboard* board) {
  std::string item = SpecialHeuristicName(value);
  const std::string detail = SpecialHeuristicDetail(value, board);
  // Without a detail the bare name stays, with no empty brackets.
  if (!detail.empty()) item += '(' + detail + ')';
  // The strict king-edge forms read as heuristics of their own.
  if (item == "SH_KEEPKINGONTHEEDGE(strict)" || item == "SH_KEEPKINGONTHEEDGE(STRICT)") return "SH_DONTLETKINGMOVE";
  if (item == "SH_KEEPKINGONTHEEDGE(ALMOST_STRICT)") return "SH_DONTLETKINGMOVE(excptns)";
  return item;
}

std::string SpecialHeuristicsText(const TChessboard* board, bool quickModeRequested) {
  std::set<std::uint32_t> bits;
  SpecialHeuristicBitsToSet(board->m_uiSpecialHeuristics, bits);
  std::string text;
  for (const std::uint32_t value : bits) {
    if (!text.empty()) text += ", ";
    text += SpecialHeuristicItemText(value, board);
  }
  // The problem decides safe mode; a board of no problem asks its solve.
  const TSolveControl* control = ProblemOf(board) != nullptr ? ProblemOf(board) : SolveControlOf(board);
  // With neither a problem nor a solve, safe mode counts as off.
  const bool safeMode = control != nullptr && control->m_bSafeMode != 0;
  // Quick mode is named when it was asked for, the search mode is below 2 and safe mode is off;
  // the separator depends on whether a heuristic precedes it.
  if (quickModeRequested && board->m_ucSearchMode < 2 && !safeMode)
    text += text.empty() ? " QuickMode" : ",  QuickMode";
  // This note is added even when no heuristic is set, so the text may consist of it alone.
  if (board->m_pSearchContext != nullptr && !StateOf(board).m_Heuristics->m_bApplyDLFUDynamically)
    text += " (CannotApplyDLFUDynamically)";
  return text;
}

// Search mode 2 is tested before the word is looked at, so "none" is returned even if bits are
// set.
std::string ProblemHeuristicsText(const TChessboard* board) {
  return board->m_ucSearchMode == 2 ? "none" : SpecialHeuristicsText(board, false);
}
