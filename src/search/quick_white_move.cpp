#include "search/quick_white_move.h"

#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/line_rights.h"
#include "board/make_move_patterns.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "search/check_lines.h"

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;
using check_lines::AddChecker;
using check_lines::DiscoveredChecker;
using check_lines::WhiteManChecks;

constexpr int kPromotionRank = 7;
constexpr int kMaxRecordedCaptures = 3;

bool ListContains(const std::uint8_t* squares, int count, int capacity, int square) {
  if (count > capacity) count = capacity;
  for (int i = 0; i < count; ++i)
    if (squares[i] == square) return true;
  return false;
}

// Step 1: the one-colour play refusals.
template <bool Plain>
bool PassesOneColourPlay(TChessboard* b, const TMove& move) {
  const int mode = b->m_ucPlayFlags & PF_SPECIAL_RULES;
  if (mode == 0) return true;
  const int from = move.m_ucFrom, to = move.m_ucTo;
  if (mode != 3) {
    if (SquareColor(to) != (mode & 1)) return false;
    return !(b->m_ucSquares[from] == WHITE_PAWN && to == from + 16);
  }
  // Locked-area play: the Black bishop whose colour makes the area does
  // not take part; it leaves the board at the root of the search.
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  if (!Plain && b->m_usPliesLeft == b->m_usRootPlies) {
    for (int s = 0; s < 64; ++s)
      if (b->m_ucSquares[s] == BLACK_BISHOP) {
        b->m_ucSquares[s] = EMPTY;
        if (b->m_ucFigureCounts[FC_BLACK_BISHOPS] > 0) --b->m_ucFigureCounts[FC_BLACK_BISHOPS];
        break;
      }
  }
  const int locks = st.m_ucForbiddenTargetCount;
  const int area = st.m_ucForbiddenPathCount;
  constexpr int kLockCapacity = sizeof st.m_ucForbiddenTargetSquares;
  constexpr int kAreaCapacity = sizeof st.m_ucForbiddenPathSquares;
  if (ListContains(st.m_ucForbiddenTargetSquares, locks, kLockCapacity, to)) return false;
  if (ListContains(st.m_ucForbiddenPathSquares, area, kAreaCapacity, to)) return false;
  // Black's last move left a lock square: the lock is broken for good.
  if (b->m_pParent != nullptr && b->m_pParent->m_pParent != nullptr &&
      ListContains(st.m_ucForbiddenTargetSquares, locks, kLockCapacity, b->m_LastMove.m_ucFrom))
    return false;
  const std::uint8_t kind = KindOf(b->m_ucSquares[from]);
  if (kind != KIND_KING && kind != KIND_KNIGHT && AreAligned(from, to)) {
    const int step = 8 * Sign(RankOf(to) - RankOf(from)) + Sign(FileOf(to) - FileOf(from));
    for (int s = from + step; s != to; s += step)
      if (ListContains(st.m_ucForbiddenPathSquares, area, kAreaCapacity, s)) return false;
  }
  return true;
}

// King and rook of a castling are unmoved in the line of the node.
bool MayCastleWithRook(const TChessboard* b, int rookSquare) {
  return AreCastlingMenUnmoved(b->m_pParent != nullptr ? b->m_pParent : b, E1, rookSquare);
}

void ReplaceInList(std::uint8_t* list, int from, int to) {
  if (list[0] == from)
    list[0] = static_cast<std::uint8_t>(to);
  else if (list[1] == from)
    list[1] = static_cast<std::uint8_t>(to);
}

// The White king would stand in check along the line through the vacated
// square; only that line can have opened.
bool ExposesWhiteKing(const TChessboard* b, int vacated) {
  const int king = b->WhiteKingSquare();
  if (vacated == king || !AreAligned(vacated, king)) return false;
  const auto* c = b->m_ucFigureCounts;
  const int fileStep = Sign(FileOf(vacated) - FileOf(king));
  const int rankStep = Sign(RankOf(vacated) - RankOf(king));
  const bool straight = fileStep == 0 || rankStep == 0;
  if (straight && c[FC_BLACK_ROOKS] + c[FC_BLACK_QUEENS] == 0) return false;
  if (!straight && c[FC_BLACK_BISHOPS] + c[FC_BLACK_QUEENS] == 0) return false;
  const int s = FirstManOnRay(b, FileOf(king), RankOf(king), fileStep, rankStep);
  if (s < 0) return false;
  const TFigureCode mask = straight ? BLACK_ROOK_OR_QUEEN : BLACK_BISHOP_OR_QUEEN;
  return (b->m_ucSquares[s] & mask) == mask;
}

int BlackCountIndex(std::uint8_t kind) {
  switch (kind) {
    case KIND_QUEEN:
      return FC_BLACK_QUEENS;
    case KIND_ROOK:
      return FC_BLACK_ROOKS;
    case KIND_BISHOP:
      return FC_BLACK_BISHOPS;
    case KIND_KNIGHT:
      return FC_BLACK_KNIGHTS;
    case KIND_PAWN:
      return FC_BLACK_PAWNS;
    default:
      return -1;
  }
}

// Step 4.5: the rook's pawn with the bishop of the wrong colour.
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
    if (bishop >= 0 && SquareColor(bishop) != ((toFile + kPromotionRank) & 1) && AreAllWhitePawnsOnOneRookFile(b))
      b->m_usStateFlags |= SF_WRONG_BISHOP;
    return;
  }
  if (!onlyBishops || c[FC_WHITE_PAWNS] == 0 || !AreAllWhiteBishopsOnOneColor(b)) return;
  const int pawn = FindFirstWhitePawn(b);
  const int bishop = FindFirstWhiteBishop(b);
  if (pawn < 0 || bishop < 0) return;
  if (SquareColor(bishop) != ((FileOf(pawn) + kPromotionRank) & 1) && AreAllWhitePawnsOnOneRookFile(b))
    b->m_usStateFlags |= SF_WRONG_BISHOP;
}

// Step 4: the bookkeeping of a captured Black man. False when the capture
// leaves a bare Black king against bishops that cannot mate (the plain
// make-move refuses nothing here).
template <bool Plain>
bool RecordCapture(TChessboard* b, TFigureCode captured, int capturedSquare, bool pawnMoved, int to) {
  // The capture-only pawn 0xA2 is never counted, so it is not uncounted.
  if (captured != BLACK_CAPTURE_ONLY_PAWN) {
    const int index = BlackCountIndex(KindOf(captured));
    if (index >= 0 && b->m_ucFigureCounts[index] > 0) --b->m_ucFigureCounts[index];
  }
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  const int recorded = (b->m_ucPlayFlags & PF_WHITE_CAPTURES) >> PF_WHITE_CAPTURES_SHIFT;
  if (recorded < kMaxRecordedCaptures) {
    st.m_ucWhiteCapturedCodes[recorded] = captured;
    st.m_ucWhiteCaptureSquares[recorded] = static_cast<std::uint8_t>(capturedSquare);
    b->m_ucPlayFlags = static_cast<std::uint8_t>(b->m_ucPlayFlags + (1 << PF_WHITE_CAPTURES_SHIFT));
  }
  const int promotions = b->m_usStateFlags & SF_BLACK_PROMOTIONS;
  if (captured != BLACK_PAWN && (promotions == 1 || promotions == 2) && b->m_pParent != nullptr &&
      HasBlackPawnMoved(b->m_pParent, to))
    b->m_usStateFlags = static_cast<std::uint16_t>(b->m_usStateFlags - 1);
  const auto* c = b->m_ucFigureCounts;
  if (c[FC_BLACK_PAWNS] + c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] == 0) {
    if (!Plain && c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] + c[FC_WHITE_PAWNS] + c[FC_WHITE_KNIGHTS] == 0 &&
        (c[FC_WHITE_BISHOPS] < 2 || AreAllWhiteBishopsOnOneColor(b)))
      return false;
    b->m_usNodeFlags |= NF_BLACK_BARE_KING;
  }
  UpdateWrongBishopAfterCapture(b, pawnMoved, to);
  return true;
}

// Step 5: direct check by the man on checkingSquare (the rook after
// castling; -1 for a king step), then the lines opened through the vacated
// squares. Every path is walked, so a discovered check that also comes with
// a direct one, or one opened by either square of an en-passant capture, is
// never missed.
std::int8_t FindBlackKingChecker(const TChessboard* b, int checkingSquare, int from, int alsoVacated) {
  const int king = b->BlackKingSquare();
  std::int8_t checker = CHECKER_NONE;
  if (checkingSquare >= 0 && WhiteManChecks(b, checkingSquare, king)) AddChecker(checker, checkingSquare);
  const int d1 = DiscoveredChecker(b, from, king);
  if (d1 >= 0) AddChecker(checker, d1);
  if (alsoVacated >= 0) {
    const int d2 = DiscoveredChecker(b, alsoVacated, king);
    if (d2 >= 0) AddChecker(checker, d2);
  }
  return checker;
}

// The mate tests' make-move, or with Plain the one for reports and variant
// checks: no locked-area bishop lifted, no single-queen-mate king rule, no
// refusal of a capture that leaves a bare Black king.
template <bool Plain>
bool MakeWhiteMoveQuickOf(TChessboard* board, TMove& move) {
  TChessboard* const b = board;
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  const TFigureCode moving = b->m_ucSquares[from];
  const std::uint8_t kind = KindOf(moving);
  const std::uint8_t promotion = move.PromotionKind();

  // Step 1: refuse a move that one-colour or locked-area play forbids.
  if (!PassesOneColourPlay<Plain>(b, move)) return false;

  // Step 2: note an en-passant capture and place the moving man, or the
  // promoted one with its counts.
  TFigureCode captured = b->m_ucSquares[to];
  const bool enPassant = kind == KIND_PAWN && captured == EMPTY && FileOf(from) != FileOf(to);
  move.m_ucExtra = enPassant ? 1 : 0;
  if (promotion != 0) {
    b->m_ucSquares[to] = static_cast<TFigureCode>(WHITE | promotion);
    UpdateCountsAfterWhitePromotion(b, move);
    if (promotion == KIND_QUEEN) b->m_usStateFlags |= SF_WHITE_QUEEN_PROMOTED;
    if (promotion & KIND_ROOK)
      b->m_usNodeFlags &= static_cast<std::uint16_t>(~NF_LIGHT_MATERIAL);
    else if ((b->m_usNodeFlags & NF_LIGHT_MATERIAL) && !IsLightMaterialPattern(b))
      b->m_usNodeFlags &= static_cast<std::uint16_t>(~NF_LIGHT_MATERIAL);
  } else {
    b->m_ucSquares[to] = moving;
  }
  b->m_ucSquares[from] = EMPTY;

  // Step 3: move the king (and the rook of a castling) or update the man's
  // list; refuse a move that leaves the White king in check.
  const bool wasInCheck = b->m_cWhiteKingChecker >= 0;
  int checkingSquare = to;
  int capturedSquare = to;
  if (kind == KIND_KING) {
    checkingSquare = -1;
    if (from == E1 && Abs(FileOf(to) - FileOf(from)) == 2) {
      const bool kingside = to == G1;
      const int rookFrom = kingside ? H1 : A1;
      const int rookTo = kingside ? F1 : D1;
      if (!MayCastleWithRook(b, rookFrom)) return false;
      b->m_ucSquares[rookTo] = b->m_ucSquares[rookFrom];
      b->m_ucSquares[rookFrom] = EMPTY;
      ReplaceInList(b->m_ucWhiteRooks, rookFrom, rookTo);
      checkingSquare = rookTo;
    }
    const TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
    if (!Plain && (b->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) &&
        ListContains(st.m_ucPosTypeMenSquares, st.m_ucPosTypeMenCount, 64, from))
      return false;
    if (IsSquareAttackedByBlack(b, FileOf(to), RankOf(to))) return false;
    b->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(to));
    b->m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(to));
  } else {
    if (enPassant) {
      capturedSquare = SquareAt(FileOf(to), RankOf(from));
      b->m_ucSquares[capturedSquare] = EMPTY;
      captured = BLACK_PAWN;
    } else if (promotion == 0) {
      if (kind == KIND_BISHOP)
        ReplaceInList(b->m_ucWhiteBishops, from, to);
      else if (kind == KIND_ROOK)
        ReplaceInList(b->m_ucWhiteRooks, from, to);
      else if (kind == KIND_KNIGHT)
        ReplaceInList(b->m_ucWhiteKnights, from, to);
      else if (kind == KIND_QUEEN)
        b->m_ucWhiteQueen = static_cast<std::uint8_t>(to);
    }
    if (wasInCheck) {
      if (IsSquareAttackedByBlack(b, b->m_cWhiteKingFile, b->m_cWhiteKingRank)) return false;
    } else {
      if (enPassant && ExposesWhiteKing(b, capturedSquare)) return false;
      if (ExposesWhiteKing(b, from)) return false;
    }
  }

  // Step 4: book a capture, refusing a bare Black king against bishops that
  // cannot mate.
  if (captured != EMPTY && !RecordCapture<Plain>(b, captured, capturedSquare, kind == KIND_PAWN, to)) return false;

  // Step 5: record the move and find the check on the Black king.
  b->m_LastMove = move;
  if (b->m_usPliesLeft > 0)
    b->m_cBlackKingChecker = FindBlackKingChecker(b, checkingSquare, from, enPassant ? capturedSquare : -1);

  // Step 6: clear the White king's check and spend the ply.
  b->m_cWhiteKingChecker = CHECKER_NONE;
  --b->m_usPliesLeft;
  return true;
}

}  // namespace

bool MakeWhiteMoveQuick(TChessboard* board, TMove& move) { return MakeWhiteMoveQuickOf<false>(board, move); }

bool MakeWhiteMoveQuickPlain(TChessboard* board, TMove& move) { return MakeWhiteMoveQuickOf<true>(board, move); }
