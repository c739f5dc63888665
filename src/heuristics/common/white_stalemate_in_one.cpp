#include "heuristics/common/white_stalemate_in_one.h"

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/short_square_list.h"
#include "predicates/blocked_figures.h"
#include "predicates/pinning_moves.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_moves_to_square.h"
#include "predicates/white_side_captures.h"

namespace {

// The outcome of trying a list of White moves.
enum class TTrial : std::uint8_t { kStalemate, kNone, kNoPly };

// The move made on the child slot is legal, leaves Black out of check and
// without a legal move (a pass in one-colour play counts as one).
bool IsBlackStalematedAfter(TChessboard* child) {
  if (child->m_cBlackKingChecker != CHECKER_NONE) return false;
  TMove replies[MAX_MOVES];
  return DropIllegalBlackMoves(child, replies, ListBlackRepliesOfSide(child, replies)) == 0;
}

TTrial TryForStalemate(TChessboard* board, const TMove* moves, int count) {
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return TTrial::kNoPly;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) != MAKE_MOVE_REFUSED && IsBlackStalematedAfter(child)) return TTrial::kStalemate;
  }
  return TTrial::kNone;
}

bool TryEveryWhiteMove(TChessboard* board) {
  TMove moves[MAX_MOVES];
  return TryForStalemate(board, moves, ListWhiteMovesOfSide(board, moves)) == TTrial::kStalemate;
}

int BlackFigures(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_BLACK_KNIGHTS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_QUEENS];
}

// Room for every man a board can hold besides the two kings.
using TMobileMen = TSquareList<62>;

// The Black men besides the king, a1 to h8, that are neither frozen by a
// pin nor walled in by their own men.
TMobileMen ListMobileBlackMen(const TChessboard* board) {
  TMobileMen men{};
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code) || code == BLACK_KING) continue;
    if (IsBlackFigureFrozenByPin(board, FileOf(s), RankOf(s)) || IsBlackFigureBlocked(board, FileOf(s), RankOf(s)))
      continue;
    men.Add(static_cast<std::uint8_t>(s));
  }
  return men;
}

// A slider of the line could pin the man: it stands on the Black king's
// file or rank and is no rook or queen with White holding one, or on a
// diagonal of the king and is no bishop or queen with White holding one.
// Men between are not asked here; the pinning-move list sees to them.
bool MayBePinned(const TChessboard* board, int man) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  const TFigureCode code = board->m_ucSquares[man];
  const int df = FileOf(man) - board->m_cBlackKingFile;
  const int dr = RankOf(man) - board->m_cBlackKingRank;
  if (df == 0 || dr == 0)
    return (code & BLACK_ROOK_OR_QUEEN) != BLACK_ROOK_OR_QUEEN && c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] > 0;
  if (df == dr || df == -dr)
    return (code & BLACK_BISHOP_OR_QUEEN) != BLACK_BISHOP_OR_QUEEN && c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] > 0;
  return false;
}

}  // namespace

// While Black still has a mobile figure, a stalemate must take the last
// moves of every mobile man away, and a figure that is neither frozen by a
// pin nor walled in by its own men keeps a move until it is captured or
// pinned. So only captures and pinning moves are tried then, which is far
// cheaper than every White move with every Black answer. What it misses: a
// quiet move that blocks a mobile pawn's push, and pins of men other than
// the one below. The caller asks only to keep a register answer from
// standing where Black would be stalemated; a miss lets that heuristic
// answer stand, which the search verifies elsewhere. With no figure, or no
// mobile man, every White move is tried.
//
// A pin stalemates only when it freezes the last mobile man, so the
// pinning moves of one man are tried: those of the last man a slider could
// pin, or the captures again when there is none.
bool CanWhiteStalemateInOne(TChessboard* board) {
  // Step 1: with no Black figure, every move is tried.
  if (BlackFigures(board) == 0) return TryEveryWhiteMove(board);

  // Step 2: the men that can still move.
  const TMobileMen mobile = ListMobileBlackMen(board);
  if (mobile.m_ucCount == 0) return TryEveryWhiteMove(board);

  // Step 3: the captures, or with a single figure the moves onto the first
  // mobile man's square.
  TMove moves[MAX_MOVES];
  int count = BlackFigures(board) == 1 ? GenerateWhiteMovesToSquare(board, moves, mobile.m_ucSquares[0])
                                       : ListWhiteCaptures(board, moves);
  const TTrial captures = TryForStalemate(board, moves, count);
  if (captures != TTrial::kNone) return captures == TTrial::kStalemate;

  // Step 4: the moves that pin the last man a slider could pin.
  for (const std::uint8_t man : mobile)
    if (MayBePinned(board, man)) count = GenerateWhiteMovesPinningBlackMan(board, moves, FileOf(man), RankOf(man));
  return TryForStalemate(board, moves, count) == TTrial::kStalemate;
}
