#include "problem/fen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/reachable_material.h"
#include "board/search_context.h"
#include "board/text_error.h"
#include "board/text_helpers.h"
#include "problem/position_legality.h"

namespace {

// Blanks around and between the fields of a start position's FEN; a text
// pasted or typed may carry tabs and line ends.
constexpr std::string_view FEN_BLANKS = " \t\r\n";

enum TFenField : std::size_t {
  FIELD_PLACEMENT,
  FIELD_SIDE,
  FIELD_CASTLING,
  FIELD_EN_PASSANT,
  FIELD_HALFMOVE_CLOCK,
  FIELD_MOVE_NUMBER,
  FEN_FIELD_COUNT
};

struct TCastlingWing {
  std::uint8_t m_ucRight;
  char m_cLetter;
  int m_iKing;
  int m_iRook;
  const char* m_pSide;
};

// In the order the castling field lists them.
constexpr TCastlingWing CASTLING_WINGS[] = {
    {CASTLE_WHITE_SHORT, 'K', E1, H1, "White"},
    {CASTLE_WHITE_LONG, 'Q', E1, A1, "White"},
    {CASTLE_BLACK_SHORT, 'k', E8, H8, "Black"},
    {CASTLE_BLACK_LONG, 'q', E8, A8, "Black"},
};

constexpr int ONE_RANK = 8;

std::string SquareName(int square) {
  return {static_cast<char>('a' + FileOf(square)), static_cast<char>('1' + RankOf(square))};
}

[[noreturn]] void RefuseText(std::string_view text, const std::string& why) {
  throw ChessException("cannot read the FEN \"" + QuotedInput(text) + "\": " + why);
}

[[noreturn]] void RefusePosition(const std::string& why) { throw ChessException("illegal position: " + why); }

// The castlings the field grants (CASTLE_* bits).
std::uint8_t ReadCastlingField(std::string_view text, std::string_view field) {
  std::uint8_t granted = 0;
  if (!ReadFenCastlingField(field, granted))
    RefuseText(text, "the castling field \"" + QuotedInput(field) + "\" must be \"-\" or K, Q, k, q in this order");
  return granted;
}

// The rank of the square a double step passes, the side to move being the
// other: the sixth with White to move, the third with Black to move.
int EnPassantRank(TFenSide side) { return side == TFenSide::White ? 5 : 2; }

std::uint8_t ReadEnPassantField(std::string_view text, std::string_view field, TFenSide side) {
  if (field == "-") return NO_SQUARE;
  const int rank = EnPassantRank(side);
  if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' || field[1] - '1' != rank)
    RefuseText(text, "the en-passant field \"" + QuotedInput(field) + "\" must be \"-\" or a square of the " +
                         (side == TFenSide::White ? "sixth" : "third") + " rank");
  return static_cast<std::uint8_t>(SquareAt(field[0] - 'a', rank));
}

// The castlings granted must have their men at home: the board is the root
// of its own line, so the kernel's rights are exactly those.
void CheckGrantedCastling(const TChessboard& board, std::uint8_t granted) {
  const std::uint8_t atHome = CastlingRightsFromHistory(&board);
  for (const TCastlingWing& wing : CASTLING_WINGS)
    if ((granted & wing.m_ucRight) != 0 && (atHome & wing.m_ucRight) == 0)
      RefusePosition(std::string("the castling field grants ") + wing.m_cLetter + ", but the " + wing.m_pSide +
                     " king and rook do not stand on " + SquareName(wing.m_iKing) + " and " + SquareName(wing.m_iRook));
}

// A pawn of the side not to move can have just passed the square: it stands
// in front of it, the square and the one it came from are empty, and before
// the double step the king of the side to move was not in check.
void CheckEnPassantSquare(const TChessboard& board, int passed, TFenSide side) {
  const bool blackStepped = side == TFenSide::White;
  const int step = blackStepped ? -ONE_RANK : ONE_RANK;
  const int to = passed + step;
  const int from = passed - step;
  const TFigureCode pawn = blackStepped ? BLACK_PAWN : WHITE_PAWN;
  const char* stepper = blackStepped ? "a Black pawn" : "a White pawn";
  const std::string move = SquareName(from) + "-" + SquareName(to);
  if (board.m_ucSquares[to] != pawn || board.m_ucSquares[passed] != EMPTY || board.m_ucSquares[from] != EMPTY)
    RefusePosition("the en-passant square " + SquareName(passed) + " needs " + stepper + " that has just played " +
                   move);
  TChessboard before;
  std::memcpy(before.m_ucSquares, board.m_ucSquares, sizeof before.m_ucSquares);
  before.m_ucSquares[from] = pawn;
  before.m_ucSquares[to] = EMPTY;
  bool kingInCheck = true;
  try {
    CheckPositionLegality(&before, true);
    kingInCheck = (blackStepped ? before.m_cWhiteKingChecker : before.m_cBlackKingChecker) != CHECKER_NONE;
  } catch (const ChessException&) {
    // Both kings attacked: the mover's opponent's among them.
  }
  if (kingInCheck)
    RefusePosition("the en-passant square " + SquareName(passed) + " needs the double step " + move + ", but " +
                   (blackStepped ? "White's" : "Black's") + " king would have stood in check before it");
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// From the first character of a field: the next blank, or the end.
std::size_t NextBlankAfterFirst(std::string_view text, std::size_t i) {
  if (i < text.size()) ++i;
  while (i < text.size() && text[i] != ' ') ++i;
  return i;
}

}  // namespace

bool ParseFen(TChessboard* board, std::string_view text, bool& castlingRestricted, bool& enPassant) {
  castlingRestricted = false;

  // Steps 1 and 2: split off the placement; note the castling rights withheld and any en passant square named
  const std::string stripped = TrimSpaces(text);
  const std::size_t firstBlank = text.find(' ');
  std::string_view placement = stripped;
  std::uint8_t withheld = 0;
  bool enPassantNamed = false;
  if (firstBlank != std::string_view::npos) {
    if (firstBlank == 0) return false;
    placement = std::string_view(stripped).substr(0, firstBlank);
    const std::string_view rest = text.substr(firstBlank + 1);
    if (rest.find('K') == std::string_view::npos) withheld |= CASTLE_WHITE_SHORT;
    if (rest.find('Q') == std::string_view::npos) withheld |= CASTLE_WHITE_LONG;
    if (rest.find('k') == std::string_view::npos) withheld |= CASTLE_BLACK_SHORT;
    if (rest.find('q') == std::string_view::npos) withheld |= CASTLE_BLACK_LONG;
    std::size_t i = SkipBlanks(text, firstBlank);        // the side to move
    i = SkipBlanks(text, NextBlankAfterFirst(text, i));  // castling
    i = SkipBlanks(text, NextBlankAfterFirst(text, i));  // en passant
    enPassantNamed = i < text.size() && text[i] != '-';
  }

  // Step 3: a placement has ranks and no comment brace
  if (placement.find('{') != std::string_view::npos || placement.find('/') == std::string_view::npos) return false;

  // Step 4: read the placement
  TFigureCode squares[64];
  if (!ReadFenPlacement(placement, squares)) return false;

  // Step 5: the position must be legal
  std::memcpy(board->m_ucSquares, squares, sizeof squares);
  try {
    CheckPositionLegality(board, true);
  } catch (...) {
    return false;
  }

  // Steps 6 and 7: withheld rights the men would allow restrict castling; a named square allows en passant
  castlingRestricted = (CastlingRightsFromHistory(board) & withheld) != 0;
  if (enPassantNamed) enPassant = true;
  return true;
}

bool IsValidFen(std::string_view text) {
  TChessboard scratch(true);
  bool castlingRestricted = false;
  bool enPassant = false;
  const bool valid = ParseFen(&scratch, text, castlingRestricted, enPassant);
  FreeSearchContext(&scratch);
  return valid;
}

bool IsValidFenPlacement(std::string_view text) {
  int slashes = 0, upper = 0, whiteKings = 0, lower = 0, blackKings = 0, digits = 0;
  for (const char c : text) {
    if (c == '/') {
      ++slashes;
    } else if (c >= 'A' && c <= 'Z') {
      ++upper;
      if (c == 'K') ++whiteKings;
    } else if (c >= 'a' && c <= 'z') {
      ++lower;
      if (c == 'k') ++blackKings;
    } else if (c >= '1' && c <= '9') {
      digits += c - '0';
    } else {
      break;
    }
  }
  return slashes == 7 && whiteKings == 1 && blackKings == 1 && upper + lower + digits == 64;
}

TFenRights ReadStartPositionFen(TChessboard* board, std::string_view text) {
  return ReadPositionFen(board, text, TFenSide::White);
}

TFenRights ReadPositionFen(TChessboard* board, std::string_view text, TFenSide side) {
  // Step 1: the fields between the blanks.
  const std::size_t first = text.find_first_not_of(FEN_BLANKS);
  if (first == std::string_view::npos) throw ChessException("cannot read the FEN: the text is empty");
  const std::string_view trimmed = text.substr(first, text.find_last_not_of(FEN_BLANKS) - first + 1);
  std::array<std::string_view, FEN_FIELD_COUNT> fields;
  std::size_t count = 0;
  for (std::size_t i = 0; i < trimmed.size();) {
    const std::size_t end = std::min(trimmed.find_first_of(FEN_BLANKS, i), trimmed.size());
    if (count == FEN_FIELD_COUNT) RefuseText(trimmed, "a FEN has at most six fields");
    fields[count++] = trimmed.substr(i, end - i);
    i = std::min(trimmed.find_first_not_of(FEN_BLANKS, end), trimmed.size());
  }

  // Step 2: every field read before the position is judged.
  TChessboard scratch;
  if (!ReadFenPlacement(fields[FIELD_PLACEMENT], scratch.m_ucSquares))
    RefuseText(trimmed, "the placement must be eight ranks of eight squares, from rank 8 down, separated by '/'");
  const char* own = side == TFenSide::White ? "w" : "b";
  if (count > FIELD_SIDE && fields[FIELD_SIDE] != own) {
    if (fields[FIELD_SIDE] == (side == TFenSide::White ? "b" : "w"))
      throw ChessException(std::string(side == TFenSide::White ? "White" : "Black") + " must be to move in \"" +
                           QuotedInput(trimmed) + "\"");
    RefuseText(trimmed, "the side to move \"" + QuotedInput(fields[FIELD_SIDE]) + "\" must be " + own);
  }
  const bool castlingStated = count > FIELD_CASTLING;
  const std::uint8_t granted = castlingStated ? ReadCastlingField(trimmed, fields[FIELD_CASTLING]) : 0;
  const std::uint8_t enPassant =
      count > FIELD_EN_PASSANT ? ReadEnPassantField(trimmed, fields[FIELD_EN_PASSANT], side) : NO_SQUARE;
  if (count > FIELD_HALFMOVE_CLOCK && !IsFenCounterField(fields[FIELD_HALFMOVE_CLOCK]))
    RefuseText(trimmed, "the halfmove clock \"" + QuotedInput(fields[FIELD_HALFMOVE_CLOCK]) + "\" must be digits");
  if (count > FIELD_MOVE_NUMBER && !IsFenCounterField(fields[FIELD_MOVE_NUMBER]))
    RefuseText(trimmed, "the move number \"" + QuotedInput(fields[FIELD_MOVE_NUMBER]) + "\" must be digits");

  // Step 3: the position, by the rules a collection's positions pass.
  try {
    CheckPositionLegality(&scratch, true);
  } catch (const ChessException& e) {
    RefusePosition(e.m_sMessage);
  }
  if (const std::string reason = UnreachableMaterialReason(scratch.m_ucSquares); !reason.empty())
    throw TUnreachableMaterialError("illegal position: " + reason);

  // Step 4: the rights must fit the men.
  TFenRights rights;
  rights.m_Side = side;
  CheckGrantedCastling(scratch, granted);
  if (castlingStated) rights.m_ucWithheldCastling = CastlingRightsFromHistory(&scratch) & ~granted;
  if (enPassant != NO_SQUARE) {
    CheckEnPassantSquare(scratch, enPassant, side);
    rights.m_ucEnPassantSquare = enPassant;
  }

  // Step 5: the position goes on the board, which must be legal
  std::memcpy(board->m_ucSquares, scratch.m_ucSquares, sizeof scratch.m_ucSquares);
  CheckPositionLegality(board, true);
  return rights;
}

bool StartsWithFenPlacement(std::string_view text) {
  const std::size_t first = text.find_first_not_of(FEN_BLANKS);
  if (first == std::string_view::npos) return false;
  const std::string_view rest = text.substr(first);
  TFigureCode squares[64];
  return ReadFenPlacement(rest.substr(0, rest.find_first_of(FEN_BLANKS)), squares);
}
