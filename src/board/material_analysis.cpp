#include "board/material_analysis.h"

#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/figure_counts.h"
#include "board/global_register_probe.h"
#include "board/heuristics_key.h"
#include "board/make_move_patterns.h"
#include "board/make_move_result.h"
#include "board/pins_and_exposure.h"
#include "board/position_type_men.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/single_queen_mate_switch.h"
#include "board/special_heuristic_bits.h"
#include "board/square_scans.h"

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;

// Plies a nested mate-in-two probe is given when the board has more.
constexpr std::uint16_t kMateInTwoPlies = 3;
// Only deep enough lines try the single-queen-mate pattern.
constexpr int kMinPliesForSingleQueenMate = 10;
constexpr int kBlackKingSquareG8 = 62;
constexpr int kBlackKingSquareB8 = 57;

void Watch(TChessboard* b) { b->m_usStateFlags |= SF_MATERIAL_WATCH; }

int WhitePreviousPromotion(const TChessboard* b) {
  return b->m_pParent != nullptr ? b->m_pParent->m_LastMove.PromotionKind() : 0;
}

// White's previous move took a man: the board before it held one on its
// to-square.
bool DidWhitePreviousMoveCapture(const TChessboard* b) {
  const TChessboard* parent = b->m_pParent;
  if (parent == nullptr || parent->m_pParent == nullptr) return false;
  const TMove m = parent->m_LastMove;
  return m.m_ucFrom != m.m_ucTo && parent->m_pParent->m_ucSquares[m.m_ucTo] != EMPTY;
}

bool IsBlackKingOnEdge(const TChessboard* b) { return b->EdgeDistanceOfBlackKing() == 0; }

// Step 2.1: king and two knights. True when the line is doubtful.
bool IsTwoKnightsCaseLost(TChessboard* b, bool blackCaptured) {
  const auto* c = b->m_ucFigureCounts;
  if (c[FC_WHITE_PAWNS] > 0) return false;
  if (c[FC_BLACK_PAWNS] > 0) {
    Watch(b);
    return false;
  }
  const int pieces = CountBlackOfficers(b);
  if (pieces == 0) {
    // Two knights cannot force mate on a bare king: only a mate just
    // prepared by a capture on the edge is worth following.
    if (!IsBlackKingOnEdge(b)) return true;
    if (!blackCaptured && !DidWhitePreviousMoveCapture(b)) return true;
    Watch(b);
    return false;
  }
  if (c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] > 0) {
    Watch(b);
    return false;
  }
  if (!IsBlackKingOnEdge(b)) return true;
  if (c[FC_BLACK_ROOKS] == 0) {
    if (!ShortMateHooks(b).IsWhiteMateInOne(b)) return true;
    Watch(b);
    return false;
  }
  bool mates;
  if (b->m_usPliesLeft <= kMateInTwoPlies) {
    mates = ShortMateHooks(b).IsWhiteMateInTwo(b);
  } else {
    // The copy stands in for this board with a shorter horizon.
    TChessboard* copy = ChildSlotOf(b);
    *copy = *b;
    copy->m_usPliesLeft = kMateInTwoPlies;
    copy->m_pParent = b->m_pParent;
    mates = ShortMateHooks(copy).IsWhiteMateInTwo(copy);
  }
  if (!mates) return true;
  Watch(b);
  return false;
}

// Step 2.4: king and one knight.
bool IsOneKnightCaseLost(TChessboard* b) {
  const auto* c = b->m_ucFigureCounts;
  if (c[FC_WHITE_PAWNS] > 0) return false;
  Watch(b);
  const int bf = b->m_cBlackKingFile;
  const int blackMen =
      c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] + c[FC_BLACK_PAWNS];
  const bool pawnOnKingsRookFile = (bf == 0 || bf == 7) && HasBlackPawnOnFile(b, bf);
  if (!pawnOnKingsRookFile && blackMen <= 1) return true;
  if (c[FC_BLACK_PAWNS] > 0) return false;
  // A knight mates only a king walled in by its own men.
  int score = CountBlackMenNextToBlackKing(b);
  if (IsBlackKingInCorner(b)) score += 2;
  if (IsBlackKingOnEdge(b)) score += 3;
  const int limit = KingDistance(b->WhiteKingSquare(), b->BlackKingSquare()) > 2 ? 5 : 4;
  return score < limit;
}

// Step 2: material with which White cannot mate, or only by patterns.
bool IsMaterialCaseLost(TChessboard* b, bool blackCaptured) {
  const auto* c = b->m_ucFigureCounts;
  const int k = c[FC_WHITE_KNIGHTS] + c[FC_WHITE_BISHOPS];
  if (b->m_usPliesLeft <= 2 || c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] > 0 || k > 2) return false;
  if (c[FC_WHITE_KNIGHTS] == 2) return IsTwoKnightsCaseLost(b, blackCaptured);
  if (k == 0) return c[FC_WHITE_PAWNS] == 0 || TestWhitePawnsAgainstPlies(b);
  if (k == 2) return false;
  if (c[FC_WHITE_KNIGHTS] == 1) return IsOneKnightCaseLost(b);
  // One bishop.
  if (c[FC_WHITE_PAWNS] > 0) return false;
  Watch(b);
  const int around = CountBlackMenNextToBlackKing(b);
  if (around == 0) return true;
  if (IsBlackKingInCorner(b) || around >= 2) return false;
  const int king = b->BlackKingSquare();
  return king != kBlackKingSquareG8 && king != kBlackKingSquareB8;
}

bool IsWrongBishopMaterial(const TChessboard* b) {
  const auto* c = b->m_ucFigureCounts;
  return c[FC_WHITE_KNIGHTS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] == 0 && c[FC_WHITE_PAWNS] > 0 &&
         c[FC_WHITE_BISHOPS] > 0 && AreAllWhiteBishopsOnOneColor(b) && AreAllWhitePawnsOnOneRookFile(b);
}

// The wrong-bishop flag after a Black move; true when it is set.
bool UpdateWrongBishopFlag(TChessboard* b) {
  const bool material = IsWrongBishopMaterial(b);
  if (b->m_usStateFlags & SF_WRONG_BISHOP) {
    if (!material) {
      b->m_usStateFlags &= static_cast<std::uint16_t>(~SF_WRONG_BISHOP);
      return false;
    }
    return true;
  }
  if (!material) return false;
  const int pawn = FindFirstWhitePawn(b);
  const int bishop = FindFirstWhiteBishop(b);
  if (pawn < 0 || bishop < 0) return false;
  const int pf = FileOf(pawn);
  if ((pf != 0 && pf != 7) || SquareColor(bishop) == ((pf + 7) & 1)) return false;
  b->m_usStateFlags |= SF_WRONG_BISHOP;
  return true;
}

// Step 4: the wrong-bishop draw of a rook pawn. True when the line is doubtful.
bool IsWrongBishopDraw(TChessboard* b) {
  if (!UpdateWrongBishopFlag(b)) return false;
  // Corner test: the Black king has reached the corner of the wrong colour.
  const int pawn = FindFirstWhitePawn(b);
  if (pawn < 0) return false;
  const int br = b->m_cBlackKingRank;
  if (br < 6 || Abs(b->m_cBlackKingFile - FileOf(pawn)) > 1 || CountBlackMenNextToBlackKing(b) != 0 ||
      CanWhitePawnCapture(b))
    return false;
  if (br == 7 && b->m_ucFigureCounts[FC_BLACK_PAWNS] >= 2 && HasBlackPawnsInRookPawnCone(b, pawn)) return false;
  return true;
}

// A Black pawn 0x82 may take on the square: it stands diagonally above it
// and is not pinned off that capture.
bool CanBlackPawnTakeOn(const TChessboard* b, int square) {
  if (square == NO_SQUARE || b->m_ucFigureCounts[FC_BLACK_PAWNS] == 0 || RankOf(square) >= 6) return false;
  const int king = b->BlackKingSquare();
  for (int side = -1; side <= 1; side += 2) {
    const int f = FileOf(square) + side;
    if (f < 0 || f > 7) continue;
    const int pawn = SquareAt(f, RankOf(square) + 1);
    if (b->m_ucSquares[pawn] != BLACK_PAWN) continue;
    if (!AreAligned(pawn, king)) return true;
    // Along the capture diagonal the pin does not hold the pawn back.
    const bool alongCapture = (FileOf(king) - FileOf(pawn)) * (RankOf(square) - RankOf(pawn)) ==
                              (RankOf(king) - RankOf(pawn)) * (FileOf(square) - FileOf(pawn));
    if (alongCapture || !IsPinnedToBlackKing(b, FileOf(pawn), RankOf(pawn))) return true;
  }
  return false;
}

void RecomputeKey(TChessboard* b) { b->m_iHeuristicsKey = ComputeHeuristicsKey(b); }

// Step 6: White left with one queen and at most an irrelevant minor piece switches to the single-queen mate
void TrySingleQueenMate(TChessboard* b, bool blackCaptured) {
  const TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  const auto* c = b->m_ucFigureCounts;
  if (b->m_usPliesLeft < kMinPliesForSingleQueenMate || b->m_ucSearchMode != 1 || c[FC_WHITE_QUEENS] != 1 ||
      c[FC_WHITE_PAWNS] != 0 || c[FC_WHITE_ROOKS] != 0)
    return;
  if (!blackCaptured && !DidWhitePreviousMoveCapture(b) && WhitePreviousPromotion(b) == 0) return;
  if (st.m_Counters.m_ucQuickerMateNesting != 0 || st.m_Counters.m_ucShortMateNesting != 0) return;
  std::uint32_t& sh = b->m_uiSpecialHeuristics;
  if (sh & SH_SINGLEQUEENMATE) {
    ProbeGlobalRegister(b);
    return;
  }
  const int k = c[FC_WHITE_KNIGHTS] + c[FC_WHITE_BISHOPS];
  if ((sh & SH_FINDFORCEDMATE) || k >= 2) return;
  std::uint8_t liftedSquare = NO_SQUARE;
  TFigureCode lifted = EMPTY;
  if (k == 1) {
    lifted = RemoveIrrelevantWhiteMinorPiece(b, &liftedSquare);
    if (lifted == EMPTY) return;
  }
  if (!TryEnableSingleQueenMate(b)) {
    if (lifted != EMPTY) PutFigure(b, liftedSquare, lifted);
    return;
  }
  if (lifted == EMPTY) {
    SplitMenForPositionType(b);
    ProbeGlobalRegister(b);
    RecomputeKey(b);
    return;
  }
  // The pattern holds only without the minor piece: keep the men instead.
  sh &= ~SH_SINGLEQUEENMATE;
  b->m_usStateFlags |= SF_SINGLE_QUEEN_LIFTED;
  if (!CanBlackPawnTakeOn(b, FirstSquareHolding(b, WHITE_QUEEN)) || !CanBlackPawnTakeOn(b, liftedSquare)) {
    sh |= SH_DONTLOSEANYFIGURES;
    RecomputeKey(b);
  }
  PutFigure(b, liftedSquare, lifted);
}

}  // namespace

void FinishBlackMoveWithoutVerdicts(TChessboard* board, bool blackCaptured) {
  const int previousPromotion = WhitePreviousPromotion(board);
  if ((board->m_usStateFlags & (SF_MATERIAL_WATCH | SF_WRONG_BISHOP)) != 0 || blackCaptured ||
      previousPromotion == KIND_BISHOP || previousPromotion == KIND_KNIGHT) {
    UpdateWrongBishopFlag(board);
    ProbeGlobalRegister(board);
  } else if (board->m_LastMove.PromotionKind() != 0) {
    ProbeGlobalRegister(board);
  }
  TrySingleQueenMate(board, blackCaptured);
}

// The make-move skips the call when IsMaterialAnalysisIdle holds (the header):
// a new reason to analyse, probe or try the single-queen mate must widen it.
std::uint8_t AnalyseMaterialAfterBlackMove(TChessboard* board, bool blackCaptured) {
  // Step 1: only a capture, a watched material case or a minor promotion is analysed; any promotion is probed
  const int previousPromotion = WhitePreviousPromotion(board);
  const bool analyse = (board->m_usStateFlags & (SF_MATERIAL_WATCH | SF_WRONG_BISHOP)) != 0 || blackCaptured ||
                       previousPromotion == KIND_BISHOP || previousPromotion == KIND_KNIGHT;
  const bool probe = analyse || board->m_LastMove.PromotionKind() != 0;
  if (analyse) {
    // Steps 2 to 4: material that cannot win, and the wrong-bishop draw
    if (IsMaterialCaseLost(board, blackCaptured)) return MAKE_MOVE_DOUBTFUL;
    if (IsWrongBishopDraw(board)) return MAKE_MOVE_DOUBTFUL;
  }
  // Step 5: probe the global register and try the single-queen mate
  if (probe) ProbeGlobalRegister(board);
  TrySingleQueenMate(board, blackCaptured);
  return MAKE_MOVE_MADE;
}
