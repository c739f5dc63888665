#include "board/perft.h"

#include <cassert>
#include <sstream>

#include "board/board_summary.h"
#include "board/evasions.h"
#include "board/fen_placement.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/solve_control.h"

namespace {

// Room for every pseudo-legal move of one side (at most 218 legal moves in
// chess; pseudo-legal counts stay below MAX_MOVES for any position that
// RecomputeChessboardSummary accepts).
constexpr int kMoveRoom = 256;

int GenerateAll(const TChessboard* board, TMove* out) {
  bool truncated = false;
  const int count = GenerateAllMoves(board, out, kMoveRoom, &truncated);
  assert(!truncated);
  return count;
}

// Makes the move on the board's child slot; null when make-move refused it.
TChessboard* MakeOnChild(TChessboard* board, TMove move) {
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  const std::uint8_t result = board->IsWhiteToMove() ? MakeWhiteMove(child, move) : MakeBlackMove(child, move, 0);
  // 255 (made, line doubtful) is still a legal move: perft counts it.
  return result != 0 ? child : nullptr;
}

}  // namespace

TPerftRoot::TPerftRoot() {
  AttachSolveControl(&m_Board, &m_Control);
  m_Board.m_pSearchContext->m_State->m_Line.m_pOwnerNode = &m_Board;
  m_Board.m_pSearchContext->m_State->m_Line.m_pRootNode = &m_Board;
}

TPerftRoot::~TPerftRoot() { FreeSearchContext(&m_Board); }

std::string TPerftRoot::SetUp(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side = "w", castling = "-", enPassant = "-";
  in >> placement >> side >> castling >> enPassant;
  if (placement.empty()) return "Empty FEN.";

  if (!ReadFenPlacement(placement, m_Board.m_ucSquares)) return "Malformed piece placement.";
  if (side != "w" && side != "b") return "Side to move must be w or b.";

  // Plenty of plies so that no depth runs out of the stack; White moves on odd plies.
  const std::uint16_t plies = side == "w" ? 101 : 100;
  m_Board.m_usPliesLeft = m_Board.m_usRootPlies = plies;
  m_Control.m_nPlies = plies;
  if (!RecomputeChessboardSummary(&m_Board, true)) return "The position is not legal.";
  const bool sideNotToMoveInCheck =
      side == "w" ? m_Board.m_cBlackKingChecker != CHECKER_NONE : m_Board.m_cWhiteKingChecker != CHECKER_NONE;
  if (sideNotToMoveInCheck) return "The side not to move is in check.";

  // The board has no castling field: a king and rook on their home squares
  // can castle, and nothing else can.
  const auto& sq = m_Board.m_ucSquares;
  const bool whiteKingHome = sq[4] == WHITE_KING, blackKingHome = sq[60] == BLACK_KING;
  std::string implied;
  if (whiteKingHome && sq[7] == WHITE_ROOK) implied += 'K';
  if (whiteKingHome && sq[0] == WHITE_ROOK) implied += 'Q';
  if (blackKingHome && sq[63] == BLACK_ROOK) implied += 'k';
  if (blackKingHome && sq[56] == BLACK_ROOK) implied += 'q';
  if (implied.empty()) implied = "-";
  std::string given = castling;
  if (given != "-") {
    std::string ordered;
    for (char c : std::string("KQkq"))
      if (given.find(c) != std::string::npos) ordered += c;
    if (ordered.size() != given.size()) return "Malformed castling field.";
    given = ordered;
  }
  if (given != implied) {
    std::ostringstream why;
    why << "Castling field " << castling << " disagrees with the men on their home squares (the board can only carry "
        << implied << ").";
    return why.str();
  }
  if (enPassant != "-") return "An en-passant square cannot be carried by a root board without a previous move.";
  return {};
}

namespace {

// The walk with the side fixed at compile time: every child is made on the
// one child slot of the node, which a move does not change.
template <bool White>
std::uint64_t PerftOf(TChessboard* board, int depth) {
  TMove moves[kMoveRoom];
  const int count = GenerateAll(board, moves);
  TChessboard* const child = ChildSlotOf(board);
  std::uint64_t nodes = 0;
  for (int i = 0; i < count; ++i) {
    *child = *board;
    child->m_pParent = board;
    // 255 (made, line doubtful) is still a legal move: perft counts it.
    const std::uint8_t result = White ? MakeWhiteMove(child, moves[i]) : MakeBlackMove(child, moves[i], 0);
    if (result == 0) continue;
    nodes += depth == 1 ? 1 : PerftOf<!White>(child, depth - 1);
  }
  return nodes;
}

}  // namespace

std::uint64_t PerftThroughMakeMove(TChessboard* board, int depth) {
  if (depth == 0) return 1;
  return board->IsWhiteToMove() ? PerftOf<true>(board, depth) : PerftOf<false>(board, depth);
}

std::uint64_t PerftThroughLegalFilter(TChessboard* board, int depth, std::uint64_t* refusedByMakeMove) {
  if (depth == 0) return 1;
  TMove moves[kMoveRoom];
  int count = GenerateAll(board, moves);
  count = board->IsWhiteToMove() ? DropIllegalWhiteMoves(board, moves, static_cast<std::uint8_t>(count))
                                 : DropIllegalBlackMoves(board, moves, static_cast<std::uint8_t>(count));
  if (depth == 1 && !refusedByMakeMove) return static_cast<std::uint64_t>(count);
  std::uint64_t nodes = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = MakeOnChild(board, moves[i]);
    if (!child) {
      if (refusedByMakeMove) ++*refusedByMakeMove;
      continue;
    }
    nodes += PerftThroughLegalFilter(child, depth - 1, refusedByMakeMove);
  }
  return nodes;
}

std::vector<TPerftDivideEntry> PerftDivide(TChessboard* board, int depth) {
  std::vector<TPerftDivideEntry> entries;
  if (depth < 1) return entries;
  TMove moves[kMoveRoom];
  const int count = GenerateAll(board, moves);
  for (int i = 0; i < count; ++i)
    if (TChessboard* child = MakeOnChild(board, moves[i]))
      entries.push_back({moves[i], PerftThroughMakeMove(child, depth - 1)});
  return entries;
}

std::string PerftMoveText(TMove move) {
  std::string text;
  text += static_cast<char>('a' + FileOf(move.m_ucFrom));
  text += static_cast<char>('1' + RankOf(move.m_ucFrom));
  text += static_cast<char>('a' + FileOf(move.m_ucTo));
  text += static_cast<char>('1' + RankOf(move.m_ucTo));
  switch (move.PromotionKind()) {
    case KIND_QUEEN:
      text += 'q';
      break;
    case KIND_ROOK:
      text += 'r';
      break;
    case KIND_BISHOP:
      text += 'b';
      break;
    case KIND_KNIGHT:
      text += 'n';
      break;
    default:
      break;
  }
  return text;
}
