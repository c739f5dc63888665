#include "search/presearch_tests.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/en_prise.h"
#include "predicates/white_checking_moves.h"
#include "search/black_king_cage.h"
#include "search/candidate_services.h"
#include "search/mate_in_one.h"

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;

constexpr std::uint8_t kReplyMark = 0x80;

// What the tests read of the move and the material.
struct TMoveFacts {
  TChessboard* child;
  TChessboard* parent;
  int from, to, promotion;
  TFigureCode mover;     // as it stood on the parent
  TFigureCode captured;  // 0 when none
  int whitePieces, blackPieces;
  int kf, kr;
  bool blackInCheck;
};

int Pieces(const TChessboard* b, bool white) { return white ? CountWhiteOfficers(b) : CountBlackOfficers(b); }

bool IsPiece(TFigureCode code) {
  const std::uint8_t kind = KindOf(code);
  return code != EMPTY && kind != KIND_KING && kind != KIND_PAWN;
}

// The square lies on one of the Black king's edge lines (its file when that
// is the a- or h-file, its rank when that is the first or eighth).
bool OnKingEdgeLine(const TMoveFacts& m, int square) {
  return ((m.kf == 0 || m.kf == 7) && FileOf(square) == m.kf) || ((m.kr == 0 || m.kr == 7) && RankOf(square) == m.kr);
}

// The man on t can stay there.
bool IsSafeOn(TChessboard* c, int t) {
  const int king = c->BlackKingSquare();
  const int checker = c->m_cBlackKingChecker;
  if (checker >= 0 && checker != t)
    return KingDistance(t, king) > 1 || IsSquareAttackedByWhiteVacating(c, FileOf(t), RankOf(t), king);
  if (KingDistance(t, king) <= 1 && !IsSquareAttackedByWhite(c, FileOf(t), RankOf(t))) return false;
  std::uint8_t taker;
  return !FindUnpinnedBlackAttacker(c, FileOf(t), RankOf(t), &taker);
}

bool HasBlackPawnAtOrBelowRank(const TChessboard* b, int rank) {
  for (int s = 8; s < 56 && RankOf(s) <= rank; ++s)
    if (b->m_ucSquares[s] == BLACK_PAWN) return true;
  return false;
}

bool HasBlackPawnOnFirstTwoRanks(const TChessboard* b) { return HasBlackPawnAtOrBelowRank(b, 1); }

// Step 1.1: true when the rook rule rejects the move.
bool SweepingRookRejects(const TMoveFacts& m) {
  TChessboard* c = m.child;
  const TSearchStatePlain& st = c->m_pSearchContext->m_State.m_Plain;
  if (m.mover != WHITE_ROOK || RankOf(m.to) == 0) return false;
  const bool inProbe = st.m_Counters.m_ucQuickerMateNesting != 0;
  if (inProbe ? !OnKingEdgeLine(m, m.from)
              : (RankOf(m.from) > 0 && !OnKingEdgeLine(m, m.from) && OnKingEdgeLine(m, m.to)))
    return false;
  if (m.blackInCheck || FindPinnedBlackPieceOnRank(c, m.to) != 0) return false;
  if (m.captured == EMPTY && HasBlackPawnAtOrBelowRank(c, RankOf(m.to))) {
    const bool excused = RankOf(m.to) == m.kr && !IsLastMovedWhitePieceEnPrise(c) && inProbe &&
                         (c->m_cBlackKingChecker >= 0 || TestMateInOneAfterBlackPass(c));
    if (!excused) return true;
  }
  std::uint8_t taker;
  if (FindUnpinnedBlackAttacker(c, FileOf(m.to), RankOf(m.to), &taker)) return true;
  if (KingDistance(m.to, c->BlackKingSquare()) <= 1 && !IsSquareAttackedByWhite(c, FileOf(m.to), RankOf(m.to)))
    return true;
  if (m.captured == BLACK_PAWN && HasBlackPawnOnFirstTwoRanks(c)) {
    TChessboard* pass = MakeBlackPassOnChildSlot(c);
    if (pass == nullptr || !IsWhiteMateInOne(pass)) return true;
  }
  return false;
}

// Step 1.2: taking a Black piece safely while the king can still move ends
// the sweeping-rook heuristic for this line.
void SwitchOffSweepingRook(const TMoveFacts& m) {
  TChessboard* c = m.child;
  if (!IsPiece(m.captured) || !BlackKingHasFlightSquare(c, m.kf, m.kr) || !IsSafeOn(c, m.to)) return;
  if (RankOf(m.to) == 0 && m.parent->m_pParent == nullptr) return;
  const TMove black = m.parent->m_LastMove;
  if (m.parent->m_pParent != nullptr && black.m_ucTo == m.to) {
    if (black.PromotionKind() != 0 || c->m_pSearchContext->m_State->m_Counters.m_ucCandidateFilterNesting != 0) return;
  }
  c->m_uiSpecialHeuristics &= ~SH_SWEEPINGWHITEROOK;
}

// White's previous move (the parent's parent's move) took a Black queen.
bool PreviousWhiteMoveTookQueen(const TMoveFacts& m) {
  const TChessboard* pp = m.parent->m_pParent;
  if (pp == nullptr || pp->m_pParent == nullptr) return false;
  return pp->m_pParent->m_ucSquares[pp->m_LastMove.m_ucTo] == BLACK_QUEEN;
}

bool QueenExceptionPasses(const TMoveFacts& m) {
  const auto* c = m.child->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] == 0 || c[FC_BLACK_QUEENS] != 0) return false;
  return m.captured == BLACK_QUEEN || (m.parent->m_cWhiteKingChecker >= 0 && PreviousWhiteMoveTookQueen(m));
}

// Step 2.5.3: a White rook can reach the square beside the king on its rank
// or file.
bool RookApproaches(const TMoveFacts& m) {
  TChessboard* c = m.child;
  const auto qualifies = [&](int x, int y) {
    const int a = SquareAt(x, m.kr), b = SquareAt(m.kf, y);
    const auto clear = [&](int p, int q) { return board_geometry::IsWalkClear(c, p, q); };
    const int rook = SquareAt(x, y), king = c->BlackKingSquare();
    if (!IsWhite(c->m_ucSquares[a]) && clear(a, king) && clear(rook, a) && !IsSquareAttackedByBlack(c, x, m.kr))
      return true;
    return !IsWhite(c->m_ucSquares[b]) && clear(b, king) && clear(rook, b) && !IsSquareAttackedByBlack(c, m.kf, y);
  };
  if (c->m_bWhiteListsValid) {
    const int n = c->m_ucFigureCounts[FC_WHITE_ROOKS] < 2 ? c->m_ucFigureCounts[FC_WHITE_ROOKS] : 2;
    for (int i = 0; i < n; ++i)
      if (qualifies(FileOf(c->m_ucWhiteRooks[i]), RankOf(c->m_ucWhiteRooks[i]))) return true;
    return false;
  }
  for (const int s : board_geometry::kAllSquares)
    if (c->m_ucSquares[s] == WHITE_ROOK && qualifies(FileOf(s), RankOf(s))) return true;
  return false;
}

// Step 2.5.4: a move that takes none of the king's flights is rejected unless a queen
// can win an undefended man beside a king near the edge, and the flights,
// edge ones counted half, stay within the limit.
bool FinalFlightTestRejects(const TMoveFacts& m, int flights, int limit, int g) {
  TChessboard* p = m.parent;
  const int king = p->BlackKingSquare();
  const TFigureCode code = p->m_ucSquares[king];
  p->m_ucSquares[king] = EMPTY;
  const int before = CountBlackKingFlightSquares(p);
  p->m_ucSquares[king] = code;
  if (flights < before) return false;
  TChessboard* c = m.child;
  if (c->m_ucFigureCounts[FC_WHITE_QUEENS] == 0 || c->EdgeDistanceOfBlackKing() > 1 ||
      !CanWhiteCaptureUndefendedPieceNextToBlackKing(c))
    return true;
  return BlackKingFlightSquaresWithinLimitEdgeHalf(c, limit, g) > limit;
}

// Step 2: true when the surrounded-king rule rejects the move.
bool SurroundedKingRejects(const TMoveFacts& m) {
  TChessboard* c = m.child;
  const TSearchStatePlain& st = c->m_pSearchContext->m_State.m_Plain;
  const std::uint32_t sh = c->m_uiSpecialHeuristics;
  if ((sh & SH_FINDFORCEDMATE) && st.m_ForcedMate->m_bForcedMateCycleTwice) return false;
  // Step 2.1: the strict form allows two flights at most, edge ones counted once.
  if (st.m_Heuristics->m_bAssertSurroundedStrict) return BlackKingHasMoreFlightSquaresEdgeOnce(c, 2);
  // Step 2.2: a double check is never rejected.
  if (c->m_cBlackKingChecker == CHECKER_DOUBLE) return false;
  // Step 2.3: the flight limit, from the check, White's force and what the move won.
  const auto* n = c->m_ucFigureCounts;
  int b = m.blackInCheck ? 3 : ((sh & SH_SAVEQUEENROOK) && m.whitePieces == 1 ? 3 : 2);
  bool highPawn = false;
  for (int s = 48; s < 64; ++s) highPawn |= c->m_ucSquares[s] == WHITE_PAWN;
  if (n[FC_WHITE_QUEENS] >= 2 || (c->m_usNodeFlags & NF_BLACK_BARE_KING) ||
      (n[FC_WHITE_ROOKS] > 0 && c->EdgeDistanceOfBlackKing() == 0 && (n[FC_WHITE_QUEENS] > 0 || highPawn))) {
    ++b;
    if (n[FC_WHITE_QUEENS] >= 3 && m.whitePieces <= 4) ++b;
  }
  int limit = b + (m.promotion == KIND_QUEEN ? 1 : 0) + (IsPiece(m.captured) ? 1 : 0);
  // Step 2.4: the depth variant counts the flights plainly against little force, else
  // edge ones once.
  if (c->m_usNodeFlags & NF_DEPTH_VARIANT) {
    const int near = KingDistance(c->WhiteKingSquare(), c->BlackKingSquare()) <= 3 ? 1 : 0;
    if ((n[FC_WHITE_QUEENS] == 0 && n[FC_WHITE_ROOKS] == 0) || m.whitePieces + near < 3)
      return BlackKingHasMoreFlightSquaresThan(c, limit);
    return BlackKingHasMoreFlightSquaresEdgeOnce(c, limit);
  }
  if (!m.blackInCheck) {
    // Step 2.5: a quiet move: the limit grows when Black has no pieces against
    // three White; the queen and rook exceptions pass before the last flight test.
    if (m.blackPieces == 0 && m.whitePieces >= 3) limit += 1 + (m.captured == BLACK_PAWN ? 1 : 0);
    int g = 0;
    if (n[FC_WHITE_QUEENS] >= 2 || (n[FC_WHITE_QUEENS] > 0 && n[FC_WHITE_ROOKS] > 0))
      g = 1;
    else if ((n[FC_WHITE_QUEENS] == 1 && n[FC_WHITE_ROOKS] == 0) || (n[FC_WHITE_ROOKS] > 0 && n[FC_WHITE_QUEENS] == 0))
      g = HasWhitePawnSafePromotion(c) ? 1 : 0;
    const int flights = BlackKingFlightSquaresWithinLimit(c, limit, g);
    if (flights <= limit || QueenExceptionPasses(m)) return false;
    if (limit <= 2 && flights == limit + 1 && n[FC_WHITE_ROOKS] > 0 && c->EdgeDistanceOfBlackKing() == 1 &&
        RookApproaches(m) && !BlackKingHasCentralFlightSquare(c))
      return false;
    return FinalFlightTestRejects(m, flights, limit, g);
  }
  // Step 2.6: a check with too many flights is rejected unless the queen exception, a
  // new queen's check from the last rank or enough force behind a queen's
  // check lets it pass.
  const int flights = BlackKingFlightSquaresWithinLimit(c, limit, 0xFE);
  if (flights <= limit || QueenExceptionPasses(m)) return false;
  const int checker = c->m_cBlackKingChecker;
  const TChessboard* pp = m.parent->m_pParent;
  if (checker == m.to && m.mover == WHITE_QUEEN && RankOf(m.from) == 7 && pp != nullptr &&
      pp->m_LastMove.PromotionKind() == KIND_QUEEN)
    return false;
  if (checker < 0 || checker == CHECKER_DOUBLE || c->m_ucSquares[checker] != WHITE_QUEEN) return true;
  return m.whitePieces + (c->EdgeDistanceOfBlackKing() == 0 ? 1 : 0) < 4;
}

// Step 3: a bishop on the king's diagonal must not leave it while the king is kept
// on the edge.
bool BishopLeavesKingDiagonal(const TMoveFacts& m) {
  const TChessboard* c = m.child;
  const std::uint32_t sh = c->m_uiSpecialHeuristics;
  if (!(sh & SH_KEEPKINGONTHEEDGE) || !(sh & SH_DONTLEAVEMAINDIAGONAL) || !IsKingMoveStrict(StateOf(c)) ||
      m.mover != WHITE_BISHOP)
    return false;
  const int king = c->BlackKingSquare();
  const auto onDiagonal = [&](int s) {
    return s != king && Abs(FileOf(s) - FileOf(king)) == Abs(RankOf(s) - RankOf(king));
  };
  return onDiagonal(m.from) && !onDiagonal(m.to);
}

// Step 4: true when a test of the marked reply rejects the move.
bool MarkedReplyRejects(const TMoveFacts& m) {
  TChessboard* c = m.child;
  const TSearchStatePlain& st = c->m_pSearchContext->m_State.m_Plain;
  const std::uint32_t sh = c->m_uiSpecialHeuristics;
  if (sh & SH_DONTLETFIGUREUNBLOCK) {
    for (int i = 0; i < st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount && i < KEPT_BLOCKED_CAPACITY; ++i) {
      const std::uint8_t square = c->m_ucKeptBlockedSquares[i];
      if (square != NO_SQUARE && square != st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i])
        return true;
    }
  }
  if ((c->m_usStateFlags & SF_BLACK_PROMOTIONS) == 0) return false;
  const TChessboard* pp = m.parent->m_pParent;
  if (pp == nullptr) return false;
  const TMove black = m.parent->m_LastMove;
  const TFigureCode blackMover = pp->m_ucSquares[black.m_ucFrom];
  if ((sh & SH_DONTLETPROMOTEDQUEENMOVE) && blackMover == BLACK_QUEEN) {
    const TChessboard* root = st.m_Line.m_pRootNode;
    bool startQueen = false;
    for (int s = 0; root != nullptr && s < 64; ++s) startQueen |= root->m_ucSquares[s] == BLACK_QUEEN;
    if ((!startQueen || BlackPawnReachedSquareWithoutQueenLoss(m.parent, black.m_ucTo)) && m.to != black.m_ucTo)
      return true;
  }
  if ((sh & SH_DONTLETPROMOTEDFIGUREMOVE) && IsPiece(blackMover) &&
      BlackPawnReachedSquareWithoutQueenLoss(m.parent, black.m_ucTo) && m.to != black.m_ucTo)
    return true;
  return false;
}

// Step 5: mark the child when Black's reply took a White piece, for the
// no-figure-loss heuristic.
void MarkLostFigure(const TMoveFacts& m) {
  TChessboard* c = m.child;
  if (!(c->m_uiSpecialHeuristics & SH_DONTLOSEANYFIGURES)) return;
  const TChessboard* pp = m.parent->m_pParent;
  if (pp == nullptr) return;
  if (IsPiece(pp->m_ucSquares[m.parent->m_LastMove.m_ucTo]) && IsWhite(pp->m_ucSquares[m.parent->m_LastMove.m_ucTo]))
    c->m_usStateFlags |= SF_WHITE_FIGURE_LOST_MARK;
}

}  // namespace

bool IsWhiteMoveDoubtfulBeforeSearch(TChessboard* child) {
  TChessboard* parent = child->m_pParent;
  if (parent == nullptr) return false;
  const TMove move = child->m_LastMove;
  TMoveFacts m{};
  m.child = child;
  m.parent = parent;
  m.from = move.m_ucFrom;
  m.to = move.m_ucTo;
  m.promotion = move.PromotionKind();
  m.mover = parent->m_ucSquares[m.from];
  m.captured = parent->m_ucSquares[m.to];
  if (m.captured == EMPTY && KindOf(m.mover) == KIND_PAWN && FileOf(m.from) != FileOf(m.to)) m.captured = BLACK_PAWN;
  m.whitePieces = Pieces(child, true);
  m.blackPieces = Pieces(child, false);
  m.kf = child->m_cBlackKingFile;
  m.kr = child->m_cBlackKingRank;
  m.blackInCheck = child->m_cBlackKingChecker >= 0;
  const std::uint32_t sh = child->m_uiSpecialHeuristics;

  // Step 1: the sweeping-rook rule, which may switch itself off.
  if ((sh & SH_SWEEPINGWHITEROOK) && !(m.blackPieces == 0 && m.whitePieces > 0)) {
    if (SweepingRookRejects(m)) return true;
    SwitchOffSweepingRook(m);
  }
  // Step 2: the surrounded-king rule.
  if ((sh & SH_ASSERTBLACKKINGSURROUNDED) && SurroundedKingRejects(m)) return true;
  // Step 3: the bishop's diagonal rule.
  if (BishopLeavesKingDiagonal(m)) return true;
  // Steps 4 and 5: only after a Black reply the per-reply checks marked.
  if (!(parent->m_LastMove.m_ucPromotion & kReplyMark) || parent->m_pParent == nullptr) return false;
  if (child->m_pSearchContext->m_State->m_Heuristics->m_bDontLetPromotedStrict && MarkedReplyRejects(m)) return true;
  MarkLostFigure(m);
  return false;
}
