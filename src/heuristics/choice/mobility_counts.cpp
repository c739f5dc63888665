/*
 * Counts the men of either side that have a usable move, by generating each man's moves and
 * testing them for legality or soundness, White's on a child board. If the other side is to move,
 * a pass is played first, and a pass that cannot be made yields 0. The Black counts share one loop
 * with three strengths of test, the White counts another with optional rules for kept-blocked
 * figures. Found squares are added to the caller's list, which is not emptied first; a null list
 * asks for the number alone. The last functions look for forced replies and shut-in bishops.
 */
#include "heuristics/choice/mobility_counts.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "heuristics/common/sound_move_counts.h"
#include "predicates/en_prise.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_checking_moves.h"
#include "search/mate_in_one.h"

bool TWhiteSquareList::Contains(std::uint8_t s) const {
  return std::find(m_ucSquares, m_ucSquares + m_ucCount, s) != m_ucSquares + m_ucCount;
}
void TWhiteSquareList::Add(std::uint8_t s) {
  // Duplicates and a 65th entry are dropped silently, so a list that already held squares can grow
  // by less than the count returned beside it.
  if (!Contains(s) && m_ucCount < 64) m_ucSquares[m_ucCount++] = s;
}
void TWhiteSquareList::Remove(std::uint8_t s) {
  std::uint8_t* end = m_ucSquares + m_ucCount;
  std::uint8_t* it = std::find(m_ucSquares, end, s);
  if (it == end) return;
  // The tail moves down one place, which keeps the order of the remaining squares; a square not
  // listed changes nothing.
  std::copy(it + 1, end, it);
  --m_ucCount;
}

namespace {

bool IsPawnCapture(const TChessboard* b, TMove m) {
  // The change of file catches en passant, where the target square is empty.
  return IsWhite(b->m_ucSquares[m.m_ucTo]) || FileOf(m.m_ucFrom) != FileOf(m.m_ucTo);
}

// Black to move: the man has a legal move (a pawn: a capture).
bool HasLegalBlackMove(TChessboard* b, int s, bool pawnCapturesOnly) {
  TMove moves[FIGURE_MOVE_ROOM];
  int n = GenerateBlackFigureMoves(b, s, moves);
  // Captures are packed to the front and the rest cut off, so the legality filter sees captures
  // alone. Other men keep their full list.
  if (pawnCapturesOnly && IsBlackPawnCode(b->m_ucSquares[s]))
    n = static_cast<int>(std::remove_if(moves, moves + n, [&](TMove m) { return !IsPawnCapture(b, m); }) - moves);
  return DropIllegalBlackMoves(b, moves, static_cast<std::uint8_t>(n)) > 0;
}

// The first two values ask for a sound move and differ in strictness and in whether a pawn's plain
// steps count. Legal drops the soundness test but still counts a pawn only for its captures.
enum class TBlackTest : std::uint8_t { Safe, SafeAllPawnMoves, Legal };

std::uint8_t CountBlackMen(TChessboard* board, TShortSquareList* list, TBlackTest test) {
  TChessboard* b = board;
  if (board->IsWhiteToMove()) {
    b = MakeWhitePassOnChildSlot(board);
    if (b == nullptr) return 0;
  }
  const bool passInCheck = IsPassInCheck(b);
  // The pass was made with White in check, so the checking man has to be read from the parent, the
  // board before the pass.
  const int checker = passInCheck ? b->m_pParent->m_cWhiteKingChecker : -1;
  std::uint8_t n = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlack(b->m_ucSquares[s])) continue;
    const bool pawn = IsBlackPawnCode(b->m_ucSquares[s]);
    bool counts;
    // The man giving check counts without a test. For the others a pass in check makes legality
    // the measure, whichever test was asked for.
    if (s == checker)
      counts = true;
    else if (test == TBlackTest::Legal || passInCheck)
      counts = HasLegalBlackMove(b, s, test != TBlackTest::SafeAllPawnMoves);
    else if (test == TBlackTest::Safe)
      counts = HasSoundBlackMoveStrict(b, s, pawn);
    else
      counts = HasSoundBlackMove(b, s, false);
    if (!counts) continue;
    ++n;
    if (list != nullptr) list->Add(static_cast<std::uint8_t>(s));
  }
  return n;
}

// After a White pawn's double step: a Black pawn beside it may take en passant.
bool CanBlackCaptureEnPassant(TChessboard* child, TMove move) {
  if (std::abs(RankOf(move.m_ucTo) - RankOf(move.m_ucFrom)) != 2) return false;
  // The mean of the two squares is the one jumped over: e2 to e4 is (12 + 28) / 2 = 20, which is
  // e3.
  const int passed = (move.m_ucFrom + move.m_ucTo) / 2;
  for (const int df : {-1, 1}) {
    const int f = FileOf(move.m_ucTo) + df;
    if (!OnBoard(f, RankOf(move.m_ucTo)) || child->m_ucSquares[SquareAt(f, RankOf(move.m_ucTo))] != BLACK_PAWN)
      continue;
    TMove moves[FIGURE_MOVE_ROOM];
    int n = GenerateBlackFigureMoves(child, SquareAt(f, RankOf(move.m_ucTo)), moves);
    // Only captures onto the jumped square are kept. They still go through the legality filter, as
    // taking may expose Black's own king.
    n = static_cast<int>(std::remove_if(moves, moves + n, [&](TMove m) { return m.m_ucTo != passed; }) - moves);
    if (DropIllegalBlackMoves(child, moves, static_cast<std::uint8_t>(n)) > 0) return true;
  }
  return false;
}

// A White pawn stepping behind a lone Black pawn gives it nothing to take;
// the step is sound only when White holds that pawn for good.
bool IsStepBehindLoneBlackPawnUnsound(const TChessboard* b, TMove m) {
  const int t = m.m_ucTo;
  // Eight squares on is the square straight ahead. The rank test comes first, so that the board is
  // not read beyond the last rank.
  if (RankOf(t) >= 7 || b->m_ucSquares[t + 8] != BLACK_PAWN) return false;
  const int p = t + 8;
  // Any Black man beside the pawn on its rank means that it is not alone, and the rule does not
  // apply.
  for (const int df : {-1, 1})
    if (OnBoard(FileOf(p) + df, RankOf(p)) && IsBlack(b->m_ucSquares[SquareAt(FileOf(p) + df, RankOf(p))]))
      return false;
  // A pawn White does not attack is not held. The attack is judged on the board before the step.
  if (!IsSquareAttackedByWhite(b, FileOf(p), RankOf(p))) return true;
  // A Black bishop diagonally next to the pawn guards it, or can be guarded by it, and the step
  // counts as unsound.
  for (const int df : {-1, 1})
    for (const int dr : {-1, 1})
      if (OnBoard(FileOf(p) + df, RankOf(p) + dr) &&
          b->m_ucSquares[SquareAt(FileOf(p) + df, RankOf(p) + dr)] == BLACK_BISHOP)
        return true;
  // Looks for a Black pawn that guards the blocked one: after a step to e4 against e5, that is a
  // pawn on d6 or f6, unless it is pinned. Above the fifth rank no Black pawn can stand two ranks
  // further up.
  if (RankOf(t) <= 4 && b->m_ucFigureCounts[FC_BLACK_PAWNS] != 0)
    for (const int df : {-1, 1}) {
      const int f = FileOf(t) + df, r = RankOf(t) + 2;
      if (OnBoard(f, r) && b->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN && !IsPinnedToBlackKing(b, f, r)) return true;
    }
  return false;
}

bool IsSoundWhiteMove(TChessboard* b, TMove move, bool hadFlight, bool pawnRule) {
  // The kind of man is read before the move is made and kept for the en passant test after it.
  const bool pawn = b->m_ucSquares[move.m_ucFrom] == WHITE_PAWN;
  if (pawnRule && pawn && IsStepBehindLoneBlackPawnUnsound(b, move)) return false;
  TChessboard* child = CopyIntoChildSlot(b);
  if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return false;
  // A move that gives the king his first flight square is unsound. If he had one already, this
  // test is skipped.
  if (!hadFlight && BlackKingHasFlightSquare(child, child->m_cBlackKingFile, child->m_cBlackKingRank)) return false;
  if (IsLastMovedWhitePieceEnPrise(child)) return false;
  return !(pawn && CanBlackCaptureEnPassant(child, move));
}

bool InKeptBlockedList(const TChessboard* b, int s) {
  return std::find(std::begin(b->m_ucKeptBlockedSquares), std::end(b->m_ucKeptBlockedSquares), s) !=
         std::end(b->m_ucKeptBlockedSquares);
}

// The two rules of the kept-blocked figures for a White man.
bool HeldByKeptBlockedFigures(TChessboard* b, int s, const TMove* moves, int n) {
  const int ahead = s + 8;
  // First rule: the man stands right below a Black pawn guarded by a listed blocked figure, so he
  // is held there. The square ahead is read only below the seventh rank.
  if (RankOf(s) < 6 && b->m_ucSquares[ahead] == BLACK_PAWN &&
      StateOf(b).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount != 0 && IsSquareGuardedByBlockedFigure(b, ahead))
    return true;
  if (!(b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return false;
  int onList = 0, target = -1;
  for (int i = 0; i < n; ++i)
    if (InKeptBlockedList(b, moves[i].m_ucTo)) {
      ++onList;
      target = moves[i].m_ucTo;
    }
  // Second rule: exactly one of the man's moves lands on a listed square, the piece there cannot
  // move, and Black guards it with something other than the king. Two such moves already free the
  // man from the rule.
  return onList == 1 && !CanBlackPieceMove(b, FileOf(target), RankOf(target)) &&
         IsSquareAttackedByBlackWithoutKing(b, FileOf(target), RankOf(target));
}

std::uint8_t CountWhiteMen(TChessboard* b, TWhiteSquareList* list, bool figuresOnly, bool keptRules) {
  // Measured once on the board before the trials, as the state each move is compared with.
  const bool hadFlight = BlackKingHasFlightSquare(b, b->m_cBlackKingFile, b->m_cBlackKingRank);
  std::uint8_t n = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = b->m_ucSquares[s];
    if (!IsWhite(code) || (figuresOnly && code == WHITE_PAWN)) continue;
    TMove moves[FIGURE_MOVE_ROOM];
    const int count = GenerateWhiteFigureMoves(b, s, moves);
    if (keptRules && HeldByKeptBlockedFigures(b, s, moves, count)) continue;
    bool sound = false;
    // One sound move is enough, so the trials for a man end at the first.
    for (int i = 0; i < count && !sound; ++i) sound = IsSoundWhiteMove(b, moves[i], hadFlight, keptRules);
    if (!sound) continue;
    ++n;
    if (list != nullptr) list->Add(static_cast<std::uint8_t>(s));
  }
  return n;
}

// White to count: Black passes first when it is to move.
TChessboard* WhiteToCount(TChessboard* board) {
  return board->IsWhiteToMove() ? board : MakeBlackPassOnChildSlot(board);
}

}  // namespace

std::uint8_t CountMobileBlackMen(TChessboard* board, TShortSquareList* list) {
  return CountBlackMen(board, list, TBlackTest::Safe);
}
std::uint8_t CountMobileBlackMenAllPawnMoves(TChessboard* board, TShortSquareList* list) {
  return CountBlackMen(board, list, TBlackTest::SafeAllPawnMoves);
}
std::uint8_t CountBlackMenWithLegalMove(TChessboard* board, TShortSquareList* list) {
  return CountBlackMen(board, list, TBlackTest::Legal);
}

std::uint8_t CountWhiteMenWithSoundMove(TChessboard* board, TWhiteSquareList* list) {
  TChessboard* b = WhiteToCount(board);
  return b == nullptr ? 0 : CountWhiteMen(b, list, false, true);
}

std::uint8_t CountWhiteFiguresWithSoundMove(TChessboard* board, TWhiteSquareList* list) {
  TChessboard* b = WhiteToCount(board);
  if (b == nullptr) return 0;
  // Only pawns are left out here; the king counts as a figure. Out of check the kept-blocked rules
  // are off too.
  if (b->m_cWhiteKingChecker == CHECKER_NONE) return CountWhiteMen(b, list, true, false);
  const int king = b->WhiteKingSquare();
  TMove moves[FIGURE_MOVE_ROOM];
  const int n =
      DropIllegalWhiteMoves(b, moves, GenerateWhiteKingMoves(b, b->m_cWhiteKingFile, b->m_cWhiteKingRank, moves));
  if (n == 0) return 0;
  TChessboard* after = CopyIntoChildSlot(b);
  // In check, the first legal king move is played, Black passes, and the count is taken from
  // there. Without a legal king move the answer is 0, even if another man could meet the check.
  TMove first = moves[0];
  if (after == nullptr || MakeWhiteMove(after, first) == MAKE_MOVE_REFUSED) return 0;
  TChessboard* pass = MakeBlackPassOnChildSlot(after);
  if (pass == nullptr) return 0;
  TWhiteSquareList own{};
  const std::uint8_t count = CountWhiteMen(pass, &own, true, false);
  // The squares belong to the position after the step, so the king's new square is turned back
  // into his old one: if he went from e1 to f1, the list receives e1.
  if (list != nullptr)
    for (int i = 0; i < own.m_ucCount; ++i) list->Add(own.m_ucSquares[i] == first.m_ucTo ? king : own.m_ucSquares[i]);
  return count;
}

std::uint8_t MinMobileBlackMenAfterWhiteMove(TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  // The start value lies above the number of Black figures: a queen and two rooks give 3 + 1 = 4.
  // It is returned unchanged if no White move brings the count lower.
  int result = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] + 1;
  // Over the moves until the count can fall no lower.
  SomeWhiteMovePasses(board, [&result](TChessboard* child) {
    // False tells the walk to go on, so moves that leave White's king in check are skipped.
    if (child->m_cWhiteKingChecker != CHECKER_NONE) return false;
    // The men Black can still move, the king left out as the start value
    // (its figures plus one) leaves it out: a legal move counts, since no
    // rule names a stricter test for this count.
    int able = 0;
    for (const int s : board_geometry::kAllSquares)
      if (IsBlack(child->m_ucSquares[s]) && child->m_ucSquares[s] != BLACK_KING && HasLegalBlackMove(child, s, false))
        ++able;
    if (able > 0) {
      result = std::min(result, able);
    } else {
      // No man but the king can move. If he has a legal reply the minimum is 0; if Black has no
      // reply at all, by mate or stalemate, the move does not count.
      TMove replies[MAX_MOVES];
      const int n = ListBlackRepliesOfSide(child, replies);
      if (DropIllegalBlackMoves(child, replies, static_cast<std::uint8_t>(n)) > 0) result = 0;
    }
    return result == 0;
  });
  return static_cast<std::uint8_t>(result);
}

bool HasBlackReplyAvoidingMateInOne(TChessboard* board) {
  TMove replies[MAX_MOVES];
  const int listed = ListBlackRepliesOfSide(board, replies);
  const int n = DropIllegalBlackMoves(board, replies, static_cast<std::uint8_t>(listed));
  // Without a legal reply the check decides: stalemate avoids the mate, checkmate does not.
  if (n == 0) return board->m_cBlackKingChecker == CHECKER_NONE;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    // A missing child board or a doubtful move is answered with true, so that no forced mate is
    // claimed on an unfinished test.
    if (child == nullptr) return true;
    TMove reply = replies[i];
    const std::uint8_t result = MakeBlackMove(child, reply, true);
    if (result == MAKE_MOVE_DOUBTFUL) return true;
    // A reply that checks White is passed over: it does not count as avoiding the mate.
    if (result == MAKE_MOVE_REFUSED || child->m_cWhiteKingChecker != CHECKER_NONE) continue;
    if (!IsWhiteMateInOne(child)) return true;
  }
  return false;
}

// Walks the bishop's diagonals as a recursive search and returns false once he could reach a
// square no White pawn covers beyond his first step, or take a White figure or an uncovered pawn
// further along. The visited list is shared by the whole recursion, so no square is entered twice
// and the search ends; a null list starts an empty one.
bool IsBlackBishopShutInByPawns(const TChessboard* board, int s, TWhiteSquareList* visited) {
  TWhiteSquareList own{};
  if (visited == nullptr) visited = &own;
  visited->Add(static_cast<std::uint8_t>(s));
  const auto covered = [&](int q) { return IsSquareCoveredByWhitePawn(board, FileOf(q), RankOf(q)); };
  for (const int df : {-1, 1}) {
    for (const int dr : {-1, 1}) {
      int f = FileOf(s) + df, r = RankOf(s) + dr;
      if (!OnBoard(f, r)) continue;
      const int n = SquareAt(f, r);
      if (IsBlack(board->m_ucSquares[n]) || visited->Contains(static_cast<std::uint8_t>(n))) continue;
      visited->Add(static_cast<std::uint8_t>(n));
      const TFigureCode at = board->m_ucSquares[n];
      // A White figure next to the square could be taken, which ends the test; a pawn covered by
      // another pawn closes the direction instead.
      if (IsWhite(at) && at > WHITE_PAWN) return false;
      if (IsWhite(at) && covered(n)) continue;
      for (f += df, r += dr; OnBoard(f, r); f += df, r += dr) {
        const int q = SquareAt(f, r);
        const TFigureCode man = board->m_ucSquares[q];
        if (IsBlack(man)) break;
        visited->Add(static_cast<std::uint8_t>(q));
        if (IsWhite(man)) {
          if (man > WHITE_PAWN || !covered(q)) return false;
          break;
        }
        if (!covered(q)) return false;
      }
      // A covered neighbour is no landing square and needs nothing more. On an uncovered one the
      // bishop could stand, so the unvisited squares diagonal to it are put to the same test.
      if (covered(n)) continue;
      for (const int ef : {-1, 1})
        for (const int er : {-1, 1}) {
          const int g = FileOf(n) + ef, h = RankOf(n) + er;
          if (!OnBoard(g, h)) continue;
          const int next = SquareAt(g, h);
          if (IsBlack(board->m_ucSquares[next]) || visited->Contains(static_cast<std::uint8_t>(next))) continue;
          if (!IsBlackBishopShutInByPawns(board, next, visited)) return false;
        }
    }
  }
  return true;
}
