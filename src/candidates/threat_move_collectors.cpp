/*
 * Walks White's moves, plays each on a child slot and puts it through a fixed chain of rules, from
 * check to zugzwang, until one accepts it. The rules read two positions: the board before the move
 * for what was taken and what material stands, and the child for what Black can do next. Level and
 * series choose the tests at compile time, so all members share one loop.
 */
#include "candidates/threat_move_collectors.h"

#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/legal_move_counts.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "candidates/candidate_list.h"
#include "candidates/zugzwang_rule.h"
#include "predicates/blocked_figures.h"
#include "predicates/check_geometry.h"
#include "predicates/side_move_lists.h"

namespace {

constexpr int THINNED_OUT_OFFICERS = 4;
constexpr int NEAR_KING_DISTANCE = 3;
constexpr std::uint8_t CHEAP_CAPTURE_VALUE = 3;
constexpr TFigureCode FIRST_OFFICER_CODE = BLACK_BISHOP;  // 0x84 and up; 0xA2 passes too

bool HasQueenOrRook(const std::uint8_t* c) { return c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] > 0; }

// Child with Black to move, not in check: Black can take the White man on s.
bool IsSquareExposedToBlack(TChessboard* child, int s) {
  // Three ways to take are tried: the king on an unguarded neighbour square, an attacker not held
  // by a pin, and en passant against a pawn that has just moved two squares.
  const int f = FileOf(s), r = RankOf(s);
  if (KingDistance(child->BlackKingSquare(), s) == 1 && !IsSquareAttackedByWhite(child, f, r)) return true;
  std::uint8_t attacker;
  if (FindUnpinnedBlackAttacker(child, f, r, &attacker)) return true;
  const TMove last = child->m_LastMove;
  if (child->m_ucSquares[s] != WHITE_PAWN || last.m_ucTo != s || last.m_ucTo - last.m_ucFrom != 16 || r != 3 ||
      (child->m_usPliesLeft & 1) != 0)
    return false;
  // After e2-e4, s is e4 and s - 8 is e3: a Black pawn on d4 or f4 can take there unless that
  // exposes its own king.
  for (const int side : {-1, 1}) {
    if (f + side < 0 || f + side > 7 || child->m_ucSquares[s + side] != BLACK_PAWN) continue;
    if (!DoesBlackMoveExposeKing(child, MakeMove(s + side, s - 8))) return true;
  }
  return false;
}

// Board before the move, White to move: White can take the Black queen on q.
bool IsSquareExposedToWhite(TChessboard* board, int q) {
  const int king = board->WhiteKingSquare();
  const int f = FileOf(q), r = RankOf(q);
  const bool kingTakes = KingDistance(king, q) == 1 && !IsSquareAttackedByBlackOrKingVacating(board, f, r, king);
  const std::int8_t checker = board->m_cWhiteKingChecker;
  // When another man gives check, taking the queen with anything but the king would leave that
  // check standing, so only the king's capture counts.
  if (checker != CHECKER_NONE && checker != q) return kingTakes;
  std::uint8_t attacker;
  return kingTakes || FindUnpinnedWhiteAttacker(board, f, r, &attacker);
}

bool IsBlackQueenHanging(TChessboard* board) {
  for (const int q : board_geometry::kAllSquares)
    if (board->m_ucSquares[q] == BLACK_QUEEN && IsSquareExposedToWhite(board, q)) return true;
  return false;
}

}  // namespace

template <TThreatTest ThreatTest, TThreatTest SafeCaptureTest, bool KeepOneReplyMoves, TNearKingRule NearKingCaptures,
          TCollectorReach Reach>
std::uint8_t AppendThreatMoves(TChessboard* board, std::uint8_t count, TMove* list) {
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  const std::uint8_t onEntry = count;
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int blackKing = board->BlackKingSquare();
  for (int i = 0; i < n; ++i) {
    const TMove move = moves[i];
    // Rule 1: duplicate.
    if (HoldsMove(list, onEntry, move)) continue;
    // Rule 2: make.
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove made = move;
    if (MakeWhiteMove(child, made) != MAKE_MOVE_MADE) continue;
    const int to = move.m_ucTo;
    // A null move takes nothing, whatever stands on its to-square.
    const TFigureCode captured = move.IsNull() ? EMPTY : board->m_ucSquares[to];
    const bool capture = captured != EMPTY;
    // Checks are accepted here, so the later rules meet only positions where Black is not in
    // check, as IsSquareExposedToBlack requires.
    bool accept = child->m_cBlackKingChecker != CHECKER_NONE;  // Rule 3: check.
    // Rule 4: one reply.
    if constexpr (KeepOneReplyMoves)
      if (!accept) accept = BlackHasExactlyOneLegalMove(child);
    // Rule 5: battery capture.
    if (!accept && capture && child->m_ucSquares[to] != WHITE_PAWN) accept = DoesFigureCheckBlackKingOnLine(child, to);
    // Rule 6: near-king capture.
    if constexpr (NearKingCaptures != TNearKingRule::Off) {
      // Officers are counted before the capture. Whether the taken man was blocked is asked of the
      // old board, whether White's capturer can be retaken of the new one.
      if (!accept && capture && (NearKingCaptures == TNearKingRule::On || HasQueenOrRook(c)) &&
          KingDistance(to, blackKing) <= NEAR_KING_DISTANCE && captured >= FIRST_OFFICER_CODE &&
          CountBlackOfficers(board) <= THINNED_OUT_OFFICERS && !IsSquareExposedToBlack(child, to) &&
          !IsBlackFigureBlocked(board, FileOf(to), RankOf(to)))
        accept = true;
    }
    // Rule 7: threat test.
    if (!accept) {
      // A capture gets the safe-capture test only when none of these holds. At level 5, with a
      // White rook on the board, taking an unguarded rook from a Black side of four officers and
      // no queen is tested for mate in three; a quiet move is tested for mate in two.
      const bool plainTest = !capture || !HasQueenOrRook(c) || CountBlackOfficers(board) > THINNED_OUT_OFFICERS ||
                             (FigureValueByType[KindOf(captured)] <= CHEAP_CAPTURE_VALUE && c[FC_BLACK_QUEENS] > 0 &&
                              IsBlackQueenHanging(board)) ||
                             IsSquareExposedToBlack(child, to);
      accept = plainTest ? ThreatTest(child) : SafeCaptureTest(child);
    }
    // Rule 8: zugzwang.
    if (!accept) accept = PassesZugzwangRule(board, child, move);
    if (!accept) continue;
    AppendCandidate(list, count, move);
    if constexpr (Reach == TCollectorReach::FirstHit) return count;
  }
  return count;
}

template <int Level, bool VerifyHeuristics, TCollectorReach Reach>
std::uint8_t AppendThreatMovesOfLevel(TChessboard* board, std::uint8_t count, TMove* list) {
  using Tests = TCollectorTests<Level>;
  // The series flag becomes KeepOneReplyMoves, so rule 4 runs only in the VerifyHeuristics
  // members.
  return AppendThreatMoves<Tests::kThreat, Tests::kSafeCapture, VerifyHeuristics, Tests::kNearKing, Reach>(board, count,
                                                                                                           list);
}

#define TESSARINE_DEFINE_COLLECTOR(L, VH, FH) \
  template std::uint8_t AppendThreatMovesOfLevel<L, VH, FH>(TChessboard*, std::uint8_t, TMove*);
// The header's extern declarations expand the same list, so a member added to it is declared and
// defined together.
TESSARINE_COLLECTOR_MEMBERS(TESSARINE_DEFINE_COLLECTOR)
#undef TESSARINE_DEFINE_COLLECTOR
