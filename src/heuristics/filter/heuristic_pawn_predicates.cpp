/*
 * Scans the board for pawn facts: who guards a promotion square, which pawns are passed, loose or
 * blocking, and how a White knight, rook or king stands against Black pawns. Squares run as 8 *
 * rank + file with ranks from 0, so s + 8 is a White pawn's step, s - 8 a Black pawn's, and 48 to
 * 55 is the seventh rank. The functions keep no state between calls. Those that fill a list append
 * to it, and only the search for blocking pawns clears its list first.
 */
#include "heuristics/filter/heuristic_pawn_predicates.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/black_pawn_takers.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/passed_pawns.h"

namespace {

bool KingCanTake(const TChessboard* board, int s) {
  return KingDistance(board->BlackKingSquare(), s) <= 1 && !IsSquareAttackedByWhite(board, FileOf(s), RankOf(s));
}

}  // namespace

// A later qualifying pawn overwrites the result of an earlier one, so with two of them the guard
// seen from the higher file is returned.
std::uint8_t FindSoleBlackGuardOfPromotionSquare(const TChessboard* board) {
  std::uint8_t result = 255;
  for (int s = 48; s < 56; ++s) {
    const int q = s + 8;
    if (board->m_ucSquares[s] != WHITE_PAWN || board->m_ucSquares[q] != EMPTY) continue;
    if (!PinRuleAllowsWhiteMove(board, s, q)) continue;
    TAttackerList attackers;
    // X-ray attackers count too, so two Black men lined up on the promotion square give n = 2 and
    // the pawn is passed over.
    const int n = ListUnpinnedBlackAttackersWithXRays(board, FileOf(q), RankOf(q), attackers);
    if (n == 0) return 255;
    if (n != 1) continue;
    // List entries carry flag bits beside the square number, so the mask must come before any use
    // as a board index.
    const int g = attackers[0] & ATTACKER_SQUARE_MASK;
    // Taking the guard must really free the square: the king may not take on the promotion square
    // itself, no other man may defend the guard, and the king may not retake there.
    if (!KingCanTake(board, q) && !IsSquareAttackedByBlackWithoutKing(board, FileOf(g), RankOf(g)) &&
        !KingCanTake(board, g))
      result = static_cast<std::uint8_t>(g);
  }
  return result;
}

// Starts one rank above the pawn, so neighbours level with it do not matter. For a pawn on 35
// (file 3, rank 4) it looks at ranks 5 to 7 of files 2 to 4.
bool IsWhitePawnPassedWithoutFigureOn(const TChessboard* board, int pawn, int square) {
  const int f = FileOf(pawn);
  for (int r = RankOf(pawn) + 1; r <= 7; ++r)
    for (int df = -1; df <= 1; ++df) {
      if (!OnBoard(f + df, r)) continue;
      const int s = SquareAt(f + df, r);
      // The man on this square is treated as already captured, which is how a blocker can be
      // tested without changing the board.
      if (s == square) continue;
      const TFigureCode man = board->m_ucSquares[s];
      // On the pawn's own file a pawn of either colour blocks it; on the neighbouring files only a
      // Black one does.
      if (man == BLACK_PAWN || (df == 0 && man == WHITE_PAWN)) return false;
    }
  return true;
}

void CollectBlackPawnsBlockingWhitePassers(const TChessboard* board, TShortSquareList* out) {
  out->Clear();
  // Starting at 16 keeps s - 8 on the second rank or higher, the lowest place for a White pawn.
  for (int s = 16; s < 64; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    if (IsSquareAttackedByBlack(board, FileOf(s), RankOf(s))) continue;
    int pawn = -1;
    // A Black pawn on 43 pairs with a White pawn on 35, or with one on 27 when 35 is empty.
    if (board->m_ucSquares[s - 8] == WHITE_PAWN)
      pawn = s - 8;
    else if (s >= 24 && board->m_ucSquares[s - 8] == EMPTY && board->m_ucSquares[s - 16] == WHITE_PAWN)
      pawn = s - 16;
    if (pawn >= 0 && IsWhitePawnPassedWithoutFigureOn(board, pawn, s)) out->Add(static_cast<std::uint8_t>(s));
  }
}

bool IsWhitePawnOnSeventhFreeToPromote(const TChessboard* board) {
  const int bk = board->BlackKingSquare();
  for (int s = 48; s < 56; ++s) {
    const int q = s + 8;
    if (board->m_ucSquares[s] != WHITE_PAWN || board->m_ucSquares[q] != EMPTY) continue;
    // Distances 2 and 1 need more proof than a far king. At 2 the king can only interfere by
    // taking the pawn where it stands, so the pawn must be out of its reach or defended. At 1 the
    // king also touches the promotion square.
    const int d = KingDistance(bk, q);
    const bool defended = IsSquareAttackedByWhite(board, FileOf(s), RankOf(s));
    if (d > 2) return true;
    if (d == 2 && (KingDistance(bk, s) > 1 || defended)) return true;
    // With the king beside the promotion square, White needs two men bearing on it, or a single
    // one that White guards in turn.
    if (d == 1 && defended) {
      TAttackerList attackers;
      const int n = ListWhiteAttackersForExchange(board, FileOf(q), RankOf(q), attackers);
      if (n >= 2) return true;
      if (n == 1) {
        const int a = attackers[0] & ATTACKER_SQUARE_MASK;
        if (IsSquareAttackedByWhite(board, FileOf(a), RankOf(a))) return true;
      }
    }
  }
  return false;
}

bool CanWhitePawnRunWithSquareEmptied(TChessboard* board, int square) {
  // The lift stays in scope until the result is computed, so the run test sees the square empty;
  // this is why the board is not const.
  const TCountedFigureLift lift(board, square);
  return CanWhitePawnRunToPromotion(board);
}

// The file and rank distances add up to at most 14, less than 16, so codes order by king distance
// first and the sum only breaks ties. King on 4 and pawn on 36 give 16 * 4 + 0 + 4 = 68; a pawn on
// 39 gives 64 + 3 + 4 = 71.
int PawnDistanceCode(int king, int pawn) {
  return 16 * KingDistance(king, pawn) + std::abs(FileOf(king) - FileOf(pawn)) + std::abs(RankOf(king) - RankOf(pawn));
}

int FindNearestLooseBlackPawn(const TChessboard* board, TShortSquareList* out, int* blackKingCode) {
  const int wk = board->WhiteKingSquare(), bk = board->BlackKingSquare();
  // The largest possible code is 16 * 7 + 14 = 126, so 127 cannot be mistaken for a pawn's code.
  int best = 127;
  for (int s = 8; s < 56; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN || KingDistance(s, bk) <= 1) continue;
    bool guarded = false;
    // Black pawns guard downwards, so a guard stands one rank higher. A pawn on rank 6 has no
    // guard, as no Black pawn can stand on rank 7.
    if (RankOf(s) >= 1 && RankOf(s) <= 5)
      for (const int df : {-1, 1}) {
        const int f = FileOf(s) + df;
        if (f < 0 || f > 7) continue;
        const int g = SquareAt(f, RankOf(s) + 1);
        // A neighbour whose pin forbids the capture on s does not count as a guard.
        if (board->m_ucSquares[g] == BLACK_PAWN && PinRuleAllowsBlackMove(board, g, s)) guarded = true;
      }
    if (guarded) continue;
    out->Add(static_cast<std::uint8_t>(s));
    const int code = PawnDistanceCode(wk, s);
    // The strict comparison keeps the lowest square among equal codes. Without a loose pawn
    // *blackKingCode stays as the caller left it.
    if (code < best) {
      best = code;
      if (blackKingCode != nullptr) *blackKingCode = PawnDistanceCode(bk, s);
    }
  }
  return best;
}

int FindFarthestLooseWhitePawn(const TChessboard* board, TShortSquareList* out) {
  const int wk = board->WhiteKingSquare();
  // Real codes are positive, so -1 marks that no pawn was found.
  int worst = -1;
  for (int s = 8; s < 56; ++s) {
    if (board->m_ucSquares[s] != WHITE_PAWN || IsSquareCoveredByWhitePawn(board, FileOf(s), RankOf(s))) continue;
    out->Add(static_cast<std::uint8_t>(s));
    worst = std::max(worst, PawnDistanceCode(wk, s));
  }
  return worst;
}

bool CanAnotherWhitePawnAdvanceSafely(const TChessboard* board, int pawn) {
  const int rank = RankOf(pawn);
  // Begins at the first square of the given pawn's rank, for pawn 35 at 32, and stops at 55 so
  // that the square in front stays on the board.
  for (int q = 8 * rank; q < 56; ++q) {
    if (q == pawn || board->m_ucSquares[q] != WHITE_PAWN) continue;
    const int front = q + 8;
    if (board->m_ucSquares[front] == EMPTY && !IsSquareAttackedByBlack(board, FileOf(front), RankOf(front)))
      return true;
    for (const int df : {-1, 1}) {
      const int f = FileOf(q) + df;
      // Captures are tried only for pawns level with the given one, while pushes count for higher
      // pawns too.
      if (f < 0 || f > 7 || RankOf(q) != rank) continue;
      const int d = SquareAt(f, RankOf(q) + 1);
      if (IsBlack(board->m_ucSquares[d]) && !IsSquareAttackedByBlack(board, f, RankOf(d))) return true;
    }
  }
  return false;
}

int IsWhiteKnightAheadOfBlackPawn(int knight, int pawn) {
  const int d = std::abs(FileOf(knight) - FileOf(pawn));
  const int rk = RankOf(knight), rp = RankOf(pawn);
  if (d > 2) return 0;
  // One file apart: a knight on rank 3 passes for pawns on rank 2 or higher, but a knight on rank
  // 0 needs the pawn on rank 3 or higher.
  if (d == 1) return rp > rk + 2 || (rk >= 2 && rp > rk - 2) ? 1 : 0;
  if (d == 2 && (rp > rk + 1 || (rk >= 1 && rp > rk - 1))) return 1;
  if (d == 0 && rk < rp) return 1;
  // Reached with the knight above the pawn on the same file, or two files away when the test above
  // failed. One rank above needs the pawn on rank 2 or higher, two ranks above needs rank 1 or
  // higher.
  if (rk == rp + 1) return rp >= 2 ? 1 : 0;
  if (rk == rp + 2) return rp >= 1 ? 1 : 0;
  return 0;
}

int RateWhiteKnightAgainstBlackPawns(const TChessboard* board, int knight, int pawn, const TShortSquareList& first,
                                     const TShortSquareList& second) {
  const int kf = FileOf(knight), kr = RankOf(knight);
  if (CanBlackPawnTakeOnSquare(board, knight)) return 0;
  if (KingDistance(board->BlackKingSquare(), knight) == 1 && !IsSquareAttackedByWhite(board, kf, kr)) return 0;
  if (IsSquareAttackedByBlackWithoutKing(board, kf, kr)) return 0;
  // The rating stays 2 only when no given square holds a Black pawn; each pawn found caps it at 1
  // or 0, so the worst pawn decides.
  int rating = 2;
  const auto weigh = [&](int s) {
    // The range test lets callers pass a marker such as 255 for no pawn, and listed squares whose
    // pawn has gone are ignored.
    if (s < 64 && board->m_ucSquares[s] == BLACK_PAWN)
      rating = std::min(rating, IsWhiteKnightAheadOfBlackPawn(knight, s));
  };
  weigh(pawn);
  for (const std::uint8_t s : first) weigh(s);
  for (const std::uint8_t s : second) weigh(s);
  return rating;
}

bool CanBlackPawnTakeOnSquare(const TChessboard* board, int s) {
  return SomeBlackPawnTakingOnPasses(board, s, [board, s](int p) { return PinRuleAllowsBlackMove(board, p, s); });
}

void CollectBlackPassedPawns(const TChessboard* board, const TShortSquareList* in, TShortSquareList* out) {
  for (const std::uint8_t s : *in)
    if (board->m_ucSquares[s] == BLACK_PAWN) out->Add(s);
  for (int p = 8; p < 56; ++p) {
    if (board->m_ucSquares[p] != BLACK_PAWN) continue;
    bool held = false;
    // For a pawn on 35 this looks at ranks 0 to 3 of files 2 to 4. A White pawn level with it does
    // not hold it, and files off the board run no inner step.
    for (int f = FileOf(p) - 1; f <= FileOf(p) + 1 && !held; ++f)
      for (int r = 0; r < RankOf(p) && f >= 0 && f <= 7 && !held; ++r)
        held = board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN;
    if (!held) out->Add(static_cast<std::uint8_t>(p));
  }
}

namespace {

// Some Black pawn stands in front of the White pawn on its own or a
// neighbouring file.
bool IsWhitePawnFacedByBlackPawn(const TChessboard* board, int pawn) {
  for (int f = FileOf(pawn) - 1; f <= FileOf(pawn) + 1; ++f)
    for (int r = RankOf(pawn) + 1; r <= 7 && f >= 0 && f <= 7; ++r)
      if (board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN) return true;
  return false;
}

// Off-board squares hold nothing, not even EMPTY, so callers may pass neighbouring files and ranks
// unchecked.
bool HoldsAt(const TChessboard* b, int file, int rank, TFigureCode man) {
  return OnBoard(file, rank) && b->m_ucSquares[SquareAt(file, rank)] == man;
}

// A file beside a pawn group: no Black pawn below `lowRank`, a higher one
// only with a White pawn right below it, and no White pawn on the second or
// third rank.
bool IsRookFileFlankClear(const TChessboard* b, int file, int lowRank) {
  // Beyond the edge of the board there is no pawn to disturb the rook, so a missing file counts as
  // clear.
  if (file < 0 || file > 7) return true;
  for (int r = 0; r < 8; ++r) {
    if (HoldsAt(b, file, r, BLACK_PAWN) && (r < lowRank || !HoldsAt(b, file, r - 1, WHITE_PAWN))) return false;
    if ((r == 1 || r == 2) && HoldsAt(b, file, r, WHITE_PAWN)) return false;
  }
  return true;
}

// Black pawns on one file that hang together: one on ranks 2 to 5 with
// another right above it, or two above it over an empty square.
bool HasLinkedBlackPawnsOnFile(const TChessboard* b, int file) {
  for (int r = 1; r <= 4; ++r) {
    if (!HoldsAt(b, file, r, BLACK_PAWN)) continue;
    if (HoldsAt(b, file, r + 1, BLACK_PAWN)) return true;
    if (HoldsAt(b, file, r + 1, EMPTY) && HoldsAt(b, file, r + 2, BLACK_PAWN)) return true;
  }
  return false;
}

}  // namespace

int FindRookShuttleFile(const TChessboard* board, const TShortSquareList& list) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  if (fc[FC_WHITE_ROOKS] != 1 || fc[FC_WHITE_QUEENS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] != 0 ||
      fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] != 0 || list.m_ucCount < 2)
    return 0;
  bool rookLow = false;
  for (int s = 0; s < 8; ++s) rookLow = rookLow || board->m_ucSquares[s] == WHITE_ROOK;
  if (!rookLow) return 0;
  // One White pawn without a Black pawn in front of it rules the pattern out.
  for (int p = 8; p < 56; ++p)
    if (board->m_ucSquares[p] == WHITE_PAWN && !IsWhitePawnFacedByBlackPawn(board, p)) return 0;
  // The last two listed files on the second and third ranks.
  int f1 = -1, f2 = -1;
  // List order matters: f1 ends as the last low file and f2 as the one before it, and earlier
  // entries are dropped.
  for (const std::uint8_t s : list)
    if (RankOf(s) == 1 || RankOf(s) == 2) {
      f2 = f1;
      f1 = FileOf(s);
    }
  // A negative f2 means fewer than two low pawns were listed.
  if (f2 < 0 || std::abs(f1 - f2) != 4) return 0;
  for (const std::uint8_t s : list) {
    const int r = RankOf(s), f = FileOf(s);
    if ((r == 1 || r == 3 || r == 4) && (f == f1 - 1 || f == f1 + 1 || f == f2 - 1 || f == f2 + 1)) return 0;
  }
  // Files 1 and 5 give 3. With a gap of four the result lies between 2 and 5, so 0 is free to mean
  // none.
  return (f1 + f2) / 2;
}

void SplitLooseBlackPawns(const TChessboard* board, TShortSquareList* first, TShortSquareList* second) {
  for (int p = 8; p < 64; ++p) {
    if (board->m_ucSquares[p] != BLACK_PAWN || IsSquareAttackedByBlack(board, FileOf(p), RankOf(p))) continue;
    bool stopped = false;
    // Checks each square down to the first rank until one stops the pawn. Other Black pawns and
    // the White king on the way do not stop it by standing there.
    for (int s = p - 8; s >= 0 && !stopped; s -= 8) {
      const TFigureCode man = board->m_ucSquares[s];
      std::uint8_t attacker = 0;
      stopped = (man != EMPTY && man != BLACK_PAWN && man != WHITE_KING) ||
                (FileOf(s) > 0 && board->m_ucSquares[s - 1] == WHITE_PAWN) ||
                (FileOf(s) < 7 && board->m_ucSquares[s + 1] == WHITE_PAWN) ||
                FindUnpinnedWhiteAttacker(board, FileOf(s), RankOf(s), &attacker);
    }
    (stopped ? first : second)->Add(static_cast<std::uint8_t>(p));
  }
}

bool IsBlackPawnChainGuardedByPiece(const TChessboard* board, int square) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const bool diagonal = fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_QUEENS] > 0;
  const bool straight = fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] > 0;
  const auto holds = [board](int f, int r, TFigureCode a, TFigureCode b) {
    if (!OnBoard(f, r)) return false;
    const TFigureCode man = board->m_ucSquares[SquareAt(f, r)];
    return man == a || man == b;
  };
  // The chain starts right above the square and ends at the first square without a Black pawn, so
  // an empty square there gives false at once.
  for (int s = square + 8; s < 64 && board->m_ucSquares[s] == BLACK_PAWN; s += 8) {
    const int f = FileOf(s), r = RankOf(s);
    for (const int df : {-1, 1})
      for (const int dr : {-1, 1})
        if (diagonal && holds(f + df, r + dr, BLACK_BISHOP, BLACK_QUEEN)) return true;
    for (const auto& [df, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      if (straight && holds(f + df, r + dr, BLACK_ROOK, BLACK_QUEEN)) return true;
    for (const auto& [df, dr] : {std::pair{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}})
      if (holds(f + df, r + dr, BLACK_KNIGHT, BLACK_KNIGHT)) return true;
  }
  return false;
}

bool FindRookFilesAgainstBlackPawns(const TChessboard* b, int* fileA, int* fileB) {
  // The lists must be valid before the first rook's square is read from them.
  if (!b->m_bWhiteListsValid || b->m_ucFigureCounts[FC_BLACK_PAWNS] < 3 || RankOf(b->m_ucWhiteRooks[0]) != 0)
    return false;
  std::uint8_t pawns[16];
  int n = 0;
  // The scan runs upwards, so pawns[0] and pawns[1] are the two lowest Black pawns, which the next
  // tests rely on.
  for (int s = 8; s < 56 && n < 16; ++s)
    if (b->m_ucSquares[s] == BLACK_PAWN) pawns[n++] = static_cast<std::uint8_t>(s);
  if (n < 2 || RankOf(pawns[0]) != 1) return false;
  const int second = pawns[1], sf = FileOf(second), sr = RankOf(second);
  // With the rook right below the lowest pawn, the next pawn must also be on rank 1. Otherwise it
  // may stand on rank 1 or 2, with no White pawn diagonally or directly below it.
  if (b->m_ucSquares[pawns[0] - 8] == WHITE_ROOK) {
    if (sr != 1) return false;
  } else if (sr > 2 || HoldsAt(b, sf, sr - 1, WHITE_PAWN) || HoldsAt(b, sf - 1, sr - 1, WHITE_PAWN) ||
             HoldsAt(b, sf + 1, sr - 1, WHITE_PAWN)) {
    return false;
  }
  if (b->m_cWhiteKingRank >= b->m_cBlackKingRank) return false;
  int a = -1;
  for (int i = 0; i < n && a < 0; ++i)
    if (RankOf(pawns[i]) == 1 && HasLinkedBlackPawnsOnFile(b, FileOf(pawns[i]))) a = FileOf(pawns[i]);
  // The link found on the file may lie higher up, such as on ranks 4 and 5, so a pawn on rank 2 or
  // 3 is asked for separately.
  if (a < 0 || !(HoldsAt(b, a, 2, BLACK_PAWN) || HoldsAt(b, a, 3, BLACK_PAWN))) return false;
  if (!IsRookFileFlankClear(b, a - 1, 5) || !IsRookFileFlankClear(b, a + 1, 5)) return false;
  for (int i = 0; i < n; ++i) {
    const int p = pawns[i], f = FileOf(p);
    if (f == a || HoldsAt(b, f, RankOf(p) - 1, WHITE_PAWN)) continue;
    // The first pawn that is off file a and has no White pawn right below it decides alone: either
    // its flanks are clear or the search fails. The outputs are written only on success.
    const int low = RankOf(p) + 2;
    if (!IsRookFileFlankClear(b, f - 1, low) || !IsRookFileFlankClear(b, f + 1, low)) return false;
    *fileA = a;
    *fileB = f;
    return true;
  }
  return false;
}
