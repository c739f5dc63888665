/*
 * Converts between moves and their short coordinate text. Writing runs from LastMoveToString
 * through LastMoveToText, which has DescribeLastMove work out the figure and the capture mark, to
 * Move2String, which formats what it is given without seeing a board. Reading is done by
 * String2Move, which needs only the side to move, because castling text names no squares. Neither
 * direction tests whether the move is possible in a position.
 */
#include "board/move_text.h"

#include <cstdio>

#include "board/chess_exception.h"
#include "board/text_helpers.h"

namespace {

constexpr int BOARD_SQUARES = 64;
constexpr int CASTLING_FILE_DISTANCE = 2;
constexpr int SHORT_CASTLING_TO_FILE = 6;

constexpr int WHITE_KING_START = 4;
constexpr int BLACK_KING_START = 60;

void CopyText(const char* source, char (&text)[MOVE_TEXT_SIZE]) { std::snprintf(text, MOVE_TEXT_SIZE, "%s", source); }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Square of a file letter and a rank digit, or -1 outside the board.
int SquareOfText(char fileLetter, char rankDigit) {
  // Small letters are folded onto capitals, so 'e' and 'E' both give file 4; a letter past h gives
  // a file above 7, which OnBoard rejects.
  const int file = (fileLetter >= 'a' ? fileLetter - 'a' + 'A' : fileLetter) - 'A';
  const int rank = rankDigit - '1';
  return OnBoard(file, rank) ? SquareAt(file, rank) : -1;
}

// Figure and capture mark of the board's last move, as LastMoveToText
// describes them.
void DescribeLastMove(const TChessboard* board, TFigureCode& figure, bool& capture) {
  const TMove& move = board->m_LastMove;
  figure = EMPTY;
  capture = false;
  // The text of such a move is empty anyway; do not read outside the squares.
  if (move.m_ucFrom >= BOARD_SQUARES || move.m_ucTo >= BOARD_SQUARES) return;
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr) {
    figure = board->m_ucSquares[move.m_ucTo];
    return;
  }
  figure = parent->m_ucSquares[move.m_ucFrom];
  const bool targetWasOccupied = parent->m_ucSquares[move.m_ucTo] != EMPTY;
  // En passant lands on an empty square, so only the pawn's change of file reveals it. A promoted
  // pawn no longer counts as a pawn here, but when it changes file its target was occupied, which
  // the other test catches.
  const bool pawnChangedFile =
      (board->m_ucSquares[move.m_ucTo] & KIND_PAWN) != 0 && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo);
  // A null move finds its own man on the to-square; comparing the squares keeps that from counting
  // as a capture.
  capture = (targetWasOccupied && move.m_ucFrom != move.m_ucTo) || (pawnChangedFile && !targetWasOccupied);
}

}  // namespace

void Move2String(const TMove& move, char (&text)[MOVE_TEXT_SIZE], TFigureCode figure, bool capture) {
  if (move.m_ucFrom == move.m_ucTo) {
    CopyText("-", text);
    return;
  }
  if (move.m_ucFrom >= BOARD_SQUARES || move.m_ucTo >= BOARD_SQUARES) {
    text[0] = '\0';
    return;
  }
  const int fromFile = FileOf(move.m_ucFrom);
  const int toFile = FileOf(move.m_ucTo);
  const char squares[] = {
      static_cast<char>('a' + fromFile), static_cast<char>('1' + RankOf(move.m_ucFrom)), capture ? ':' : '-',
      static_cast<char>('a' + toFile),   static_cast<char>('1' + RankOf(move.m_ucTo)),   '\0'};

  // Tested before the figure, because without a parent board the figure is already the promoted
  // one and its letter would land in front.
  if (move.PromotionKind() != 0) {
    std::snprintf(text, MOVE_TEXT_SIZE, "%s%c", squares, KindLetter(KindLettersBlankPawn, move.PromotionKind()));
    return;
  }
  const int kind = KindOf(figure);
  if (kind == KIND_PAWN) {
    CopyText(squares, text);
    return;
  }
  // An ordinary king step changes the file by at most one. From e8 to c8 the file goes from 4 to
  // 2, which gives "0-0-0".
  if (kind == KIND_KING &&
      (fromFile - toFile >= CASTLING_FILE_DISTANCE || toFile - fromFile >= CASTLING_FILE_DISTANCE)) {
    CopyText(toFile == SHORT_CASTLING_TO_FILE ? "0-0" : "0-0-0", text);
    return;
  }
  std::snprintf(text, MOVE_TEXT_SIZE, "%c%s", KindLetter(KindLettersWithPawn, kind), squares);
}

void String2Move(TMove& move, std::string_view text, bool whiteToMove) {
  if (text.empty()) throw ChessException("Empty string");
  std::string trimmed;
  // The view is pointed at the trimmed copy, so that string has to live until the function ends.
  if (text.front() == ' ' || text.back() == ' ') {
    trimmed = TrimSpaces(text);
    text = trimmed;
  }
  move.m_ucExtra = 0;

  const int kingStart = whiteToMove ? WHITE_KING_START : BLACK_KING_START;
  // Castling is caught first, since "0-0" would fail the length test and "0-0-0" the letter test.
  // White's king goes from 4 to 6 or 2, Black's from 60 to 62 or 58.
  if (text == "0-0" || text == "0-0-0") {
    move.m_ucFrom = static_cast<std::uint8_t>(kingStart);
    move.m_ucTo = static_cast<std::uint8_t>(text == "0-0" ? kingStart + 2 : kingStart - 2);
    move.m_ucPromotion = 0;
    return;
  }

  // A text of blanks only is empty once trimmed: it has no last character.
  std::size_t length = text.size();
  if (length > 0 && IsLetter(text[length - 1])) {
    move.m_ucPromotion = FigureTypeFromLetter(text[length - 1]);
    --length;
  } else {
    move.m_ucPromotion = 0;
  }

  // With a promotion letter removed, five characters are the bare squares and six have a figure
  // letter in front. Counting back from the end drops that letter: "Ng1-f3" leaves "g1-f3".
  if (length != 5 && length != 6) throw ChessException("Improper string length");
  // The moving figure's letter is not checked against anything.
  const std::string_view squares = text.substr(length - 5, 5);
  if (!IsLetter(squares[0]) || !IsDigit(squares[1]) || !IsLetter(squares[3]) || !IsDigit(squares[4]))
    throw ChessException("Improper full description of move");
  const int from = SquareOfText(squares[0], squares[1]);
  const int to = SquareOfText(squares[3], squares[4]);
  if (from < 0 || to < 0) throw ChessException("Improper full description of move");
  move.m_ucFrom = static_cast<std::uint8_t>(from);
  move.m_ucTo = static_cast<std::uint8_t>(to);
}

void LastMoveToText(const TChessboard* board, char (&text)[MOVE_TEXT_SIZE]) {
  TFigureCode figure;
  bool capture;
  DescribeLastMove(board, figure, capture);
  Move2String(board->m_LastMove, text, figure, capture);
}

TLastMoveText LastMoveToString(const TChessboard* board) {
  char text[MOVE_TEXT_SIZE];
  LastMoveToText(board, text);
  return TLastMoveText{board->m_LastMove, text};
}
