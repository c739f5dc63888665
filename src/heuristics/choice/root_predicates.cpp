/*
 * Judges single features of a position for the choice of heuristics, mostly by reading attack
 * lists and flight counts. The key-square tests build on each other: IsFree feeds
 * CorridorDirection, that feeds IsKeySquareCandidate, and PackKeySquareCandidates packs the best
 * squares into one number that AnyKeySquareFarFromWhiteKing unpacks from the low end.
 * DecideAssertSurroundedStrict tries checks on a child board and writes its result to the
 * settings. IsStrikeOffPinLine supplies the pin marks for lists of struck men, and
 * WhiteMatesQuickly is the test ClassifyBlackDefences passes on for judging Black's replies.
 */
#include "heuristics/choice/root_predicates.h"

#include <algorithm>
#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_counts.h"
#include "predicates/king_area.h"
#include "predicates/mate_by_checks.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defence_by_test.h"
#include "predicates/single_defences.h"
#include "predicates/uncapturable_checks.h"
#include "predicates/white_pin_freeze.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_by_check.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"

namespace {

using board_geometry::IsCorner;
using board_geometry::Sign;

using board_geometry::IsEdgeSquare;
using board_geometry::SquareEdgeDistance;

int WhitePieces(const TChessboard* b) {
  const std::uint8_t* c = b->m_ucFigureCounts;
  return c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS];
}

// The squares next to the Black king that White attacks.
int CountWhiteAttackedNeighbours(const TChessboard* b) {
  // Occupied squares count as well, so this is not a number of flights.
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = b->m_cBlackKingFile + df, r = b->m_cBlackKingRank + dr;
      if ((df != 0 || dr != 0) && OnBoard(f, r) && IsSquareAttackedByWhite(b, f, r)) ++n;
    }
  return n;
}

// Free for the Black king: on the board, no Black man but the king, and no
// White attacker but the queen from her own square.
bool IsFree(const TChessboard* b, int f, int r) {
  if (!OnBoard(f, r)) return false;
  const TFigureCode c = b->m_ucSquares[SquareAt(f, r)];
  if (IsBlack(c) && c != BLACK_KING) return false;
  TAttackerList list;
  const int n = ListWhiteAttackersForExchange(b, f, r, list);
  if (n == 0) return true;
  // An entry of 64 or more carries a flag and is refused, which also keeps the index on the board.
  // The queen plus any second attacker makes the square not free.
  return n == 1 && list[0] < 64 && b->m_ucSquares[list[0]] == WHITE_QUEEN;
}

// The direction of the corridor through (a, b): 0 none; else +-1 along one
// side, 2 both sides; *alongRank tells the axis.
int CorridorDirection(const TChessboard* bd, int a, int b, bool* alongRank) {
  // One neighbour on the axis must be free, while both squares beside (a, b) and the two diagonals
  // behind it must not be. Squares off the board are not free, so an edge serves as a wall.
  for (const int g : {-1, 1}) {
    if (!IsFree(bd, a + g, b) || IsFree(bd, a - g, b + 1) || IsFree(bd, a - g, b - 1) || IsFree(bd, a, b + 1) ||
        IsFree(bd, a, b - 1))
      continue;
    const bool t = IsFree(bd, a + g, b + 1), v = IsFree(bd, a + g, b - 1);
    if (t && v) continue;
    *alongRank = true;
    // Exactly one free diagonal ahead gives the one-sided result g, none gives 2, and both were
    // refused above. For (3, 0) with g = 1 and (4, 0) free, (2, 1) and (3, 1) not free, a free (4,
    // 1) returns 1.
    return t != v ? g : 2;
  }
  for (const int g : {-1, 1}) {
    if (!IsFree(bd, a, b + g) || IsFree(bd, a - 1, b - g) || IsFree(bd, a + 1, b - g) || IsFree(bd, a - 1, b) ||
        IsFree(bd, a + 1, b))
      continue;
    const bool t = IsFree(bd, a - 1, b + g), v = IsFree(bd, a + 1, b + g);
    if (t && v) continue;
    *alongRank = false;
    return t != v ? g : 2;
  }
  return 0;
}

bool UnguardedByBlackMen(const TChessboard* b, int f, int r) {
  std::uint8_t attacker;
  return OnBoard(f, r) && !FindBlackAttacker(b, f, r, &attacker);
}

// White mates at once after the reply (child: White to move).
bool WhiteMatesQuickly(TChessboard* child) {
  const int r = child->m_usPliesLeft;
  if (IsWhiteMateInOne(child)) return true;
  if (r == 1) return false;
  if (r <= 3) {
    if (IsWhiteMateInTwo(child)) return true;
  } else if (r > 5) {
    // The ply count is cut to 5 on a copy, so the child keeps its own count for the tests in the
    // last line.
    TChessboard copy = *child;
    copy.m_usPliesLeft = 5;
    if (IsWhiteMateInThreeByCheckOnSecondMove(&copy)) return true;
  } else if (IsWhiteMateInThreeByCheckOnSecondMove(child)) {
    return true;
  }
  return IsWhiteMateInFour(child) || IsMateByChecksWithSingleDefences(child);
}

}  // namespace

std::uint8_t CountBlackPawnsInKeptBlockedList(const TChessboard* board) {
  const TChessboard* root = GetLineRootBoard(board);
  const THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  std::uint8_t n = 0;
  // The bound of 8 holds whatever the stored count says. Pawns are looked up on the line's root
  // board, so one that has moved since still counts.
  for (int i = 0; i < line.m_KeptBlocked.m_ucKeptBlockedCount && i < 8; ++i) {
    const int s = line.m_KeptBlocked.m_ucKeptBlockedListedSquares[i];
    if (s < 64 && root->m_ucSquares[s] == BLACK_PAWN) ++n;
  }
  return n;
}

bool CanFirstBlackPawnPromoteInTime(const TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlackPawnCode(board->m_ucSquares[s])) continue;
    // A pawn on rank index 6 counts as 5 because its double step saves a move. It then needs half
    // the plies to reach 6: with 12 plies it passes, with 11 (11 / 2 = 5) it fails. Only the first
    // pawn found is judged, and men in its way are not considered.
    const int rank = RankOf(s) == 6 ? 5 : RankOf(s);
    return ((board->m_usPliesLeft / 2) % 256) >= rank + 1;
  }
  return false;
}

bool RookLineReachesBlackKingSide(const TChessboard* board, int s) {
  const int k = board->BlackKingSquare();
  const int df = FileOf(k) - FileOf(s), dr = RankOf(k) - RankOf(s);
  if (std::abs(df) <= 1 && std::abs(dr) <= 1) return true;
  if (std::abs(df) > 1 && std::abs(dr) > 1) return false;
  const bool alongRank = std::abs(df) > std::abs(dr);
  const int step = alongRank ? Sign(df) : 8 * Sign(dr);
  // The square beside the king on the rook's own line. For a rook on 3 and the king on 60, df is 1
  // and dr is 7, so t is 51 and the step is 8. The longer distance is at least 2 here, so the walk
  // from s always meets t.
  const int t = alongRank ? SquareAt(FileOf(k) - Sign(df), RankOf(s)) : SquareAt(FileOf(s), RankOf(k) - Sign(dr));
  if (board->m_ucSquares[s] != WHITE_ROOK)
    for (int q = s + step; q != t; q += step)
      if (board->m_ucSquares[q] != EMPTY) return false;
  return board->m_ucSquares[t] != WHITE_PAWN;
}

void KeepRookLinesReachingBlackKing(const TChessboard* board, TShortSquareList& out, const TShortSquareList& in) {
  // Built apart from out, so the caller may pass the same list as in and out.
  TShortSquareList kept{};
  for (const std::uint8_t s : in)
    if (RookLineReachesBlackKingSide(board, s)) kept.Add(s);
  out = kept;
}

void KeepRooksAndQueens(const TChessboard* board, TShortSquareList& out, const TShortSquareList& in) {
  TShortSquareList kept{};
  for (const std::uint8_t s : in)
    if (board->m_ucSquares[s] & 0x08) kept.Add(s);
  out = kept;
}

bool IsQueenKnightAgainstFreeKing(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_WHITE_QUEENS] == 1 && c[FC_WHITE_KNIGHTS] == 1 && c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] == 0 &&
         c[FC_WHITE_PAWNS] == 0 && CountBlackMenAroundBlackKing(board) <= 2;
}

// The setting is only ever switched on here, never off. With no flight, the men and attacks around
// the king decide, by different thresholds on the edge and inside; with one flight, a forcing
// check must be found; with more, nothing happens.
void DecideAssertSurroundedStrict(TChessboard* board) {
  THeuristicSettings& settings = WritableHeuristicSettings(StateOf(board));
  const int flights = CountBlackKingFlightsKingLifted(board);
  const int king = board->BlackKingSquare();
  if (flights == 0) {
    const int around = CountBlackMenAroundBlackKing(board);
    if (IsEdgeSquare(king)) {
      if (around < 3 || WhitePieces(board) < 3 || CollectBlackDefendersOfBlackKingZone(board, nullptr) < 3) return;
      if (CountBlackKingOuterFlightSquares(board) < 3) settings.m_bAssertSurroundedStrict = true;
      return;
    }
    if (around < 4 || CountWhiteAttackedNeighbours(board) < 5) return;
    if (WhitePieces(board) > 2 || CountBlackKingOuterFlightSquares(board) < 7)
      settings.m_bAssertSurroundedStrict = true;
    return;
  }
  if (flights != 1) return;
  TMove checks[MAX_MOVES];
  const int n = ListWhiteUncapturableChecks(board, checks);
  for (int i = 0; i < n; ++i) {
    // The check must also take away the last flight. It counts if Black's single defence then
    // lands beside the king.
    if (CountBlackKingFlightSquaresAfterMove(board, checks[i]) != 0) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    TMove check = checks[i];
    if (child == nullptr || MakeWhiteMove(child, check) == MAKE_MOVE_REFUSED) continue;
    TMove defence{};
    if (FindSingleBlackDefenceWithBoxedKing(child, &defence, -1) == DEFENCE_SINGLE &&
        KingDistance(defence.m_ucTo, king) == 1) {
      settings.m_bAssertSurroundedStrict = true;
      return;
    }
  }
}

int CompareKeySquares(int a, int b) {
  // The test on a comes first, so a corner compares as later even against another corner.
  if (IsCorner(a)) return 1;
  if (IsCorner(b)) return -1;
  return SquareEdgeDistance(b) - SquareEdgeDistance(a);
}

bool IsKeySquareCandidate(const TChessboard* board, int a, int b) {
  if (!IsFree(board, a, b)) return false;
  bool alongRank = true;
  const int h = CorridorDirection(board, a, b, &alongRank);
  if (h == 0) return false;
  int targets[2][2];
  int n = 0;
  const auto add = [&](int f, int r) {
    // Targets off the board are dropped: at file 6 with h = 1 the target would be file 8, so no
    // target is left and the square is refused. With both directions open, one unguarded target is
    // enough.
    if (OnBoard(f, r)) {
      targets[n][0] = f;
      targets[n][1] = r;
      ++n;
    }
  };
  if (h != 2) {
    if (alongRank)
      add(a + 2 * h, b);
    else
      add(a, b + 2 * h);
  } else if (alongRank) {
    add(a - 2, b);
    add(a + 2, b);
  } else {
    add(a, b + 2);
    add(a, b - 2);
  }
  for (int i = 0; i < n; ++i)
    if (UnguardedByBlackMen(board, targets[i][0], targets[i][1])) return true;
  return false;
}

std::uint32_t PackKeySquareCandidates(const TChessboard* board) {
  constexpr std::uint32_t kNone = 255;
  int squares[64];
  int n = 0;
  for (int f = 0; f < 8; ++f)
    for (int r = 0; r < 8; ++r)
      if (IsKeySquareCandidate(board, f, r)) squares[n++] = SquareAt(f, r);
  if (n == 0) return kNone;
  // A key per square keeps the order strict: corners compare after
  // everything, even after another corner.
  const auto rank = [](int s) { return IsCorner(s) ? -1 : SquareEdgeDistance(s); };
  // Corners get -1, below the 0 of other edge squares. Equal keys stay in the order they were
  // collected, by file and then rank.
  std::stable_sort(squares, squares + n, [&](int a, int b) { return rank(a) > rank(b); });
  std::uint32_t packed = kNone;
  // Squares 27 and 36 give 255 * 256 + 27 = 65307, then 65307 * 256 + 36 = 16718628. With a fourth
  // square the leading 255 is shifted out of the 32 bits, leaving just the squares.
  for (int i = 0; i < std::min(n, 4); ++i) packed = packed * 256 + static_cast<std::uint32_t>(squares[i]);
  return packed;
}

bool AnyKeySquareFarFromWhiteKing(const TChessboard* board, std::uint32_t packed) {
  for (int i = 0; i < 4; ++i, packed >>= 8) {
    const std::uint32_t square = packed & 0xFF;
    // The leading 255 ends a list shorter than four, and a packed value of 255 ends it at once.
    if (square == 0xFF) break;
    if (square < 64 && KingDistance(static_cast<int>(square), board->WhiteKingSquare()) > 2) return true;
  }
  return false;
}

bool IsStrikeOffPinLine(const TChessboard* b, int s, int t) {
  const TFigureCode code = b->m_ucSquares[s];
  const bool white = IsWhite(code);
  const int f = FileOf(s), r = RankOf(s);
  if (KindOf(code) == KIND_KNIGHT) return white ? IsWhiteFigureFrozenByPin(b, f, r) : IsBlackFigureFrozenByPin(b, f, r);
  if (!(white ? IsPinnedToWhiteKing(b, f, r) : IsPinnedToBlackKing(b, f, r))) return false;
  const int k = white ? b->WhiteKingSquare() : b->BlackKingSquare();
  const int pf = Sign(f - FileOf(k)), pr = Sign(r - RankOf(k));
  const int sf = Sign(FileOf(t) - f), sr = Sign(RankOf(t) - r);
  // A strike along the pin line, towards the pinner or back towards the king, is allowed. With the
  // king on 4 and a pinned rook on 28, a strike on 52 stays on the line and one on 31 leaves it.
  // Only signs are compared, so t must be a square the man really strikes.
  return !((sf == pf && sr == pr) || (sf == -pf && sr == -pr));
}

std::uint8_t ListWhiteMenHitFrom(const TChessboard* board, int s, TShortSquareList& out) {
  out.Clear();
  const TFigureCode code = board->m_ucSquares[s];
  const int f = FileOf(s), r = RankOf(s);
  const auto hit = [&](int g, int h) {
    if (!OnBoard(g, h)) return;
    const int t = SquareAt(g, h);
    // Off-board squares and squares without a White man add nothing; a White figure on s therefore
    // lists the White men it covers. A strike on 20 barred by a pin is entered as 84.
    if (!IsWhite(board->m_ucSquares[t])) return;
    out.Add(static_cast<std::uint8_t>(IsStrikeOffPinLine(board, s, t) ? t + 64 : t));
  };
  const auto ray = [&](int df, int dr) {
    for (int g = f + df, h = r + dr; OnBoard(g, h); g += df, h += dr)
      if (board->m_ucSquares[SquareAt(g, h)] != EMPTY) return hit(g, h);
  };
  switch (KindOf(code)) {
    case KIND_PAWN: {
      const int dr = IsWhite(code) ? 1 : -1;
      hit(f - 1, r + dr);
      hit(f + 1, r + dr);
      break;
    }
    case KIND_KNIGHT:
      for (const auto& [df, dr] : {std::pair{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}})
        hit(f + df, r + dr);
      break;
    case KIND_KING:
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
          if (df != 0 || dr != 0) hit(f + df, r + dr);
      break;
    default:
      if (code & KIND_BISHOP)
        for (const auto& [df, dr] : {std::pair{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) ray(df, dr);
      if (code & KIND_ROOK)
        for (const auto& [df, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) ray(df, dr);
      break;
  }
  return out.m_ucCount;
}

bool SquareListsEqualAsSets(const TShortSquareList& a, const TShortSquareList& b) {
  // Equal counts and one-way containment prove equality only if neither list repeats a square: {5,
  // 5} against {5, 9} would pass.
  if (a.m_ucCount != b.m_ucCount) return false;
  return std::all_of(a.begin(), a.end(), [&](std::uint8_t s) { return b.Contains(s); });
}

std::uint8_t ClassifyBlackDefences(TChessboard* board, TMove* out) {
  return FindSingleBlackDefenceBy(board, out, WhiteMatesQuickly);
}
