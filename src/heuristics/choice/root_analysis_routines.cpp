/*
 * Answers questions about the start position by changing the caller's board in place, testing, and
 * putting it back. FindWhiteKingSquareForCapturePlan shifts the Black man, lists the captures on
 * it and hands each to ListWhiteKingSquaresForMove, which tries the White king on one square after
 * another and searches Black's replies from a child board. These edits nest, so they must be
 * undone in reverse order; for the king the scope of TWhiteKingMove does that. Other routines work
 * from attack lists to find a support square, a safe square for a Black figure, or the men a mate
 * depends on.
 */
#include "heuristics/choice/root_analysis_routines.h"

#include <algorithm>
#include <iterator>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/slider_reach.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/choice/root_predicates.h"
#include "predicates/attacker_xray_lists.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_attacker_lists.h"
#include "predicates/white_checking_moves.h"
#include "problem/chess_problem.h"
#include "search/black_reply_probes.h"

namespace {

// The White king taken to another square (its file and rank with it) and
// brought back when the scope ends.
class TWhiteKingMove {
 public:
  // Empties the home square at once but leaves the king's file and rank fields alone until the
  // first Place. Squares can then be tested with no White king on the board, and the home square
  // itself reads as empty.
  explicit TWhiteKingMove(TChessboard* b)
      : m_pBoard(b), m_iHome(b->WhiteKingSquare()), m_cChecker(b->m_cWhiteKingChecker) {
    b->m_ucSquares[m_iHome] = EMPTY;
    // The king is only ever placed where Black does not attack it.
    b->m_cWhiteKingChecker = CHECKER_NONE;
  }
  ~TWhiteKingMove() {
    // Place works whether the king was last placed or lifted, so the scope may end at either
    // point.
    Place(m_iHome);
    m_pBoard->m_cWhiteKingChecker = m_cChecker;
  }
  TWhiteKingMove(const TWhiteKingMove&) = delete;
  TWhiteKingMove& operator=(const TWhiteKingMove&) = delete;
  void Place(int s) {
    if (m_iAt >= 0) m_pBoard->m_ucSquares[m_iAt] = EMPTY;
    m_pBoard->m_ucSquares[s] = WHITE_KING;
    m_pBoard->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(s));
    m_pBoard->m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(s));
    m_iAt = s;
  }
  // Clears the square array only; file and rank keep the last square. ListWhiteKingSquaresForMove
  // needs the king off before its next attack test, since a king left standing would block a Black
  // line to the squares behind it.
  void Lift() {
    if (m_iAt >= 0) m_pBoard->m_ucSquares[m_iAt] = EMPTY;
    m_iAt = -1;
  }

 private:
  TChessboard* m_pBoard;
  int m_iHome;
  std::int8_t m_cChecker;
  int m_iAt = -1;
};

constexpr int kSides[2] = {-1, 1};

// The Black pawn on s has just stepped two squares to rank index 4.
bool JustDoubleStepped(const TChessboard* b, int s) {
  // The pawn came from s + 16 and skipped s + 8, where a White pawn lands when it takes en
  // passant. A step from 52 to 36 passes if 44 is empty; a step from 44 to 36 does not.
  return RankOf(s) == 4 && b->m_ucSquares[s] == BLACK_PAWN && b->m_LastMove.m_ucTo == s &&
         b->m_LastMove.m_ucFrom == s + 16 && b->m_ucSquares[s + 8] == EMPTY;
}

// The White king takes on s: next to it, s unguarded with the king lifted.
bool WhiteKingTakesOn(TChessboard* b, int s) {
  const int king = b->WhiteKingSquare();
  if (KingDistance(king, s) != 1) return false;
  // With the king left standing, a Black rook on 0 would seem not to guard 5 when the king is on
  // 4. Lifting it opens the line, so stepping away along a checking line is not mistaken for a
  // capture.
  b->m_ucSquares[king] = EMPTY;
  const bool takes = !IsSquareAttackedByBlack(b, FileOf(s), RankOf(s));
  b->m_ucSquares[king] = WHITE_KING;
  return takes;
}

// The White pawn beside the Black pawn on s takes it en passant without
// exposing its king.
bool WhitePawnTakesEnPassant(TChessboard* b, int s, int df) {
  // The file test must come first: for s = 32 on file 0, s - 1 is 31, which lies on file 7 of the
  // rank below. The move ends on s + 8, not on s.
  return OnBoard(FileOf(s) + df, RankOf(s)) && b->m_ucSquares[s + df] == WHITE_PAWN &&
         !DoesWhiteMoveExposeKing(b, MakeMove(s + df, s + 8));
}

// White can take on (f, r): the king only when in check from elsewhere;
// otherwise the king, an unpinned man, or a pawn en passant.
bool CanWhiteTakeOn(TChessboard* b, int f, int r) {
  const int s = SquareAt(f, r);
  const bool kingTakes = WhiteKingTakesOn(b, s);
  // Taking the man on s with another man would leave the check from elsewhere standing, so just
  // the king's own capture counts here.
  if (b->m_cWhiteKingChecker != CHECKER_NONE && b->m_cWhiteKingChecker != s) return kingTakes;
  std::uint8_t attacker;
  if (kingTakes || FindUnpinnedWhiteAttacker(b, f, r, &attacker)) return true;
  return JustDoubleStepped(b, s) &&
         std::any_of(std::begin(kSides), std::end(kSides), [&](int df) { return WhitePawnTakesEnPassant(b, s, df); });
}

// The White men that take on s by the rule of CanWhiteTakeOn: the unpinned
// attackers, the king, the pawns taking en passant (the left one first).
int ListCapturesOnto(TChessboard* b, int s, TMove* out) {
  int k = 0;
  const bool kingTakes = WhiteKingTakesOn(b, s);
  if (b->m_cWhiteKingChecker != CHECKER_NONE && b->m_cWhiteKingChecker != s) {
    if (kingTakes) out[k++] = MakeMove(b->WhiteKingSquare(), s);
    return k;
  }
  TAttackerList list;
  const int n = ListUnpinnedWhiteAttackers(b, FileOf(s), RankOf(s), list);
  for (int i = 0; i < n; ++i) out[k++] = MakeMove(list[i] & ATTACKER_SQUARE_MASK, s);
  if (kingTakes) out[k++] = MakeMove(b->WhiteKingSquare(), s);
  if (JustDoubleStepped(b, s))
    for (const int df : kSides)
      if (WhitePawnTakesEnPassant(b, s, df)) out[k++] = MakeMove(s + df, s + 8);
  return k;
}

// The king squares of the first capture onto s that has any.
bool KingSquaresForCapturesOnto(TChessboard* b, int s, TWhiteSquareList& found) {
  TMove captures[MAX_MOVES];
  const int n = ListCapturesOnto(b, s, captures);
  // ListWhiteKingSquaresForMove empties found at the start of each call, so a capture without
  // squares leaves nothing behind and the list returned belongs to one capture alone. The order of
  // ListCapturesOnto therefore decides which capture is used.
  for (int i = 0; i < n; ++i)
    if (ListWhiteKingSquaresForMove(b, found, captures[i]) != 0) return true;
  return false;
}

// The Black man moved between two squares for a test, counts kept.
void MoveMan(TChessboard* b, int from, int to) {
  // A man on the target square is overwritten and not saved, so moving back restores the board
  // only if that square was empty. King fields are not updated either.
  b->m_ucSquares[to] = b->m_ucSquares[from];
  b->m_ucSquares[from] = EMPTY;
}

bool IsLoneWeakPawn(const TChessboard* b, int s) {
  if (b->m_ucSquares[s] != BLACK_PAWN) return false;
  std::uint8_t defender;
  if (FindBlackAttacker(b, FileOf(s), RankOf(s), &defender)) return false;
  // The rank test also keeps s - 8 on the board. A pawn counts as weak when it is undefended,
  // cannot step because the square ahead is occupied, and has no White man to capture.
  if (RankOf(s) == 0 || b->m_ucSquares[s - 8] == EMPTY) return false;
  for (const int df : {-1, 1})
    if (OnBoard(FileOf(s) + df, RankOf(s) - 1) && IsWhite(b->m_ucSquares[s - 8 + df])) return false;
  return true;
}

}  // namespace

std::uint8_t ListWhiteKingSquaresForMove(TChessboard* board, TWhiteSquareList& out, TMove move) {
  out.m_ucCount = 0;
  TChessboard* b = board;
  if (!board->IsWhiteToMove()) {
    b = MakeBlackPassOnChildSlot(board);
    if (b == nullptr) return 0;
  }
  const std::uint32_t word = b->m_uiSpecialHeuristics;
  const std::int32_t key = b->m_iHeuristicsKey;
  b->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  // The key is computed after the bit is cleared so that it matches the changed word. Both are put
  // back at the end, because with White to move b is the caller's own board.
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  {
    TWhiteKingMove king(b);
    const int from = move.m_ucFrom, to = move.m_ucTo;
    for (const int s : board_geometry::kAllSquares) {
      // The scope emptied the home square, so the king's present square is a candidate too; for a
      // king move it is the one square that survives the test of the man on from.
      if (b->m_ucSquares[s] != EMPTY || s == to || IsSquareBetween(s, from, to)) continue;
      // A king Black attacks there is no position to search.
      if (IsSquareAttackedByBlack(b, FileOf(s), RankOf(s))) continue;
      king.Place(s);
      // A king move can only start where the king stands.
      if (!IsWhite(b->m_ucSquares[from])) {
        king.Lift();
        continue;
      }
      // The copy is taken after the king is placed, so the child starts with the king on s; the
      // move is made there and b keeps its men.
      TChessboard* child = CopyIntoChildSlot(b);
      TMove made = move;
      if (child != nullptr && MakeWhiteMove(child, made) != MAKE_MOVE_REFUSED && AllBlackRepliesAllowMateInTwo(child))
        out.Add(static_cast<std::uint8_t>(s));
      king.Lift();
    }
  }
  b->m_uiSpecialHeuristics = word;
  b->m_iHeuristicsKey = key;
  return out.m_ucCount;
}

std::uint8_t FindWhiteKingSquareForCapturePlan(TChessboard* board, int x, int y) {
  // Settles the hopeless case before any search: with the king where it stands, White must be able
  // to take on at least one of the two squares.
  if (!CanWhiteTakeOn(board, FileOf(x), RankOf(x)) && !CanWhiteTakeOn(board, FileOf(y), RankOf(y))) return NO_SQUARE;
  TWhiteSquareList found{};
  const bool onX = IsBlack(board->m_ucSquares[x]);
  // The man visits x first, then y. If it began on x it goes x, y, x; if it began on y it goes y,
  // x, y. Either way it ends where it started, provided the other square was empty.
  if (!onX) MoveMan(board, y, x);
  bool any = KingSquaresForCapturesOnto(board, x, found);
  MoveMan(board, x, y);
  if (!any) any = KingSquaresForCapturesOnto(board, y, found);
  if (onX) MoveMan(board, y, x);
  if (!any) return NO_SQUARE;
  const int king = board->WhiteKingSquare();
  std::uint8_t best = found.m_ucSquares[0];
  // The strict comparison keeps the earlier square when two are equally near.
  for (int i = 1; i < found.m_ucCount; ++i)
    if (KingDistance(found.m_ucSquares[i], king) < KingDistance(best, king)) best = found.m_ucSquares[i];
  return best;
}

std::uint8_t FindWhiteKingSupportSquare(TChessboard* board) {
  const int wk = board->WhiteKingSquare(), bk = board->BlackKingSquare();
  // Both kings leave the square array for the count so that neither blocks a line to the squares
  // around the Black king. They must be back before the attack tests below.
  board->m_ucSquares[wk] = EMPTY;
  board->m_ucSquares[bk] = EMPTY;
  const int flights = CountBlackKingFlightSquares(board);
  board->m_ucSquares[wk] = WHITE_KING;
  board->m_ucSquares[bk] = BLACK_KING;
  if (flights != 0) return NO_SQUARE;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(bk) + df, r = RankOf(bk) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      const int n = SquareAt(f, r);
      if (!IsBlack(board->m_ucSquares[n])) continue;
      std::uint8_t defender;
      // A defender that is itself an undefended, immobile pawn does not count as protection;
      // another unpinned defender rules this man out.
      if (FindUnpinnedBlackAttacker(board, f, r, &defender) && !IsLoneWeakPawn(board, defender)) continue;
      TAttackerList list;
      if (ListWhiteAttackersWithXRays(board, f, r, list) != 1) continue;
      for (int ef = -1; ef <= 1; ++ef)
        for (int er = -1; er <= 1; ++er) {
          const int g = f + ef, h = r + er;
          if ((ef == 0 && er == 0) || !OnBoard(g, h)) continue;
          if (!IsWhite(board->m_ucSquares[SquareAt(g, h)]) && !IsSquareAttackedByBlack(board, g, h))
            return static_cast<std::uint8_t>(SquareAt(g, h));
        }
    }
  return NO_SQUARE;
}

std::uint8_t FindSafeSquareForBlackFigure(TChessboard* board, int p, const TShortSquareList* guards,
                                          const TShortSquareList& excluded) {
  static constexpr int kLines[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
  static constexpr int kDiagonals[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  const TFigureCode code = board->m_ucSquares[p];
  const auto safe = [&](int t) {
    if (excluded.Contains(static_cast<std::uint8_t>(t)) || IsSquareCoveredByWhitePawn(board, FileOf(t), RankOf(t)))
      return false;
    if (guards != nullptr) {
      TShortSquareList attackers{};
      ListWhiteAttackersWithPinMarks(board, FileOf(t), RankOf(t), attackers);
      bool onlyGuards = true;
      // The mask strips the pin mark, so a pinned attacker missing from guards still spoils the
      // square here. With no attackers at all the flag stays true and the square is safe.
      for (const std::uint8_t a : attackers) onlyGuards = onlyGuards && guards->Contains(a & ATTACKER_SQUARE_MASK);
      if (onlyGuards) return true;
    } else {
      std::uint8_t capturer;
      if (FindWhiteCapturerOfSquare(board, FileOf(t), RankOf(t), &capturer) == 0) return true;
    }
    TAttackerList list;
    const int n = ListUnpinnedBlackAttackersWithKing(board, FileOf(t), RankOf(t), list);
    // The figure still stands on p and so counts among the Black men reaching t. A lone entry
    // equal to p means nobody would protect it after the move; two entries, or one other man, are
    // enough.
    return n >= 2 || (n == 1 && (list[0] & ATTACKER_SQUARE_MASK) != p);
  };
  const auto walk = [&](const int(&dirs)[4][2]) -> int {
    for (const auto& d : dirs)
      for (int f = FileOf(p) + d[0], r = RankOf(p) + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
        const int t = SquareAt(f, r);
        // A Black man ends the line before its square is tested. A White man's square is tested
        // first, as a possible capture, and then ends the line.
        if (IsBlack(board->m_ucSquares[t])) break;
        if (safe(t)) return t;
        if (IsWhite(board->m_ucSquares[t])) break;
      }
    return NO_SQUARE;
  };
  if (code & KIND_ROOK)
    if (const int t = walk(kLines); t != NO_SQUARE) return static_cast<std::uint8_t>(t);
  if (code & KIND_BISHOP)
    if (const int t = walk(kDiagonals); t != NO_SQUARE) return static_cast<std::uint8_t>(t);
  return NO_SQUARE;
}

std::uint8_t ListWhiteAttackersWithPinMarks(const TChessboard* board, int file, int rank, TShortSquareList& out) {
  out.Clear();
  const int t = SquareAt(file, rank);
  const auto add = [&](int s) { out.Add(static_cast<std::uint8_t>(IsStrikeOffPinLine(board, s, t) ? s + 64 : s)); };
  // White pawns strike from the rank below and do not stand on rank index 0, so a target below
  // rank 2 has no pawn attackers.
  if (rank >= 2)
    for (const int df : {-1, 1})
      if (OnBoard(file + df, rank - 1) && board->m_ucSquares[SquareAt(file + df, rank - 1)] == WHITE_PAWN)
        add(SquareAt(file + df, rank - 1));
  static constexpr int kJumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  for (const auto& j : kJumps)
    if (OnBoard(file + j[0], rank + j[1]) && board->m_ucSquares[SquareAt(file + j[0], rank + j[1])] == WHITE_KNIGHT)
      add(SquareAt(file + j[0], rank + j[1]));
  const auto ray = [&](int df, int dr, TFigureCode mask) {
    for (int f = file + df, r = rank + dr; OnBoard(f, r); f += df, r += dr) {
      const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
      if (c == EMPTY) continue;
      if (IsWhite(c) && (c & mask) == mask && c != WHITE_KING) add(SquareAt(f, r));
      return;
    }
  };
  static constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  static constexpr int kLines[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (const auto& d : kDiagonals) ray(d[0], d[1], WHITE_BISHOP_OR_QUEEN);
  for (const auto& d : kLines) ray(d[0], d[1], WHITE_ROOK_OR_QUEEN);
  return out.m_ucCount;
}

std::uint8_t CollectWhiteMenGuardingMate(TChessboard* board, TShortSquareList& guards, TMove mate) {
  TChessboard* child = CopyIntoChildSlot(board);
  TMove made = mate;
  if (child == nullptr || MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) return 0;
  std::uint8_t result = 1;
  const int bk = board->BlackKingSquare();
  // Two passes, because a flight with several guards is settled only when exactly one is unlisted.
  // With 10 and 20 both new, pass 0 adds neither; if a later flight then lists 10, pass 1 finds 20
  // as the one new man and adds it. An undecided flight sets the result to 0 only in pass 1, and
  // collecting still goes on.
  for (int pass = 0; pass < 2; ++pass)
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int f = FileOf(bk) + df, r = RankOf(bk) + dr;
        if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlack(board->m_ucSquares[SquareAt(f, r)])) continue;
        TAttackerList list;
        const int n = ListWhiteAttackersForExchange(board, f, r, list);
        int fresh = 0, freshSquare = -1;
        for (int i = 0; i < n; ++i)
          if (!guards.Contains(list[i] & ATTACKER_SQUARE_MASK)) {
            ++fresh;
            freshSquare = list[i] & ATTACKER_SQUARE_MASK;
          }
        if (n == 1)
          guards.Add(list[0] & ATTACKER_SQUARE_MASK);
        else if (n > 1 && fresh == 1)
          guards.Add(static_cast<std::uint8_t>(freshSquare));
        else if (pass == 1)
          result = 0;
      }
  // Against a double check, capturing the mating man does not help, so pins on its attackers do
  // not matter.
  if (child->m_cBlackKingChecker != CHECKER_DOUBLE) {
    const int to = mate.m_ucTo;
    TAttackerList list;
    const int n = ListBlackAttackersForExchange(child, FileOf(to), RankOf(to), list);
    const int ck = child->BlackKingSquare();
    for (int i = 0; i < n; ++i) {
      if (!(list[i] & ATTACKER_PINNED)) continue;
      const int s = list[i] & ATTACKER_SQUARE_MASK;
      // Walks from the king through the pinned man to the first man beyond, which is the pinner.
      // With the king on 60 and the defender on 52 the step is one rank down, and a rook on 4 is
      // reached over empty squares.
      const int df = board_geometry::Sign(FileOf(s) - FileOf(ck)), dr = board_geometry::Sign(RankOf(s) - RankOf(ck));
      for (int f = FileOf(s) + df, r = RankOf(s) + dr; OnBoard(f, r); f += df, r += dr)
        if (child->m_ucSquares[SquareAt(f, r)] != EMPTY) {
          guards.Add(static_cast<std::uint8_t>(SquareAt(f, r)));
          break;
        }
    }
  }
  return result;
}

TShortSquareList& ListWhiteMenNextToRouteSquares(TShortSquareList& out, const TShortSquareList& route,
                                                 const TChessboard* board) {
  out.Clear();
  // A shorter route has no third square to read. out must not be the route itself, since it is
  // cleared first.
  if (route.m_ucCount < 3) return out;
  const int first = route.m_ucSquares[0], third = route.m_ucSquares[2];
  for (const int s : board_geometry::kAllSquares)
    if (KingDistance(s, first) == 1 && IsWhite(board->m_ucSquares[s]) && KingDistance(s, third) == 1)
      out.Add(static_cast<std::uint8_t>(s));
  return out;
}

std::uint8_t CountWhiteRookMovesFromSquare(const TChessboard* board, int square) {
  return CountSliderReach<true, TSliderRays::Lines>(board, square);
}

bool IsMoveInSortIndications(const TChessboard* board, TMove move) {
  const TChessProblem* problem = ProblemOf(board);
  // An absent or empty set means no restriction, so the answer is true; these tests also guard the
  // lookup below.
  if (problem == nullptr || !problem->m_setIndicatedMoves || problem->m_setIndicatedMoves->empty()) return true;
  return problem->m_setIndicatedMoves->count(move) != 0;
}
