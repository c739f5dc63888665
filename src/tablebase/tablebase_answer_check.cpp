#include "tablebase/tablebase_answer_check.h"

#include <array>
#include <cstdint>
#include <string>

#include "board/board_geometry.h"
#include "board/fen_placement.h"
#include "board/figure_codes.h"
#include "board/line_rights.h"
#include "board/move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "problem/shown_board_moves.h"

namespace {

constexpr int KEY_FIELDS = 6;
constexpr int NO_EN_PASSANT = -1;
constexpr int RANK_3 = 2;
constexpr int RANK_6 = 5;
constexpr int RANK_STEP = 8;
constexpr int CASTLING_STEP = 2;

struct TKeyFields {
  std::string_view m_Placement;
  bool m_bWhiteToMove = true;
  std::uint8_t m_ucCastling = 0;  // CASTLE_* bits the key grants
  int m_iEnPassant = NO_EN_PASSANT;
};

// The square a double step passed over: on the third rank when Black is to
// move, on the sixth when White is.
bool ReadEnPassant(std::string_view text, bool whiteToMove, int& square) {
  square = NO_EN_PASSANT;
  if (text == "-") return true;
  if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return false;
  const int rank = text[1] - '1';
  if (rank != (whiteToMove ? RANK_6 : RANK_3)) return false;
  square = SquareAt(text[0] - 'a', rank);
  return true;
}

bool ReadKey(std::string_view key, TKeyFields& fields) {
  std::array<std::string_view, KEY_FIELDS> parts;
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = key.find('_', start);
    if (count == parts.size()) return false;
    parts[count++] = key.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (count != parts.size() || parts[0].empty()) return false;
  if (parts[1] != "w" && parts[1] != "b") return false;
  fields.m_Placement = parts[0];
  fields.m_bWhiteToMove = parts[1] == "w";
  return ReadFenCastlingField(parts[2], fields.m_ucCastling) &&
         ReadEnPassant(parts[3], fields.m_bWhiteToMove, fields.m_iEnPassant) && IsFenCounterField(parts[4]) &&
         IsFenCounterField(parts[5]);
}

// The castling right a move would use, or 0 when it is no castling.
std::uint8_t CastlingOf(const TChessboard* board, const TTablebaseMove& move) {
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  const TFigureCode man = board->m_ucSquares[from];
  const bool sideways = RankOf(from) == RankOf(to) && (to - from == CASTLING_STEP || from - to == CASTLING_STEP);
  if (!sideways) return 0;
  if (man == WHITE_KING && from == E1) return to > from ? CASTLE_WHITE_SHORT : CASTLE_WHITE_LONG;
  if (man == BLACK_KING && from == E8) return to > from ? CASTLE_BLACK_SHORT : CASTLE_BLACK_LONG;
  return 0;
}

// The side to move on the board has a legal move; make-move decides.
bool HasLegalMove(TChessboard* board) {
  const bool white = board->IsWhiteToMove();
  TMove moves[MAX_MOVES];
  for (const int square : board_geometry::kAllSquares) {
    const TFigureCode man = board->m_ucSquares[square];
    if (white ? !IsWhite(man) : !IsBlack(man)) continue;
    const std::uint8_t count =
        white ? GenerateWhiteFigureMoves(board, square, moves) : GenerateBlackFigureMoves(board, square, moves);
    for (int i = 0; i < count; ++i)
      if (TryMakeMoveOnBoard(board, moves[i])) return true;
  }
  return false;
}

bool InCheck(const TChessboard* board) {
  return (board->IsWhiteToMove() ? board->m_cWhiteKingChecker : board->m_cBlackKingChecker) != CHECKER_NONE;
}

// The move's claim (for the side to move after it) against the position
// after it, which decides itself when it is a mate or a stalemate.
bool ClaimAgreesWithEnding(TChessboard* after, const TTablebaseMove& move) {
  const bool matedNow = move.m_cCategory == TB_LOSS && move.m_shDtm == 0;
  if (HasLegalMove(after)) return !matedNow;
  if (InCheck(after)) return move.m_cCategory == TB_LOSS && (move.m_shDtm == 0 || move.m_shDtm == TB_DTM_NONE);
  return move.m_cCategory == TB_DRAW;
}

}  // namespace

TChessboard* TTablebaseAnswerCheck::SetUpKey(std::string_view key, std::uint8_t& castling) {
  TKeyFields fields;
  if (!ReadKey(key, fields)) return nullptr;
  castling = fields.m_ucCastling;
  // A board without a context is the root of its own line: its rights are
  // those of the kings and rooks on their home squares.
  TChessboard placed;
  if (!ReadFenPlacement(fields.m_Placement, placed.m_ucSquares)) return nullptr;
  const std::uint8_t possible = CastlingRightsFromHistory(&placed);
  if ((fields.m_ucCastling & ~possible) != 0) return nullptr;
  const std::string rights = FenCastlingField(possible);

  TChessboard* board = m_Line.Board();
  if (fields.m_iEnPassant == NO_EN_PASSANT) {
    const std::string fen = std::string(fields.m_Placement) + (fields.m_bWhiteToMove ? " w " : " b ") + rights + " -";
    return m_Line.SetUp(fen).empty() ? board : nullptr;
  }
  // The root board knows no previous move: the line starts one ply
  // earlier, with the pawn on its home square, and makes the double step.
  const int passed = fields.m_iEnPassant;
  const int landed = fields.m_bWhiteToMove ? passed - RANK_STEP : passed + RANK_STEP;
  const int home = fields.m_bWhiteToMove ? passed + RANK_STEP : passed - RANK_STEP;
  const TFigureCode pawn = fields.m_bWhiteToMove ? BLACK_PAWN : WHITE_PAWN;
  if (placed.m_ucSquares[landed] != pawn || placed.m_ucSquares[passed] != EMPTY || placed.m_ucSquares[home] != EMPTY)
    return nullptr;
  placed.m_ucSquares[home] = pawn;
  placed.m_ucSquares[landed] = EMPTY;
  char buffer[FEN_BUFFER_SIZE];
  const std::string before =
      std::string(WriteFen(&placed, buffer, true)) + (fields.m_bWhiteToMove ? " b " : " w ") + rights + " -";
  if (!m_Line.SetUp(before).empty() || !TryMakeMoveOnBoard(board, MakeMove(home, landed))) return nullptr;
  return ChildSlotOf(board);
}

bool TTablebaseAnswerCheck::MakeAnswerMove(TChessboard* board, std::uint8_t castling, const TTablebaseMove& move) {
  if (move.m_ucFrom >= 64 || move.m_ucTo >= 64) return false;
  const std::uint8_t castlingRight = CastlingOf(board, move);
  if (castlingRight != 0 && (castling & castlingRight) == 0) return false;
  return TryMakeMoveOnBoard(board, MakeMove(move.m_ucFrom, move.m_ucTo, move.m_ucPromotion & MOVE_PROMOTION_MASK));
}

bool TTablebaseAnswerCheck::Fits(std::string_view key, const TTablebaseResult& result) {
  std::uint8_t castling = 0;
  TChessboard* board = SetUpKey(key, castling);
  if (board == nullptr) return false;
  for (const TTablebaseMove& move : result.m_vMoves)
    if (!MakeAnswerMove(board, castling, move)) return false;
  return true;
}

bool TTablebaseAnswerCheck::AgreesWithEndings(std::string_view key, const TTablebaseResult& result) {
  std::uint8_t castling = 0;
  TChessboard* board = SetUpKey(key, castling);
  if (board == nullptr) return false;
  for (const TTablebaseMove& move : result.m_vMoves)
    if (!MakeAnswerMove(board, castling, move) || !ClaimAgreesWithEnding(ChildSlotOf(board), move)) return false;
  return true;
}
