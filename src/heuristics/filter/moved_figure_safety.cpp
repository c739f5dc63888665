/*
 * Decides whether Black can really win the White man that just moved, and writes the verdict to
 * m_bHangingMan and m_bSacrifice. AssessMovedFigureSafety takes a threat grade as its first
 * answer, then branches on the man's king distance from the Black king. From 5 on it studies the
 * men that can capture, at 2 or less what White has after each capture, and in between a single
 * rook pattern. The capture tests play Black's capture and White's reply on child slots. The
 * before board supplies material and old occupancy, the after board the attacks that exist now.
 */
#include "heuristics/filter/moved_figure_safety.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/last_move_threat_grade.h"
#include "heuristics/filter/black_moves_to_square.h"
#include "predicates/side_move_lists.h"
#include "predicates/uncapturable_checks.h"
#include "search/mate_in_one.h"
#include "search/node_move_helpers.h"

namespace {

// Relies on each Black count directly following the White count of the same kind. A queen, a rook
// and three pawns give 9 + 5 + 3 = 17.
int Material(const std::uint8_t* fc, bool white) {
  const int o = white ? 0 : 1;
  return 9 * fc[FC_WHITE_QUEENS + o] + 5 * fc[FC_WHITE_ROOKS + o] + 3 * fc[FC_WHITE_BISHOPS + o] +
         3 * fc[FC_WHITE_KNIGHTS + o] + fc[FC_WHITE_PAWNS + o];
}
// Pawns are left out, so the thresholds of 3 and 4 used below are about pieces alone.
int WhiteFigures(const std::uint8_t* fc) {
  return fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
}
int BlackFigures(const std::uint8_t* fc) {
  return fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
}
// File steps plus rank steps: two files and three ranks apart is 5 here, though a king needs only
// 3 moves.
int Taxi(int a, int b) { return std::abs(FileOf(a) - FileOf(b)) + std::abs(RankOf(a) - RankOf(b)); }

// Both flags change together. Step 6e reads m_bHangingMan again, so a refutation in step 6d also
// keeps 6e from running.
void Refute(TMoveEvaluation& e) {
  e.m_bHangingMan = 0;
  e.m_bSacrifice = 1;
}

// Black men that are not the king and not ordinary pawns (0xA2 counts)
// within king distance 3 of the Black king.
int BlackMenNearKing(const TChessboard* board) {
  const int king = board->BlackKingSquare();
  int n = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (IsBlack(c) && c != BLACK_KING && c != BLACK_PAWN && KingDistance(s, king) <= 3) ++n;
  }
  return n;
}

// Black men above the pawn code (figures and the capture-only pawn) that
// can move: at most `allowed` of them.
bool AtMostMobileBlackFigures(TChessboard* board, int allowed) {
  // The count grows only for men that pass both earlier tests, because && stops at the first false
  // one. With allowed at 0 the first mobile man ends the scan.
  int mobile = 0;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] > BLACK_PAWN && CanBlackManMove(board, FileOf(s), RankOf(s)) && ++mobile > allowed)
      return false;
  return true;
}

// A White man on r cannot be taken back by Black.
bool IsSafeFromRecapture(TChessboard* board, int r) {
  const int king = board->BlackKingSquare();
  const int checker = board->m_cBlackKingChecker;
  const int rf = FileOf(r), rr = RankOf(r);
  // While another White man gives check, taking on r does not end that check, so only the king
  // itself could take, and only from an adjacent square.
  if (checker != CHECKER_NONE && checker != r) {
    if (KingDistance(r, king) != 1) return true;
    // The king is lifted so that it does not shade the square behind it: with a rook checking
    // along a file, the next square on that file is still covered once the king steps there. Only
    // the square array of the copy changes; its king fields keep the old square.
    TChessboard lifted = *board;
    lifted.m_ucSquares[king] = EMPTY;
    return IsSquareAttackedByWhiteScanning(&lifted, rf, rr);
  }
  if (KingDistance(r, king) == 1 && !IsSquareAttackedByWhite(board, rf, rr)) return false;
  std::uint8_t taker;
  if (FindUnpinnedBlackAttacker(board, rf, rr, &taker)) return false;
  const TMove last = board->m_LastMove;
  // En passant: a pawn that went from 12 to 28 can be taken by a Black pawn on 27 or 29, which
  // lands on 20. No attack on 28 itself shows this, so it needs its own test.
  if (board->m_ucSquares[r] == WHITE_PAWN && rr == 3 && last.m_ucTo == r && last.m_ucFrom == r - 16 &&
      !board->IsWhiteToMove())
    for (const int df : {-1, 1}) {
      // The board test stops a wrap at the edge: from 31, one step right would be 32, a square on
      // the other side of the board.
      if (!OnBoard(rf + df, 3) || !IsBlackPawnCode(board->m_ucSquares[r + df])) continue;
      if (!DoesBlackMoveExposeKing(board, MakeMove(r + df, r - 8))) return false;
    }
  return true;
}

// Every Black capture on the square, made on the child slot, is answered
// (true with none); a doubtful one is not, nor any with no ply left.
template <class TAnswered>
bool IsEveryBlackCaptureOnSquareAnswered(TChessboard* after, int square, TAnswered answered) {
  TMove captures[MAX_MOVES];
  const int n = ListBlackMovesToSquare(after, square, captures);
  if (n > 0 && after->m_usPliesLeft == 0) return false;
  // The helper looks for one capture that escapes, so the answer test goes in negated and the
  // result is negated again.
  return !SomeListedBlackMoveEscapes(after, captures, n, [&answered](TChessboard* child) { return !answered(child); });
}

}  // namespace

bool HasNoFixedObstacleBelow(TChessboard* board, int file, int rank) {
  if (rank > 0) {
    const int king = board->BlackKingSquare();
    for (int r = rank - 1; r >= 0; --r) {
      const int s = SquareAt(file, r);
      const TFigureCode c = board->m_ucSquares[s];
      // With the king on the same file a pin runs along that file and still lets the man move down
      // it, so only men off the king's file are tested.
      if (!IsBlack(c) || c == BLACK_KING || FileOf(king) == file) continue;
      const int df = std::abs(FileOf(king) - file), dr = std::abs(RankOf(king) - r);
      const bool onLine = df == 0 || dr == 0 || df == dr;
      if (onLine && IsPinnedToBlackKing(board, file, r)) return false;
    }
  }
  return AreWhiteFiguresBelowSquareFree(board, file, rank);
}

std::uint8_t ClassifyBlackCaptureOfMovedFigure(TChessboard* after, int target, int capturer) {
  // Step 1: the capture on a copy.
  TChessboard* child = CopyIntoChildSlot(after);
  if (child == nullptr) return 2;
  // A pawn reaching the first rank is tried as a queen only.
  const bool promotes = after->m_ucSquares[capturer] == BLACK_PAWN && target < 8;
  TMove capture = MakeMove(capturer, target, promotes ? KIND_QUEEN : 0);
  // Step 2: illegal or cut.
  const std::uint8_t made = MakeBlackMove(child, capture, false);
  if (made == MAKE_MOVE_REFUSED) return 2;
  if (made == MAKE_MOVE_DOUBTFUL) return 0;
  // Steps 3 to 5: a mate in one, or one that the check alone prevents.
  if (IsWhiteMateInOne(child)) return 2;
  // Without a check on White the failed mate search is final. With one, the check record is
  // cleared and the same position asked again, so a mate found now was held up by the check alone.
  if (child->m_cWhiteKingChecker == CHECKER_NONE) return 0;
  child->m_cWhiteKingChecker = CHECKER_NONE;
  if (!IsWhiteMateInOne(child)) return 0;
  // Step 6: a Black slider behind a White man on a line of the White king.
  const int kf = child->m_cWhiteKingFile, kr = child->m_cWhiteKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      // Diagonal directions ask for the bishop bit, straight ones for the rook bit. The first
      // White man only arms the scan, so a slider with no White man before it does not count.
      const TFigureCode bit = df != 0 && dr != 0 ? KIND_BISHOP : KIND_ROOK;
      bool armed = false;
      for (int f = kf + df, r = kr + dr; OnBoard(f, r); f += df, r += dr) {
        const TFigureCode c = child->m_ucSquares[SquareAt(f, r)];
        if (!armed) {
          armed = IsWhite(c);
          continue;
        }
        if (IsBlack(c) && (c & bit) != 0 && KindOf(c) != KIND_KING && KindOf(c) != KIND_PAWN) return 1;
      }
    }
  return 0;
}

bool AreAllBlackCapturesOnSquareAnswered(TChessboard* after, int square) {
  // Step 1: enough White force.
  const std::uint8_t* fc = after->m_ucFigureCounts;
  const TFigureCode there = after->m_ucSquares[square];
  const int lastRank = RankOf(square) == 7 ? 1 : 0;
  // Counts the force left once the man on the square is gone, with one extra on the last rank,
  // where a pawn taking back promotes. Elsewhere, five figures with a bishop on the square leave 4
  // and pass; four leave 3 and fail.
  if (WhiteFigures(fc) + lastRank - (there >= WHITE_BISHOP ? 1 : 0) < 4) return false;
  if (fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + lastRank - (there >= WHITE_ROOK ? 1 : 0) == 0) return false;
  // Step 2: at most one mobile Black figure.
  if (!AtMostMobileBlackFigures(after, 1)) return false;
  // Step 3: every capture answered.
  return IsEveryBlackCaptureOnSquareAnswered(after, square, [square](TChessboard* child) {
    // One good recapture is enough, so the loop ends at the first.
    TMove recaptures[MAX_MOVES];
    const int m = ListWhiteMovesToSquare(child, square, recaptures);
    bool answered = false;
    for (int j = 0; j < m && !answered; ++j) {
      TChessboard* reply = CopyIntoChildSlot(child);
      if (reply == nullptr) break;
      TMove recapture = recaptures[j];
      if (MakeWhiteMove(reply, recapture) == MAKE_MOVE_REFUSED) continue;
      const std::uint8_t* rc = reply->m_ucFigureCounts;
      // Force is counted again on the real position after the exchange. Step 2 tolerated one
      // mobile Black figure, which may have been the capturer; now none may be left.
      answered = rc[FC_WHITE_QUEENS] + rc[FC_WHITE_ROOKS] > 0 && WhiteFigures(rc) >= 4 &&
                 IsSafeFromRecapture(reply, square) && CollectBlackDefendersOfBlackKingZone(reply, nullptr) >= 3 &&
                 AtMostMobileBlackFigures(reply, 0);
    }
    return answered;
  });
}

// True as well when Black has no capture on the square, and step 6d then refutes the loss.
bool DoAllBlackCapturesOnSquareAllowCheck(TChessboard* after, int square) {
  return IsEveryBlackCaptureOnSquareAnswered(after, square,
                                             [](TChessboard* child) { return HasWhiteMoveGivingCheck(child); });
}

void AssessMovedFigureSafety(TChessboard* before, TMoveEvaluation& e, TMove move, TChessboard* after) {
  const int t = move.m_ucTo;
  const int king = before->BlackKingSquare();
  const std::uint8_t* fc = before->m_ucFigureCounts;
  // Step 1: the threat grade decides whether the man hangs.
  const int g = GradeLastWhiteMoveThreat(after, false);
  // m_bHangingMan is assigned on every call, while m_bSacrifice is only ever raised, so a value
  // set before the call survives and is read in step 4.
  e.m_bHangingMan = g >= 2 ? 1 : 0;
  // Steps 6d and 6e test the exchange square when one is set; distances and the capturer list stay
  // with t.
  const std::uint8_t exchange = HeuristicParameters(StateOf(after)).m_Filter.m_ucExchangeSquare;
  const int hanging = exchange != NO_SQUARE ? exchange : t;
  // Step 2: far from the Black king or near it.
  const int d = KingDistance(t, king);
  if (d >= 5) {
    // Steps 3 and 4: a single capturer that White would lure away.
    TAttackerList list;
    const int n = ListBlackAttackersForExchange(after, FileOf(t), RankOf(t), list);
    if (n == 0) return;
    if (n == 1) {
      // Entries can carry marks beside the square number, so the mask comes before any use as a
      // square.
      const int m = list[0] & ATTACKER_SQUARE_MASK;
      const bool newlyAttacked = !IsSquareAttackedByWhite(before, FileOf(m), RankOf(m)) &&
                                 IsSquareAttackedByWhite(after, FileOf(m), RankOf(m));
      // Both sides need 20 points: a queen and two rooks make 19 and fail, one more pawn passes.
      if (KingDistance(m, king) <= 3 && newlyAttacked && Material(fc, true) >= 20 && Material(fc, false) >= 20 &&
          BlackFigures(fc) > 0 && BlackMenNearKing(before) == 1)
        e.m_bSacrifice = 1;
      if (!e.m_bSacrifice && newlyAttacked) {
        const std::uint8_t c = ClassifyBlackCaptureOfMovedFigure(after, t, m);
        // An illegal capture or one allowing mate clears the hanging flag without calling the move
        // a sacrifice; result 1 does the reverse and leaves the hanging flag alone.
        if (c == 2) e.m_bHangingMan = 0;
        if (c == 1) e.m_bSacrifice = 1;
      }
      return;
    }
    // Step 5: a new queen with one plain attacker nearer the king.
    if (move.PromotionKind() != KIND_QUEEN) return;
    int plain = 0;
    int first = NO_SQUARE;
    for (int i = 0; i < n; ++i)
      if (list[i] < 64 && plain++ == 0) first = list[i];
    if (plain != 1 || first == king) return;
    // An attacker 3 steps from its king lured to a queen 5 steps away counts as drawn off.
    if (Taxi(first, king) < Taxi(t, king)) e.m_bSacrifice = 1;
    return;
  }
  // From here on the code can only refute a loss, so there is nothing to do when the man does not
  // hang.
  if (!e.m_bHangingMan) return;
  // An en passant capture lands on an empty square and does not count here.
  const bool captures = before->m_ucSquares[t] != EMPTY && !move.IsNull();
  if (d <= 2) {
    if (!captures) return;  // step 7
    // Step 6a: the force to go on.
    const bool movedOnlyQueen = before->m_ucSquares[move.m_ucFrom] == WHITE_QUEEN && fc[FC_WHITE_QUEENS] == 1;
    const bool force = fc[FC_WHITE_QUEENS] > 0 && !movedOnlyQueen && WhiteFigures(fc) >= 4;
    bool checkTest = false;
    if (force) {
      // Step 6b: a free square next to the Black king that White covers.
      bool covered = false;
      for (int df = -1; df <= 1 && !covered; ++df)
        for (int dr = -1; dr <= 1 && !covered; ++dr) {
          const int f = FileOf(king) + df, r = RankOf(king) + dr;
          // Only Black's own men close a square to the king; one holding a White man still counts.
          if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlack(before->m_ucSquares[SquareAt(f, r)])) continue;
          covered = IsSquareAttackedByWhite(before, f, r);
        }
      if (covered) {
        const TMove last = after->m_LastMove;
        const bool shownCapture =
            !last.IsNull() && after->m_pParent != nullptr && after->m_pParent->m_ucSquares[last.m_ucTo] != EMPTY;
        checkTest = !e.m_bPreAnalysis && KingDistance(t, king) == 1 && shownCapture &&
                    CollectWhiteMenCoveringBlackKingZone(after, nullptr) >= 5;
      } else {
        // Step 6c: a pawn breakthrough that nothing can stop refutes the loss.
        checkTest = true;
        // On the second rank a Black pawn diagonally above could take the man. The case counts
        // when that would lead it from a file without a fixed obstacle to one that has one. The
        // right-hand pawn is looked at only if none stands on the left.
        if (RankOf(t) == 1 && !HasNoFixedObstacleBelow(before, FileOf(t), 1)) {
          const int tf = FileOf(t);
          if (tf > 0 && IsBlackPawnCode(before->m_ucSquares[SquareAt(tf - 1, 2)])) {
            if (HasNoFixedObstacleBelow(before, tf - 1, 2)) return Refute(e);
          } else if (tf < 7 && IsBlackPawnCode(before->m_ucSquares[SquareAt(tf + 1, 2)])) {
            if (HasNoFixedObstacleBelow(before, tf + 1, 2)) return Refute(e);
          }
        }
      }
    }
    // Step 6d, then 6e.
    if (checkTest && !e.m_bPreAnalysis && DoAllBlackCapturesOnSquareAllowCheck(after, hanging)) Refute(e);
    if (e.m_bHangingMan && AreAllBlackCapturesOnSquareAnswered(after, hanging)) Refute(e);
    return;
  }
  // Step 8: d = 3 or 4, the back-rank rook lift.
  if (RankOf(king) != 7 || RankOf(t) >= 6 || fc[FC_WHITE_ROOKS] == 0 || WhiteFigures(fc) < 3 ||
      after->m_ucFigureCounts[FC_BLACK_PAWNS] == 0)
    return;
  const int tf = FileOf(t), tr = RankOf(t);
  const auto pawnAt = [&](int df) {
    return OnBoard(tf + df, tr + 1) && IsBlackPawnCode(after->m_ucSquares[SquareAt(tf + df, tr + 1)]);
  };
  const auto freeAt = [&](int df) { return pawnAt(df) && PinRuleAllowsBlackMove(after, SquareAt(tf + df, tr + 1), t); };
  if (!freeAt(-1) && !freeAt(1)) return;
  const int file = pawnAt(-1) ? tf - 1 : tf + 1;
  // Once the pawn captures, its file opens for the first man below it, which must be a White rook
  // or queen.
  int first = NO_SQUARE;
  for (int r = tr; r >= 0 && first == NO_SQUARE; --r)
    if (before->m_ucSquares[SquareAt(file, r)] != EMPTY) first = SquareAt(file, r);
  if (first == NO_SQUARE || (before->m_ucSquares[first] & WHITE_ROOK_OR_QUEEN) != WHITE_ROOK_OR_QUEEN) return;
  const int kf = FileOf(king);
  if (file == kf) return;
  // The seventh rank must be empty strictly between the two files: for files 2 and 6 that is 3, 4
  // and 5.
  for (int f = std::min(file, kf) + 1; f < std::max(file, kf); ++f)
    if (before->m_ucSquares[SquareAt(f, 6)] != EMPTY) return;
  if (IsSquareAttackedByBlack(after, file, 6)) return;
  std::uint8_t defender;
  if (FindBlackDefenderOfSquare(after, tf, tr, &defender) != 0) Refute(e);
}
