// The heuristic path's rules for White's lone queen: the weak Black pawn,
// the Black minor piece taken or attacked where Black cannot save it, the
// Black bishop kept from its king, and the Black king's spread; then the
// two rooks along the edge.

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/filter/black_king_reach_spread.h"
#include "heuristics/filter/evaluation_path_predicates.h"
#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/heuristic_path_facts.h"
#include "heuristics/filter/heuristic_rules.h"
#include "predicates/candidate_reply_refutations.h"
#include "predicates/capture_safety.h"
#include "predicates/filter_geometry_services.h"
#include "predicates/side_move_lists.h"

namespace {

using board_geometry::Sign;

using board_geometry::AreAligned;

bool IsSafeForBlack(TChessboard* b, int s) {
  return !IsSquareCoveredByWhitePawn(b, FileOf(s), RankOf(s)) && !CanWhiteCaptureOnSquare(b, FileOf(s), RankOf(s));
}

}  // namespace

// Looks from the White rook, bishop or queen on the square along its line to the Black king. The
// first man met must be a Black figure other than a pawn, with nothing between it and the king.
// Any other man on the square gives false.
bool DoesWhiteFigurePinBlackFigure(const TChessboard* board, int square) {
  const TFigureCode man = board->m_ucSquares[square];
  const int bk = board->BlackKingSquare();
  const int df = FileOf(bk) - FileOf(square), dr = RankOf(bk) - RankOf(square);
  // Exactly one difference is zero on a shared file or rank. This also makes sure that the walk
  // below ends at the king.
  const bool straight = (df == 0) != (dr == 0);
  const bool diagonal = df != 0 && (df == dr || df == -dr);
  const bool lines = (man == WHITE_ROOK || man == WHITE_QUEEN) && straight;
  const bool diagonals = (man == WHITE_BISHOP || man == WHITE_QUEEN) && diagonal;
  if (!lines && !diagonals) return false;
  const int sf = Sign(df), sr = Sign(dr);
  int f = FileOf(square) + sf, r = RankOf(square) + sr;
  while (SquareAt(f, r) != bk && board->m_ucSquares[SquareAt(f, r)] == EMPTY) {
    f += sf;
    r += sr;
  }
  const int pinned = SquareAt(f, r);
  const TFigureCode black = board->m_ucSquares[pinned];
  if (pinned == bk || !IsBlack(black) || KindOf(black) == KIND_PAWN) return false;
  // A man that moves along the line is not held by the pin.
  const int kind = KindOf(black);
  if (straight && (kind == KIND_ROOK || kind == KIND_QUEEN)) return false;
  if (diagonal && (kind == KIND_BISHOP || kind == KIND_QUEEN)) return false;
  for (f += sf, r += sr; SquareAt(f, r) != bk; f += sf, r += sr)
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  return true;
}

// Black is to move on the given board. One reply is enough: it may guard the figure or otherwise
// make its capture impossible, move it to a square where White cannot take it, or let it capture a
// White figure.
bool CanBlackRescueFigure(TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  return SomeListedBlackMoveEscapes(board, replies, n, [board, s](TChessboard* child) {
    const TMove reply = child->m_LastMove;
    // Another man moved, so the figure still stands on s and is judged there in the new position.
    if (reply.m_ucFrom != s || reply.m_ucTo == s) return IsSafeForBlack(child, s);
    // Read from the board before the reply, because in the child this square already holds the
    // Black man. Taking a knight or better counts as a rescue even if White can take back; taking
    // a pawn needs a square out of White's reach.
    const TFigureCode taken = board->m_ucSquares[reply.m_ucTo];
    return (IsWhite(taken) && KindOf(taken) > KIND_PAWN && taken != WHITE_KING) || IsSafeForBlack(child, reply.m_ucTo);
  });
}

namespace {

bool KingTakesUnguarded(TChessboard* C, int s) {
  return KingDistance(C->BlackKingSquare(), s) == 1 && !IsSquareAttackedByWhite(C, FileOf(s), RankOf(s));
}

// Rule Q1: the queen and the weak Black pawn.
void ApplyWeakPawnRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  TChessboard* C = c.C;
  // q is the square in front of the weak pawn and s the pawn's own, one rank higher: q = 19 (d3)
  // means a pawn on 27 (d4).
  const int q = f.sqWeakPawnStop, s = q + 8;
  if (c.m_iFrom == q) {
    // A queen already blocking the pawn loses a point for stepping off, unless it takes the pawn.
    if (c.m_iTo != s) c.AddP(1);
    return;
  }
  if (c.m_iTo == s) {
    // The king and the other Black men are tested apart, and neither may be able to take back.
    if (f.bWeakPawnUnguarded && !KingTakesUnguarded(C, s) &&
        !IsSquareAttackedByBlackWithoutKing(C, FileOf(s), RankOf(s)))
      c.AddP(-5);
    return;
  }
  if (!f.bWeakPawnWinnable && f.bWeakPawnUnguarded && !KingTakesUnguarded(C, s)) {
    const int t = c.m_iTo;
    const bool onLine =
        (FileOf(t) == FileOf(s) || RankOf(t) == RankOf(s) || AreAligned(t, s)) && AreSquaresBetweenEmpty(N, t, s);
    // The queen checks and bears on the pawn at once. It earns the reward only if Black can take
    // neither the pawn's capturer nor the checking queen, and no reply rescues the pawn.
    if (C->m_cBlackKingChecker == t && onLine && !IsSquareAttackedByBlackWithoutKing(C, FileOf(s), RankOf(s)) &&
        !IsSquareAttackedByBlackWithoutKing(C, FileOf(t), RankOf(t)) && !KingTakesUnguarded(C, t) &&
        !CanBlackRescueFigure(C, FileOf(s), RankOf(s))) {
      c.AddP(-4);
      if (f.m_Flagged.m_ucCount >= 3) c.AddP(-2);
    }
  }
  if (c.m_iTo == q) {
    // Blocking is judged apart from the check above, so a move onto q that also gives such a check
    // earns both rewards.
    c.AddP(-3);
  } else if (AreAligned(c.m_iTo, q) && AreSquaresBetweenEmpty(N, c.m_iTo, q)) {
    const int one = c.m_iTo;
    // Bearing on q prepares the block. No reward is due if that block would leave Black without a
    // move, since it would then be stalemate and not progress.
    if (!BlockBlackPawnLeavesNoFlight(C, FileOf(s), RankOf(s), &one, 1)) c.AddP(-2);
  }
}

}  // namespace

// True when putting the first listed man in front of the pawn would leave Black nothing to move:
// no figures, each other pawn stuck, and no flight square for the king. A false result also covers
// cases where the block cannot be set up, such as an occupied square below the pawn.
bool BlockBlackPawnLeavesNoFlight(TChessboard* board, int file, int rank, const int* men, int count) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  if (fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] != 0) return false;
  if (rank < 1 || count < 1) return false;
  const int pawn = SquareAt(file, rank), below = pawn - 8;
  if (board->m_ucSquares[below] != EMPTY) return false;
  // Every other Black pawn stuck.
  for (int p = 8; p < 64; ++p) {
    if (p == pawn || board->m_ucSquares[p] != BLACK_PAWN) continue;
    // The first listed man is about to leave, so a pawn it holds up now becomes free: a man on 27
    // releases a pawn on 35.
    if (board->m_ucSquares[p - 8] == EMPTY || p == men[0] + 8) return false;
    for (const int df : {-1, 1}) {
      const int f = FileOf(p) + df;
      if (f < 0 || f > 7) continue;
      const int d = SquareAt(f, RankOf(p) - 1);
      // A White man diagonally below a pawn can be taken, which is a move for Black. With one man
      // listed, that man is ignored because it will have left the square.
      if (IsWhite(board->m_ucSquares[d]) && (count > 1 || d != men[0])) return false;
    }
  }
  // The trials copy the board while the pawn is off it; the lift puts it back on every return.
  const TSquareLift lift(board, pawn);
  for (int i = 0; i < count; ++i) {
    // Every try moves the first listed man onto the square below the pawn.
    TChessboard trial = *board;
    trial.m_ucSquares[below] = trial.m_ucSquares[men[0]];
    trial.m_ucSquares[men[0]] = EMPTY;
    // The men were moved by hand, so the lists made for the old placement must not be used for the
    // flight test.
    trial.m_bWhiteListsValid = false;
    if (BlackKingHasFlightSquare(&trial, trial.m_cBlackKingFile, trial.m_cBlackKingRank)) return false;
  }
  return true;
}

namespace {

// Rule Q2: the Black minor piece N. False when the lone-queen rules end
// here.
bool ApplyBlackMinorRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  // Gates the later rules: with too few plies left, the bishop and king spread rules are skipped,
  // even when Black has no minor piece.
  const bool deep = N->m_usPliesLeft >= HEURISTIC_ROUTE_PLIES;
  const int n = f.sqBlackMinor;
  if (n == HEURISTIC_NO_SQUARE) return deep;
  TChessboard* C = c.C;
  if (f.bBlackMinorUndefended) {
    if (c.m_iTo == n) {
      c.AddP(-7);
    } else if (const int w = FirstSquareHolding(C, WHITE_QUEEN); w != HEURISTIC_NO_SQUARE) {
      const bool check = C->m_cBlackKingChecker != CHECKER_NONE;
      // Three ways to gain time against the minor piece: the queen checks and is aligned with it,
      // any check comes while White attacks it, or the queen pins a Black figure. The reward also
      // needs the queen out of Black's reach and no rescuing reply.
      const bool threat = (C->m_cBlackKingChecker == w && AreAligned(w, n)) ||
                          (check && IsSquareAttackedByWhite(C, FileOf(n), RankOf(n))) ||
                          DoesWhiteFigurePinBlackFigure(C, w);
      if (threat && !CanBlackCaptureOnSquare(C, FileOf(w), RankOf(w)) && !CanBlackRescueFigure(C, FileOf(n), RankOf(n)))
        c.AddP(-5);
    }
  }
  const bool bishop = N->m_ucSquares[n] == BLACK_BISHOP;
  // A check that drives the king toward the edge into a short mate.
  if (bishop && KingDistance(N->WhiteKingSquare(), N->BlackKingSquare()) < 4 && N->m_usPliesLeft >= 19 &&
      AllBlackKingEscapesAllowMateInFour(C))
    c.AddS(-2);
  if (!deep) return false;
  // The bishop far from its king's zone: a move that lets it come back.
  if (f.nBishopStepsToKingZone >= 8 && c.m_iTo != n && bishop && c.nChildBishopSteps < 5 &&
      (!f.bOneColourOrQueenHuntNear || c.nChildWhiteKingRoute >= f.nWhiteKingRoute))
    c.AddS(18);
  return true;
}

// Rule Q3: how far the Black king can spread after the move.
void ApplyKingSpreadRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  const TChessboard* N = call.m_pBoard;
  if (KindOf(c.chCaptured) >= KIND_BISHOP || f.nWhiteKingRoute >= 32) return;
  if (c.chMovedFigure == WHITE_PAWN && KingDistance(c.m_iTo, N->BlackKingSquare()) >= 3) return;
  // Negative when the king's reach shrinks. Going from 5 files or ranks to 3 gives -2, worth 2
  // points of score through the secondary counter or 8 through the primary.
  const int d = CountDistinctFilesOrRanksOfList(c.C) - f.nFilesOrRanks;
  if (f.bOneColourOrQueenHuntNear || f.bCanWinBlackFigure || f.bQueenHuntFree ||
      (d < 0 && c.nChildBishopSteps < f.nBishopStepsToKingZone))
    c.AddS(d);
  else
    c.AddP(d);
}

// The two White rooks share a file or a rank.
bool AreWhiteRooksAligned(const TChessboard* b) {
  // Compares the first two rooks found; with fewer than two the answer is false.
  int first = -1;
  for (const int s : board_geometry::kAllSquares) {
    if (b->m_ucSquares[s] != WHITE_ROOK) continue;
    if (first < 0) {
      first = s;
      continue;
    }
    return FileOf(s) == FileOf(first) || RankOf(s) == RankOf(first);
  }
  return false;
}

// Rule T1: two rooks that line up, or get far from the edge king along the
// edge, hold it on the edge.
void ApplyRookPairRule(const TFilterCall& call, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  const std::uint8_t* fc = N->m_ucFigureCounts;
  if (!(N->m_uiSpecialHeuristics & SH_KEEPKINGWITHINEXTEDGE) || fc[FC_WHITE_ROOKS] != 2 || fc[FC_WHITE_QUEENS] != 0 ||
      c.chMovedFigure != WHITE_ROOK)
    return;
  const std::uint8_t a = IsSquareAwayFromBlackKingAlongEdge(N, c.m_iFrom);
  const std::uint8_t b = IsSquareFarFromBlackKingAlongEdge(c.C, c.m_iTo);
  if (a == EDGE_NONE || b == EDGE_NONE) return;
  // Alignment is worth one point on top of the edge grade. If the rooks line up after the move and
  // the grades are equal, after exceeds before by 1, and the move gains 4 primary points.
  const int before = (AreWhiteRooksAligned(N) ? 1 : 0) + a;
  const int after = (AreWhiteRooksAligned(c.C) ? 1 : 0) + b;
  if (after > before)
    c.AddP(-4);
  else if (after < before)
    c.AddP(4);
}

}  // namespace

void ApplyLoneQueenRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  if (f.m_cLoneQueenClass != 0) {
    if (f.sqWeakPawnStop != HEURISTIC_NO_SQUARE && c.chMovedFigure == WHITE_QUEEN) ApplyWeakPawnRule(call, f, c);
    // The minor piece rule decides by its return value whether the spread rule runs. The rook pair
    // rule below does not depend on the lone queen class.
    if (ApplyBlackMinorRule(call, f, c)) ApplyKingSpreadRule(call, f, c);
  }
  ApplyRookPairRule(call, c);
}
