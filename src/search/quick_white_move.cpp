#include "search/quick_white_move.h"

#include "board/search_context.h"
#include "board/white_move_steps.h"
#include "search/check_lines.h"

namespace {

using check_lines::AddChecker;
using check_lines::DiscoveredChecker;
using check_lines::WhiteManChecks;
using white_move_steps::BookCapture;
using white_move_steps::IsEnPassant;
using white_move_steps::MoveWhiteKing;
using white_move_steps::MoveWhiteMan;
using white_move_steps::PassesSpecialRules;
using white_move_steps::PlaceMovingMan;

// The check on the Black king: direct by the man on checkingSquare (the
// rook after castling; -1 for a king step), then the lines opened through
// the vacated squares. Lines without a White slider of their kind are not
// walked, which pays where few men are left, as in the mate tests.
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
// refusal of a capture that leaves a bare Black king. Its steps are the
// search's make-move's, without the plies guard and without the search's
// bookkeeping after the move.
template <bool Plain>
bool MakeWhiteMoveQuickOf(TChessboard* board, TMove& move) {
  TChessboard* const b = board;
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  const TFigureCode moving = b->m_ucSquares[from];
  const std::uint8_t kind = KindOf(moving);
  const std::uint8_t promotion = move.PromotionKind();

  // Step 1: refuse a move that one-colour or locked-area play forbids.
  if (!PassesSpecialRules<Plain>(b, move)) return false;

  // Step 2: note an en-passant capture (the target is read after step 1,
  // which may lift a Black bishop) and place the moving man, or the
  // promoted one with its counts.
  TFigureCode captured = b->m_ucSquares[to];
  const bool enPassant = IsEnPassant(kind, captured, from, to);
  const TMove made = make_move_side::MarkMade(move, enPassant);
  PlaceMovingMan(b, move, from, to, moving, promotion);

  // Step 3: move the king (and the rook of a castling, its rights asked of
  // the line) or the man in its list; refuse a move that leaves the White
  // king in check.
  int checkingSquare = to;
  int capturedSquare = to;
  if (kind == KIND_KING) {
    checkingSquare = -1;
    if (!MoveWhiteKing<Plain, true>(b, st, from, to, checkingSquare)) return false;
  } else {
    if (!MoveWhiteMan(b, kind, from, to, enPassant, capturedSquare, captured)) return false;
  }

  // Step 4: book a capture, refusing a bare Black king against bishops that
  // cannot mate.
  if (captured != EMPTY && !BookCapture<Plain>(b, st, captured, capturedSquare, kind == KIND_PAWN, to)) return false;

  // Step 5: record the move and find the check on the Black king.
  b->m_LastMove = made;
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
