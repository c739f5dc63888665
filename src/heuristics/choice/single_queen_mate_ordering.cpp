/*
 * Sorts the candidate moves of both sides for the single-queen mate by writing a weight into
 * m_ucExtra, lowest first. For White the weights come from one of three plans: pawn moves first
 * when there is not exactly one queen, confinement towards a corner in the variant, or a queen
 * approach beyond the Black king as seen from the key square. For Black, king moves far from the
 * key square come first, and the function gives up with -1 when a reply does not fit the pattern.
 * Moves are tried on child boards, and equal weights keep their incoming order.
 */
#include "heuristics/choice/single_queen_mate_ordering.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// White's weights are compared as signed bytes, so 0x80 reads as -128 and comes first, while 126
// and 127 come last.
constexpr std::uint8_t kRefusedWhite = 127, kFreeContact = 126, kNoFreeNeighbour = 0x80;
constexpr std::uint8_t kIllegalReply = 255, kFarthestReply = 254;
// The order settles ties: of two free corners equally near the king, the earlier one is kept.
constexpr int kCorners[] = {0, 56, 63, 7};

void SortSigned(TMove* moves, int count) {
  std::stable_sort(moves, moves + count, [](const TMove& a, const TMove& b) {
    return static_cast<std::int8_t>(a.m_ucExtra) < static_cast<std::int8_t>(b.m_ucExtra);
  });
}

bool VariantSet(const TChessboard* board) {
  return StateOf(board).m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant != 0;
}

// Without exactly one queen: White's pawn double steps first, the rest last.
void WeighPawnPlan(const TChessboard* board, int count, TMove* moves) {
  for (int i = 0; i < count; ++i) {
    const bool pawn = board->m_ucSquares[moves[i].m_ucFrom] == WHITE_PAWN;
    // A double step adds 16 to the square, as from 12 to 28, and gets 0. Single steps add 8 and
    // captures 7 or 9, so they get 1.
    moves[i].m_ucExtra = !pawn ? 32 : (moves[i].m_ucTo - moves[i].m_ucFrom < 15 ? 1 : 0);
  }
}

// Black holds no square within two files and two ranks of the corner.
bool IsCornerFree(TChessboard* board, int corner) {
  const int cf = FileOf(corner), cr = RankOf(corner);
  // The squares within reach form the three by three block in the corner, for square 0 the files a
  // to c on ranks 1 to 3.
  for (int f = 0; f < 8; ++f)
    for (int r = 0; r < 8; ++r)
      if (Abs(f - cf) <= 2 && Abs(r - cr) <= 2 && CanBlackCaptureOnSquare(board, f, r)) return false;
  return true;
}

// The variant: each move weighed by how far the Black king's free
// neighbour squares reach from the chosen corner after it.
void WeighTowardCorner(TChessboard* board, int count, TMove* moves) {
  const int king = board->BlackKingSquare();
  int corner = -1;
  // Only a strictly nearer corner replaces the one held. If none is free, corner stays -1 and
  // every free neighbour below counts as reach 0.
  for (const int c : kCorners)
    if ((corner < 0 || KingDistance(c, king) < KingDistance(corner, king)) && IsCornerFree(board, c)) corner = c;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    TMove move = moves[i];
    if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) {
      moves[i].m_ucExtra = kRefusedWhite;
      continue;
    }
    const int to = moves[i].m_ucTo;
    // The Black king could take an undefended man beside him, so such a move goes behind all but
    // the refused ones.
    if (KingDistance(to, king) == 1 && !IsSquareAttackedByWhite(child, FileOf(to), RankOf(to))) {
      moves[i].m_ucExtra = kFreeContact;
      continue;
    }
    int widest = -1;
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int f = FileOf(king) + df, r = RankOf(king) + dr;
        if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsSquareAttackedByWhite(child, f, r)) continue;
        // With corner a1, a free c3 counts 2 + 2 = 4 and a free a2 counts 1; the largest value
        // becomes the weight, so moves that hold the king close to the corner come first.
        const int reach = corner < 0 ? 0 : Abs(f - FileOf(corner)) + Abs(r - RankOf(corner));
        widest = std::max(widest, reach);
      }
    // A king with no free neighbour puts the move first, whether or not he is in check.
    moves[i].m_ucExtra = widest < 0 ? kNoFreeNeighbour : static_cast<std::uint8_t>(widest);
  }
}

// The plain plan: the queen's moves weighed by their nearness to the square
// just beyond the Black king as seen from the key square.
void WeighTowardKeySquare(const TChessboard* board, int count, TMove* moves, int key, bool attacked, int tf, int tr) {
  const int bf = board->m_cBlackKingFile, br = board->m_cBlackKingRank;
  const int kf = FileOf(key), kr = RankOf(key);
  const int sf = Sign(bf - kf), sr = Sign(br - kr);
  const bool fileStepOn = OnBoard(bf + sf, 0), rankStepOn = OnBoard(0, br + sr);
  // The axis on which the king is farther from the key square counts double; a tie favours the
  // files.
  const bool fileHeavy = Abs(bf - kf) >= Abs(br - kr);
  const int fileWeight = fileHeavy ? 2 : 1, rankWeight = fileHeavy ? 1 : 2;
  const int target = SquareAt(tf, tr);
  for (int i = 0; i < count; ++i) {
    const int d = moves[i].m_ucTo, df = FileOf(d), dr = RankOf(d);
    // Take the key square c4, the king on e5 and the target f6. A move to g7 costs 4 + 1 + 2 = 7.
    // One to e7 also starts at 7, but gets 15 for not being past the king's file and 15 for
    // standing on it, so 37.
    int w = 4 * KingDistance(d, target) + rankWeight * Abs(dr - tr) + fileWeight * Abs(df - tf);
    // Weight 0 means the target itself. With no other White man covering it the king could take
    // the queen there, so it is put back to 30.
    if (w == 0 && !attacked) w = 30;
    // The far side is asked for on both axes. When the king stands on the edge and nothing lies
    // beyond him, sharing his line is not charged.
    if ((fileStepOn || df != bf) && Sign(df - bf) != sf) w += bf != kf ? 15 : 1;
    if ((rankStepOn || dr != br) && Sign(dr - br) != sr) w += br != kr ? 15 : 1;
    if ((df == bf && fileStepOn) || (dr == br && rankStepOn)) w += 15;
    // The sum is at most 28 + 21 + 45 = 94, so it stays positive when the sort reads it as a
    // signed byte.
    moves[i].m_ucExtra = static_cast<std::uint8_t>(w);
  }
}

// Black's home-square castling state of a board, as the line left it.
bool SameCastlingState(const TChessboard* a, const TChessboard* b) {
  return CastlingRightsFromHistory(a) == CastlingRightsFromHistory(b);
}

// The child repeats an earlier position of the line with the same side to
// move, no pawn move or capture between, inside the limit of plies.
bool RepeatsEarlierPosition(const TChessboard* child) {
  // The problem's repetition limit is its stipulated plies; outside a solve
  // nothing bounds it.
  const TSolveControl* control = SolveControlOf(child);
  const int limit = control != nullptr ? control->m_nPlies : 255;
  int back = 0;
  // Walks up the parent boards, checking the move that led from each parent to its child.
  for (const TChessboard* b = child; b->m_pParent != nullptr; b = b->m_pParent) {
    const TChessboard* p = b->m_pParent;
    const TMove m = b->m_LastMove;
    const bool quiet =
        m.IsNull() || (KindOf(p->m_ucSquares[m.m_ucFrom]) != KIND_PAWN && p->m_ucSquares[m.m_ucTo] == EMPTY);
    // A pawn move or capture cannot be undone, so no position before it can recur and the walk
    // ends.
    if (!quiet) return false;
    ++back;
    // After an odd number of plies the other side is to move, so just every second board is
    // compared.
    if ((back & 1) != 0) continue;
    if (std::memcmp(p->m_ucSquares, child->m_ucSquares, sizeof child->m_ucSquares) != 0) continue;
    if (!SameCastlingState(p, child)) continue;
    const int plies = p->m_usPliesLeft;
    if (plies != 0 && ((plies - child->m_usPliesLeft) & 1) == 0 && plies <= limit) return true;
  }
  return false;
}

}  // namespace

bool OrderWhiteMovesForSingleQueenMate(TChessboard* board, int count, TMove* moves, int keySquare) {
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] != 1) {
    // With neither a single queen nor a pawn there is no plan, and the moves keep their order.
    if (board->m_ucFigureCounts[FC_WHITE_PAWNS] == 0) return false;
    WeighPawnPlan(board, count, moves);
  } else if (VariantSet(board)) {
    WeighTowardCorner(board, count, moves);
  } else {
    const int bf = board->m_cBlackKingFile, br = board->m_cBlackKingRank;
    // True reports a mate in one with the king on the key square; the moves are then left
    // unsorted.
    if (board->BlackKingSquare() == keySquare && IsWhiteMateInOne(board)) return true;
    // One step beyond the king, held on the board: for a king on h5 and the key square e4, the
    // file stays h and the target is h6.
    const int tf = std::clamp(bf + Sign(bf - FileOf(keySquare)), 0, 7);
    const int tr = std::clamp(br + Sign(br - RankOf(keySquare)), 0, 7);
    bool attacked = false;
    {
      int queen = -1;
      for (int s = 0; s < 64 && queen < 0; ++s)
        if (board->m_ucSquares[s] == WHITE_QUEEN) queen = s;
      if (queen >= 0) {
        // The queen is lifted so that her own attack does not count as cover for the target. The
        // inner block limits the lift to this one question.
        const TSquareLift lifted(board, queen);
        attacked = IsSquareAttackedByWhite(board, tf, tr);
      }
    }
    WeighTowardKeySquare(board, count, moves, keySquare, attacked, tf, tr);
  }
  SortSigned(moves, count);
  return false;
}

int OrderBlackRepliesForSingleQueenMate(TChessboard* board, int count, TMove* replies, int keySquare) {
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] != 1 && board->m_ucFigureCounts[FC_WHITE_PAWNS] == 0) return -1;
  const bool variant = VariantSet(board);
  const int kf = FileOf(keySquare), kr = RankOf(keySquare);
  int legal = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return -1;
    TMove reply = replies[i];
    const TFigureCode mover = board->m_ucSquares[replies[i].m_ucFrom];
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_DOUBTFUL) return -1;
    // Legality is settled before the mover is looked at, so an illegal reply by another Black man
    // does not end the ordering.
    if (made == MAKE_MOVE_REFUSED) {
      replies[i].m_ucExtra = kIllegalReply;
      continue;
    }
    if (RepeatsEarlierPosition(child)) return -1;
    // A legal reply by another man breaks the pattern; the variant also admits pawns. Weights
    // written so far remain, but the order is untouched.
    if (mover != BLACK_KING && !(variant && mover == BLACK_PAWN)) return -1;
    const int to = replies[i].m_ucTo;
    const int fd = Abs(FileOf(to) - kf), rd = Abs(RankOf(to) - kr);
    // From the key square d4, a reply to h8 gets 254 - (8 * 8 + 4) = 186 and one to e5 gets 254 -
    // (8 * 2 + 1) = 237, so h8 is tried first. A reply onto the key square gets 254, still ahead
    // of the illegal ones.
    const int weight = kFarthestReply - (8 * (fd + rd) + std::max(fd, rd));
    replies[i].m_ucExtra = static_cast<std::uint8_t>(std::max(weight, 0));
    ++legal;
  }
  // Illegal replies carry 255 and end up last, so the first legal entries are the ones to search.
  std::stable_sort(replies, replies + count, [](const TMove& a, const TMove& b) { return a.m_ucExtra < b.m_ucExtra; });
  return legal;
}
