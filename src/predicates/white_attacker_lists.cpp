/*
 * Scans outward from a target square for the White men that bear on it, in the order pawns,
 * knights, diagonals, files and ranks. One visitor template does the scan, and its callback either
 * gathers entries or stops at the first; the king stays outside it and is added by the list
 * function alone. The question with a man removed does not use the scan: it lifts the man and asks
 * another predicate.
 */
#include "predicates/white_attacker_lists.h"

#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/square_lift.h"
#include "predicates/man_capture_tests.h"

namespace {

using board_geometry::AreAligned;

// Both tables are read by the same index: -17 goes with file step -1. The file step lets the scan
// reject jumps that would wrap round the board edge.
constexpr int kKnightOffsets[8] = {-17, -15, -10, -6, 6, 10, 15, 17};
constexpr int kKnightFiles[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kLines[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

std::uint8_t Entry(const TChessboard* board, int attacker, int target) {
  const int king = board->WhiteKingSquare();
  if (!AreAligned(attacker, king) || attacker == king) return static_cast<std::uint8_t>(attacker);
  const int af = FileOf(attacker), ar = RankOf(attacker);
  // A pinned man may still take along its pin line. King e1, rook e4 and target e8 give 0 on both
  // sides, so no mark; target h4 gives -9 against 0, so the pin is looked up.
  const bool offLine = (FileOf(target) - af) * (RankOf(king) - ar) != (RankOf(target) - ar) * (FileOf(king) - af);
  const bool pinned = offLine && IsPinnedToWhiteKing(board, af, ar);
  return static_cast<std::uint8_t>(attacker + (pinned ? ATTACKER_PINNED : 0));
}

// Walks the scan order without the king; Visit(entry) returns true to stop.
template <class Visit>
void VisitWhiteAttackers(const TChessboard* board, int file, int rank, Visit&& visit) {
  const int t = SquareAt(file, rank);
  const std::uint8_t* c = board->m_ucFigureCounts;
  // White pawns never stand on the first rank, so targets below rank index 2 have no pawn
  // attackers.
  if (c[FC_WHITE_PAWNS] != 0 && rank >= 2) {
    for (const int side : {-1, 1}) {
      if (file + side < 0 || file + side > 7) continue;
      const int s = t - 8 + side;
      if (board->m_ucSquares[s] == WHITE_PAWN && visit(Entry(board, s, t))) return;
    }
  }
  if (c[FC_WHITE_KNIGHTS] != 0) {
    if (board->m_bWhiteListsValid) {
      for (int i = 0; i < 2 && i < c[FC_WHITE_KNIGHTS]; ++i) {
        const int s = board->m_ucWhiteKnights[i];
        if (board_geometry::IsKnightJump(s, t) && visit(Entry(board, s, t))) return;
      }
    } else {
      for (int i = 0; i < 8; ++i) {
        const int f = file + kKnightFiles[i], s = t + kKnightOffsets[i];
        if (f < 0 || f > 7 || s < 0 || s > 63) continue;
        if (board->m_ucSquares[s] == WHITE_KNIGHT && visit(Entry(board, s, t))) return;
      }
    }
  }
  const auto rays = [&](const int(&steps)[4][2], TFigureCode mask) {
    for (const auto& step : steps) {
      const int s = board_geometry::FirstManOnRay(board, file, rank, step[0], step[1]);
      if (s >= 0 && (board->m_ucSquares[s] & mask) == mask && IsWhite(board->m_ucSquares[s]) &&
          visit(Entry(board, s, t)))
        return true;
    }
    return false;
  };
  if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] != 0 && rays(kDiagonals, WHITE_BISHOP_OR_QUEEN)) return;
  if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] != 0) rays(kLines, WHITE_ROOK_OR_QUEEN);
}

}  // namespace

std::uint8_t ListWhiteAttackersOfSquare(const TChessboard* board, int file, int rank, TAttackerList& out) {
  std::uint8_t n = 0;
  const int t = SquareAt(file, rank);
  if (KingDistance(board->WhiteKingSquare(), t) <= 1) out[n++] = static_cast<std::uint8_t>(board->WhiteKingSquare());
  VisitWhiteAttackers(board, file, rank, [&](std::uint8_t entry) {
    out[n++] = entry;
    return false;
  });
  return n;
}

// *out is written only when a man is found. A pinned man is returned even if an unpinned one would
// follow in the scan.
std::uint8_t FindWhiteCapturerOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* out) {
  std::uint8_t found = 0;
  VisitWhiteAttackers(board, file, rank, [&](std::uint8_t entry) {
    *out = entry;
    found = 1;
    return true;
  });
  return found;
}

bool CanWhiteCaptureOnSquareWithManRemoved(TChessboard* board, int file, int rank, int removedSquare) {
  // The lift lasts until the answer has been computed; its destructor then puts the man back.
  const TCountedFigureLift lift(board, removedSquare);
  return IsManCapturableByWhite(board, SquareAt(file, rank));
}
