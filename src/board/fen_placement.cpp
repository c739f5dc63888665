/*
 * Converts between FEN text and boards in both directions. ReadFenPlacement and
 * ReadFenCastlingField turn fields into squares and right bits and answer malformed text with
 * false. WriteFen builds the whole line in the caller's buffer, taking the castling rights and the
 * en passant square from the board's line of moves. Reader and writer of the castling field share
 * one letter table, whose order is part of the format.
 */
#include "board/fen_placement.h"

#include <cstdio>
#include <cstring>

#include "board/search_context.h"
#include "board/text_helpers.h"

namespace {

// The castlings in the order the field lists them.
struct TCastlingLetter {
  char m_cLetter;
  std::uint8_t m_ucRight;
};
constexpr TCastlingLetter CASTLING_LETTERS[] = {
    {'K', CASTLE_WHITE_SHORT}, {'Q', CASTLE_WHITE_LONG}, {'k', CASTLE_BLACK_SHORT}, {'q', CASTLE_BLACK_LONG}};

// The Black bit alone picks the case, and KindOf drops bit 0x20, so the capture-only pawn 0xA2 has
// kind 2 and comes out as "p".
char FenLetter(TFigureCode code) {
  const char letter = KindLetter(KindLettersWithPawn, KindOf(code));
  return IsBlack(code) ? static_cast<char>(letter - 'A' + 'a') : letter;
}

}  // namespace

bool ReadFenPlacement(std::string_view placement, TFigureCode (&squares)[64]) {
  std::memset(squares, EMPTY, sizeof squares);
  int rank = 7;
  int filled = 0;
  for (const char c : placement) {
    if (c == '/') {
      // A slash is accepted only after a full rank and not after the first rank, so a good text
      // ends on rank index 0 with eight files filled.
      if (filled != 8 || rank == 0) return false;
      --rank;
      filled = 0;
      continue;
    }
    if (filled == 8) return false;
    if (c >= '1' && c <= '8') {
      filled += c - '0';
      if (filled > 8) return false;
      continue;
    }
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    if (!upper && !lower) return false;
    std::uint8_t kind;
    // FigureTypeFromLetter throws on a letter it does not know; here that becomes a plain false.
    try {
      kind = FigureTypeFromLetter(c);
    } catch (...) {
      return false;
    }
    squares[SquareAt(filled, rank)] = static_cast<TFigureCode>((upper ? WHITE : BLACK) | kind);
    ++filled;
  }
  return rank == 0 && filled == 8;
}

char* WriteFen(const TChessboard* board, char (&buffer)[FEN_BUFFER_SIZE], bool placementOnly,
               std::uint16_t moveNumber) {
  int n = 0;
  // Step 1: the placement, rank 8 first
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const TFigureCode code = board->m_ucSquares[SquareAt(file, rank)];
      if (code == EMPTY) {
        ++empty;
        continue;
      }
      if (empty != 0) buffer[n++] = static_cast<char>('0' + empty);
      empty = 0;
      buffer[n++] = FenLetter(code);
    }
    if (empty != 0) buffer[n++] = static_cast<char>('0' + empty);
    if (rank != 0) buffer[n++] = '/';
  }
  // Ends the text for placementOnly; otherwise the next write puts the blank before the side to
  // move over this zero.
  buffer[n] = '\0';
  if (placementOnly) return buffer;

  // Step 2: the side to move
  const bool whiteToMove = board->IsWhiteToMove();
  buffer[n++] = ' ';
  buffer[n++] = whiteToMove ? 'w' : 'b';

  // Step 3: the castling rights the line has left
  buffer[n++] = ' ';
  for (const char c : FenCastlingField(CastlingRightsFromHistory(board))) buffer[n++] = c;

  // Step 4: the en passant square, passed over by the opponent's double step
  buffer[n++] = ' ';
  int passed = -1;
  if (board->m_pParent != nullptr) {
    const TMove last = board->m_LastMove;
    // A square of 64 or more would index past the board. After e2e4 the start square 12 gives 12 +
    // 8 = 20, e3, written whether or not a pawn can capture there.
    if (last.m_ucFrom < 64 && last.m_ucTo < 64) {
      const TFigureCode mover = board->m_ucSquares[last.m_ucTo];
      if (!whiteToMove && mover == WHITE_PAWN && RankOf(last.m_ucFrom) == 1 && RankOf(last.m_ucTo) == 3 &&
          FileOf(last.m_ucFrom) == FileOf(last.m_ucTo))
        passed = last.m_ucFrom + 8;
      if (whiteToMove && (mover & (BLACK | KIND_MASK)) == BLACK_PAWN && RankOf(last.m_ucFrom) == 6 &&
          RankOf(last.m_ucTo) == 4 && FileOf(last.m_ucFrom) == FileOf(last.m_ucTo))
        passed = last.m_ucFrom - 8;
    }
  }
  if (passed < 0) {
    buffer[n++] = '-';
  } else {
    buffer[n++] = static_cast<char>('a' + FileOf(passed));
    buffer[n++] = static_cast<char>('1' + RankOf(passed));
  }

  // Steps 5 and 6: the halfmove clock, always 0, and the move number
  const int number = moveNumber != 0 ? moveNumber : (board->m_usRootPlies - board->m_usPliesLeft) / 2 + 1;
  std::snprintf(buffer + n, FEN_BUFFER_SIZE - n, " 0 %d", number);
  return buffer;
}

std::string GetFenString(const TChessboard* board, bool placementOnly) {
  char buffer[FEN_BUFFER_SIZE];
  return WriteFen(board, buffer, placementOnly, 0);
}

bool ReadFenCastlingField(std::string_view field, std::uint8_t& granted) {
  granted = 0;
  if (field == "-") return true;
  std::size_t next = 0;  // a letter may follow only those listed before it
  for (const char c : field) {
    while (next < std::size(CASTLING_LETTERS) && CASTLING_LETTERS[next].m_cLetter != c) ++next;
    if (next == std::size(CASTLING_LETTERS)) return false;
    // Stepping past the matched letter rejects repeats and wrong order: "Kq" takes next to 1 and
    // then to 4, while in "qK" the q already leaves it at 4 and the K fails.
    granted |= CASTLING_LETTERS[next++].m_ucRight;
  }
  return !field.empty();
}

std::string FenCastlingField(std::uint8_t rights) {
  std::string field;
  for (const TCastlingLetter& letter : CASTLING_LETTERS)
    if (rights & letter.m_ucRight) field += letter.m_cLetter;
  return field.empty() ? "-" : field;
}

bool IsFenCounterField(std::string_view field) {
  return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
}
