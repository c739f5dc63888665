/*
 * Answers questions about a single position: what White can take, which knight moves give check,
 * what a slider wins behind an empty square, how free a man's neighbours are. The answers come
 * from attack look-ups, ray walks and the pin rule, not from making moves. Some functions alter
 * the board while they work, by clearing the checker, lifting a man or placing a blocker, so
 * nothing else may read that board during the call. The list functions fill the caller's buffer
 * and return the count.
 */
#include "predicates/scorer_predicate_services.h"

#include <cassert>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/directions.h"
#include "board/evasions.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/attack_after_move.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_threat_moves.h"

// The man and the checker are saved before the lift and go back in reverse order. Clearing the
// checker lets the attacker search run as for a king not in check. The king is tried first;
// another man is looked for only when it cannot take, and which man that is does not matter here.
bool CanWhiteCaptureOnPromotionSquare(TChessboard* board, int file, int square) {
  const TFigureCode man = board->m_ucSquares[square];
  const std::int8_t checker = board->m_cWhiteKingChecker;
  LiftFigureFromSquare(board, square);
  board->m_cWhiteKingChecker = CHECKER_NONE;
  const int target = SquareAt(file, 0);
  const int king = board->WhiteKingSquare();
  std::uint8_t attacker;
  const bool takes =
      (KingDistance(king, target) <= 1 && !IsSquareAttackedByBlackOrKingVacating(board, file, 0, king)) ||
      FindUnpinnedWhiteAttacker(board, file, 0, &attacker);
  board->m_cWhiteKingChecker = checker;
  PutFigure(board, square, man);
  return takes;
}

// Filters in place: kept never runs ahead of i, so no entry is overwritten before it has been
// read. The from-square alone decides, which is why castlings go along with the king's steps.
std::uint8_t GenerateWhiteNonKingMovesGuardingSquare(TChessboard* board, int file, int rank, TMove* out) {
  const std::uint8_t n = GenerateWhiteMovesGuardingSquare(board, file, rank, out);
  const int king = board->WhiteKingSquare();
  std::uint8_t kept = 0;
  for (int i = 0; i < n; ++i)
    if (out[i].m_ucFrom != king) out[kept++] = out[i];
  return kept;
}

std::uint8_t ListBlackKnightChecks(const TChessboard* board, int file, int rank, TMove* out) {
  const int king = board->WhiteKingSquare();
  // One jump changes file plus rank by 3 steps, so two jumps, to the checking square and on to the
  // king, span an even sum of at most 6. A knight on g5 and a king on e1 give 2 + 4 = 6, linked by
  // f3.
  const int steps = board_geometry::Abs(file - FileOf(king)) + board_geometry::Abs(rank - RankOf(king));
  if ((steps & 1) != 0 || steps > 6) return 0;
  constexpr int jumps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
  std::uint8_t n = 0;
  for (const auto& jump : jumps) {
    const int f = file + jump[0], r = rank + jump[1];
    if (!OnBoard(f, r)) continue;
    const int to = SquareAt(f, r);
    // A White man on the target is a capture and stays in. The knight's own pin is not tested, so
    // a listed move may still expose the Black king.
    if (IsBlack(board->m_ucSquares[to]) || !board_geometry::IsKnightJump(to, king)) continue;
    out[n++] = MakeMove(SquareAt(file, rank), to);
  }
  return n;
}

std::uint8_t ListBlackMenWonThroughVacatedSquare(TChessboard* board, int square, std::uint8_t* squares,
                                                 std::uint8_t* sliders) {
  const TFigureCode* sq = board->m_ucSquares;
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (sq[square] != EMPTY || c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] == 0) return 0;
  const bool rooksOnly = (board->m_usNodeFlags & NF_DEPTH_VARIANT) != 0;
  const int f = FileOf(square), r = RankOf(square);
  std::uint8_t n = 0;
  // Each direction is tried as the slider's side, with the victim sought the opposite way. One end
  // must be White and the other Black, so a line yields at most one pair.
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int s = board_geometry::FirstManOnRay(board, f, r, df, dr);
      if (s < 0) continue;
      const TFigureCode slider = sq[s];
      const bool slides = df != 0 && dr != 0 ? !rooksOnly && (slider == WHITE_BISHOP || slider == WHITE_QUEEN)
                                             : slider == WHITE_ROOK || (!rooksOnly && slider == WHITE_QUEEN);
      if (!slides || !PinRuleAllowsWhiteMove(board, s, square)) continue;
      const int t = board_geometry::FirstManOnRay(board, f, r, -df, -dr);
      if (t < 0 || !IsBlack(sq[t]) || sq[t] == BLACK_PAWN) continue;
      // A victim of higher rank is won even if Black takes back, so the recapture test runs only
      // for equal or lower rank.
      bool won = FigureRankByType[KindOf(slider)] < FigureRankByType[KindOf(sq[t])];
      if (!won) {
        // With the slider off its square, lines it was blocking count for Black's recapture. The
        // king is tested apart, by distance alone.
        TSquareLift lifted(board, s);
        std::uint8_t taker;
        won = !FindUnpinnedBlackAttacker(board, FileOf(t), RankOf(t), &taker) &&
              KingDistance(board->BlackKingSquare(), t) > 1;
      }
      if (won) {
        squares[n] = static_cast<std::uint8_t>(t);
        sliders[n] = static_cast<std::uint8_t>(s);
        ++n;
      }
    }
  return n;
}

namespace {

// The king's square is passed on so that it counts as vacated: a king on e4 checked by a rook on
// e8 may not take on e3, which the rook covers once e4 is empty.
bool WhiteKingTakes(TChessboard* board, int square) {
  const int king = board->WhiteKingSquare();
  return KingDistance(king, square) == 1 &&
         !IsSquareAttackedByBlackOrKingVacating(board, FileOf(square), RankOf(square), king);
}

// Ordinary captures come first, en passant last. A pawn gone from e7 (52) to e5 (36) fits 36 + 16
// = 52, and a White pawn on d5 (35) or f5 (37) then takes onto e6 (44).
bool WhiteTakesChecker(TChessboard* board, int checker) {
  if (WhiteKingTakes(board, checker)) return true;
  std::uint8_t attacker;
  if (FindUnpinnedWhiteAttacker(board, FileOf(checker), RankOf(checker), &attacker)) return true;
  // A checking pawn that has just stepped two squares.
  if (board->m_ucSquares[checker] != BLACK_PAWN || board->m_pParent == nullptr || board->m_LastMove.m_ucTo != checker ||
      board->m_LastMove.m_ucFrom != checker + 16)
    return false;
  for (const int side : {-1, 1}) {
    const int f = FileOf(checker) + side;
    // The file test prevents wrapping: beside a5 (32), index 31 is h4, not a neighbour.
    if (f < 0 || f > 7 || board->m_ucSquares[checker + side] != WHITE_PAWN) continue;
    if (!DoesWhiteMoveExposeKing(board, MakeMove(checker + side, checker + 8))) return true;
  }
  return false;
}

}  // namespace

std::uint8_t GetBestImmediateWhiteCaptureValue(TChessboard* board) {
  std::uint8_t best = 0;
  const auto take = [&](int square) {
    const std::uint8_t value = FigureValueByType[KindOf(board->m_ucSquares[square])];
    if (value > best) best = value;
  };
  const std::int8_t checker = board->m_cWhiteKingChecker;
  if (checker != CHECKER_NONE) {
    const int king = board->WhiteKingSquare();
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int f = FileOf(king) + df, r = RankOf(king) + dr;
        if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
        const int s = SquareAt(f, r);
        if (IsBlack(board->m_ucSquares[s]) && board->m_ucSquares[s] != BLACK_KING && WhiteKingTakes(board, s)) take(s);
      }
    // Under a double check only a king move can help, and the double marker names no single square
    // to look up.
    if (checker != CHECKER_DOUBLE && WhiteTakesChecker(board, checker)) take(checker);
    return best;
  }
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode man = board->m_ucSquares[s];
    if (!IsBlack(man) || man <= BLACK_PAWN) continue;
    std::uint8_t attacker;
    if (WhiteKingTakes(board, s) || FindUnpinnedWhiteAttacker(board, FileOf(s), RankOf(s), &attacker)) take(s);
  }
  return best;
}

std::uint8_t ListWhiteMenMovingOntoSquare(const TChessboard* board, int file, int rank, std::uint8_t* outPairs) {
  const std::uint8_t n = ListWhiteInterposers(board, file, rank, outPairs);
  const int target = SquareAt(file, rank);
  std::uint8_t kept = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint8_t f = outPairs[2 * i], r = outPairs[2 * i + 1];
    if (!PinRuleAllowsWhiteMove(board, SquareAt(f, r), target)) continue;
    outPairs[2 * kept] = f;
    outPairs[2 * kept + 1] = r;
    ++kept;
  }
  return kept;
}

// The blocker square must be empty on entry, because it is reset to EMPTY and not to a saved man.
// Only the square array changes; figure counts are left alone.
bool IsLineClearWithBlocker(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank, TFigureCode code,
                            int blocker) {
  assert(board->m_ucSquares[blocker] == EMPTY);
  board->m_ucSquares[blocker] = code;
  const bool clear = board_geometry::IsWalkClear(board, SquareAt(fromFile, fromRank), SquareAt(toFile, toRank));
  board->m_ucSquares[blocker] = EMPTY;
  return clear;
}

namespace {

int CountFreeNeighbours(const TChessboard* board, int square, const TStep (&steps)[4]) {
  // Masking with the man's own colour bit lets empty squares and enemy men both count as free. A
  // White rook on a1 with a White pawn on a2 and a Black knight on b1 has one free orthogonal
  // neighbour.
  const TFigureCode colour = board->m_ucSquares[square] & (WHITE | BLACK);
  int free = 0;
  for (const TStep& step : steps) {
    const int f = FileOf(square) + step.df, r = RankOf(square) + step.dr;
    if (OnBoard(f, r) && (board->m_ucSquares[SquareAt(f, r)] & colour) == 0) ++free;
  }
  return free;
}

}  // namespace

int CountFreeOrthogonalNeighbours(const TChessboard* board, int square) {
  return CountFreeNeighbours(board, square, LINE_STEPS);
}

int CountFreeDiagonalNeighbours(const TChessboard* board, int square) {
  return CountFreeNeighbours(board, square, DIAGONAL_STEPS);
}
