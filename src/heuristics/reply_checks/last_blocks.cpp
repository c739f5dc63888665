// The last four blocks before the closing checks: SH_DONTLEAVEMAINDIAGONAL
// holds a Black man on a diagonal of its king, SH_SEASNAKE answers a Black
// queen's escape only by a quick mate, SH_SWEEPINGWHITEROOK keeps a Black
// bishop on its diagonals, and SH_ONECOLORPLAYPOSSIBLE keeps a man promoted
// on the first rank still.
#include <cstdlib>

#include "board/board_geometry.h"
#include "board/line_rights.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/last_blocks.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "predicates/capture_safety.h"
#include "predicates/root_piece_tracking.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two_by_checks.h"

namespace reply_checks {

namespace {

constexpr std::uint8_t kNoSquare = 255;

using board_geometry::OnOneDiagonalOrSame;
bool IsOnBlackKingDiagonal(const TChessboard* b, int square) {
  return OnOneDiagonalOrSame(square, b->BlackKingSquare());
}
int SquareColour(int square) { return (FileOf(square) + RankOf(square)) & 1; }

TBlockOutcome AcceptOnShortMate(TChessboard* b) { return AcceptIf(IsMateInTwoWithin3Plies(b)); }

// The square the bishop that moved stood on at the root of the line.
int BishopRootSquare(const TChessboard* b) {
  // The board already shows the bishop on its new square, so the trace starts from the reply's
  // from-square and looks at earlier moves only.
  int r = b->m_LastMove.m_ucFrom;
  for (const TChessboard* x = b->m_pParent; x != nullptr && x->m_pParent != nullptr; x = x->m_pParent)
    if (!x->m_LastMove.IsNull() && x->m_LastMove.m_ucTo == r) r = x->m_LastMove.m_ucFrom;
  return r;
}

}  // namespace

// Distance 1 rules out the king's own square. The step order settles ties: for d7 and a king on d8
// both c8 and e8 qualify, and c8 is returned.
int FindDiagonalNeighbourNextToBlackKing(const TChessboard* board, int square) {
  static constexpr int kSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (const auto& step : kSteps) {
    const int f = FileOf(square) + step[0], r = RankOf(square) + step[1];
    if (OnBoard(f, r) && KingDistance(SquareAt(f, r), board->BlackKingSquare()) == 1) return SquareAt(f, r);
  }
  return kNoSquare;
}

bool WasReplyMadeByPromotedMan(const TChessboard* board) {
  const int from = board->m_LastMove.m_ucFrom;
  if (RankOf(from) != 0 || board->m_pParent == nullptr) return false;
  // Climbs two boards at a time, so each board looked at is one where Black has just moved and
  // White's moves are skipped.
  for (const TChessboard* x = board->m_pParent->m_pParent; x != nullptr && x->m_pParent != nullptr;
       x = x->m_pParent->m_pParent) {
    if (x->m_LastMove.IsNull() || x->m_LastMove.m_ucTo != from) continue;
    // The latest arrival on the square decides: a pawn's e2-e1 gives true, while a rook that came
    // to e1 after it gives false.
    return x->m_pParent->m_ucSquares[x->m_LastMove.m_ucFrom] == BLACK_PAWN;
  }
  return false;
}

TBlockOutcome CheckMainDiagonal(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const std::uint8_t held = HeuristicSettingsOf(b).m_ucMainDiagonalBlackPiece;
  if ((b->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) == 0 || held == kNoSquare || !IsKingMoveStrict(StateOf(b)) ||
      b->m_LastMove.IsNull())
    return TBlockOutcome::Pass;
  const int a = b->m_LastMove.m_ucTo;
  const int c = CurrentSquareOfRootPiece(b, held);
  if (c != kNoSquare && !IsOnBlackKingDiagonal(b, c)) {
    // The held man has left the king's diagonals. The reply escapes the mate test when White can
    // answer on its arrival square: a White pawn covers it, or White attacks it and Black does
    // not.
    const bool exempt =
        IsSquareCoveredByWhitePawn(b, FileOf(a), RankOf(a)) ||
        (IsSquareAttackedByWhite(b, FileOf(a), RankOf(a)) && !IsSquareAttackedByBlack(b, FileOf(a), RankOf(a)));
    if (!exempt) return AcceptIf(IsWhiteMateInTwoByChecks(b));
  }
  if (b->m_pParent->m_ucSquares[a] == WHITE_BISHOP && IsOnBlackKingDiagonal(b, a)) {
    // Black has taken a White bishop on a diagonal of its king. If White cannot retake, the reply
    // is doubtful at once; if the held man itself took, it still stands on such a diagonal and
    // passes.
    if (!IsSquareAttackedByWhite(b, FileOf(a), RankOf(a))) return TBlockOutcome::Doubtful;
    if (a == c) return TBlockOutcome::Pass;
    return AcceptOnShortMate(b);
  }
  return TBlockOutcome::Pass;
}

TBlockOutcome CheckSeaSnake(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const TProbeCounters& counters = StateOf(b).m_Counters;
  // Inside either kind of mate probe the reply is accepted before the searches below can start.
  // This comes ahead of the null-move test, so a null move is accepted there too.
  if (counters.m_ucShortMateNesting != 0 || counters.m_ucQuickerMateNesting != 0) return TBlockOutcome::Accept;
  const int a = b->m_LastMove.m_ucTo;
  if (b->m_LastMove.IsNull() || b->m_ucSquares[a] != BLACK_QUEEN) return TBlockOutcome::Pass;
  if (IsSquareAttackedByWhite(b, FileOf(a), RankOf(a))) return TBlockOutcome::Pass;
  if (ReplyCheckStateOf(b).m_cSeaSnakeMateDepth == 0) return AcceptIf(IsWhiteMateInOne(b));
  return AcceptOnShortMate(b);
}

TBlockOutcome CheckSweepingWhiteRook(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const TMove reply = b->m_LastMove;
  if (reply.IsNull() || b->m_pParent->m_ucSquares[reply.m_ucFrom] != BLACK_BISHOP) return TBlockOutcome::Pass;
  const int a = reply.m_ucTo;
  // Only a bishop on the colour opposite to the king's square is judged. The squares beside the
  // king on its file and rank have that colour, which the neighbour test below builds on.
  if (SquareColour(a) == SquareColour(b->BlackKingSquare())) return TBlockOutcome::Pass;
  const int r = BishopRootSquare(b);
  const TChessboard* root = LineRootOf(b);
  // A bishop promoted in the line is judged by the mate alone.
  if (root->m_ucSquares[r] == BLACK_PAWN) return AcceptOnShortMate(b);
  int s = kNoSquare;
  const int rootKing = root->BlackKingSquare();
  // A bishop that began beside its king on a file or rank gets a second pair of diagonals. With
  // the king on e8 and the bishop on d8, s is e7, so moves along the diagonals of d8 or of e7
  // pass.
  if (KingDistance(rootKing, r) == 1 && (FileOf(rootKing) == FileOf(r) || RankOf(rootKing) == RankOf(r)))
    s = FindDiagonalNeighbourNextToBlackKing(root, r);
  if (a == r || OnOneDiagonalOrSame(a, r)) return TBlockOutcome::Pass;
  if (s != kNoSquare && (a == s || OnOneDiagonalOrSame(a, s))) return TBlockOutcome::Pass;
  // Off those diagonals the reply still passes if White can capture the bishop; otherwise a short
  // mate has to justify it.
  if (!CanWhiteCaptureOnSquare(b, FileOf(a), RankOf(a))) return AcceptOnShortMate(b);
  return TBlockOutcome::Pass;
}

TBlockOutcome CheckOneColourPlay(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  if ((b->m_ucPlayFlags & PF_SPECIAL_RULES) == 0) return TBlockOutcome::Pass;
  // The mate search runs only once the promoted man is established, so other replies do not pay
  // for it.
  return WasReplyMadeByPromotedMan(b) && !IsWhiteMateInOne(b) ? TBlockOutcome::Doubtful : TBlockOutcome::Pass;
}

}  // namespace reply_checks
