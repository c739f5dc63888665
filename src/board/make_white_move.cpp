#include "board/make_white_move.h"

#include <cassert>

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/figure_counts.h"
#include "board/global_register_probe.h"
#include "board/heuristics_key.h"
#include "board/king_zone_predicates.h"
#include "board/legal_move_counts.h"
#include "board/line_rights.h"
#include "board/make_move_patterns.h"
#include "board/make_move_side.h"
#include "board/pins_and_exposure.h"
#include "board/plain_make_moves.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/white_move_steps.h"

namespace {

using make_move_side::FindOpponentKingChecker;
using white_move_steps::BookCapture;
using white_move_steps::IsEnPassant;
using white_move_steps::MoveWhiteKing;
using white_move_steps::MoveWhiteMan;
using white_move_steps::PassesSpecialRules;
using white_move_steps::PlaceMovingMan;

// A checking White man that Black cannot take: guarded when it stands next
// to the Black king, no other Black man may take it, and no en-passant
// capture removes a pawn that has just made its double step.
bool IsWhiteCheckerUntakeable(TChessboard* b, int checker) {
  if (checker == CHECKER_DOUBLE) return true;
  if (checker < 0) return false;
  if (KingDistance(checker, b->BlackKingSquare()) <= 1 && !IsSquareAttackedByWhite(b, FileOf(checker), RankOf(checker)))
    return false;
  std::uint8_t taker;
  if (FindUnpinnedBlackAttacker(b, FileOf(checker), RankOf(checker), &taker)) return false;
  const TMove last = b->m_LastMove;
  if (b->m_ucSquares[checker] == WHITE_PAWN && RankOf(checker) == 3 && last.m_ucTo == checker &&
      last.m_ucFrom == checker - 16 && (b->m_usPliesLeft & 1) == 0) {
    for (int side = -1; side <= 1; side += 2) {
      const int f = FileOf(checker) + side;
      if (f < 0 || f > 7 || b->m_ucSquares[checker + side] != BLACK_PAWN) continue;
      if (!DoesBlackMoveExposeKing(b, MakeMove(checker + side, checker - 8))) return false;
    }
  }
  return true;
}

// Step 10.3: with knights alone White mates only in a few patterns; a
// capture into such material must leave one of them.
bool PassesKnightsOnlyRule(TChessboard* b) {
  const auto* c = b->m_ucFigureCounts;
  const int blackPieces = CountBlackOfficers(b);
  const bool applies = b->m_usPliesLeft >= 2 && c[FC_WHITE_PAWNS] == 0 && c[FC_BLACK_PAWNS] == 0 &&
                       c[FC_WHITE_BISHOPS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] == 0 && c[FC_WHITE_KNIGHTS] <= 2 &&
                       (blackPieces <= 1 || c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] == 0);
  if (!applies) return true;
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  const bool inCheck = b->m_cBlackKingChecker != CHECKER_NONE;
  if (blackPieces == 0)
    return c[FC_WHITE_KNIGHTS] == 2 && b->EdgeDistanceOfBlackKing() == 0 && inCheck &&
           !BlackKingHasFlightSquare(b, kf, kr);
  if (c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] != 0) return true;  // a single bishop or knight
  if (c[FC_BLACK_ROOKS] == 0) {
    if (IsBlackKingInCorner(b) && inCheck) return true;
  } else if (IsBlackKingInCorner(b) && !BlackKingHasFlightSquare(b, kf, kr)) {
    return true;
  }
  return inCheck && !BlackKingHasFlightSquare(b, kf, kr) && IsWhiteCheckerUntakeable(b, b->m_cBlackKingChecker);
}

void RecomputeKey(TChessboard* b) { b->m_iHeuristicsKey = ComputeHeuristicsKey(b); }

// Step 10.4: a capture may end the need to keep the Black king on the edge.
void RelaxEdgeHeuristicsAfterCapture(TChessboard* b, TFigureCode captured) {
  const TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  if (!st.m_Heuristics->m_bAutoDynamicRelaxation || captured == BLACK_PAWN) return;
  std::uint32_t& sh = b->m_uiSpecialHeuristics;
  const auto* c = b->m_ucFigureCounts;
  if (sh & (SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGONTHEEDGE)) {
    const bool assertSurrounded = (sh & SH_ASSERTBLACKKINGSURROUNDED) != 0;
    const int whiteQueens = c[FC_WHITE_QUEENS];
    const int blackPieces = CountBlackOfficers(b);
    const bool blackMaterialLow =
        blackPieces == 0 || (blackPieces == 1 && c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] == 1 && whiteQueens > 0);
    if (b->m_usPliesLeft <= 9) return;
    if ((sh & SH_KEEPKINGONTHEEDGE) && IsKingMoveStrict(st)) return;
    if (whiteQueens + c[FC_WHITE_ROOKS] == 0 || !blackMaterialLow || !st.m_Heuristics->m_bRelaxEdgeAfterCapture) return;
    const bool caseA =
        !assertSurrounded && (whiteQueens > 0 || (c[FC_BLACK_PAWNS] < 5 && CountBlackPawnsNearBlackKing(b) < 3));
    const int whiteFigures = CountWhiteOfficers(b);
    const bool caseB =
        st.m_Heuristics->m_bRelaxEdgeAfterCaptureWider &&
        (whiteFigures <= 1 || (whiteQueens > 0 && KingDistance(b->WhiteKingSquare(), b->BlackKingSquare()) <= 3));
    if (!caseA && !caseB) return;
    if (CanBlackCaptureWhiteMajorPiece(b, NO_SQUARE)) return;
    for (int s = 0; s < 16; ++s)
      if (b->m_ucSquares[s] == WHITE_PAWN) return;
    if (assertSurrounded)
      sh &= ~SH_ASSERTBLACKKINGSURROUNDED;
    else
      sh = (sh & ~SH_KEEPKINGONTHEEDGE) | SH_KEEPKINGWITHINEXTEDGE;
    if (whiteQueens + c[FC_WHITE_ROOKS] == 1) sh |= SH_SAVEQUEENROOK;
    RecomputeKey(b);
  } else if ((sh & SH_CAPTUREKNIGHT) && captured == BLACK_KNIGHT) {
    sh &= ~(SH_KEEPKINGWITHINEXTEDGE | SH_CAPTUREKNIGHT);
    RecomputeKey(b);
  }
}

// Step 12.2: a new queen checking along a line that Black cannot answer by
// taking it makes the edge heuristics pointless.
void DropEdgeHeuristicsAfterQueenPromotion(TChessboard* b, int to) {
  const TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  std::uint32_t& sh = b->m_uiSpecialHeuristics;
  constexpr std::uint32_t kEdge = SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE | SH_KEEPKINGONTHEEDGE;
  constexpr std::uint32_t kEdgeNotStrict = SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE;
  if ((sh & (IsKingMoveStrict(st) ? kEdgeNotStrict : kEdge)) == 0) return;
  if (CountWhiteOfficers(b) <= 1) return;
  if (st.m_Heuristics->m_bKeepEdgeAfterQueenPromotion || b->m_cBlackKingChecker != to) return;
  const int king = b->BlackKingSquare();
  if (FileOf(king) != FileOf(to) && RankOf(king) != RankOf(to)) return;
  if (KingDistance(to, king) <= 1 && !IsSquareAttackedByWhite(b, FileOf(to), RankOf(to))) return;
  std::uint8_t taker;
  if (FindUnpinnedBlackAttacker(b, FileOf(to), RankOf(to), &taker)) return;
  sh &= ~kEdge;
  RecomputeKey(b);
}

// The rare steps, out of line so that the quiet move's code stays short.
template <bool Plain>
[[gnu::noinline]] bool MoveWhiteKingOutOfLine(TChessboard* b, const TSearchStatePlain& st, int from, int to,
                                              int& checkingSquare) {
  return MoveWhiteKing<Plain, false>(b, st, from, to, checkingSquare);
}

template <bool Plain>
[[gnu::noinline]] bool BookCaptureOutOfLine(TChessboard* b, TSearchStatePlain& st, TFigureCode captured,
                                            int capturedSquare, bool pawnMoved, int to) {
  return BookCapture<Plain>(b, st, captured, capturedSquare, pawnMoved, to);
}

// Step 10: after a capture, update the kept-blocked squares, probe the
// register and review the material rules and edge heuristics. False refuses.
template <bool Plain>
[[gnu::noinline]] bool ReviewAfterWhiteCapture(TChessboard* b, const TSearchStatePlain& st, TFigureCode captured,
                                               int capturedSquare, bool enPassant, int to) {
  if (b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
    bool listed = false;
    for (int i = 0; i < KEPT_BLOCKED_CAPACITY; ++i)
      if (b->m_ucKeptBlockedSquares[i] == capturedSquare) {
        b->m_ucKeptBlockedSquares[i] = NO_SQUARE;
        listed = true;
        break;
      }
    if (listed && (b->m_uiSpecialHeuristics & SH_KEYSQUARE) && !enPassant && (captured & KIND_ROOK) &&
        st.m_Heuristics->m_ucKeySquare < 64 && KingDistance(to, st.m_Heuristics->m_ucKeySquare) == 1) {
      b->m_uiSpecialHeuristics &= ~SH_KEYSQUARE;
      b->m_usStateFlags &= static_cast<std::uint16_t>(~SF_KEYSQUARE_BOOKKEEPING);
      RecomputeKey(b);
    }
  }
  ProbeGlobalRegister(b);
  if (!Plain && !PassesKnightsOnlyRule(b)) return false;
  RelaxEdgeHeuristicsAfterCapture(b, captured);
  return true;
}

// Step 12: after a promotion, probe the register and review the edge
// heuristics and the wrong-bishop state.
[[gnu::noinline]] void ReviewAfterWhitePromotion(TChessboard* b, std::uint8_t promotion, int to) {
  ProbeGlobalRegister(b);
  if (promotion == KIND_QUEEN) DropEdgeHeuristicsAfterQueenPromotion(b, to);
  if (!(b->m_ucFigureCounts[FC_WHITE_BISHOPS] == 1 && b->m_ucFigureCounts[FC_WHITE_PAWNS] >= 1))
    b->m_usStateFlags &= static_cast<std::uint16_t>(~SF_WRONG_BISHOP);
}

// Every step of a White move; the quiet move of a man other than the king
// takes the short road of MakeWhiteMoveOf instead.
template <bool Plain>
[[gnu::noinline]] std::uint8_t MakeWhiteMoveInFull(TChessboard* board, TMove& move) {
  TChessboard* const b = board;
  if (!make_move_side::HasPliesToSpend(b)) return MAKE_MOVE_REFUSED;
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  const TFigureCode moving = b->m_ucSquares[from];
  TFigureCode captured = b->m_ucSquares[to];
  const std::uint8_t kind = KindOf(moving);
  const std::uint8_t promotion = move.PromotionKind();

  // Step 1: refuse a move the special rules of the problem forbid.
  if (!PassesSpecialRules<Plain>(b, move)) return MAKE_MOVE_REFUSED;

  // Step 2: a pawn moving aside onto an empty square takes en passant.
  const bool enPassant = IsEnPassant(kind, captured, from, to);
  const TMove made = make_move_side::MarkMade(move, enPassant);

  // Step 3: place the moving man, or the promoted one with its counts.
  PlaceMovingMan(b, move, from, to, moving, promotion);

  int checkingSquare = to;
  int capturedSquare = to;
  if (kind == KIND_KING) {
    // Step 4: move the king, and the rook of a castling; refuse a king
    // stepping into check.
    if (!MoveWhiteKingOutOfLine<Plain>(b, st, from, to, checkingSquare)) return MAKE_MOVE_REFUSED;
  } else {
    // Step 5: move the man in its list, lift a pawn taken en passant, and
    // refuse a move that leaves the White king in check.
    if (!MoveWhiteMan(b, kind, from, to, enPassant, capturedSquare, captured)) return MAKE_MOVE_REFUSED;
  }

  // Step 6: uncount and record a captured Black man; the search refuses a bare
  // Black king against bishops that cannot mate.
  if (captured != EMPTY && !BookCaptureOutOfLine<Plain>(b, st, captured, capturedSquare, kind == KIND_PAWN, to))
    return MAKE_MOVE_REFUSED;

  // Steps 7 to 9: record the move, find the check on the Black king, spend
  // the ply.
  make_move_side::RecordMove<true>(b, made, checkingSquare, from, enPassant ? capturedSquare : -1);

  // Step 10: after a capture, update the kept-blocked squares, probe the
  // register and review the material rules and edge heuristics.
  if (captured != EMPTY && !ReviewAfterWhiteCapture<Plain>(b, st, captured, capturedSquare, enPassant, to))
    return MAKE_MOVE_REFUSED;

  // Step 11: an unfiltered move clears the root's unfiltered mark.
  if (!(move.m_ucPromotion & MOVE_MARK_FILTERED)) b->m_usStateFlags &= static_cast<std::uint16_t>(~SF_ROOT_UNFILTERED);

  // Step 12: after a promotion, probe the register and review the edge
  // heuristics and the wrong-bishop state.
  if (promotion != 0) [[unlikely]]
    ReviewAfterWhitePromotion(b, promotion, to);

  // Step 13: reset the child's ply maximum and the White king's check.
  st.m_Line.m_usPlyMaxValues[b->m_usPliesLeft] = 0;
  b->m_cWhiteKingChecker = CHECKER_NONE;
  return MAKE_MOVE_MADE;
}

// Steps 11 and 13 of the short roads: an unfiltered move clears the root's
// unfiltered mark, and the child's ply maximum starts at 0.
[[gnu::always_inline]] inline std::uint8_t EndShortWhiteMove(TChessboard* b, const TMove& move) {
  if (!(move.m_ucPromotion & MOVE_MARK_FILTERED)) b->m_usStateFlags &= static_cast<std::uint16_t>(~SF_ROOT_UNFILTERED);
  b->m_pSearchContext->m_State.m_Plain.m_Line.m_usPlyMaxValues[b->m_usPliesLeft] = 0;
  return MAKE_MOVE_MADE;
}

// Whether the move needs none of the rare steps: no king, no capture (en
// passant included), no promotion, no special rules, the White king not in
// check, plies to spend.
[[gnu::always_inline]] inline bool IsQuietWhiteManMove(const TChessboard* b, const TMove& move, std::uint8_t kind) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  return b->m_ucSquares[to] == EMPTY && move.PromotionKind() == 0 && kind != KIND_KING &&
         (kind != KIND_PAWN || FileOf(from) == FileOf(to)) && (b->m_ucPlayFlags & PF_SPECIAL_RULES) == 0 &&
         b->m_cWhiteKingChecker == CHECKER_NONE && make_move_side::HasPliesToSpend(b);
}

// Whether the move is a capture by a man other than the king that needs
// none of the rare steps otherwise (en passant and promotion are rare).
[[gnu::always_inline]] inline bool IsPlainWhiteCapture(const TChessboard* b, const TMove& move, std::uint8_t kind) {
  return b->m_ucSquares[move.m_ucTo] != EMPTY && move.PromotionKind() == 0 && kind != KIND_KING &&
         (b->m_ucPlayFlags & PF_SPECIAL_RULES) == 0 && b->m_cWhiteKingChecker == CHECKER_NONE &&
         make_move_side::HasPliesToSpend(b);
}

// Such a capture: the steps of the full make-move that concern it.
template <bool Plain>
[[gnu::noinline]] std::uint8_t MakePlainWhiteCapture(TChessboard* b, TMove& move) {
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  const TFigureCode moving = b->m_ucSquares[from];
  const TFigureCode captured = b->m_ucSquares[to];
  const std::uint8_t kind = KindOf(moving);
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;

  // Steps 2, 3 and 5: no en passant; place the man, move it in its list,
  // and refuse a move that exposes the White king.
  b->m_LastMove = make_move_side::MarkMade(move, false);
  b->m_ucSquares[to] = moving;
  b->m_ucSquares[from] = EMPTY;
  white_move_steps::MoveWhiteManInList(b, kind, from, to);
  if (make_move_side::ExposesOwnKing<true>(b, from)) return MAKE_MOVE_REFUSED;

  // Steps 6 to 10 as in the full make-move, the move already recorded.
  if (!white_move_steps::BookCapture<Plain>(b, st, captured, to, kind == KIND_PAWN, to)) return MAKE_MOVE_REFUSED;
  make_move_side::RecordCheckAndPly<true>(b, to, from, -1);
  if (!ReviewAfterWhiteCapture<Plain>(b, st, captured, to, false, to)) return MAKE_MOVE_REFUSED;

  // Steps 11 and 13.
  return EndShortWhiteMove(b, move);
}

// Whether the move is a king's step (a capture too) that needs none of the
// rare steps otherwise: no castling, no special rules, plies to spend.
[[gnu::always_inline]] inline bool IsPlainWhiteKingStep(const TChessboard* b, const TMove& move, std::uint8_t kind) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  return kind == KIND_KING && move.PromotionKind() == 0 &&
         (FileOf(from) != 4 || board_geometry::Abs(FileOf(to) - FileOf(from)) != 2) &&
         (b->m_ucPlayFlags & PF_SPECIAL_RULES) == 0 && make_move_side::HasPliesToSpend(b);
}

// Such a step: the steps of the full make-move that concern it.
template <bool Plain>
[[gnu::noinline]] std::uint8_t MakePlainWhiteKingStep(TChessboard* b, TMove& move) {
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;

  // Steps 3 and 4: place the king; refuse a step into check.
  b->m_LastMove = make_move_side::MarkMade(move, false);
  const TFigureCode captured = make_move_side::StepKing<true>(b, move);
  int checkingSquare = to;
  if (!MoveWhiteKing<Plain, false>(b, st, from, to, checkingSquare)) return MAKE_MOVE_REFUSED;

  // Steps 6 to 10 as in the full make-move, the move already recorded.
  if (captured != EMPTY && !white_move_steps::BookCapture<Plain>(b, st, captured, to, false, to))
    return MAKE_MOVE_REFUSED;
  make_move_side::RecordCheckAndPly<true>(b, checkingSquare, from, -1);
  if (captured != EMPTY && !ReviewAfterWhiteCapture<Plain>(b, st, captured, to, false, to)) return MAKE_MOVE_REFUSED;

  // Steps 11 and 13.
  b->m_cWhiteKingChecker = CHECKER_NONE;
  return EndShortWhiteMove(b, move);
}

// The search's make-move, or with Plain the one that judges by chess alone:
// no single-queen-mate king rule, no refusal by the material rules, no
// locked-area bishop lifted; the heuristic bookkeeping is kept all the same.
// Most moves are quiet moves of a man other than the king: they run the
// steps that concern them here, in a frame that calls nothing, and every
// other move runs them all.
template <bool Plain>
std::uint8_t MakeWhiteMoveOf(TChessboard* b, TMove& move) {
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  const TFigureCode moving = b->m_ucSquares[from];
  const std::uint8_t kind = KindOf(moving);
  if (!IsQuietWhiteManMove(b, move, kind)) [[unlikely]] {
    if (IsPlainWhiteCapture(b, move, kind)) return MakePlainWhiteCapture<Plain>(b, move);
    if (IsPlainWhiteKingStep(b, move, kind)) return MakePlainWhiteKingStep<Plain>(b, move);
    return MakeWhiteMoveInFull<Plain>(b, move);
  }

  // Steps 2, 3 and 5: no en passant; place the man, move it in its list,
  // and refuse a move that exposes the White king.
  b->m_LastMove = make_move_side::MarkMade(move, false);
  b->m_ucSquares[to] = moving;
  b->m_ucSquares[from] = EMPTY;
  white_move_steps::MoveWhiteManInList(b, kind, from, to);
  if (make_move_side::ExposesOwnKing<true>(b, from)) return MAKE_MOVE_REFUSED;

  // Steps 7 to 9, 11 and 13 as in the full make-move, the move already
  // recorded.
  make_move_side::RecordCheckAndPly<true>(b, to, from, -1);
  return EndShortWhiteMove(b, move);
}

}  // namespace

namespace white_move_steps {

// The rank a White pawn promotes on.
constexpr int kLastMoveRank = 7;

void UpdateWrongBishopAfterCapture(TChessboard* b, bool pawnMoved, int to) {
  const auto* c = b->m_ucFigureCounts;
  const bool onlyBishops = c[FC_WHITE_ROOKS] + c[FC_WHITE_KNIGHTS] + c[FC_WHITE_QUEENS] == 0;
  if (pawnMoved) {
    const int toFile = FileOf(to);
    if (b->m_usStateFlags & SF_WRONG_BISHOP) {
      if (toFile != 0 && toFile != 7) b->m_usStateFlags &= static_cast<std::uint16_t>(~SF_WRONG_BISHOP);
      return;
    }
    if (!onlyBishops || (toFile != 0 && toFile != 7) || !AreAllWhiteBishopsOnOneColor(b)) return;
    const int bishop = FindFirstWhiteBishop(b);
    if (bishop >= 0 && SquareColor(bishop) != ((toFile + kLastMoveRank) & 1) && AreAllWhitePawnsOnOneRookFile(b))
      b->m_usStateFlags |= SF_WRONG_BISHOP;
    return;
  }
  if (!onlyBishops || c[FC_WHITE_PAWNS] == 0 || !AreAllWhiteBishopsOnOneColor(b)) return;
  const int pawn = FindFirstWhitePawn(b);
  const int bishop = FindFirstWhiteBishop(b);
  if (pawn < 0 || bishop < 0) return;
  if (SquareColor(bishop) != ((FileOf(pawn) + kLastMoveRank) & 1) && AreAllWhitePawnsOnOneRookFile(b))
    b->m_usStateFlags |= SF_WRONG_BISHOP;
}

}  // namespace white_move_steps

std::uint8_t MakeWhiteMove(TChessboard* board, TMove& move) { return MakeWhiteMoveOf<false>(board, move); }

bool MakeWhiteMovePlain(TChessboard* board, TMove& move) {
  return MakeWhiteMoveOf<true>(board, move) != MAKE_MOVE_REFUSED;
}
