// The first rule group of the evaluation path: a quiet queen move next to
// the Black king, the king-approach mode, and captures of Black men.

#include <optional>

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/filter_context_inputs.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/filter/evaluation_path_predicates.h"
#include "heuristics/filter/evaluation_path_state.h"
#include "predicates/black_figure_first_step.h"
#include "predicates/black_figure_mobility.h"
#include "predicates/black_figure_reach.h"
#include "predicates/capture_safety.h"
#include "predicates/king_routes.h"
#include "predicates/line_exposure.h"
#include "predicates/pinned_black_figures.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"

namespace {

using board_geometry::OnOneFileOrRankOrSame;
using board_geometry::Sign;

// Black can take the man on the square, asked once.
class TTakeTest {
 public:
  TTakeTest(TChessboard* board, int square) : m_pBoard(board), m_iSquare(square) {}
  bool operator()() {
    if (!m_oAnswer) m_oAnswer = CanBlackCaptureOnSquare(m_pBoard, FileOf(m_iSquare), RankOf(m_iSquare));
    return *m_oAnswer;
  }

 private:
  TChessboard* m_pBoard;
  int m_iSquare;
  std::optional<bool> m_oAnswer;
};

enum class TWalk : std::uint8_t { Stopped, StopSquare };

// A walk along the file (fileWalk) or rank of the square from it towards
// the king; StopSquare at the first square next to the king or on the
// limit line, Stopped at the first occupied square or the board's edge.
TWalk WalkTowardsKing(const TChessboard* b, int square, int king, bool fileWalk) {
  const int s = fileWalk ? Sign(RankOf(king) - RankOf(square)) : Sign(FileOf(king) - FileOf(square));
  if (s == 0) return TWalk::Stopped;
  const int kingLine = fileWalk ? RankOf(king) : FileOf(king);
  const int limit = kingLine + s >= 0 && kingLine + s <= 7 ? kingLine + s : kingLine;
  int f = FileOf(square), r = RankOf(square);
  for (;;) {
    (fileWalk ? r : f) += s;
    if (!OnBoard(f, r)) return TWalk::Stopped;
    const int q = SquareAt(f, r);
    if (KingDistance(q, king) == 1 || (fileWalk ? r : f) == limit) return TWalk::StopSquare;
    if (b->m_ucSquares[q] != EMPTY) return TWalk::Stopped;
  }
}

// The walks around a square: true when a stop square is met while `free`
// (Black cannot take the queen) holds.
bool WalksMeetFreeStopSquare(const TChessboard* b, int square, int king, bool free) {
  if (std::abs(FileOf(square) - FileOf(king)) == 1 && WalkTowardsKing(b, square, king, true) == TWalk::StopSquare &&
      free)
    return true;
  return std::abs(RankOf(square) - RankOf(king)) == 1 && WalkTowardsKing(b, square, king, false) == TWalk::StopSquare &&
         free;
}

}  // namespace

void ApplyQueenContactRule(const TFilterCall& call, const TEvaluationFacts& /*facts*/, TCandidateScore& c) {
  TChessboard* N = call.m_pBoard;
  const int q = c.m_iFrom, t = c.m_iTo;
  const int k = N->BlackKingSquare(), k2 = c.C->BlackKingSquare();
  TTakeTest takenBefore(N, q), takenAfter(c.C, t);
  // The phase on the node: the queen's old square by the king.
  if (KingDistance(q, k) == 1) {
    if (!N->IsWhiteToMove() && takenBefore()) return;
    if (!OnOneFileOrRankOrSame(q, k)) return;
  } else if (!WalksMeetFreeStopSquare(N, q, k, !takenBefore())) {
    return;
  }
  // The phase on the child: the queen pins a Black man there.
  const TFigureCode man = c.C->m_ucSquares[t];
  if ((man & (KIND_BISHOP | KIND_ROOK)) == 0) return;
  const std::uint8_t pinned = FindBlackPiecePinnedBySlider(c.C, t);
  if (pinned == 0) return;
  bool final = false;
  if (KingDistance(t, k2) == 1) {
    if (!c.C->IsWhiteToMove() && takenAfter())
      final = true;
    else if (OnOneFileOrRankOrSame(t, k2))
      return;
  }
  if (!final) {
    const bool free = !takenAfter();
    if (std::abs(FileOf(t) - FileOf(k2)) == 1 && WalkTowardsKing(c.C, t, k2, true) == TWalk::StopSquare && !free)
      return;
    if (std::abs(RankOf(t) - RankOf(k2)) == 1 && WalkTowardsKing(c.C, t, k2, false) == TWalk::StopSquare && !free)
      return;
  }
  // The final test.
  if (CanWhiteCaptureOnSquare(c.C, FileOf(pinned), RankOf(pinned)) &&
      !CanWhiteCaptureOnSquare(N, FileOf(pinned), RankOf(pinned)))
    return;
  c.W = 4 * c.W / 3;
}

void ApplyKingApproachAndCaptureRules(const TFilterCall& call, const TEvaluationFacts& facts, TCandidateScore& c) {
  TChessboard* N = call.m_pBoard;
  const int to = c.m_iTo;
  const std::uint32_t word = N->m_uiSpecialHeuristics;
  // Rule 2: the king-approach mode.
  if (call.m_bKingApproachMode) {
    if ((word & SH_DONTLETFIGUREUNBLOCK) && c.C->m_cBlackKingChecker == to && to < 48 &&
        IsBlackPawnCode(N->m_ucSquares[to + 8]) && !CanBlackCaptureOnSquare(c.C, FileOf(to), RankOf(to)) &&
        IsBlockedFigureNextToSquare(N, to + 8))
      c.W = 3 * c.W / 4;
    if (call.m_ucKingApproachStep == NO_SQUARE) {
      if (MovesEqual(c.m_Move, call.m_RouteKeepingMove) && !(c.m_iFrom == 0 && to == 0)) c.W /= 2;
      if (c.m_Captured != EMPTY && c.E.m_nCapturesOfMovedMan == 0 && ChooseWhiteKingApproachStep(c.C) != NO_SQUARE) {
        c.W /= 2;
        c.B = 0;
      }
    }
  }
  // Rule 3: a check White cannot be taken for.
  if (c.E.m_bUncapturableChecker && N->m_cWhiteKingChecker != CHECKER_NONE) c.W = c.W + c.W / 2 + 1;
  // Rule 4: captures.
  const int r = c.m_iCapturedRank;
  if (r < 1) return;
  const bool mobile =
      r >= 2 ? CanBlackFigureMove(N, static_cast<std::int8_t>(FileOf(to)), static_cast<std::int8_t>(RankOf(to))) : true;
  const int king = N->BlackKingSquare();
  if (c.B >= 1) {
    c.m_ucShutIn = IsBlackFigureShutIn(N, to);
    if (c.m_ucShutIn == 0) {
      c.W = mobile ? c.W - std::min(r, 3) : (r >= 2 ? c.W - 1 : c.W);
      if (c.W < 0) c.W = 0;
      if (r == 1) return;
      if (KingDistance(to, king) == 1 && CanBlackPieceMove(N, FileOf(to), RankOf(to)) &&
          CountBlackFiguresWithinTwoOfBlackKing(N) < 2) {
        c.W /= r;
        if (c.m_Moved == WHITE_PAWN && to >= 40 && !IsPawnPathAttackedByBlack(c.C, FileOf(to), RankOf(to))) c.W /= 2;
      }
      const std::uint8_t* fc = N->m_ucFigureCounts;
      if (fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] == 1 &&
          (facts.m_ucFrontSquare == NO_SQUARE || facts.m_ucFrontSquare >= 16))
        c.W /= 4;
    } else if (c.m_ucShutIn >= 2) {
      ++c.W;
    }
  }
  if (r < 2) return;
  // Step 4d: the unblock rule.
  if (c.E.m_nPieceCaptureReplies != 0 || !(word & SH_DONTLETFIGUREUNBLOCK) || filter_inputs::IsUnblockSwitchOn(N) ||
      !mobile || IsBlackFigureShutIn(N, to) != 0)
    return;
  if (c.m_Moved == WHITE_QUEEN && c.C->m_cBlackKingChecker == CHECKER_NONE) {
    bool listed = false;
    for (int i = 0; i < 8; ++i) listed = listed || N->m_ucKeptBlockedSquares[i] == to;
    const TChessboard* root = StateOf(N).m_Line.m_pRootNode;
    bool sinceRoot = root != nullptr && root->m_ucSquares[to] == N->m_ucSquares[to];
    for (const TChessboard* b = N; sinceRoot && b != nullptr && b->m_pParent != nullptr; b = b->m_pParent)
      if (!b->m_LastMove.IsNull() && b->m_LastMove.m_ucTo == to) sinceRoot = false;
    if (listed && sinceRoot && AreFreeBlackFiguresOnlyRookByKing(N)) return;
  }
  const bool inCheck = N->m_cWhiteKingChecker != CHECKER_NONE;
  if (c.E.m_bCheck) {
    c.W = 1;
  } else if (!(c.W < 3 || (!inCheck && (c.E.m_nPromotionReplies != 0 || c.E.m_bCheckReply)))) {
    if (inCheck || !HasSafeWhiteCaptureOn(N, to)) c.W = 2;
    // The test used the child slot: the candidate's board is made again.
    TChessboard* again = CopyIntoChildSlot(N);
    TMove move = c.m_Move;
    move.m_ucPromotion &= MOVE_PROMOTION_MASK;
    if (again != nullptr && MakeWhiteMove(again, move) != MAKE_MOVE_REFUSED) {
      c.C = again;
      c.E.m_pBoard = again;
    }
  }
}
