/*
 * Searches whether a chosen White man can win a Black pawn within a few plies. The entry point
 * switches on the side to move: with White to move one working move is enough, with Black to move
 * every legal reply must fail, and the two sides call each other through it with one ply less.
 * Each try is played on a child slot that is copied afresh. The two-pawn question shares the pawns
 * out between the king and one figure and runs this search for each.
 */
#include "heuristics/filter/black_pawn_catching.h"

#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/filter/white_figure_capture_tests.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_pin_freeze.h"

namespace {

bool IsOnEdge(int s) { return FileOf(s) == 0 || FileOf(s) == 7 || RankOf(s) == 0 || RankOf(s) == 7; }

// The slider on s may take on p despite a pin: it shares no line with its
// king, or stands on an edge line its king's line leaves right behind it, or
// takes along the line through the king.
bool SliderPinAllowsCapture(const TChessboard* b, int s, int p) {
  const int kf = b->m_cWhiteKingFile, kr = b->m_cWhiteKingRank;
  const int df = FileOf(s) - kf, dr = RankOf(s) - kr;
  // The slider is on no file, rank or diagonal of its king, so no pin is possible.
  if (df != 0 && dr != 0 && std::abs(df) != std::abs(dr)) return true;
  if (IsOnEdge(s)) {
    const bool kingOnEdge = kf == 0 || kf == 7 || kr == 0 || kr == 7;
    if (!kingOnEdge) return true;
    const bool edgeFileOnKingFile = (FileOf(s) == 0 || FileOf(s) == 7) && FileOf(s) == kf;
    if (!edgeFileOnKingFile) {
      if (RankOf(s) != kr) return true;
      if (RankOf(s) != 0 && RankOf(s) != 7) return true;
    }
  }
  // Cross product of the king-slider and slider-pawn directions. King (0,0), slider (2,2), pawn
  // (4,4) gives -4 on both sides, so the capture stays on the pin line; pawn (4,0) gives 4 against
  // -4.
  if ((RankOf(s) - RankOf(p)) * df == (FileOf(s) - FileOf(p)) * dr) return true;
  return !IsPinnedToWhiteKing(b, FileOf(s), RankOf(s));
}

// The last ply: the figure on s takes the pawn on p now and keeps it.
bool CanFigureTakePawnNow(TChessboard* b, int p, int s) {
  const int pf = FileOf(p), pr = RankOf(p);
  if (IsSquareAttackedByBlackWithoutKing(b, pf, pr)) return false;
  // When the Black king could retake, the exchange list must hold a second White man besides the
  // one that captures.
  if (KingDistance(b->BlackKingSquare(), p) == 1) {
    TAttackerList white;
    if (ListWhiteAttackersForExchange(b, pf, pr, white) <= 1) return false;
  }
  const int df = pf - FileOf(s), dr = pr - RankOf(s);
  const TFigureCode c = b->m_ucSquares[s];
  // The product is 2 only for a 1 by 2 jump. A pinned knight cannot stay on its line, so the
  // freeze test settles it.
  if (c == WHITE_KNIGHT) return std::abs(df) * std::abs(dr) == 2 && !IsWhiteFigureFrozenByPin(b, FileOf(s), RankOf(s));
  const bool straight = df == 0 || dr == 0, diagonal = std::abs(df) == std::abs(dr);
  const bool reaches = c == WHITE_QUEEN    ? (straight || diagonal)
                       : c == WHITE_ROOK   ? straight
                       : c == WHITE_BISHOP ? diagonal
                                           : false;
  if (!reaches || !board_geometry::IsWalkClear(b, s, p)) return false;
  return SliderPinAllowsCapture(b, s, p);
}

bool CanKingCatch(TChessboard* b, int p, int s, int t) {
  const int d = KingDistance(s, p);
  if (d == 1) {
    // The king is taken off its square for the test; otherwise it would shield the pawn's square
    // from a slider behind it.
    const TSquareLift lift(b, s);
    return !IsSquareAttackedByBlack(b, FileOf(p), RankOf(p));
  }
  // A king two steps away needs a step, a reply and the capture, so one ply is not enough.
  if (d > 2 || t <= 1) return false;
  TShortSquareList common;
  common.Clear();
  // Squares next to both king and pawn: king on 4 and pawn on 20 share 11, 12 and 13.
  GetCommonNeighbourSquares(s, p, &common);
  for (const std::uint8_t n : common) {
    if (IsWhite(b->m_ucSquares[n])) continue;
    {
      const TSquareLift lift(b, s);
      if (IsSquareAttackedByBlack(b, FileOf(n), RankOf(n))) continue;
    }
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) return false;
    TMove step = MakeMove(s, n);
    if (MakeWhiteMove(child, step) == MAKE_MOVE_MADE && CanWhiteManCatchBlackPawn(child, p, n, t - 1)) return true;
  }
  return false;
}

bool CanFigureCatch(TChessboard* b, int p, int s, int t) {
  if (t <= 1) return CanFigureTakePawnNow(b, p, s);
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(b, moves);
  for (int i = 0; i < n; ++i) {
    if (moves[i].m_ucFrom != s) continue;
    // The slot still holds the previous try, so each move starts from a new copy.
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) return false;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    // Taking the pawn counts only if Black cannot retake; any other move hands the man's new
    // square to the search of Black's replies.
    if (move.m_ucTo == p) {
      if (!CanBlackTakeFigureOn(child, p)) return true;
    } else if (CanWhiteManCatchBlackPawn(child, p, move.m_ucTo, t - 1)) {
      return true;
    }
  }
  return false;
}

bool CanPawnEscapeBlackMoves(TChessboard* b, int p, int s, int t) {
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(b, replies);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(b);
    // Without a child slot the pawn is taken to escape, just as White's side answers no, so a
    // catch is not claimed unproven.
    if (child == nullptr) return true;
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL || reply.m_ucTo == s) return true;
    // The search follows the pawn if it was the man that moved. A pass is excluded so that its
    // from field is not mistaken for the pawn's square.
    const int next = reply.m_ucFrom == p && !reply.IsNull() ? reply.m_ucTo : p;
    if (!CanWhiteManCatchBlackPawn(child, next, s, t - 1)) return true;
  }
  return false;
}

int WhiteFigureSquare(const TChessboard* b) {
  // Counts and piece squares are read only while the lists are valid; otherwise the board is
  // scanned.
  if (!b->m_bWhiteListsValid) {
    for (const int s : board_geometry::kAllSquares)
      if (IsWhite(b->m_ucSquares[s]) && b->m_ucSquares[s] >= WHITE_BISHOP) return s;
    return -1;
  }
  const std::uint8_t* fc = b->m_ucFigureCounts;
  if (fc[FC_WHITE_QUEENS] > 0) return b->m_ucWhiteQueen;
  if (fc[FC_WHITE_ROOKS] > 0) return b->m_ucWhiteRooks[0];
  if (fc[FC_WHITE_BISHOPS] > 0) return b->m_ucWhiteBishops[0];
  if (fc[FC_WHITE_KNIGHTS] > 0) return b->m_ucWhiteKnights[0];
  return -1;
}

}  // namespace

bool CanWhiteManCatchBlackPawn(TChessboard* board, int p, int s, int t) {
  if (!board->IsWhiteToMove()) {
    if (board->m_ucSquares[p] != BLACK_PAWN || board->m_ucSquares[s] == EMPTY) return false;
    return !CanPawnEscapeBlackMoves(board, p, s, t);
  }
  if (board->m_ucSquares[s] == WHITE_KING) return CanKingCatch(board, p, s, t);
  return CanFigureCatch(board, p, s, t);
}

bool CanWhiteCatchBothBlackPawns(TChessboard* board, const TShortSquareList* list) {
  if (list->m_ucCount < 2) return false;
  int pawns = 0;
  for (const std::uint8_t s : *list)
    if (board->m_ucSquares[s] == BLACK_PAWN) ++pawns;
  if (pawns != 2) return false;
  const int figure = WhiteFigureSquare(board);
  // An odd number of plies left gives 3, an even one 2: 5 gives 3, 4 gives 2.
  const int t = (board->m_usPliesLeft & 1) + 2;
  const int king = board->WhiteKingSquare();
  bool kingTaken = false, figureTaken = false;
  for (const std::uint8_t s : *list) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    // Each pawn is offered to the king first. It falls to the figure when the king is already
    // used, too far away or fails, and each man may serve once.
    if (!kingTaken && KingDistance(s, king) <= 2 && CanWhiteManCatchBlackPawn(board, s, king, t)) {
      kingTaken = true;
      continue;
    }
    if (figureTaken || figure < 0 || !CanWhiteManCatchBlackPawn(board, s, figure, t)) return false;
    figureTaken = true;
  }
  return kingTaken && figureTaken;
}
