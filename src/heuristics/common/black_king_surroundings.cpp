/*
 * Answers yes-or-no and counting questions about the Black king's neighbourhood. The routines need
 * no order of calls; they share the board's king coordinates and figure counts, which must agree
 * with the squares array. Several walk the 3 x 3 box around the king and ask attack routines about
 * single squares. PrefersAssertBlackKingSurrounded combines the most facts: a chain of early
 * refusals that ends in a count of flights.
 */
#include "heuristics/common/black_king_surroundings.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/search_context.h"
#include "board/short_square_list.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/pass_first_predicates.h"
#include "heuristics/common/white_attack_tests.h"
#include "predicates/white_attacker_lists.h"

namespace {

using board_geometry::Abs;

bool IsBlackFigureOrBlockedPawn(TFigureCode c) {
  if (!IsBlack(c) || c == BLACK_KING || c == BLACK_PAWN) return false;
  return true;
}

// The squares of a side: rank above, rank below, file left, file right of
// the king, as bits 1, 2, 4, 8.
int SidesOf(int file, int rank, int kingFile, int kingRank) {
  int sides = 0;
  if (rank > kingRank) sides |= 1;
  if (rank < kingRank) sides |= 2;
  if (file < kingFile) sides |= 4;
  if (file > kingFile) sides |= 8;
  return sides;
}

// A neighbour counts as wall unless at least two White men attack it and Black has fewer guards
// than that. With two attackers and one guard it fails, with two and two it holds; a single
// attacker never breaks the wall, guarded or not.
bool IsInnerWallMan(const TChessboard* board, int file, int rank) {
  TAttackerList white, black;
  const int attackers = ListWhiteAttackersForExchange(board, file, rank, white);
  if (attackers <= 1) return true;
  return ListBlackAttackersForExchange(board, file, rank, black) >= attackers;
}

bool IsLockedFigure(const TChessboard* board, int square) {
  const THeuristicParameters& p = HeuristicParameters(StateOf(board));
  // The clamp keeps a count larger than the array from reading past its end; sizeof equals the
  // number of entries only while an entry is one byte.
  const int n = std::min<int>(p.m_ucLockedFigureCount, sizeof p.m_ucLockedFigureSquares);
  for (int i = 0; i < n; ++i)
    if (p.m_ucLockedFigureSquares[i] == square) return true;
  return false;
}

bool HoldsWhiteMan(const TChessboard* board, int file, int rank) {
  return OnBoard(file, rank) && IsWhite(board->m_ucSquares[SquareAt(file, rank)]);
}

}  // namespace

bool IsBlackKingWalledInByOwnMen(TChessboard* board) {
  int blackMen = 0;
  for (const int s : board_geometry::kAllSquares)
    if (IsBlack(board->m_ucSquares[s]) && board->m_ucSquares[s] != BLACK_KING) ++blackMen;
  if (blackMen <= 8) return false;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  int occupied = 0, occupiedNext = 0, black = 0, inner = 0, outer = 0, sides = 0;
  // Near an edge the part of the box off the board is skipped, so a king in a corner has only
  // eight squares to fill.
  for (int f = kf - 2; f <= kf + 2; ++f)
    for (int r = kr - 2; r <= kr + 2; ++r) {
      if (!OnBoard(f, r) || (f == kf && r == kr)) continue;
      const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
      if (c == EMPTY) continue;
      const bool next = Abs(f - kf) <= 1 && Abs(r - kr) <= 1;
      ++occupied;
      if (next) ++occupiedNext;
      if (!IsBlack(c)) continue;
      ++black;
      if (!next) {
        ++outer;
      } else if (IsInnerWallMan(board, f, r)) {
        ++inner;
      } else {
        continue;
      }
      sides |= SidesOf(f, r, kf, kr);
    }
  const int marked = ((sides & 1) != 0) + ((sides & 2) != 0) + ((sides & 4) != 0) + ((sides & 8) != 0);
  // Two independent ways to pass: at least two wall men in each ring, together marking three of
  // the four sides, or plain crowding with at least seven occupied squares of either colour, three
  // of them Black and two next to the king.
  if (inner > 1 && outer > 1 && marked >= 3) return true;
  return occupied > 6 && black > 2 && occupiedNext > 1;
}

// Walks down the pawn's file: each round either decides or moves one rank lower, so the loop must
// end. Pawns on ranks 4 and 3 above their king on rank 2 give true, since the king counts as
// fixed; an unlisted queen in the king's place gives false.
bool IsBlackManFixed(const TChessboard* board, int square) {
  for (;;) {
    const TFigureCode c = board->m_ucSquares[square];
    if (!IsBlack(c)) return false;
    if (IsLockedFigure(board, square) || c == BLACK_KING) return true;
    if (!IsBlackPawnCode(c)) return false;
    const int f = FileOf(square), r = RankOf(square);
    if (HoldsWhiteMan(board, f - 1, r - 1) || HoldsWhiteMan(board, f + 1, r - 1)) return false;
    if (r == 0) return false;
    square = SquareAt(f, r - 1);
    // An empty square lets the pawn advance; a White man there also ends the walk with false,
    // since only Black men can carry the block.
    if (!IsBlack(board->m_ucSquares[square])) return false;
  }
}

bool IsBlackKingHemmedByFixedMen(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  // Off the edge all eight neighbours exist, which is why the loop below calls SquareAt without an
  // OnBoard test.
  if (EdgeDistance[kf] == 0 || EdgeDistance[kr] == 0) return false;
  bool fixed[3][3] = {};
  int k = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      fixed[df + 1][dr + 1] = IsBlackManFixed(board, SquareAt(kf + df, kr + dr));
      k += fixed[df + 1][dr + 1];
    }
  if (k < 5) return false;
  const auto fileSide = [&](int i) { return fixed[i][0] + fixed[i][1] + fixed[i][2]; };
  const auto rankSide = [&](int j) { return fixed[0][j] + fixed[1][j] + fixed[2][j]; };
  const int sides[4] = {fileSide(0), fileSide(2), rankSide(2), rankSide(0)};
  for (const int n : sides)
    if (n == 8 - k) return true;
  return false;
}

bool IsNearestCornerDiagonalSquareFree(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (EdgeDistance[kf] != 0 && EdgeDistance[kr] != 0) return false;
  if (EdgeDistance[kf] > 2 || EdgeDistance[kr] > 2) return false;
  // Only edge kings at most two squares from a corner get here, so the board half names that
  // corner: a king on file 6, rank 0 gives f = 6, r = 1, the square directly above it.
  const int f = kf <= 3 ? 1 : 6, r = kr <= 3 ? 1 : 6;
  return board->m_ucSquares[SquareAt(f, r)] == EMPTY && !IsSquareAttackedByWhite(board, f, r);
}

bool SuitsStrictExtEdge(TChessboard* board) {
  const std::uint8_t* n = board->m_ucFigureCounts;
  const int figures = n[FC_WHITE_QUEENS] + n[FC_WHITE_ROOKS] + n[FC_WHITE_BISHOPS] + n[FC_WHITE_KNIGHTS];
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (n[FC_WHITE_QUEENS] == 0 || figures < 4 || std::min(EdgeDistance[kf], EdgeDistance[kr]) != 1) return false;
  return CountBlackKingFlightsKingLifted(board) < 3;
}

std::uint8_t ChooseKeepNearCornerDistance(const TChessboard* board) {
  if (!HasOnlySameColouredWhiteBishops(board)) return 0;
  // Adding 1 keeps a corner king's value (0 + 1) apart from the 0 that means the ending does not
  // apply. Sums of 2 and 3 both give 3; a sum of 4 gives 5.
  const int d = EdgeDistance[board->m_cBlackKingRank] + EdgeDistance[board->m_cBlackKingFile];
  return static_cast<std::uint8_t>(d == 3 ? 3 : d + 1);
}

std::uint8_t CountSquaresAroundAttackedByWhite(const TChessboard* board, int file, int rank) {
  std::uint8_t n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if ((df != 0 || dr != 0) && OnBoard(file + df, rank + dr) && IsSquareAttackedByWhite(board, file + df, rank + dr))
        ++n;
  return n;
}

bool HasPawnGuardedWhitePawnNextToBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const auto isWhitePawn = [&](int f, int r) {
    return OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN;
  };
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = kf + df, r = kr + dr;
      // The guard stands one rank lower, and no White pawn can stand on the first rank, so a
      // neighbour below rank index 2 cannot qualify.
      if ((df == 0 && dr == 0) || r < 2 || !isWhitePawn(f, r)) continue;
      if (isWhitePawn(f - 1, r - 1) || isWhitePawn(f + 1, r - 1)) return true;
    }
  return false;
}

bool IsWhiteQueenOrBishopOnBlackKingDiagonal(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const auto onDiagonal = [&](int s) { return Abs(FileOf(s) - kf) == Abs(RankOf(s) - kr); };
  if (board->m_bWhiteListsValid) {
    if (board->m_ucFigureCounts[FC_WHITE_QUEENS] != 0 && board->m_ucWhiteQueen < 64 &&
        onDiagonal(board->m_ucWhiteQueen))
      return true;
    const int bishops = std::min<int>(board->m_ucFigureCounts[FC_WHITE_BISHOPS], 2);
    for (int i = 0; i < bishops; ++i)
      if (onDiagonal(board->m_ucWhiteBishops[i])) return true;
    // The cached entries settle the answer only while one queen and two bishops cover all there
    // are; with more, the full scan below looks for the rest.
    if (board->m_ucFigureCounts[FC_WHITE_QUEENS] <= 1 && board->m_ucFigureCounts[FC_WHITE_BISHOPS] <= 2) return false;
  }
  for (const int s : board_geometry::kAllSquares)
    if ((board->m_ucSquares[s] == WHITE_QUEEN || board->m_ucSquares[s] == WHITE_BISHOP) && onDiagonal(s)) return true;
  return false;
}

bool HasFirstRankFigureBlockedUnderBlackHeavyPiece(const TChessboard* board) {
  const auto isBlackPawnOnSecond = [&](int f) {
    return f >= 0 && f < 8 && IsBlackPawnCode(board->m_ucSquares[SquareAt(f, 1)]);
  };
  for (int f = 0; f < 8; ++f) {
    const TFigureCode below = board->m_ucSquares[SquareAt(f, 0)];
    if (!isBlackPawnOnSecond(f) || (below != WHITE_KNIGHT && below != WHITE_BISHOP)) continue;
    if (isBlackPawnOnSecond(f - 1) || isBlackPawnOnSecond(f + 1)) continue;
    // The first man above the pawn decides. The break leaves only this climb, so the remaining
    // files are still tried.
    for (int r = 2; r < 8; ++r) {
      const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
      if (c == EMPTY) continue;
      if (c == BLACK_ROOK || c == BLACK_QUEEN) return true;
      break;
    }
  }
  return false;
}

bool HasBlackOnlyOneHeavyPieceMove(TChessboard* board) {
  TShortSquareList mobile;
  mobile.Clear();
  if (ListMobileBlackMen(board, &mobile) != 1 || mobile.m_ucCount != 1) return false;
  const TFigureCode c = board->m_ucSquares[mobile.m_ucSquares[0]];
  if (c != BLACK_ROOK && c != BLACK_QUEEN) return false;
  return !BlackKingHasFlightSquare(board, board->m_cBlackKingFile, board->m_cBlackKingRank);
}

bool IsBlackFigureEnPrise(TChessboard* board, bool exchange) {
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlackFigureOrBlockedPawn(board->m_ucSquares[s])) continue;
    const int f = FileOf(s), r = RankOf(s);
    if (!exchange) {
      if (KingDistance(s, board->WhiteKingSquare()) == 1) {
        std::uint8_t capturer = 0;
        // Next to the White king, a guarded man counts only if FindWhiteCapturerOfSquare reports a
        // capturer, because the king may not take on a square Black covers.
        if (!IsSquareAttackedByBlack(board, f, r) || FindWhiteCapturerOfSquare(board, f, r, &capturer) != 0)
          return true;
      } else if (IsSquareAttackedByWhite(board, f, r)) {
        return true;
      }
      continue;
    }
    TAttackerList white, black;
    const int w = ListWhiteAttackersForExchange(board, f, r, white);
    const int d = ListBlackAttackersForExchange(board, f, r, black);
    if (d >= w) continue;
    if (d == 0) return true;
    // Here White has at least two attackers against one guard. The guard is discounted when it is
    // flagged pinned or behind, or is the king, which may not recapture while another White man
    // covers the square. Two guards against three attackers pass by and do not count as en prise.
    if (d == 1 && ((black[0] & (ATTACKER_PINNED | ATTACKER_BEHIND)) != 0 ||
                   (black[0] & ATTACKER_SQUARE_MASK) == board->BlackKingSquare()))
      return true;
  }
  return false;
}

bool IsBlackKingFullySurroundedByOwnMen(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  int neighbours = 0, own = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || !OnBoard(kf + df, kr + dr)) continue;
      // Only squares on the board are counted, so three Black men suffice in a corner, five on an
      // edge and eight elsewhere.
      ++neighbours;
      if (IsBlack(board->m_ucSquares[SquareAt(kf + df, kr + dr)])) ++own;
    }
  return own == neighbours;
}

namespace {

// The White king faces the Black king across the edge line it stands on.
bool IsWhiteKingInEdgeOpposition(const TChessboard* board) {
  const int bf = board->m_cBlackKingFile, br = board->m_cBlackKingRank;
  const int wf = board->m_cWhiteKingFile, wr = board->m_cWhiteKingRank;
  // Only the gap across the edge is tested, not the offset along it; the caller limits that by its
  // sum. Black on (0,3) and White on (2,4) give 3 and qualify there, while White on (2,5) gives 4
  // and does not.
  return (bf == 0 && wf == 2) || (bf == 7 && wf == 5) || (br == 0 && wr == 2) || (br == 7 && wr == 5);
}

bool IsLoneRookNextToItsKing(const TChessboard* board) {
  const std::uint8_t* n = board->m_ucFigureCounts;
  if (n[FC_BLACK_ROOKS] != 1 || n[FC_BLACK_QUEENS] + n[FC_BLACK_BISHOPS] + n[FC_BLACK_KNIGHTS] != 0) return false;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == BLACK_ROOK) return KingDistance(s, board->BlackKingSquare()) == 1;
  return false;
}

}  // namespace

bool PrefersAssertBlackKingSurrounded(TChessboard* board) {
  const std::uint8_t* n = board->m_ucFigureCounts;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const bool onEdge = EdgeDistance[kf] == 0 || EdgeDistance[kr] == 0;
  const bool corner = EdgeDistance[kf] == 0 && EdgeDistance[kr] == 0;
  const std::uint8_t key = HeuristicSettingsOf(board).m_ucKeyWhiteFigureSquare;
  if ((board->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) != 0 && onEdge && key < 64 &&
      board->m_ucSquares[key] == WHITE_ROOK) {
    // The extra file and rank tests restrict this to the edge line: for a king on file 0, rank 3,
    // a key rook on file 0 refuses, one on rank 3 does not.
    if ((FileOf(key) == kf && (kf == 0 || kf == 7)) || (RankOf(key) == kr && (kr == 0 || kr == 7))) return false;
  }
  // q holds only for a queen with a bishop or knight, and not against a lone rook beside the Black
  // king. Both the depth-variant nodes and positions with fewer than three White figures need it
  // to go on.
  bool q = n[FC_WHITE_QUEENS] != 0 && n[FC_WHITE_BISHOPS] + n[FC_WHITE_KNIGHTS] != 0;
  if (IsLoneRookNextToItsKing(board)) q = false;
  if ((board->m_usNodeFlags & NF_DEPTH_VARIANT) != 0 && !q) return false;
  const int figures = n[FC_WHITE_QUEENS] + n[FC_WHITE_ROOKS] + n[FC_WHITE_BISHOPS] + n[FC_WHITE_KNIGHTS];
  if (figures < 3) {
    if (!q) return false;
    if (onEdge) {
      bool inside = false;
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
          const int f = kf + df, r = kr + dr;
          if (OnBoard(f, r) && f > 0 && f < 7 && r > 0 && r < 7 && !IsBlack(board->m_ucSquares[SquareAt(f, r)]))
            inside = true;
        }
      if (!inside) return false;
      if (KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) == 2 && n[FC_BLACK_QUEENS] != 0) {
        if (corner) return false;
        const int sum = Abs(kf - board->m_cWhiteKingFile) + Abs(kr - board->m_cWhiteKingRank);
        if (sum < 4 && IsWhiteKingInEdgeOpposition(board)) return false;
      }
    }
  }
  const int whiteMaterial = 9 * n[FC_WHITE_QUEENS] + 5 * n[FC_WHITE_ROOKS] +
                            3 * (n[FC_WHITE_BISHOPS] + n[FC_WHITE_KNIGHTS]) + n[FC_WHITE_PAWNS];
  const int blackMaterial = 9 * n[FC_BLACK_QUEENS] + 5 * n[FC_BLACK_ROOKS] +
                            3 * (n[FC_BLACK_BISHOPS] + n[FC_BLACK_KNIGHTS]) + n[FC_BLACK_PAWNS];
  // Two heavy pieces with a material lead refuse. Queen and rook, 14, against queen, rook and
  // pawn, 15, are no lead and go on.
  if (n[FC_WHITE_QUEENS] + n[FC_WHITE_ROOKS] >= 2 && whiteMaterial > blackMaterial) return false;
  if (corner && figures >= 4 && CanWhiteRookOrQueenGiveUncapturableCheck(board)) return false;
  return CountBlackKingFlightsKingLifted(board) < 3;
}
