/*
 * Searches White's moves for those after which the sea-snake pattern appears, and records the best
 * finding on the starting board. After the gate, each move tried is made on a child board;
 * CandidateBoard looks for the pattern there or after Black's single defence, and Consider weighs
 * it against the best so far. Take keeps that best and the problem's set of moves in step. The
 * special-heuristics word and key are changed for the duration and restored at the end. Two
 * further functions test for an immediate Black mate and collect Black pawns beside a shut-in
 * bishop.
 */
#include "heuristics/choice/white_move_analysis.h"

#include <algorithm>
#include <vector>

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/root_predicates.h"
#include "heuristics/choice/single_defence_keys.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/sea_snake/pattern_detection.h"
#include "predicates/black_reply_mate_probes.h"
#include "predicates/root_piece_tracking.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defences.h"
#include "predicates/unstoppable_black_pawns.h"
#include "problem/chess_problem.h"

namespace {

// The sea-snake pattern needs a Black figure that can still move (the
// pattern generators' own count, after a White pass when White is to move).
// The square of the figure found is not recorded: the detection that follows
// records its own.
bool BlackFiguresMobileEnough(TChessboard* board) { return sea_snake::CountMobileBlackFigures(board) > 0; }

// True as soon as a bishop, knight or pawn of either side is on the board.
bool HasManOtherThanKingsQueensRooks(const TChessboard* b) {
  for (const TFigureCode c : b->m_ucSquares)
    if (c != EMPTY && KindOf(c) != KIND_KING && KindOf(c) != KIND_QUEEN && KindOf(c) != KIND_ROOK) return true;
  return false;
}

// With Black to move, the king's flights must each leave it at most one
// further flight (none in check).
bool BlackKingBoxedEnough(TChessboard* b) {
  // The king stays lifted through the whole test, so that lines run on through its old square, and
  // is put back on the single way out. Without flights the loop does not run and the king counts
  // as boxed.
  const int king = b->BlackKingSquare();
  b->m_ucSquares[king] = EMPTY;
  const int n = ListBlackKingFlightSquares(b);
  const std::uint8_t* flights = b->m_pSearchContext->m_State->m_HeuristicLine.m_KingFlights.m_ucBlackKingFlightSquares;
  // Out of check, flights with 1 and 0 further squares pass, while one with 2 fails; in check even
  // 1 is too many.
  const int limit = b->m_cBlackKingChecker != CHECKER_NONE ? 0 : 1;
  bool boxed = true;
  for (int i = 0; i < n && boxed; ++i) {
    const int s = flights[i];
    // A flight occupied by a White man means capturing it, so that man is left out of the count.
    const int around = IsWhite(b->m_ucSquares[s]) ? CountKingFlightSquaresWithout(b, FileOf(s), RankOf(s), s)
                                                  : CountKingFlightSquaresAt(b, FileOf(s), RankOf(s));
    boxed = around <= limit;
  }
  b->m_ucSquares[king] = BLACK_KING;
  return boxed;
}

bool PassesGate(TChessboard* b) {
  // At least 15 plies must be left, and a bishop, knight or pawn must be present.
  if (b->m_usPliesLeft <= 14 || !HasManOtherThanKingsQueensRooks(b)) return false;
  if (!b->IsWhiteToMove() && !BlackKingBoxedEnough(b)) return false;
  return !HasUnstoppableBlackPawn(b) && BlackFiguresMobileEnough(b) && !WhiteKingCannotEscapeChecks(b);
}

// The move takes the White man straight back where it came from, nothing
// taken on either move.
bool ReversesPreviousWhiteMove(const TChessboard* b, TMove m) {
  // The parent is the board after White's previous move and its own parent the one before it; the
  // last move of b is Black's reply in between. Without two earlier boards there is nothing to
  // reverse.
  const TChessboard* parent = b->m_pParent;
  if (parent == nullptr || parent->m_pParent == nullptr) return false;
  const TChessboard* beforeWhite = parent->m_pParent;
  const TMove prev = parent->m_LastMove;
  // A rook that went from a1 to a2 is caught when m goes from a2 to a1. A promotion is excluded
  // because the man that would go back is no longer the pawn that came.
  if (prev.m_ucFrom != m.m_ucTo || prev.m_ucTo != m.m_ucFrom || prev.PromotionKind() != 0) return false;
  // Each capture is read from the board before the move in question, where the destination was
  // still occupied.
  const bool whiteCaptured = beforeWhite->m_ucSquares[prev.m_ucTo] != EMPTY;
  const bool blackCaptured = parent->m_ucSquares[b->m_LastMove.m_ucTo] != EMPTY;
  return !whiteCaptured && !blackCaptured;
}

// One detection: the pattern's record and what the detector left beside it.
struct TSeaSnakeFinding {
  sea_snake::TTrackedPiece m_Record;
  sea_snake::TSeaSnakeAnalysis m_Analysis;

  bool Found() const { return m_Record.Found(); }
  // With an escort, the escorting bishop the king's route depends on;
  // NO_SQUARE without one.
  std::uint8_t FollowedSquare() const { return m_Record.m_cEscortRook >= 0 ? m_Record.m_ucEscortBishop : NO_SQUARE; }
};

TSeaSnakeFinding DetectSeaSnake(TChessboard* board) {
  TSeaSnakeFinding f;
  f.m_Record = sea_snake::DetectSeaSnake(board, &f.m_Analysis);
  return f;
}

// The board on which the pattern is looked for after the move: the child
// itself, or the board after Black's only defence; null when neither shows it.
TChessboard* CandidateBoard(TChessboard* child, TSeaSnakeFinding& finding) {
  // A child in which Black is in check is not searched itself; the check leads straight to the
  // defences. Otherwise the search goes on only if White would mate at once after a Black pass,
  // because without such a threat Black is not bound to a single defence.
  if (child->m_cBlackKingChecker == CHECKER_NONE) {
    finding = DetectSeaSnake(child);
    if (finding.Found()) return child;
    if (!TestMateInOneAfterBlackPass(child)) return nullptr;
  }
  TMove defence{};
  const std::uint8_t defences =
      child->m_usPliesLeft < 16 ? FindSingleBlackDefence(child, &defence) : ClassifyBlackDefences(child, &defence);
  if (defences != DEFENCE_SINGLE) return nullptr;
  // The defence is played on a copy of the child, and this second board is the one searched and
  // returned. The finding is overwritten here, so it belongs to whichever board comes back and has
  // no use after null.
  TChessboard* after = CopyIntoChildSlot(child);
  if (after == nullptr || MakeBlackMove(after, defence, false) != MAKE_MOVE_MADE) return nullptr;
  finding = DetectSeaSnake(after);
  return finding.Found() ? after : nullptr;
}

int FollowCount(const TChessboard* candidate, const TSeaSnakeFinding& f) {
  if (f.FollowedSquare() == NO_SQUARE) return 0;
  // The followed square is translated into where that piece stands on the candidate board, since
  // the route's squares are compared with its present place.
  const std::uint8_t square = candidate->m_pParent != nullptr
                                  ? CurrentSquareOfRootPieceAfterFirstMove(candidate, f.FollowedSquare())
                                  : f.FollowedSquare();
  if (square == NO_SQUARE) return 0;
  int n = 0;
  for (const sea_snake::TRouteEntry& entry : f.m_Analysis.m_Route) {
    // Counts the leading route entries that suit the escort; an entry without escort squares makes
    // no demand. If the first entry is empty, the second contains the square and the third does
    // not, the result is 2.
    if (entry.m_EscortSquares.m_ucCount != 0 && !entry.m_EscortSquares.Contains(square)) break;
    ++n;
  }
  return n;
}

// Once m_bTaken is set, m_vMoves holds at least one move, which Consider relies on when it reads
// the front. The finding and follow count belong to the move added last.
struct TBest {
  bool m_bTaken = false;
  TSeaSnakeFinding m_Finding;
  int m_iFollow = 0;
  std::vector<TMove> m_vMoves;
};

// With `beside` the move joins those already held; without it they are dropped first. After A and
// B taken together, a better C leaves just C in the list and the set. The set has to be cleaned
// before the list is cleared, because the list tells which entries to erase. The problem may be
// null, and then only the list is kept.
void Take(TBest& best, TChessProblem* problem, TMove move, TSeaSnakeFinding finding, int follow, bool beside) {
  if (!beside) {
    if (problem != nullptr)
      for (const TMove& m : best.m_vMoves) problem->m_setSeaSnakeOnlyAfter.erase(m);
    best.m_vMoves.clear();
  }
  if (problem != nullptr) problem->m_setSeaSnakeOnlyAfter.insert(move);
  best.m_vMoves.push_back(move);
  best.m_Finding = std::move(finding);
  best.m_iFollow = follow;
  best.m_bTaken = true;
}

// Order matters here. The counts are compared first, which keeps std::equal from reading beyond
// the shorter list.
template <int N>
bool SameList(const TSquareList<N>& a, const TSquareList<N>& b) {
  return a.m_ucCount == b.m_ucCount && std::equal(a.begin(), a.end(), b.begin());
}

// The same work area: the paralysed pieces (as a set) and the three lists
// after them, and the same guard duties.
bool SameWorkArea(const sea_snake::TSeaSnakeAnalysis& best, const sea_snake::TSeaSnakeAnalysis& a) {
  if (best.m_ParalysedPieces.m_ucCount != a.m_ParalysedPieces.m_ucCount) return false;
  for (const std::uint8_t s : best.m_ParalysedPieces)
    if (!a.m_ParalysedPieces.Contains(s)) return false;
  if (!SameList(best.m_Holders, a.m_Holders) || !SameList(best.m_BlockedPawns, a.m_BlockedPawns) ||
      !SameList(best.m_EscortDuties, a.m_EscortDuties))
    return false;
  const auto sameDuties = [](const auto& x, const auto& y) {
    return x.first == y.first &&
           std::equal(x.second.begin(), x.second.end(), y.second.begin(), y.second.end(),
                      [](const auto& p, const auto& q) { return p.first == q.first && SameList(p.second, q.second); });
  };
  // Both ends of both ranges are passed, so a different number of duties also counts as a
  // difference.
  return std::equal(best.m_Duties.begin(), best.m_Duties.end(), a.m_Duties.begin(), a.m_Duties.end(), sameDuties);
}

// The first finding is taken as it is. One without a followed square joins the best if the work
// areas match and otherwise replaces it when its move ends at least as far from the White king.
// One with a followed square has to beat the follow count outright, so a tie keeps the earlier
// move.
void Consider(TBest& best, TChessboard* board, TChessProblem* problem, TMove move, const TChessboard* candidate,
              TSeaSnakeFinding finding) {
  const int follow = FollowCount(candidate, finding);
  if (!best.m_bTaken) return Take(best, problem, move, std::move(finding), follow, false);
  if (finding.FollowedSquare() == NO_SQUARE) {
    if (SameWorkArea(best.m_Finding.m_Analysis, finding.m_Analysis))
      return Take(best, problem, move, std::move(finding), follow, true);
    const int king = board->WhiteKingSquare();
    // With the king on g1 and the best move ending on e4 (distance 3), a move to d4 (also 3)
    // replaces it and one to f3 (2) does not.
    if (KingDistance(move.m_ucTo, king) >= KingDistance(best.m_vMoves.front().m_ucTo, king))
      Take(best, problem, move, std::move(finding), follow, false);
    return;
  }
  if (follow > best.m_iFollow) Take(best, problem, move, std::move(finding), follow, false);
}

}  // namespace

bool AnalyseWhiteMovesForHeuristicSelection(TChessboard* board, int count, TMove* moves) {
  if (!PassesGate(board)) return false;
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  const std::int32_t key = board->m_iHeuristicsKey;
  // This one bit is switched off for the analysis and the key recomputed to match. From here on
  // the function must leave through its end, where both are restored.
  board->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  TChessProblem* problem = ProblemOf(board);
  TBest best;
  for (int i = 0; i < count; ++i) {
    // A stop request breaks out of the loop and does not return, so a finding made so far is still
    // recorded and the word and key are still put back.
    if (IsSolveStoppedForAllThreads(board)) break;
    TMove move = moves[i];
    if (ReversesPreviousWhiteMove(board, move)) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED || CanBlackMateWhiteAtOnce(child)) continue;
    TSeaSnakeFinding finding;
    const TChessboard* candidate = CandidateBoard(child, finding);
    // The caller's entry is passed on, not the local copy that was handed to MakeWhiteMove.
    if (candidate != nullptr) Consider(best, board, problem, moves[i], candidate, std::move(finding));
  }
  // Recorded once, after the loop, so that findings which were later replaced do not reach the
  // board's record.
  if (best.m_bTaken) sea_snake::RecordSeaSnake(board, best.m_Finding.m_Record, best.m_Finding.m_Analysis);
  board->m_uiSpecialHeuristics = word;
  board->m_iHeuristicsKey = key;
  return best.m_bTaken;
}

std::uint8_t AnalyseWhiteMovesForSeaSnake(TChessboard* board) {
  // Nothing is done when the heuristic is already on, when the settings forbid it or with fewer
  // than 17 plies left.
  if ((board->m_uiSpecialHeuristics & SH_SEASNAKE) || !HeuristicSettingsOf(board).m_bSeaSnakeAllowed ||
      board->m_usPliesLeft < 17)
    return 0;
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  // A false result may also mean that the gate refused the position; the second analysis is tried
  // in that case too.
  if (AnalyseWhiteMovesForHeuristicSelection(board, count, moves)) return 1;
  // The second analysis: the moves after a White move and Black's single
  // defence.
  return FindKeyMoveWithSingleDefence(board) ? 1 : 0;
}

// Tries Black's replies with the heuristics word and key at 0, so the answer does not depend on
// restrictions set for the search. Both are restored before returning.
bool CanBlackMateWhiteAtOnce(TChessboard* board) {
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  const std::int32_t key = board->m_iHeuristicsKey;
  board->m_uiSpecialHeuristics = 0;
  board->m_iHeuristicsKey = 0;
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(board, replies);
  // A doubtful reply counts as mating.
  const bool mates = SomeListedBlackMoveEscapes(board, replies, count, [](TChessboard* child) {
    if (child->m_cWhiteKingChecker == CHECKER_NONE) return false;
    TMove evasions[MAX_MOVES];
    // The evasions are generated first and the illegal ones then dropped from the same array, so 0
    // means mate.
    return DropIllegalWhiteMoves(child, evasions, GenerateWhiteEvasions(child, evasions)) == 0;
  });
  board->m_uiSpecialHeuristics = word;
  board->m_iHeuristicsKey = key;
  return mates;
}

// Goes through the pawns and not the bishops, so a pawn beside two shut-in bishops is entered
// once.
TShortSquareList CollectPawnsBesideBlockedBlackBishop(const TChessboard* board) {
  TShortSquareList out{};
  // The edge of the board shuts a bishop in just as a Black man does. A bishop on c8 with Black
  // men on b7 and d7 is shut in, because its other two diagonals leave the board at once, and
  // pawns on those squares are both collected.
  const auto heldOrOff = [&](int f, int r) { return !OnBoard(f, r) || IsBlack(board->m_ucSquares[SquareAt(f, r)]); };
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    bool found = false;
    for (const int df : {-1, 1}) {
      for (const int dr : {-1, 1}) {
        const int f = FileOf(s) + df, r = RankOf(s) + dr;
        if (found || !OnBoard(f, r) || board->m_ucSquares[SquareAt(f, r)] != BLACK_BISHOP) continue;
        found =
            heldOrOff(f - 1, r - 1) && heldOrOff(f - 1, r + 1) && heldOrOff(f + 1, r - 1) && heldOrOff(f + 1, r + 1);
      }
    }
    if (found) out.Add(static_cast<std::uint8_t>(s));
  }
  return out;
}
