#include "board/make_white_move.h"

#include <cassert>

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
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

namespace {

using make_move_side::CapturedCountIndex;
using make_move_side::ExposesOwnKing;
using make_move_side::FindOpponentKingChecker;
using make_move_side::MayCastleWithRook;

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

constexpr int kWhiteShortCastlingRook = 7;  // h1
constexpr int kWhiteLongCastlingRook = 0;   // a1
constexpr int kLastMoveRank = 7;

bool ListContains(const std::uint8_t* squares, int count, int capacity, int square) {
  if (count > capacity) count = capacity;
  for (int i = 0; i < count; ++i)
    if (squares[i] == square) return true;
  return false;
}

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

// Step 1: the special rules of the problem. Only the search lifts the Black
// bishop of a locked area off the root board.
template <bool Plain>
bool PassesSpecialRules(TChessboard* b, const TMove& move) {
  const int mode = b->m_ucPlayFlags & PF_SPECIAL_RULES;
  if (mode == 0) return true;
  const int from = move.m_ucFrom, to = move.m_ucTo;
  if (mode != 3) {
    if (SquareColor(to) != (mode & 1)) return false;
    return !(b->m_ucSquares[from] == WHITE_PAWN && to == from + 16);
  }
  const TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  if (!Plain && b->m_usPliesLeft == b->m_usRootPlies) {
    for (int s = 0; s < 64; ++s)
      if (b->m_ucSquares[s] == BLACK_BISHOP) {
        b->m_ucSquares[s] = EMPTY;
        if (b->m_ucFigureCounts[FC_BLACK_BISHOPS] > 0) --b->m_ucFigureCounts[FC_BLACK_BISHOPS];
        break;
      }
  }
  const int targets = st.m_ucForbiddenTargetCount;
  const int paths = st.m_ucForbiddenPathCount;
  constexpr int kTargetCapacity = sizeof st.m_ucForbiddenTargetSquares;
  constexpr int kPathCapacity = sizeof st.m_ucForbiddenPathSquares;
  if (ListContains(st.m_ucForbiddenTargetSquares, targets, kTargetCapacity, to)) return false;
  if (ListContains(st.m_ucForbiddenPathSquares, paths, kPathCapacity, to)) return false;
  if (b->m_pParent != nullptr && b->m_pParent->m_pParent != nullptr &&
      ListContains(st.m_ucForbiddenTargetSquares, targets, kTargetCapacity, b->m_LastMove.m_ucFrom))
    return false;
  const std::uint8_t kind = KindOf(b->m_ucSquares[from]);
  if (kind != KIND_KING && kind != KIND_KNIGHT && AreAligned(from, to)) {
    const int step = 8 * Sign(RankOf(to) - RankOf(from)) + Sign(FileOf(to) - FileOf(from));
    for (int s = from + step; s != to; s += step)
      if (ListContains(st.m_ucForbiddenPathSquares, paths, kPathCapacity, s)) return false;
  }
  return true;
}

// Step 6.4: Black is left with his king alone.
bool IsBareKingAgainstBishopsOfOneColour(const TChessboard* b) {
  const auto* c = b->m_ucFigureCounts;
  if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] + c[FC_WHITE_KNIGHTS] + c[FC_WHITE_PAWNS] != 0) return false;
  return c[FC_WHITE_BISHOPS] < 2 || AreAllWhiteBishopsOnOneColor(b);
}

// Step 6.5: the wrong-bishop state after a capture.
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

// Step 10.3: with knights alone White mates only in a few patterns; a
// capture into such material must leave one of them.
bool PassesKnightsOnlyRule(TChessboard* b) {
  const auto* c = b->m_ucFigureCounts;
  const int blackPieces = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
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
  if (!st.m_bAutoDynamicRelaxation || captured == BLACK_PAWN) return;
  std::uint32_t& sh = b->m_uiSpecialHeuristics;
  const auto* c = b->m_ucFigureCounts;
  if (sh & (SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGONTHEEDGE)) {
    const bool assertSurrounded = (sh & SH_ASSERTBLACKKINGSURROUNDED) != 0;
    const int whiteQueens = c[FC_WHITE_QUEENS];
    const int blackPieces = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
    const bool blackMaterialLow =
        blackPieces == 0 || (blackPieces == 1 && c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] == 1 && whiteQueens > 0);
    if (b->m_usPliesLeft <= 9) return;
    if ((sh & SH_KEEPKINGONTHEEDGE) && st.m_bDontLetKingMoveStrict) return;
    if (whiteQueens + c[FC_WHITE_ROOKS] == 0 || !blackMaterialLow || !st.m_bRelaxEdgeAfterCapture) return;
    const bool caseA =
        !assertSurrounded && (whiteQueens > 0 || (c[FC_BLACK_PAWNS] < 5 && CountBlackPawnsNearBlackKing(b) < 3));
    const int whiteFigures = c[FC_WHITE_KNIGHTS] + c[FC_WHITE_BISHOPS] + whiteQueens + c[FC_WHITE_ROOKS];
    const bool caseB =
        st.m_bRelaxEdgeAfterCaptureWider &&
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
  if ((sh & (st.m_bDontLetKingMoveStrict ? kEdgeNotStrict : kEdge)) == 0) return;
  const auto* c = b->m_ucFigureCounts;
  if (c[FC_WHITE_KNIGHTS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] <= 1) return;
  if (st.m_bKeepEdgeAfterQueenPromotion || b->m_cBlackKingChecker != to) return;
  const int king = b->BlackKingSquare();
  if (FileOf(king) != FileOf(to) && RankOf(king) != RankOf(to)) return;
  if (KingDistance(to, king) <= 1 && !IsSquareAttackedByWhite(b, FileOf(to), RankOf(to))) return;
  std::uint8_t taker;
  if (FindUnpinnedBlackAttacker(b, FileOf(to), RankOf(to), &taker)) return;
  sh &= ~kEdge;
  RecomputeKey(b);
}

// The search's make-move, or with Plain the one that judges by chess alone:
// no single-queen-mate king rule, no refusal by the material rules, no
// locked-area bishop lifted; the heuristic bookkeeping is kept all the same.
template <bool Plain>
std::uint8_t MakeWhiteMoveOf(TChessboard* board, TMove& move) {
  TChessboard* const b = board;
  // A move on a board without plies would make a child outside the stack.
  if (b->m_usPliesLeft == 0 || b->m_usPliesLeft >= NODE_STACK_SIZE) return MAKE_MOVE_REFUSED;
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
  const bool enPassant = kind == KIND_PAWN && captured == EMPTY && FileOf(from) != FileOf(to);
  move.m_ucExtra = enPassant ? 1 : 0;

  // Step 3: place the moving man, or the promoted one with its counts.
  if (promotion != 0) {
    b->m_ucSquares[to] = static_cast<TFigureCode>(promotion | WHITE);
    UpdateCountsAfterWhitePromotion(b, move);
    if (promotion == KIND_QUEEN) b->m_usStateFlags |= SF_WHITE_QUEEN_PROMOTED;
    // A rook or queen ends light material; a minor piece ends it when the
    // pattern no longer holds.
    if ((promotion & KIND_ROOK) || ((b->m_usNodeFlags & NF_LIGHT_MATERIAL) && !IsLightMaterialPattern(b)))
      b->m_usNodeFlags &= static_cast<std::uint16_t>(~NF_LIGHT_MATERIAL);
  } else {
    b->m_ucSquares[to] = moving;
  }
  b->m_ucSquares[from] = EMPTY;

  int checkingSquare = to;
  int capturedSquare = to;
  if (kind == KIND_KING) {
    // Step 4: a king move; castling moves its rook, and the king may not step
    // into check.
    if (FileOf(from) == 4 && Abs(FileOf(to) - FileOf(from)) == 2) {
      const bool kingside = FileOf(to) == 6;
      const int rookFrom = kingside ? kWhiteShortCastlingRook : kWhiteLongCastlingRook;
      const int rookTo = kingside ? 5 : 3;
      if (!MayCastleWithRook(b, rookFrom)) return MAKE_MOVE_REFUSED;
      b->m_ucSquares[rookTo] = b->m_ucSquares[rookFrom];
      b->m_ucSquares[rookFrom] = EMPTY;
      if (b->m_ucWhiteRooks[0] == rookFrom)
        b->m_ucWhiteRooks[0] = static_cast<std::uint8_t>(rookTo);
      else
        b->m_ucWhiteRooks[1] = static_cast<std::uint8_t>(rookTo);
      checkingSquare = rookTo;
    }
    if (!Plain && (b->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) &&
        ListContains(st.m_ucPosTypeMenSquares, st.m_ucPosTypeMenCount, 64, from))
      return MAKE_MOVE_REFUSED;
    if (IsSquareAttackedByBlack(b, FileOf(to), RankOf(to))) return MAKE_MOVE_REFUSED;
    b->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(to));
    b->m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(to));
  } else {
    // Step 5.1: list upkeep; a promoted man was listed by the promotion.
    std::uint8_t* list = nullptr;
    if (kind == KIND_BISHOP)
      list = b->m_ucWhiteBishops;
    else if (kind == KIND_ROOK)
      list = b->m_ucWhiteRooks;
    else if (kind == KIND_KNIGHT)
      list = b->m_ucWhiteKnights;
    if (list != nullptr) {
      if (list[0] == from)
        list[0] = static_cast<std::uint8_t>(to);
      else if (list[1] == from)
        list[1] = static_cast<std::uint8_t>(to);
    } else if (kind == KIND_QUEEN) {
      b->m_ucWhiteQueen = static_cast<std::uint8_t>(to);
    }
    // Step 5.2: lift the pawn taken en passant.
    if (enPassant) {
      capturedSquare = SquareAt(FileOf(to), RankOf(from));
      b->m_ucSquares[capturedSquare] = EMPTY;
      captured = BLACK_PAWN;
    }
    // Step 5.3: refuse a move that leaves the White king in check.
    if (b->m_cWhiteKingChecker >= 0) {
      if (IsSquareAttackedByBlack(b, b->m_cWhiteKingFile, b->m_cWhiteKingRank)) return MAKE_MOVE_REFUSED;
    } else {
      if (ExposesOwnKing<true>(b, from)) return MAKE_MOVE_REFUSED;
      if (enPassant && ExposesOwnKing<true>(b, capturedSquare)) return MAKE_MOVE_REFUSED;
    }
  }

  // Step 6: uncount and record a captured Black man; the search refuses a bare
  // Black king against bishops that cannot mate.
  if (captured != EMPTY) {
    // The capture-only pawn 0xA2 was never counted, so it is not uncounted.
    if (captured != BLACK_CAPTURE_ONLY_PAWN) {
      const int index = CapturedCountIndex<true>(KindOf(captured));
      assert(index >= 0 && b->m_ucFigureCounts[index] > 0);
      if (index >= 0 && b->m_ucFigureCounts[index] > 0) --b->m_ucFigureCounts[index];
    }
    const int recorded = (b->m_ucPlayFlags & PF_WHITE_CAPTURES) >> PF_WHITE_CAPTURES_SHIFT;
    if (recorded < 3) {
      st.m_ucWhiteCapturedCodes[recorded] = captured;
      st.m_ucWhiteCaptureSquares[recorded] = static_cast<std::uint8_t>(capturedSquare);
      b->m_ucPlayFlags = static_cast<std::uint8_t>(b->m_ucPlayFlags + (1 << PF_WHITE_CAPTURES_SHIFT));
    }
    const int promotions = b->m_usStateFlags & SF_BLACK_PROMOTIONS;
    if (captured != BLACK_PAWN && (promotions == 1 || promotions == 2) && b->m_pParent != nullptr &&
        HasBlackPawnMoved(b->m_pParent, to))
      b->m_usStateFlags = static_cast<std::uint16_t>(b->m_usStateFlags - 1);
    const auto* c = b->m_ucFigureCounts;
    const bool bareBlackKing =
        c[FC_BLACK_PAWNS] + c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] == 0;
    if (bareBlackKing) {
      if (!Plain && IsBareKingAgainstBishopsOfOneColour(b)) return MAKE_MOVE_REFUSED;
      b->m_usNodeFlags |= NF_BLACK_BARE_KING;
    }
    UpdateWrongBishopAfterCapture(b, kind == KIND_PAWN, to);
  }

  // Steps 7 to 9: record the move, find the check on the Black king, spend
  // the ply.
  b->m_LastMove = move;
  b->m_cBlackKingChecker = FindOpponentKingChecker<true>(b, checkingSquare, from, enPassant ? capturedSquare : -1);
  --b->m_usPliesLeft;

  // Step 10: after a capture, update the kept-blocked squares, probe the
  // register and review the material rules and edge heuristics.
  if (captured != EMPTY) {
    if (b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
      bool listed = false;
      for (int i = 0; i < KEPT_BLOCKED_CAPACITY; ++i)
        if (b->m_ucKeptBlockedSquares[i] == capturedSquare) {
          b->m_ucKeptBlockedSquares[i] = NO_SQUARE;
          listed = true;
          break;
        }
      if (listed && (b->m_uiSpecialHeuristics & SH_KEYSQUARE) && !enPassant && (captured & KIND_ROOK) &&
          st.m_ucKeySquare < 64 && KingDistance(to, st.m_ucKeySquare) == 1) {
        b->m_uiSpecialHeuristics &= ~SH_KEYSQUARE;
        b->m_usStateFlags &= static_cast<std::uint16_t>(~SF_KEYSQUARE_BOOKKEEPING);
        RecomputeKey(b);
      }
    }
    ProbeGlobalRegister(b);
    if (!Plain && !PassesKnightsOnlyRule(b)) return MAKE_MOVE_REFUSED;
    RelaxEdgeHeuristicsAfterCapture(b, captured);
  }

  // Step 11: an unfiltered move clears the root's unfiltered mark.
  if (!(move.m_ucPromotion & MOVE_MARK_FILTERED)) b->m_usStateFlags &= static_cast<std::uint16_t>(~SF_ROOT_UNFILTERED);

  // Step 12: after a promotion, probe the register and review the edge
  // heuristics and the wrong-bishop state.
  if (promotion != 0) {
    ProbeGlobalRegister(b);
    if (promotion == KIND_QUEEN) DropEdgeHeuristicsAfterQueenPromotion(b, to);
    if (!(b->m_ucFigureCounts[FC_WHITE_BISHOPS] == 1 && b->m_ucFigureCounts[FC_WHITE_PAWNS] >= 1))
      b->m_usStateFlags &= static_cast<std::uint16_t>(~SF_WRONG_BISHOP);
  }

  // Step 13: reset the child's ply maximum and the White king's check.
  st.m_usPlyMaxValues[b->m_usPliesLeft] = 0;
  b->m_cWhiteKingChecker = CHECKER_NONE;
  return MAKE_MOVE_MADE;
}

}  // namespace

std::uint8_t MakeWhiteMove(TChessboard* board, TMove& move) { return MakeWhiteMoveOf<false>(board, move); }

bool MakeWhiteMovePlain(TChessboard* board, TMove& move) {
  return MakeWhiteMoveOf<true>(board, move) != MAKE_MOVE_REFUSED;
}
