/*
 * Counts the Black king's flights by elimination. A 3 x 3 map starts with every cell at 1, and
 * each group of men then clears the cells it occupies or guards; what remains, less the king's own
 * cell, is the result. Clearing a cell twice changes nothing, so the steps do not depend on each
 * other's order. The geometry leans on Black not being in check: positions where a White man
 * attacks the king directly are left out of the case lists.
 */
#include "predicates/black_king_flight_map.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/figure_codes.h"

using board_geometry::Sign;

namespace {

// The 3 x 3 neighbourhood of the Black king; a cleared cell is 0.
class TFlightMap {
 public:
  // The king's own cell starts at 1 too, which is why the final count takes one off.
  TFlightMap(const TChessboard* board) : m_pBoard(board), kf(board->m_cBlackKingFile), kr(board->m_cBlackKingRank) {
    std::fill(std::begin(m_Cells), std::end(m_Cells), 1);
  }

  void Clear(int df, int dr) { m_Cells[FlightMapIndex(df, dr)] = 0; }
  bool IsFree(int df, int dr) const { return m_Cells[FlightMapIndex(df, dr)] != 0; }
  // The square is empty (off-board squares never are, so callers check the
  // bounds where a square beside the king's ring can leave the board).
  bool Empty(int file, int rank) const { return m_pBoard->m_ucSquares[SquareAt(file, rank)] == EMPTY; }
  bool HoldsWhite(int file, int rank) const { return IsWhite(m_pBoard->m_ucSquares[SquareAt(file, rank)]); }
  TFigureCode At(int file, int rank) const { return m_pBoard->m_ucSquares[SquareAt(file, rank)]; }

  // Every square strictly between two squares of one file is empty.
  bool FileClearBetween(int file, int rankA, int rankB) const {
    // Both ends are excluded, so neighbouring ranks, or the same rank twice, count as clear: with
    // ranks 5 and 6 the loop does not run.
    for (int r = std::min(rankA, rankB) + 1; r < std::max(rankA, rankB); ++r)
      if (!Empty(file, r)) return false;
    return true;
  }
  bool RankClearBetween(int rank, int fileA, int fileB) const {
    for (int f = std::min(fileA, fileB) + 1; f < std::max(fileA, fileB); ++f)
      if (!Empty(f, rank)) return false;
    return true;
  }

  // Cells hold 0 or 1, so their sum is the number of free cells.
  int FreeCells() const {
    int n = 0;
    for (const std::uint8_t c : m_Cells) n += c;
    return n;
  }

  const TChessboard* m_pBoard;
  const int kf, kr;
  // Indexed by FlightMapIndex: (-1, -1) is 0, the king's cell (0, 0) is 4 and (1, 1) is 8.
  std::uint8_t m_Cells[9];
};

// The neighbours are read without a bounds test, which holds because the king stands on files b to
// g and ranks 2 to 7.
void ApplyBlackMen(TFlightMap& map) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if ((df != 0 || dr != 0) && IsBlack(map.At(map.kf + df, map.kr + dr))) map.Clear(df, dr);
}

void ApplyRook(TFlightMap& map, int rf, int rr) {
  const int kf = map.kf, kr = map.kr;
  // As Black is not in check, a man must stand between this rook and the king. A Black man beside
  // the king is already cleared, and an empty cell there lies behind the blocker, so just a White
  // shield is left to judge.
  if (rf == kf) {
    // The rook defends the White man shielding the king on its file.
    if (rr > kr + 1 && map.HoldsWhite(kf, kr + 1) && map.FileClearBetween(kf, kr + 1, rr)) map.Clear(0, 1);
    if (rr < kr - 1 && map.HoldsWhite(kf, kr - 1) && map.FileClearBetween(kf, kr - 1, rr)) map.Clear(0, -1);
    return;
  }
  if (rr == kr) {
    if (rf > kf + 1 && map.HoldsWhite(kf + 1, kr) && map.RankClearBetween(kr, kf + 1, rf)) map.Clear(1, 0);
    if (rf < kf - 1 && map.HoldsWhite(kf - 1, kr) && map.RankClearBetween(kr, kf - 1, rf)) map.Clear(-1, 0);
    return;
  }
  // A rook on the file beside the king, outside the ring, looks down up to three cells. With the
  // king on e5 and a rook on d8, an empty d7 clears d6, an empty d6 then clears d5, and an empty
  // d5 clears d4. A cell holding a White man is still cleared, since the rook defends it, but the
  // ray ends there.
  if (rf == kf - 1 || rf == kf + 1) {
    const int c = rf - kf;
    if (rr > kr + 1) {
      if (map.FileClearBetween(rf, kr + 1, rr)) {
        map.Clear(c, 1);
        if (map.Empty(rf, kr + 1)) {
          map.Clear(c, 0);
          if (map.Empty(rf, kr)) map.Clear(c, -1);
        }
      }
      return;
    }
    if (rr < kr - 1) {
      if (map.FileClearBetween(rf, kr - 1, rr)) {
        map.Clear(c, -1);
        if (map.Empty(rf, kr - 1)) {
          map.Clear(c, 0);
          if (map.Empty(rf, kr)) map.Clear(c, 1);
        }
      }
      return;
    }
  }
  // The same walk along the rank above or below the king, where d tells which one and the cells
  // are cleared from the rook's side onwards.
  if (rr == kr - 1 || rr == kr + 1) {
    const int d = rr - kr;
    if (rf < kf - 1) {
      if (map.RankClearBetween(rr, rf, kf - 1)) {
        map.Clear(-1, d);
        if (map.Empty(kf - 1, rr)) {
          map.Clear(0, d);
          if (map.Empty(kf, rr)) map.Clear(1, d);
        }
      }
      return;
    }
    if (rf > kf + 1) {
      if (map.RankClearBetween(rr, kf + 1, rf)) {
        map.Clear(1, d);
        if (map.Empty(kf + 1, rr)) {
          map.Clear(0, d);
          if (map.Empty(kf, rr)) map.Clear(-1, d);
        }
      }
      return;
    }
    if (rf == kf - 1 || rf == kf + 1) {
      // On a corner of the zone: its row and its column, the far cells only
      // past an empty square.
      const int c = rf - kf;
      // The rook's own cell is left as it is, because the king may take an undefended rook. With
      // the king on e5 and a rook on d6, this clears e6 and d5, then f6 if e6 is empty and d4 if
      // d5 is empty.
      map.Clear(0, d);
      if (map.Empty(kf, rr)) map.Clear(-c, d);
      map.Clear(c, 0);
      if (map.Empty(rf, kr)) map.Clear(c, -d);
    }
  }
}

// dx and dy lead from the Black king to the White king, and the cells cleared are those the two
// rings share. A White king on g6 against e5 gives (2, 1) and clears f5 and f6.
void ApplyWhiteKing(TFlightMap& map, int dx, int dy) {
  const int ax = dx < 0 ? -dx : dx;
  const int ay = dy < 0 ? -dy : dy;
  // With more than two files or ranks between them, the kings have no neighbouring square in
  // common.
  if (ax > 2 || ay > 2) return;
  if (ax == 2 && ay == 1) {
    map.Clear(dx / 2, 0);
    map.Clear(dx / 2, dy);
  } else if (ax == 1 && ay == 2) {
    map.Clear(0, dy / 2);
    map.Clear(dx, dy / 2);
  } else if (ax == 0 && ay == 2) {
    for (int f = -1; f <= 1; ++f) map.Clear(f, dy / 2);
  } else if (ay == 0 && ax == 2) {
    for (int r = -1; r <= 1; ++r) map.Clear(dx / 2, r);
  } else if (ax == 2 && ay == 2) {
    map.Clear(dx / 2, dy / 2);
  }
}

// Works from the knight's offset to the king, ignoring signs to pick the case and using them to
// place the cells. A knight on c3 against a king on e5 is (-2, -2) and clears e4 and d5. The
// offsets (1, 2) and (2, 1) have no case, since there the knight would be giving check.
void ApplyKnight(TFlightMap& map, int dx, int dy) {
  const int ax = dx < 0 ? -dx : dx;
  const int ay = dy < 0 ? -dy : dy;
  // A jump covers at most two files or ranks and the ring adds one, so beyond three nothing is
  // reached. The offset (3, 3) sums to 6 and also misses the ring.
  if (ax > 3 || ay > 3 || ax + ay > 5) return;
  const int sx = Sign(dx), sy = Sign(dy);
  // A sum of 5 means (2, 3) or (3, 2), and from there just the nearest corner is in reach.
  if (ax + ay == 5) {
    map.Clear(sx, sy);
  } else if (ax == 2 && ay == 2) {
    map.Clear(0, sy);
    map.Clear(sx, 0);
  } else if (ax == 1 && ay == 3) {
    map.Clear(0, sy);
  } else if (ax == 3 && ay == 1) {
    map.Clear(sx, 0);
  } else if (ax == 0 && ay == 3) {
    map.Clear(-1, sy);
    map.Clear(1, sy);
  } else if (ax == 3 && ay == 0) {
    map.Clear(sx, -1);
    map.Clear(sx, 1);
  } else if (ax == 0 && ay == 2) {
    map.Clear(-1, 0);
    map.Clear(1, 0);
  } else if (ax == 2 && ay == 0) {
    map.Clear(0, -1);
    map.Clear(0, 1);
  } else if (ax == 1 && ay == 1) {
    map.Clear(0, -dy);
    map.Clear(-dx, 0);
  } else if (ax == 0 && ay == 1) {
    map.Clear(-1, -dy);
    map.Clear(1, -dy);
  } else if (ax == 1 && ay == 0) {
    map.Clear(-dx, -1);
    map.Clear(-dx, 1);
  }
}

void ApplyBishop(TFlightMap& map, int bf, int br) {
  const int kf = map.kf, kr = map.kr;
  const int g = kf - bf, l = kr - br;
  const int ag = g < 0 ? -g : g;
  const int al = l < 0 ? -l : l;
  // On a bishop's diagonal the file and rank distances are equal. Moving from the king to a ring
  // cell changes each distance by at most one, so a difference above 2 cannot be evened out.
  if ((ag > al ? ag - al : al - ag) > 2) return;
  // On the king's own file two diagonals may touch the ring, one on either side, so this case is
  // listed by hand. Two squares away the bishop guards the two near corners; right beside the king
  // it guards the cells left and right of him. Those cells are one step from the bishop, so no
  // blocker has to be checked.
  if (g == 0) {
    if (al == 1) {
      map.Clear(-1, 0);
      map.Clear(1, 0);
    } else if (l == 2) {
      map.Clear(-1, -1);
      map.Clear(1, -1);
    } else if (l == -2) {
      map.Clear(-1, 1);
      map.Clear(1, 1);
    }
    return;
  }
  if (l == 0) {
    if (ag == 1) {
      map.Clear(0, -1);
      map.Clear(0, 1);
    } else if (g == 2) {
      map.Clear(-1, -1);
      map.Clear(-1, 1);
    } else if (g == -2) {
      map.Clear(1, -1);
      map.Clear(1, 1);
    }
    return;
  }
  // Off the king's file and rank, just the diagonal heading towards him can cross the ring. From
  // b7 with the king on e5 the walk goes c6, d5, e4 and clears the last two.
  const int sf = Sign(g), sr = Sign(l);
  for (int f = bf + sf, r = br + sr; OnBoard(f, r); f += sf, r += sr) {
    const int df = f - kf, dr = r - kr;
    if (df >= -1 && df <= 1 && dr >= -1 && dr <= 1) map.Clear(df, dr);
    // The stop comes after the clearing, so a man on a ring cell is marked as defended while the
    // cells behind it stay untouched.
    if (!map.Empty(f, r)) break;
  }
}

// A White pawn guards the two squares diagonally above it, so the ring's three ranks are guarded
// from the king's rank and the two below it. The rank conditions leave out rank 0, where no White
// pawn can stand.
void ApplyWhitePawns(TFlightMap& map) {
  const int kf = map.kf, kr = map.kr;
  auto pawnAt = [&](int file, int rank) { return OnBoard(file, rank) && map.At(file, rank) == WHITE_PAWN; };
  if (kr > 0) {
    if (pawnAt(kf - 1, kr) || pawnAt(kf + 1, kr)) map.Clear(0, 1);
    if (kf > 1 && pawnAt(kf - 2, kr)) map.Clear(-1, 1);
    if (kf < 6 && pawnAt(kf + 2, kr)) map.Clear(1, 1);
  }
  if (kr > 1) {
    // Pawns diagonally below the king would be giving check, so on this rank just the king's file
    // and the files two away are asked.
    if (pawnAt(kf, kr - 1)) {
      map.Clear(-1, 0);
      map.Clear(1, 0);
    }
    if (kf > 1 && pawnAt(kf - 2, kr - 1)) map.Clear(-1, 0);
    if (kf < 6 && pawnAt(kf + 2, kr - 1)) map.Clear(1, 0);
  }
  if (kr > 2) {
    // A pawn on e3 against a king on e5 guards d4 and f4, the two lower corners.
    if (pawnAt(kf, kr - 2)) {
      map.Clear(-1, -1);
      map.Clear(1, -1);
    }
    if (pawnAt(kf - 1, kr - 2) || pawnAt(kf + 1, kr - 2)) map.Clear(0, -1);
    if (kf > 1 && pawnAt(kf - 2, kr - 2)) map.Clear(-1, -1);
    if (kf < 6 && pawnAt(kf + 2, kr - 2)) map.Clear(1, -1);
  }
}

}  // namespace

std::uint8_t ComputeBlackKingFlightMap(const TChessboard* board, std::uint8_t* outDiagonalPair,
                                       std::uint8_t* outFullRank) {
  TFlightMap map(board);
  const int kf = map.kf, kr = map.kr;

  // Step 1: squares held by Black men are no flights.
  ApplyBlackMen(map);
  // Step 2: the lines of up to two White rooks.
  const int rooks = std::min<int>(board->m_ucFigureCounts[FC_WHITE_ROOKS], 2);
  for (int i = 0; i < rooks; ++i) ApplyRook(map, FileOf(board->m_ucWhiteRooks[i]), RankOf(board->m_ucWhiteRooks[i]));
  // Step 3: the squares the White king guards.
  ApplyWhiteKing(map, board->m_cWhiteKingFile - kf, board->m_cWhiteKingRank - kr);
  // Step 4: the squares up to two White knights guard.
  const int knights = std::min<int>(board->m_ucFigureCounts[FC_WHITE_KNIGHTS], 2);
  for (int i = 0; i < knights; ++i)
    ApplyKnight(map, FileOf(board->m_ucWhiteKnights[i]) - kf, RankOf(board->m_ucWhiteKnights[i]) - kr);
  // Step 5: the diagonals of up to two White bishops.
  const int bishops = std::min<int>(board->m_ucFigureCounts[FC_WHITE_BISHOPS], 2);
  for (int i = 0; i < bishops; ++i)
    ApplyBishop(map, FileOf(board->m_ucWhiteBishops[i]), RankOf(board->m_ucWhiteBishops[i]));
  // Step 6: the squares White pawns guard.
  ApplyWhitePawns(map);

  // Step 7: the free cells less the king's own square.
  const int result = map.FreeCells() - 1;
  // The count above needed the king's cell still at 1, which holds because no White ray reaches
  // him when he is not in check. It is cleared now so that it does not turn up among the two
  // flights listed next.
  map.Clear(0, 0);
  if (result == 2) {
    // Step 8: two flights; whether they are a diagonal pair.
    int cells[2], n = 0;
    for (int i = 0; i < 9 && n < 2; ++i)
      if (map.m_Cells[i]) cells[n++] = i;
    // The cells were collected in rising index order, so a pair has to be named lower index first:
    // (-1, 0) and (0, 1) are 1 and 5 and match, while the reverse order would not.
    auto is = [&](int df1, int dr1, int df2, int dr2) {
      return cells[0] == FlightMapIndex(df1, dr1) && cells[1] == FlightMapIndex(df2, dr2);
    };
    // Index order puts the lower file first, so each pair is named once.
    const bool diagonal = is(-1, 0, 0, 1) || is(-1, 0, 0, -1) || is(0, -1, 1, 0) || is(0, 1, 1, 0) ||
                          is(-1, -1, 1, 1) || is(-1, 1, 1, -1);
    *outDiagonalPair = diagonal ? 1 : 0;
  } else if (result == 3) {
    // Step 9: three flights; whether they fill the rank above or below the king.
    const bool above = map.IsFree(-1, 1) && map.IsFree(0, 1) && map.IsFree(1, 1);
    // Just ranks are compared: three flights on one file, such as (1, -1), (1, 0) and (1, 1), give
    // 0.
    const bool below = map.IsFree(-1, -1) && map.IsFree(0, -1) && map.IsFree(1, -1);
    *outFullRank = (above || below) ? 1 : 0;
  }
  return static_cast<std::uint8_t>(result);
}
