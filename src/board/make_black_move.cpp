#include "board/make_black_move.h"

#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/heuristics_key.h"
#include "board/line_rights.h"
#include "board/make_move_patterns.h"
#include "board/make_move_side.h"
#include "board/material_analysis.h"
#include "board/plain_make_moves.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"

namespace {

using make_move_side::ExposesOwnKing;
using make_move_side::FindOpponentKingChecker;
using make_move_side::MayCastleWithRook;

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

constexpr int kBlackShortCastlingRook = 63;  // h8
constexpr int kBlackLongCastlingRook = 56;   // a8

// The kept-blocked slot that follows a listed man, or -1.
int FindKeptBlockedSlot(const TChessboard* b, int square) {
  for (int i = 0; i < KEPT_BLOCKED_CAPACITY; ++i)
    if (b->m_ucKeptBlockedSquares[i] == square) return i;
  return -1;
}

void RecomputeKey(TChessboard* b) { b->m_iHeuristicsKey = ComputeHeuristicsKey(b); }

// Step 5.3: keep the White lists naming the men still on the board.
void UpdateWhiteListsAfterCapture(TChessboard* b, TFigureCode captured, int square) {
  const auto* c = b->m_ucFigureCounts;
  if (!b->m_bWhiteListsValid) {
    if (c[FC_WHITE_QUEENS] <= 1 && c[FC_WHITE_ROOKS] <= 2 && c[FC_WHITE_BISHOPS] <= 2 && c[FC_WHITE_KNIGHTS] <= 2 &&
        !AreWhiteBishopsOnSameColor(b))
      RebuildWhitePieceLists(b);
    return;
  }
  std::uint8_t* list = nullptr;
  int count = 0;
  if (captured == WHITE_BISHOP) {
    list = b->m_ucWhiteBishops;
    count = c[FC_WHITE_BISHOPS];
  } else if (captured == WHITE_ROOK) {
    list = b->m_ucWhiteRooks;
    count = c[FC_WHITE_ROOKS];
  } else if (captured == WHITE_KNIGHT) {
    list = b->m_ucWhiteKnights;
    count = c[FC_WHITE_KNIGHTS];
  }
  if (list != nullptr && list[0] == square && count > 0) list[0] = list[1];
}

// Step 6.3: SH_KEYWHITEFIGURE stays only while White keeps a forced mate by
// checks once the Black king has left the key figure's line. Out of line:
// the king's step tests only the bit.
[[gnu::noinline]] void RunKeyWhiteFigureTest(TChessboard* b, const TMove& move, int checkingSquare, int from) {
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  if (st.m_HeuristicLine.m_EdgeChecks.m_bKeyFigureTestRunning) return;
  st.m_HeuristicLine.m_EdgeChecks.m_bKeyFigureTestRunning = true;
  const int key = st.m_Heuristics->m_ucKeyWhiteFigureSquare;
  const int king = b->BlackKingSquare();
  bool onLine = false;
  if (key < 64) {
    const int df = Abs(FileOf(key) - FileOf(king));
    const int dr = Abs(RankOf(key) - RankOf(king));
    onLine = st.m_Heuristics->m_bKeyWhiteFigureIsRook ? (df == 0 || dr == 0) : df == dr;
  }
  if (!onLine) {
    b->m_LastMove = move;
    b->m_cWhiteKingChecker = FindOpponentKingChecker<false>(b, checkingSquare, from, -1);
    --b->m_usPliesLeft;
    b->m_cBlackKingChecker = CHECKER_NONE;
    TMove check{};
    // Two plies at least: the look-ahead never makes a move past the stack.
    const bool keep = b->m_usPliesLeft > 2 && CandidateGenerationHooks(b).FindCheckForcingBlackReturn(b, &check);
    if (!keep) {
      b->m_uiSpecialHeuristics &= ~SH_KEYWHITEFIGURE;
      RecomputeKey(b);
    }
    ++b->m_usPliesLeft;
  }
  st.m_HeuristicLine.m_EdgeChecks.m_bKeyFigureTestRunning = false;
}

[[gnu::always_inline]] inline void TestKeyWhiteFigureAfterKingMove(TChessboard* b, const TMove& move,
                                                                   int checkingSquare, int from) {
  if (b->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) [[unlikely]]
    RunKeyWhiteFigureTest(b, move, checkingSquare, from);
}

// Step 6.4: after a marked king move the edge heuristics wait a few moves.
void DeferEdgeHeuristics(TChessboard* b, const TMove& move) {
  if (!(move.m_ucPromotion & MOVE_MARK_REPLY_CHECKED)) return;
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  const std::uint32_t sh = b->m_uiSpecialHeuristics;
  const int edge = b->EdgeDistanceOfBlackKing();
  if (sh & SH_KEEPKINGONTHEEDGE) {
    if (IsKingMoveStrict(st) ? !IsBlackKingInCorner(b) : edge != 0) b->m_usStateFlags |= SF_EDGE_DEFERRED;
  }
  if ((sh & SH_KEEPKINGWITHINEXTEDGE) && edge > 1) b->m_usStateFlags |= SF_EDGE_DEFERRED;
  if (b->m_usStateFlags & SF_EDGE_DEFERRED) {
    RecomputeKey(b);
    DeferEdgeChecks(st.m_HeuristicLine.m_EdgeChecks, b->m_usPliesLeft, st.m_Heuristics->m_usDeferCheckMoves);
  }
}

// Step 3 for a promotion: the new man with its counts. Out of line, as the
// other rare steps below, so that the quiet move's code stays short.
[[gnu::noinline]] void PlaceBlackPromotion(TChessboard* b, const TMove& move, int to) {
  b->m_ucSquares[to] = static_cast<TFigureCode>(move.PromotionKind() | BLACK);
  UpdateCountsAfterBlackPromotion(b, move);
  if ((b->m_usStateFlags & SF_BLACK_PROMOTIONS) != SF_BLACK_PROMOTIONS) ++b->m_usStateFlags;
}

// Step 4: castling moves the rook too, which is then the checking square;
// -1 refuses the castling.
[[gnu::noinline]] int MoveBlackCastlingRook(TChessboard* b, int from, int to) {
  const bool kingside = FileOf(to) > FileOf(from);
  const int rookFrom = kingside ? kBlackShortCastlingRook : kBlackLongCastlingRook;
  const int rookTo = kingside ? rookFrom - 2 : rookFrom + 3;
  if (!MayCastleWithRook(b, rookFrom)) return -1;
  b->m_ucSquares[rookTo] = BLACK_ROOK;
  b->m_ucSquares[rookFrom] = EMPTY;
  if (b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
    const int slot = FindKeptBlockedSlot(b, rookFrom);
    if (slot >= 0) b->m_ucKeptBlockedSquares[slot] = static_cast<std::uint8_t>(rookTo);
  }
  return rookTo;
}

// Step 5: a capture updates the counts, Black's capture record and the White lists
[[gnu::noinline]] void BookBlackCapture(TChessboard* b, TSearchStatePlain& st, const TMove& move, TFigureCode captured,
                                        int capturedSquare, int to) {
  make_move_side::UncountAndRecordCapture<false>(b, st, captured, capturedSquare);
  if (captured >= WHITE_BISHOP) {
    UpdateWhiteListsAfterCapture(b, captured, to);
    if ((captured & KIND_ROOK) && (move.m_ucPromotion & MOVE_MARK_REPLY_CHECKED) &&
        (b->m_uiSpecialHeuristics & SH_SAVEQUEENROOK)) {
      b->m_usStateFlags |= st.m_Heuristics->m_usSaveFigureMark != 0 ? SF_SAVED_ROOK_CAPTURED : SF_SAVED_QUEEN_CAPTURED;
      RecomputeKey(b);
    }
    if (!(b->m_usNodeFlags & NF_LIGHT_MATERIAL) && IsLightMaterialPattern(b)) b->m_usNodeFlags |= NF_LIGHT_MATERIAL;
  }
}

// Step 6: a king move: the new king square, its legality, the king-move
// heuristics, drawn pawn endings. False refuses the move. Inlined in the
// plain king's step, which the mate tests meet most; out of line in the
// full make-move.
template <bool Search>
[[gnu::always_inline]] inline bool MoveBlackKingInline(TChessboard* b, TMove& move, int from, int to,
                                                       int checkingSquare, bool legalityKnown, bool& drawn) {
  b->m_cBlackKingFile = static_cast<std::int8_t>(FileOf(to));
  b->m_cBlackKingRank = static_cast<std::int8_t>(RankOf(to));
  StoreBlackKingEdgeDistance(b);
  if (!legalityKnown && IsSquareAttackedByWhite(b, FileOf(to), RankOf(to))) return false;
  TestKeyWhiteFigureAfterKingMove(b, move, checkingSquare, from);
  DeferEdgeHeuristics(b, move);
  const auto* c = b->m_ucFigureCounts;
  if (Search && (b->m_usNodeFlags & NF_BLACK_BARE_KING) && c[FC_WHITE_PAWNS] == 1 &&
      c[FC_WHITE_KNIGHTS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] == 0) {
    if (c[FC_WHITE_BISHOPS] == 0)
      drawn = IsSinglePawnEndingDrawn(b);
    else if (c[FC_WHITE_BISHOPS] == 1)
      drawn = IsWrongBishopRookPawnDrawn(b);
  }
  return true;
}

template <bool Search>
[[gnu::noinline]] bool MoveBlackKing(TChessboard* b, TMove& move, int from, int to, int checkingSquare,
                                     bool legalityKnown, bool& drawn) {
  return MoveBlackKingInline<Search>(b, move, from, to, checkingSquare, legalityKnown, drawn);
}

// Step 10: a listed man carries its entry along.
[[gnu::noinline]] void CarryKeptBlockedEntry(TChessboard* b, const TSearchStatePlain& st, TFigureCode moving, int from,
                                             int to) {
  const int slot = FindKeptBlockedSlot(b, from);
  if (slot < 0) return;
  b->m_ucKeptBlockedSquares[slot] = static_cast<std::uint8_t>(to);
  if ((b->m_uiSpecialHeuristics & SH_KEYSQUARE) && st.m_Heuristics->m_ucKeySquare < 64 &&
      KingDistance(from, st.m_Heuristics->m_ucKeySquare) == 1 && (moving & KIND_ROOK)) {
    b->m_uiSpecialHeuristics &= ~SH_KEYSQUARE;
    b->m_usStateFlags &= static_cast<std::uint16_t>(~SF_KEYSQUARE_BOOKKEEPING);
    RecomputeKey(b);
  }
}

// Who makes the move: the search or the plain make-move.
enum class TBlackMaker { Search, Plain };

// The plain maker gives no verdict but made or refused, and always tests
// legality.
// Step 12, the end of a made move: the plain maker gives no verdict; the
// search's verdicts, where a drawn pawn ending is already decided (the board
// is complete).
template <TBlackMaker Maker>
[[gnu::always_inline]] inline std::uint8_t FinishBlackMove(TChessboard* b, TSearchStatePlain& st, bool blackCaptured,
                                                           bool drawn) {
  if constexpr (Maker != TBlackMaker::Search) {
    FinishBlackMoveWithoutVerdicts(b, blackCaptured);
    return MAKE_MOVE_MADE;
  } else {
    if (drawn) return MAKE_MOVE_DOUBTFUL;
    if (!IsMaterialAnalysisIdle(b, blackCaptured) &&
        AnalyseMaterialAfterBlackMove(b, blackCaptured) == MAKE_MOVE_DOUBTFUL)
      return MAKE_MOVE_DOUBTFUL;
    st.m_Line.m_usPlyMaxValues[b->m_usPliesLeft] = 0;
    return MAKE_MOVE_MADE;
  }
}

template <TBlackMaker Maker>
[[gnu::noinline]] std::uint8_t MakeBlackMoveInFull(TChessboard* board, TMove& move, bool legalityKnown) {
  constexpr bool kSearch = Maker == TBlackMaker::Search;
  if constexpr (!kSearch) legalityKnown = false;
  TChessboard* const b = board;
  if (!make_move_side::HasPliesToSpend(b)) return MAKE_MOVE_REFUSED;
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;

  // Step 1: a pass.
  if (from == to) {
    --b->m_usPliesLeft;
    st.m_Line.m_usPlyMaxValues[b->m_usPliesLeft] = 0;
    b->m_LastMove = move;
    b->m_cWhiteKingChecker = CHECKER_NONE;
    return MAKE_MOVE_MADE;
  }

  const TFigureCode moving = b->m_ucSquares[from];
  TFigureCode captured = b->m_ucSquares[to];
  const std::uint8_t kind = KindOf(moving);
  const std::uint8_t promotion = move.PromotionKind();
  std::uint32_t& sh = b->m_uiSpecialHeuristics;

  // Step 2: pawn rules: a capture-only pawn cannot push, no pawn moves at the blocked ply, en passant takes its pawn
  bool enPassant = false;
  int capturedSquare = to;
  if (kind == KIND_PAWN) {
    if (moving == BLACK_CAPTURE_ONLY_PAWN && FileOf(from) == FileOf(to)) return MAKE_MOVE_REFUSED;
    if ((sh & SH_USEBLOCKBLACKPAWNSLEVEL) && b->m_usPliesLeft == st.m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly)
      return MAKE_MOVE_REFUSED;
    if (captured == EMPTY && FileOf(from) != FileOf(to)) {
      enPassant = true;
      capturedSquare = SquareAt(FileOf(to), RankOf(from));
      b->m_ucSquares[capturedSquare] = EMPTY;
      captured = WHITE_PAWN;
      if (sh & SH_DONTLETFIGUREUNBLOCK) {
        const int slot = FindKeptBlockedSlot(b, capturedSquare);
        if (slot >= 0) b->m_ucKeptBlockedSquares[slot] = NO_SQUARE;
      }
    }
  }
  const TMove made = make_move_side::MarkMade(move, enPassant);

  // Step 3: place the man, or what it becomes. The count update reads the from-square (a 0xA2 was never counted), so it
  // runs before the square is emptied.
  if (promotion != 0) [[unlikely]]
    PlaceBlackPromotion(b, move, to);
  else
    b->m_ucSquares[to] = moving;
  b->m_ucSquares[from] = EMPTY;

  // Step 4: castling moves the rook too, which may then be the checking man
  int checkingSquare = to;
  if (kind == KIND_KING && FileOf(from) == 4 && Abs(FileOf(to) - FileOf(from)) > 1) [[unlikely]] {
    checkingSquare = MoveBlackCastlingRook(b, from, to);
    if (checkingSquare < 0) return MAKE_MOVE_REFUSED;
  }

  // Step 5: a capture updates the counts, Black's capture record and the White lists
  if (captured != EMPTY) BookBlackCapture(b, st, move, captured, capturedSquare, to);

  bool drawn = false;
  if (kind == KIND_KING) {
    // Step 6: a king move: the new king square, its legality, the king-move heuristics, drawn pawn endings
    if (!MoveBlackKing<kSearch>(b, move, from, to, checkingSquare, legalityKnown, drawn)) return MAKE_MOVE_REFUSED;
  } else if (!legalityKnown) {
    // Step 7: any other move must not leave the king in check nor expose it
    if (b->m_cBlackKingChecker >= 0) [[unlikely]] {
      if (IsSquareAttackedByWhite(b, b->m_cBlackKingFile, b->m_cBlackKingRank)) return MAKE_MOVE_REFUSED;
    } else {
      const auto* c = b->m_ucFigureCounts;
      if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] > 0) {
        if (ExposesOwnKing<false>(b, from)) return MAKE_MOVE_REFUSED;
        if (enPassant && ExposesOwnKing<false>(b, capturedSquare)) return MAKE_MOVE_REFUSED;
      }
    }
  }

  // Steps 8 and 9: record the move, find the check it gives, one ply less
  make_move_side::RecordMove<false>(b, made, checkingSquare, from, enPassant ? capturedSquare : -1);

  // Step 10: a listed man carries its entry along.
  if (sh & SH_DONTLETFIGUREUNBLOCK) [[unlikely]]
    CarryKeptBlockedEntry(b, st, moving, from, to);

  // Step 11: a legal Black move leaves Black out of check
  b->m_cBlackKingChecker = CHECKER_NONE;

  return FinishBlackMove<Maker>(b, st, captured != EMPTY, drawn);
}

// Whether the move needs none of the rare steps: no pass, no king, no
// capture (en passant included), no promotion, no capture-only pawn, no
// blocked-pawn ply or kept-blocked entry to watch, the Black king not in
// check, plies to spend.
[[gnu::always_inline]] inline bool IsQuietBlackManMove(const TChessboard* b, const TMove& move, TFigureCode moving) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const std::uint8_t kind = KindOf(moving);
  return from != to && b->m_ucSquares[to] == EMPTY && move.PromotionKind() == 0 && kind != KIND_KING &&
         moving != BLACK_CAPTURE_ONLY_PAWN && (kind != KIND_PAWN || FileOf(from) == FileOf(to)) &&
         (b->m_uiSpecialHeuristics & (SH_USEBLOCKBLACKPAWNSLEVEL | SH_DONTLETFIGUREUNBLOCK)) == 0 &&
         b->m_cBlackKingChecker == CHECKER_NONE && make_move_side::HasPliesToSpend(b);
}

// Whether the move is a king's step (a capture too) that needs none of
// the rare steps otherwise: no castling, no kept-blocked entry to watch,
// plies to spend.
[[gnu::always_inline]] inline bool IsPlainBlackKingStep(const TChessboard* b, const TMove& move, TFigureCode moving) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  return moving == BLACK_KING && from != to && move.PromotionKind() == 0 &&
         (FileOf(from) != 4 || Abs(FileOf(to) - FileOf(from)) <= 1) &&
         (b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) == 0 && make_move_side::HasPliesToSpend(b);
}

// Such a step, which the mate tests meet most among Black's moves: the
// steps of the full make-move that concern it.
template <TBlackMaker Maker>
[[gnu::noinline]] std::uint8_t MakePlainBlackKingStep(TChessboard* b, TMove& move, bool legalityKnown) {
  constexpr bool kSearch = Maker == TBlackMaker::Search;
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;

  // Steps 3, 5 and 6: place the king, book a capture, then the king's own
  // steps.
  const TMove made = make_move_side::MarkMade(move, false);
  const TFigureCode captured = make_move_side::StepKing<false>(b, move);
  if (captured != EMPTY) BookBlackCapture(b, st, move, captured, to, to);
  bool drawn = false;
  if (!MoveBlackKingInline<kSearch>(b, move, from, to, to, legalityKnown, drawn)) return MAKE_MOVE_REFUSED;

  // Steps 8, 9 and 11 as in the full make-move.
  make_move_side::RecordMove<false>(b, made, to, from, -1);
  b->m_cBlackKingChecker = CHECKER_NONE;

  return FinishBlackMove<Maker>(b, st, captured != EMPTY, drawn);
}

// Most moves are quiet moves of a man other than the king: they run the
// steps that concern them here, in a frame that calls nothing, and every
// other move runs them all.
template <TBlackMaker Maker>
std::uint8_t MakeBlackMoveOf(TChessboard* b, TMove& move, bool legalityKnown) {
  constexpr bool kSearch = Maker == TBlackMaker::Search;
  if constexpr (!kSearch) legalityKnown = false;
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  const TFigureCode moving = b->m_ucSquares[from];
  if (!IsQuietBlackManMove(b, move, moving)) [[unlikely]]
    return IsPlainBlackKingStep(b, move, moving) ? MakePlainBlackKingStep<Maker>(b, move, legalityKnown)
                                                 : MakeBlackMoveInFull<Maker>(b, move, legalityKnown);

  // Steps 2 and 3: no en passant; place the man.
  b->m_LastMove = make_move_side::MarkMade(move, false);
  b->m_ucSquares[to] = moving;
  b->m_ucSquares[from] = EMPTY;

  // Step 7: the move must not expose the king.
  const auto* c = b->m_ucFigureCounts;
  if (!legalityKnown && c[FC_WHITE_BISHOPS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] > 0 &&
      ExposesOwnKing<false>(b, from))
    return MAKE_MOVE_REFUSED;

  // Steps 8 and 9 as in the full make-move, the move already recorded;
  // Black stays out of check.
  make_move_side::RecordCheckAndPly<false>(b, to, from, -1);

  return FinishBlackMove<Maker>(b, b->m_pSearchContext->m_State.m_Plain, false, false);
}

}  // namespace

std::uint8_t MakeBlackMove(TChessboard* board, TMove& move, bool legalityKnown) {
  return MakeBlackMoveOf<TBlackMaker::Search>(board, move, legalityKnown);
}

bool MakeBlackMovePlain(TChessboard* board, TMove& move, bool legalityKnown) {
  return MakeBlackMoveOf<TBlackMaker::Plain>(board, move, legalityKnown) != MAKE_MOVE_REFUSED;
}

bool TestMateInOneAfterBlackPass(TChessboard* board) {
  if (board->m_usPliesLeft == 0) return false;
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  if (board->m_cBlackKingChecker < 0) {
    --child->m_usPliesLeft;
    const auto king = static_cast<std::uint8_t>(board->BlackKingSquare());
    child->m_LastMove = MakeMove(king, king, 0, child->m_LastMove.m_ucExtra);
    board->m_pSearchContext->m_State->m_Line.m_usPlyMaxValues[child->m_usPliesLeft] = 0;
    child->m_cWhiteKingChecker = board->m_cWhiteKingChecker;
  }
  return ShortMateHooks(child).IsWhiteMateInOne(child);
}
