/*
 * Orders White's moves by two sources of advice and tests whether a line can be forced. One source
 * is the queen squares of the zugzwang triangle pattern in the search state, which yield up to two
 * queen moves. The other is a target board with a list of squares, which serves to compare
 * positions, to weigh moves and to drive a recursive forcing search. Trial moves are made on child
 * slots, so those calls overwrite the slots below the board they are given.
 */
#include "search/move_ordering.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/child_slot_copy.h"
#include "board/evasions.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/side_move_generation.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/generic_node_predicates.h"
#include "predicates/white_checking_moves.h"
#include "search/black_reply_probes.h"
#include "search/find_mate.h"
#include "search/node_move_lists.h"
#include "search/quicker_mate_depth.h"

namespace {

constexpr int kRoom = MAX_MOVES + 32;

int FindWhiteQueen(const TChessboard* b) {
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == WHITE_QUEEN) return s;
  return -1;
}

bool Listed(const TRootMoveData& squares, int square) {
  for (int i = 0; i < squares.m_ucCount && i < 23; ++i)
    if (squares.m_ucSquares[i] == square) return true;
  return false;
}

// A square (pawn or not) that a match forgives, per the rules of
// MatchesTargetPosition.
bool SquareMatches(const TChessboard* b, const TChessboard& target, const TRootMoveData& squares, int s) {
  const TFigureCode have = b->m_ucSquares[s], want = target.m_ucSquares[s];
  if (have == want) return true;
  // A man other than a pawn that is out of place is never forgiven; past this line the square is
  // empty or holds a pawn.
  if (have != EMPTY && have != WHITE_PAWN && have != BLACK_PAWN) return false;
  const bool list = squares.m_ucCount != 0;
  if (want == BLACK_PAWN && list) return Listed(squares, s);
  // A White pawn missing from the square the last move left counts as a real difference, even when
  // a list is given.
  if (have == EMPTY && want == WHITE_PAWN && s == b->m_LastMove.m_ucFrom) return false;
  if (want != EMPTY && want != WHITE_PAWN && want != BLACK_PAWN) return false;
  // Without a list, pawn differences are forgiven only at a distance from the Black king: with the
  // king on e8, a difference on e5 (distance 3) passes and one on e6 (distance 2) does not.
  return list || KingDistance(s, b->BlackKingSquare()) >= 3;
}

// The start index selects the colour and the step of two stays with it. Surpluses do not offset
// losses: one rook too few and one knight too many still gives 1.
int MissingOfficers(const TChessboard* b, const TChessboard& target, int queens) {
  int missing = 0;
  for (int kind = queens; kind <= FC_BLACK_KNIGHTS; kind += 2)
    missing += std::max(0, target.m_ucFigureCounts[kind] - b->m_ucFigureCounts[kind]);
  return missing;
}

}  // namespace

// Returns the number of moves written to out. Without exactly one White queen and at least one
// Black rook, it also switches the triangle heuristic off on the board itself, and the key is
// recomputed to agree with the changed bits.
int GetSuggestedQueenMoves(TChessboard* b, TMove out[2]) {
  if (b->m_ucFigureCounts[FC_WHITE_QUEENS] != 1 || b->m_ucFigureCounts[FC_BLACK_ROOKS] == 0) {
    b->m_uiSpecialHeuristics &= ~SH_ZUGZWANGTRIANGLES;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    return 0;
  }
  const std::uint8_t* q = StateOf(b).m_HeuristicLine.m_QueenLine.m_ZugzwangTriangles.m_ucQueenSquares;
  const int queen = FindWhiteQueen(b);
  if (queen < 0) return 0;
  // Away from q[3] there is a single suggestion: from q[0] the queen goes to q[3], from elsewhere
  // to q[0]. A square above 63 stands for no suggestion.
  if (queen != q[3]) {
    const std::uint8_t to = queen == q[0] ? q[3] : q[0];
    if (to > 63) return 0;
    out[0] = MakeMove(queen, to);
    return 1;
  }
  int count = 0;
  for (const std::uint8_t to : {q[2], q[1]})
    if (to <= 63) out[count++] = MakeMove(queen, to);
  // Only the first move is tested; when it fails, the second takes its place untested.
  if (count == 2 && !IsSuggestedQueenMoveSound(b, out[0])) std::swap(out[0], out[1]);
  return count;
}

// Replies that keep the triangle pattern are passed over, and the first legal reply that leaves it
// settles the answer by a mate search. If no reply leaves the pattern, the move is sound; a
// doubtful reply met on the way makes it unsound.
bool IsSuggestedQueenMoveSound(TChessboard* b, TMove move) {
  TChessboard* child = CopyToChildSlot(b);
  if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return false;
  const TZugzwangTrianglePattern& pattern = StateOf(b).m_HeuristicLine.m_QueenLine.m_ZugzwangTriangles;
  TMove replies[kRoom];
  const int count = GenerateBlackSideMovesWithPass(child, replies);
  for (int i = 0; i < count; ++i) {
    TChessboard* grandchild = CopyToChildSlot(child);
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(grandchild, reply, false);
    if (made == MAKE_MOVE_DOUBTFUL) return false;
    if (made == MAKE_MOVE_REFUSED || MatchesZugzwangTrianglePattern(grandchild, pattern)) continue;
    const int n = std::min<int>(grandchild->m_usPliesLeft, 13);
    const std::uint16_t plies = grandchild->m_usPliesLeft;
    const std::uint32_t sh = grandchild->m_uiSpecialHeuristics;
    const std::int32_t key = grandchild->m_iHeuristicsKey;
    bool sound = false;
    // Deepens over odd plies, so 8 plies left gives searches of 1, 3, 5 and 7. The triangle bit is
    // cleared for each search, with a key to match, and both are put back afterwards; the plies
    // are restored after the loop.
    for (int p = 1; p <= n && !sound; p += 2) {
      grandchild->m_usPliesLeft = static_cast<std::uint16_t>(p);
      grandchild->m_uiSpecialHeuristics = sh & ~SH_ZUGZWANGTRIANGLES;
      grandchild->m_iHeuristicsKey = ComputeHeuristicsKey(grandchild);
      sound = FindMate(grandchild, true) == TNodeResult::Mate;
      grandchild->m_uiSpecialHeuristics = sh;
      grandchild->m_iHeuristicsKey = key;
    }
    grandchild->m_usPliesLeft = plies;
    return sound;
  }
  return true;
}

void MoveSuggestedMovesToFront(TChessboard* b, int count, TMove* moves) {
  TMove suggested[2];
  const int n = GetSuggestedQueenMoves(b, suggested);
  for (int i = 1; i < count; ++i)
    for (int j = 0; j < n; ++j)
      if (MovesEqual(moves[i], suggested[j])) {
        // Moves entry i to the front and shifts the ones before it by one, keeping their order. A
        // later match lands ahead of an earlier one: with matches at 2 and 5, the move from 5 ends
        // up first.
        std::rotate(moves, moves + i, moves + i + 1);
        break;
      }
}

// Gives nothing at 13 plies or fewer, or without a root-move table. Otherwise the moves toward all
// the stored boards are gathered in one set before being copied out.
int GetSortIndicationMoves(TChessboard* b, TMove* out) {
  if (b->m_usPliesLeft <= 13 || ProblemOf(b) == nullptr || !ProblemOf(b)->m_pRootMoves) return 0;
  TMoveSet set;
  for (const auto& [key, entry] : *ProblemOf(b)->m_pRootMoves)
    AddMoveTowardIndicatedPosition(b, entry.m_Board, entry.m_Data, set);
  int count = 0;
  for (const TMove& m : set) {
    if (count >= MAX_MOVES) break;
    out[count++] = m;
  }
  return count;
}

// Expects the board after a reply to a root move: the parent's last move selects the table entry,
// and the reply counts when it starts from one of that entry's listed squares.
bool IsIndicatedReply(const TChessboard* b) {
  const TChessProblem* problem = ProblemOf(b);
  if (problem == nullptr || !problem->m_pRootMoves || problem->m_pRootMoves->empty() || b->m_pParent == nullptr)
    return false;
  const auto it = problem->m_pRootMoves->find(MoveKey(b->m_pParent->m_LastMove));
  return it != problem->m_pRootMoves->end() && Listed(it->second.m_Data, b->m_LastMove.m_ucFrom);
}

// Asks whether a Black pawn on the square could advance or capture its way to attack the given
// file and rank. For e7 and d5 the first test fails, the step to e6 is tried, and from there d5 is
// attacked. Each call goes one rank down, so the recursion ends, and the pawn is never walked onto
// the first rank.
bool CanBlackPawnComeToAttack(const TChessboard* b, int file, int rank, int square) {
  const int f = FileOf(square), r = RankOf(square);
  if (r < 1) return false;
  if ((f - file == 1 || file - f == 1) && rank == r - 1) return true;
  if (r - 1 < 1) return false;
  const TFigureCode ahead = b->m_ucSquares[SquareAt(f, r - 1)];
  // A Black pawn ahead does not count as a block.
  if ((ahead == EMPTY || ahead == BLACK_PAWN) && CanBlackPawnComeToAttack(b, file, rank, SquareAt(f, r - 1)))
    return true;
  for (const int df : {-1, 1}) {
    if (!OnBoard(f + df, r - 1)) continue;
    const int to = SquareAt(f + df, r - 1);
    if (IsWhite(b->m_ucSquares[to]) && CanBlackPawnComeToAttack(b, file, rank, to)) return true;
  }
  return false;
}

// The result counts missing White officers only; when it is above zero, out is left untouched.
// Otherwise 0 is returned and the squares of misplaced White men are added to out, so 0 does not
// mean that the positions agree. Entries already in out are kept, and squares are not added twice.
int CountTargetPositionDifferencesWhite(const TChessboard* b, const TChessboard& target, const TRootMoveData& squares,
                                        TShortSquareList& out) {
  const int missing = MissingOfficers(b, target, FC_WHITE_QUEENS);
  if (missing > 0) return missing;
  for (int file = 0; file < 8; ++file)
    for (int rank = 0; rank < 8; ++rank) {
      const int s = SquareAt(file, rank);
      const TFigureCode have = b->m_ucSquares[s];
      if (have == target.m_ucSquares[s] || !IsWhite(have)) continue;
      if (have == WHITE_PAWN) {
        bool forgiven = false;
        if (squares.m_ucCount != 0) {
          for (int i = 0; i < squares.m_ucCount && i < 23 && !forgiven; ++i)
            forgiven = CanBlackPawnComeToAttack(&target, file, rank, squares.m_ucSquares[i]);
        } else {
          // Without a list, the present Black pawns serve as the possible attackers, while their
          // paths are traced on the target board.
          for (int p = 0; p < 64 && !forgiven; ++p)
            forgiven = b->m_ucSquares[p] == BLACK_PAWN && CanBlackPawnComeToAttack(&target, file, rank, p);
        }
        if (forgiven) continue;
      }
      if (!out.Contains(static_cast<std::uint8_t>(s))) out.Add(static_cast<std::uint8_t>(s));
    }
  return 0;
}

int CountTargetPositionDifferencesBlack(const TChessboard* b, const TChessboard& target, const TRootMoveData& squares,
                                        TShortSquareList& out) {
  const int missing = MissingOfficers(b, target, FC_BLACK_QUEENS);
  if (missing > 0) return missing;
  // A private copy, because squares are struck off as they are used.
  TRootMoveData unused = squares;
  for (int file = 0; file < 8; ++file)
    for (int rank = 0; rank < 8; ++rank) {
      const int s = SquareAt(file, rank);
      const TFigureCode have = b->m_ucSquares[s];
      if (have == target.m_ucSquares[s] || !IsBlack(have)) continue;
      if (have == BLACK_PAWN) {
        bool forgiven = false;
        for (int i = 0; i < unused.m_ucCount && i < 23 && !forgiven; ++i) {
          const int from = unused.m_ucSquares[i];
          // A listed square still holding a Black pawn on this board cannot explain a pawn that
          // has turned up elsewhere. Squares struck off with 255 are skipped here too, so one
          // vacated square forgives one stray pawn, not two.
          if (from > 63 || b->m_ucSquares[from] == BLACK_PAWN || !CanBlackPawnComeToAttack(&target, file, rank, from))
            continue;
          unused.m_ucSquares[i] = 255;  // each listed square forgives once
          forgiven = true;
        }
        if (forgiven) continue;
      }
      if (!out.Contains(static_cast<std::uint8_t>(s))) out.Add(static_cast<std::uint8_t>(s));
    }
  return 0;
}

bool MatchesTargetPosition(const TChessboard* b, const TChessboard& target, const TRootMoveData& squares) {
  for (const int s : board_geometry::kAllSquares)
    if (!SquareMatches(b, target, squares, s)) return false;
  return true;
}

// Lower weights come first: a move reaching the target gets -128, a check on a square that is not
// lost -5, a quiet move there 0, a check on an attacked and unguarded square 5, a quiet move there
// 10, a refused move 127. The weight overwrites the move's extra byte.
void OrderMovesTowardTargetPosition(TChessboard* b, TMove* moves, int count, const TChessboard& target,
                                    const TRootMoveData& squares) {
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyToChildSlot(b);
    TMove made = moves[i];
    std::int8_t weight = 127;
    if (MakeWhiteMove(child, made) != MAKE_MOVE_REFUSED) {
      const int to = moves[i].m_ucTo;
      weight = IsSquareAttackedByBlack(child, FileOf(to), RankOf(to)) &&
                       !IsSquareAttackedByWhite(child, FileOf(to), RankOf(to))
                   ? 10
                   : 0;
      if (child->m_cBlackKingChecker != CHECKER_NONE) weight = static_cast<std::int8_t>(weight - 5);
      if (MatchesTargetPosition(child, target, squares)) weight = -128;
    }
    moves[i].m_ucExtra = static_cast<std::uint8_t>(weight);
  }
  // The byte must be read as signed again: -5 is stored as 251 and would otherwise sort behind 10.
  // Equal weights keep their generated order.
  std::stable_sort(moves, moves + count, [](const TMove& a, const TMove& z) {
    return static_cast<std::int8_t>(a.m_ucExtra) < static_cast<std::int8_t>(z.m_ucExtra);
  });
}

// Odd n is a White ply needing one move that works; even n is a Black ply where every legal reply
// must be met. At zero plies only the match itself counts.
bool CanForceTargetPosition(TChessboard* b, int n, const TChessboard& target, const TRootMoveData& squares,
                            bool checksFirst, bool quickerAllowed) {
  // The child slots go no deeper than the board's plies.
  n = std::min<int>(n, b->m_usPliesLeft);
  if (n <= 0) return MatchesTargetPosition(b, target, squares);
  TMove moves[kRoom];
  if (n % 2 == 1) {
    int count;
    // With checksFirst set, only checking moves are tried, except on White's last move, where the
    // full list is used.
    if (n > 1 && checksFirst)
      count = GenerateWhiteCheckingMoves(b, moves);
    else
      count = GenerateWhiteSideMoves(b, moves);
    OrderMovesTowardTargetPosition(b, moves, count, target, squares);
    for (int i = 0; i < count; ++i) {
      TChessboard* child = CopyToChildSlot(b);
      TMove made = moves[i];
      if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) continue;
      if (MatchesTargetPosition(child, target, squares)) return true;
      // White's last move may also succeed without reaching the target: by mating at once, or,
      // when the Black king has no flight square, by leaving each reply a mate in two.
      if (n == 1) {
        if (child->m_cBlackKingChecker != CHECKER_NONE && !BlackHasLegalMove(child)) return true;
        if (child->m_usPliesLeft >= 2 &&
            !BlackKingHasFlightSquare(child, child->m_cBlackKingFile, child->m_cBlackKingRank) &&
            AllBlackRepliesAllowMateInTwo(child))
          return true;
      } else if (CanForceTargetPosition(child, n - 1, target, squares, checksFirst, quickerAllowed)) {
        return true;
      }
    }
    return false;
  }
  const int count = GenerateBlackSideMovesWithPass(b, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard* grandchild = CopyToChildSlot(b);
    TMove reply = moves[i];
    const bool capture = !reply.IsNull() && b->m_ucSquares[reply.m_ucTo] != EMPTY;
    const std::uint8_t made = MakeBlackMove(grandchild, reply, false);
    if (made == MAKE_MOVE_DOUBTFUL) return false;
    if (made == MAKE_MOVE_REFUSED) continue;
    // A capture never counts as staying on the way to the target, so it must be answered by a
    // quicker mate. The same holds for a quiet reply that leaves the target out of reach, and
    // without quickerAllowed either one refutes the line.
    if (!capture && CanForceTargetPosition(grandchild, n - 1, target, squares, checksFirst, quickerAllowed)) continue;
    if (!quickerAllowed || !LookForQuickerMateWithDepthSetting(grandchild)) return false;
  }
  return true;
}
