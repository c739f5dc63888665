#include "problem/move_notation.h"

#include <algorithm>
#include <cstring>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/chess_exception.h"
#include "board/evasions.h"
#include "board/knight_tables.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_text.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "board/text_helpers.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/position_legality.h"

using board_geometry::Sign;

namespace {

constexpr const char* IMPROPER_MOVE = "Improper move description";
constexpr const char* ILLEGAL_MOVE = "Illegal move";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsFileLetter(char c) { return (c >= 'a' && c <= 'h') || (c >= 'A' && c <= 'H'); }
bool IsRankDigit(char c) { return c >= '1' && c <= '8'; }

char FileChar(int square) { return static_cast<char>('a' + FileOf(square)); }
char RankChar(int square) { return static_cast<char>('1' + RankOf(square)); }

// Every square strictly between a and b (on one line) is empty.
bool LineClear(const TChessboard* board, int a, int b) {
  const int df = Sign(FileOf(b) - FileOf(a));
  const int dr = Sign(RankOf(b) - RankOf(a));
  int file = FileOf(a) + df, rank = RankOf(a) + dr;
  while (SquareAt(file, rank) != b) {
    if (board->m_ucSquares[SquareAt(file, rank)] != EMPTY) return false;
    file += df;
    rank += dr;
  }
  return true;
}

using board_geometry::OnOneDiagonal;
using board_geometry::OnOneFileOrRank;

// Whether the man of this code on `from` could reach `to` in `before`.
bool CouldReach(const TChessboard* before, TFigureCode code, int from, int to) {
  const int kind = KindOf(code);
  if (kind == KIND_PAWN) {
    const int ahead = IsWhite(code) ? 1 : -1;
    const int df = FileOf(to) - FileOf(from);
    return RankOf(to) - RankOf(from) == ahead && (df == 1 || df == -1) && before->m_ucSquares[to] != EMPTY;
  }
  if (kind == KIND_KNIGHT) return IsKnightJump(from, to);
  if ((kind & KIND_BISHOP) && OnOneDiagonal(from, to) && LineClear(before, from, to)) return true;
  if ((kind & KIND_ROOK) && OnOneFileOrRank(from, to) && LineClear(before, from, to)) return true;
  return false;
}

void AppendSquare(std::string& text, int square) {
  text += FileChar(square);
  text += RankChar(square);
}

// Walks the line from the board up to its root; true when a move of it
// ended on the square.
bool LineLandedOn(const TChessboard* board, int square) {
  const TChessboard* root = board->m_pSearchContext ? board->m_pSearchContext->m_State->m_Line.m_pRootNode : nullptr;
  for (const TChessboard* b = board; b != nullptr && b != root && b->m_pParent != nullptr; b = b->m_pParent)
    if (b->m_LastMove.m_ucTo == square) return true;
  return false;
}

// A separator-less long form ("e2e4", "Ng1f3", "e7e8Q") gets its '-'.
std::string WithSeparator(const std::string& text) {
  const std::size_t start = text.size() >= 5 && IsAsciiLetter(text[0]) && IsFileLetter(text[1]) ? 1 : 0;
  if (text.size() < start + 4) return {};
  const bool squares = IsFileLetter(text[start]) && IsRankDigit(text[start + 1]) && IsFileLetter(text[start + 2]) &&
                       IsRankDigit(text[start + 3]);
  const std::size_t rest = text.size() - start - 4;
  if (!squares || rest > 1 || (rest == 1 && !IsAsciiLetter(text.back()))) return {};
  return text.substr(0, start + 2) + "-" + text.substr(start + 2);
}

}  // namespace

int CountOtherMovers(const TChessboard* board, std::uint8_t (&out)[64]) {
  const TChessboard* parent = board->m_pParent;
  const TChessboard* before = parent ? parent : board;
  const TMove move = board->m_LastMove;
  if (move.m_ucFrom > 63 || move.m_ucTo > 63) return 0;
  // Step 1: the man that moved; a king has no rival
  const TFigureCode mover = parent ? parent->m_ucSquares[move.m_ucFrom] : board->m_ucSquares[move.m_ucTo];
  if (mover == EMPTY || KindOf(mover) == KIND_KING) return 0;
  int count = 0;
  // Step 2: the other men of its kind that stood still and could have reached the square
  for (const int square : board_geometry::kAllSquares) {
    if (square == move.m_ucTo || square == move.m_ucFrom || board->m_ucSquares[square] != mover) continue;
    if (before->m_ucSquares[square] != mover) continue;
    if (!CouldReach(before, mover, square, move.m_ucTo)) continue;
    // Step 3: a man pinned to its king could not have gone there.
    const bool allowed = IsWhite(mover) ? PinRuleAllowsWhiteMove(before, square, move.m_ucTo)
                                        : PinRuleAllowsBlackMove(before, square, move.m_ucTo);
    if (!allowed) continue;
    // Step 4: list the rival
    out[count++] = static_cast<std::uint8_t>(square);
  }
  return count;
}

void ShortMoveText(const TChessboard* board, char (&out)[SHORT_MOVE_TEXT_SIZE]) {
  const std::string text = ShortMoveText(board);
  std::memcpy(out, text.c_str(), text.size() + 1);
}

std::string ShortMoveText(const TChessboard* board) {
  // Step 1: the move that led to this board
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr) return {};
  const TMove move = board->m_LastMove;
  const int from = move.m_ucFrom, to = move.m_ucTo;
  if (from > 63 || to > 63) return {};
  // Step 2: the from-square's file, rank or whole square, as far as rivals make it needed
  std::uint8_t others[64];
  const int otherCount = CountOtherMovers(board, others);
  std::string disambiguation;
  bool wholeSquare = false;
  if (otherCount == 1) {
    disambiguation = FileOf(others[0]) == FileOf(from) ? RankChar(from) : FileChar(from);
  } else if (otherCount >= 2) {
    AppendSquare(disambiguation, from);
    wholeSquare = true;
  }
  // Step 3: a promoted man is written as the pawn it was
  TFigureCode mover = board->m_ucSquares[to];
  if (move.PromotionKind() != 0) mover = static_cast<TFigureCode>((mover & (WHITE | BLACK)) | KIND_PAWN);
  // Step 4: castling
  const int fileStep = FileOf(to) - FileOf(from);
  if (KindOf(mover) == KIND_KING && (fileStep == 2 || fileStep == -2)) return fileStep > 0 ? "0-0" : "0-0-0";
  // Step 5: the man's letter (a pawn has none) and the from-square part
  std::string text;
  if (const char letter = KindLetter(KindLettersNoPawn, KindOf(mover))) text += letter;
  text += disambiguation;
  // Step 6: a capture is marked by the pawn's file or ":"; a whole from-square by "-"
  const bool pawn = KindOf(mover) == KIND_PAWN;
  const bool capture = (parent->m_ucSquares[to] != EMPTY && !move.IsNull()) ||
                       (pawn && fileStep != 0 && parent->m_ucSquares[to] == EMPTY);
  if (capture) {
    if (pawn && disambiguation.empty())
      text += FileChar(from);
    else
      text += ':';
  } else if (wholeSquare) {
    text += '-';
  }
  // Step 7: the to-square and the letter of a promotion
  AppendSquare(text, to);
  if (move.PromotionKind() != 0) {
    if (const char letter = KindLetter(KindLettersNoPawn, move.PromotionKind())) text += letter;
  }
  return text;
}

std::string DefencesText(const TChessboard* board) {
  // Step 1: only at the end of the line
  if (board->m_usPliesLeft != 0) return {};
  // Step 2: the last move gave no mate; nothing more unless Black is in check
  std::string text = PickLanguageText("Ostatni ruch, brak mata. ", "Last move, no mate. ", "Останній хід, без мату. ");
  if (board->m_cBlackKingChecker == CHECKER_NONE) return text;
  // Step 3: list Black's legal answers to the check
  TChessboard scratch = *board;
  TMove moves[MAX_MOVES];
  std::uint8_t count = GenerateBlackEvasions(&scratch, moves);
  count = DropIllegalBlackMoves(&scratch, moves, count);
  text += count == 1 ? PickLanguageText("Obrona: ", "Defence: ", "Оборони: ")
                     : PickLanguageText("Obrony: ", "Defences: ", "Оборону: ");
  for (int i = 0; i < count; ++i) {
    const TMove& move = moves[i];
    const TFigureCode figure = board->m_ucSquares[move.m_ucFrom];
    const bool capture = board->m_ucSquares[move.m_ucTo] != EMPTY ||
                         (KindOf(figure) == KIND_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo));
    char moveText[MOVE_TEXT_SIZE];
    Move2String(move, moveText, figure, capture);
    if (i > 0) text += ", ";
    text += moveText;
  }
  return text;
}

TMove ParseMoveText(TChessboard* board, std::string_view input) {
  // Step 1: trim the text; an empty one is no move
  if (input.empty()) throw ChessException("Empty string");
  const std::size_t originalLength = input.size();
  std::string text = TrimSpaces(input);
  if (text.empty()) throw ChessException("Empty string");
  const bool white = board->IsWhiteToMove();

  // Step 2: the capture sign, which cannot come first
  std::size_t captureSign = text.find(':');
  if (captureSign == std::string::npos) captureSign = text.find('x');
  if (captureSign == 0) throw ChessException(IMPROPER_MOVE);

  // Step 3: only the long form is read; one written without its separator is read as if it had one.
  const std::string separated = WithSeparator(text);
  if (!separated.empty()) {
    text = separated;
  } else if (text[0] != '0') {
    const bool letterBeforeSign = captureSign != std::string::npos && IsAsciiLetter(text[captureSign - 1]);
    if (letterBeforeSign || originalLength <= 4) throw ChessException("Short notation not supported.");
  }

  // Step 4: read the squares of the move
  TMove move{};
  String2Move(move, text, white);
  const TFigureCode own = white ? WHITE : BLACK;
  const TFigureCode other = white ? BLACK : WHITE;
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const TFigureCode man = board->m_ucSquares[from];

  if (text[0] == '0') {
    // Step 9: castling needs its right, an unmoved king and rook, empty squares between and a safe way for the king
    const std::uint8_t rights = CastlingRightsFromHistory(board);
    const bool shortSide = to > from;
    const std::uint8_t needed = white ? (shortSide ? CASTLE_WHITE_SHORT : CASTLE_WHITE_LONG)
                                      : (shortSide ? CASTLE_BLACK_SHORT : CASTLE_BLACK_LONG);
    if ((rights & needed) == 0 || LineLandedOn(board, from) || LineLandedOn(board, shortSide ? from + 3 : from - 4))
      throw ChessException(ILLEGAL_MOVE);
    // The squares between king and rook must be empty: the make-move takes
    // that as given.
    const int rookSquare = shortSide ? from + 3 : from - 4;
    for (int square = std::min(from, rookSquare) + 1; square < std::max(from, rookSquare); ++square)
      if (board->m_ucSquares[square] != EMPTY) throw ChessException(ILLEGAL_MOVE);
    const int rank = RankOf(from);
    const int passed = shortSide ? from + 1 : from - 1;
    for (const int square : {from, passed}) {
      const bool attacked = white ? IsSquareAttackedByBlack(board, FileOf(square), rank)
                                  : IsSquareAttackedByWhite(board, FileOf(square), rank);
      if (attacked) throw ChessException(ILLEGAL_MOVE);
    }
  } else {
    // Step 5: the man on the from-square must be the named piece, or an own pawn, and not land on an own man
    const bool pieceLetter = text.size() > 3 && IsAsciiLetter(text[0]) && IsAsciiLetter(text[1]);
    if (pieceLetter) {
      std::uint8_t kind;
      try {
        kind = FigureTypeFromLetter(text[0]);
      } catch (...) {
        throw ChessException(IMPROPER_MOVE);
      }
      if (man != (own | kind)) throw ChessException(IMPROPER_MOVE);
    } else if (KindOf(man) != KIND_PAWN || (man & own) == 0) {
      throw ChessException(IMPROPER_MOVE);
    }
    if ((board->m_ucSquares[to] & own) != 0) throw ChessException(IMPROPER_MOVE);

    // Step 6: the man must reach the square: by its attack, or a pawn by a push
    TAttackerList attackers;
    const std::uint8_t attackerCount = white ? ListWhiteAttackersForExchange(board, FileOf(to), RankOf(to), attackers)
                                             : ListBlackAttackersForExchange(board, FileOf(to), RankOf(to), attackers);
    bool geometry = false;
    for (int i = 0; i < attackerCount && !geometry; ++i) geometry = attackers[i] == from;
    const bool pawn = KindOf(man) == KIND_PAWN;
    if (!geometry) {
      const int ahead = white ? 1 : -1;
      const int startRank = white ? 1 : 6;
      const int rankStep = RankOf(to) - RankOf(from);
      const bool push = pawn && FileOf(to) == FileOf(from) && board->m_ucSquares[to] == EMPTY &&
                        (rankStep == ahead || (rankStep == 2 * ahead && RankOf(from) == startRank &&
                                               board->m_ucSquares[from + 8 * ahead] == EMPTY));
      if (!push) throw ChessException(ILLEGAL_MOVE);
    }
    // Step 7: a pawn moving aside onto no opposing man must take en passant
    if (pawn && FileOf(to) != FileOf(from) && (board->m_ucSquares[to] & other) == 0) {
      const TChessboard* parent = board->m_pParent;
      const TMove last = board->m_LastMove;
      const int passedFrom = to + 8 * (white ? 1 : -1);
      const int passedTo = to - 8 * (white ? 1 : -1);
      const bool enPassant = parent != nullptr && last.m_ucFrom == passedFrom && last.m_ucTo == passedTo &&
                             KindOf(board->m_ucSquares[passedTo]) == KIND_PAWN &&
                             (board->m_ucSquares[passedTo] & other) != 0;
      if (!enPassant) throw ChessException(ILLEGAL_MOVE);
    }
    // Step 8. A pawn reaching its last rank must name a man to become, and
    // only a man it may become.
    const int lastRank = white ? 7 : 0;
    const std::uint8_t promotion = move.PromotionKind();
    if (promotion != 0 && (!pawn || RankOf(to) != lastRank)) throw ChessException(ILLEGAL_MOVE);
    if (pawn && RankOf(to) == lastRank && (promotion == 0 || promotion == KIND_KING || promotion == KIND_PAWN))
      throw ChessException(ILLEGAL_MOVE);
  }

  // Step 10: at the end of the line the move is only read; elsewhere it must be made without refusal
  if (board->m_usPliesLeft == 0) return move;
  if (!EnsureSearchContext(board) || board->m_usPliesLeft > MAX_SEARCH_PLIES) throw ChessException(ILLEGAL_MOVE);
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  const std::uint8_t made = white ? MakeWhiteMove(child, move) : MakeBlackMove(child, move, false);
  if (made == MAKE_MOVE_REFUSED) throw ChessException(ILLEGAL_MOVE);
  return move;
}

int CountLetters(std::string_view text) {
  int count = 0;
  for (const char c : text) count += IsAsciiLetter(c) ? 1 : 0;
  return count;
}
