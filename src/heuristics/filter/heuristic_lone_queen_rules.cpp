// The heuristic path's rules for White's lone queen against a Black minor
// piece: the piece taken, or attacked where Black cannot save it.

#include "board/black_captures.h"
#include "board/make_black_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/heuristic_rules.h"
#include "predicates/capture_safety.h"
#include "predicates/side_move_lists.h"

namespace {

int Sign(int x) { return (x > 0) - (x < 0); }

bool SharesLine(int a, int b) {
  const int df = FileOf(a) - FileOf(b), dr = RankOf(a) - RankOf(b);
  return df == 0 || dr == 0 || df == dr || df == -dr;
}

bool IsSafeForBlack(TChessboard* b, int s) {
  return !IsSquareCoveredByWhitePawn(b, FileOf(s), RankOf(s)) && !CanWhiteCaptureOnSquare(b, FileOf(s), RankOf(s));
}

}  // namespace

bool DoesWhiteFigurePinBlackFigure(const TChessboard* board, int square) {
  const TFigureCode man = board->m_ucSquares[square];
  const int bk = board->BlackKingSquare();
  const int df = FileOf(bk) - FileOf(square), dr = RankOf(bk) - RankOf(square);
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

bool CanBlackRescueFigure(TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove reply = replies[i];
    const TFigureCode taken = board->m_ucSquares[reply.m_ucTo];
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return true;
    if (reply.m_ucFrom == s && reply.m_ucTo != s) {
      if ((IsWhite(taken) && KindOf(taken) > KIND_PAWN && taken != WHITE_KING) || IsSafeForBlack(child, reply.m_ucTo))
        return true;
    } else if (IsSafeForBlack(child, s)) {
      return true;
    }
  }
  return false;
}

void ApplyLoneQueenRules(const TFilterCall& /*call*/, THeuristicFacts& f, THeuristicCandidate& c) {
  if (f.m_cLoneQueenClass == 0) return;
  // Rule Q2: the Black minor piece, undefended.
  const int n = f.sqBlackMinor;
  if (n == HEURISTIC_NO_SQUARE || !f.bBlackMinorUndefended) return;
  if (c.m_iTo == n) {
    c.AddP(-7);
    return;
  }
  TChessboard* C = c.C;
  const int w = FirstSquareHolding(C, WHITE_QUEEN);
  if (w == HEURISTIC_NO_SQUARE) return;
  const bool check = C->m_cBlackKingChecker != CHECKER_NONE;
  const bool threat = (C->m_cBlackKingChecker == w && SharesLine(w, n)) ||
                      (check && IsSquareAttackedByWhite(C, FileOf(n), RankOf(n))) ||
                      DoesWhiteFigurePinBlackFigure(C, w);
  if (threat && !CanBlackCaptureOnSquare(C, FileOf(w), RankOf(w)) && !CanBlackRescueFigure(C, FileOf(n), RankOf(n)))
    c.AddP(-5);
}
