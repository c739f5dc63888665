/*
 * Lists White moves that bring a guard to a square of the first rank, either the moved man itself
 * or a slider whose line it opens. The main loop goes through the White men, adds the moves that
 * suit each kind, then the moves that unmask a slider behind the man. Both groups go to one
 * bounded writer, so the list follows the order of the square scan. The helpers rely on the target
 * having rank 0. Promotions come from MakeCheckingPromotion, which accepts a target on any rank
 * and lifts the pawn off the board for a moment.
 */
#include "predicates/first_rank_guards.h"

#include <initializer_list>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/move_generators.h"
#include "board/move_list_writer.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/move_evaluator_tests.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_pin_freeze.h"
#include "predicates/white_slider_rays.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// From s a queen (or the line kinds given) attacks the target over empty
// squares: on the target's file, on the first rank, or on a diagonal.
bool AttacksTargetFrom(const TChessboard* board, int s, int target, bool straight, bool diagonal) {
  if (s == target) return true;
  const bool onFile = FileOf(s) == FileOf(target), onRank = RankOf(s) == 0;
  // With the target on rank 0, the rank of s is also the vertical distance: from h4 to e1 the file
  // gap is 3 and the rank index is 3, so they share a diagonal.
  const bool onDiagonal = Abs(FileOf(s) - FileOf(target)) == RankOf(s);
  if (!((straight && (onFile || onRank)) || (diagonal && onDiagonal))) return false;
  // The mover still stands on its old square here, so a queen going from e4 to e6 does not pass
  // for e1: e4 blocks the walk.
  return board_geometry::IsWalkClear(board, s, target);
}

// Every destination along the direction up to the first man (a White man
// excluded, a Black man included) that the test accepts.
template <typename Accept>
void WalkDirection(const TChessboard* board, int from, int df, int dr, TBoundedMoveWriter& writer, Accept accept) {
  // One question covers the whole ray, since all its squares lie on the same line through the
  // starting square.
  if (!DirectionPinAllows(board, from, df, dr)) return;
  for (int f = FileOf(from) + df, r = RankOf(from) + dr; OnBoard(f, r); f += df, r += dr) {
    const int s = SquareAt(f, r);
    const TFigureCode code = board->m_ucSquares[s];
    if (IsWhite(code)) return;
    if (accept(s)) writer.Add(from, s);
    if (code != EMPTY) return;
  }
}

void AppendRookMovesToward(const TChessboard* board, int rook, int target, TBoundedMoveWriter& writer) {
  const int rf = FileOf(rook), rr = RankOf(rook), tf = FileOf(target);
  if (rf == tf || rr == 0) {
    // On the target's file or the first rank: the capture of a single Black
    // man between.
    const int step = 8 * Sign(RankOf(target) - rr) + Sign(tf - rf);
    // With nothing between, the rook already bears on the target; with two men between, taking the
    // nearer one still leaves the line shut. So only a count of one yields a move: a rook on e6
    // takes a lone Black man on e3 to reach e1.
    int between = -1, count = 0;
    for (int s = rook + step; s != target; s += step)
      if (board->m_ucSquares[s] != EMPTY) {
        between = s;
        ++count;
      }
    if (count == 1 && IsBlack(board->m_ucSquares[between]) &&
        DirectionPinAllows(board, rook, Sign(tf - rf), Sign(RankOf(target) - rr)))
      writer.Add(rook, between);
    return;
  }
  // Along its rank to the target's file.
  const int across = SquareAt(tf, rr);
  if (DirectionPinAllows(board, rook, Sign(tf - rf), 0) && board_geometry::IsWalkClear(board, rook, across) &&
      !IsWhite(board->m_ucSquares[across])) {
    // The target's own square is left out of this test, so a man standing there does not matter.
    // For a rook on h4 and target e1, the landing square is e4, and e3 and e2 must be empty.
    bool fileClear = true;
    for (int r = rr - 1; r >= 1 && fileClear; --r) fileClear = board->m_ucSquares[SquareAt(tf, r)] == EMPTY;
    if (fileClear) writer.Add(rook, across);
  }
  // Down its file to the first rank.
  const int down = SquareAt(rf, 0);
  if (DirectionPinAllows(board, rook, 0, -1) && !IsWhite(board->m_ucSquares[down])) {
    bool fileClear = true;
    for (int r = rr - 1; r >= 1 && fileClear; --r) fileClear = board->m_ucSquares[SquareAt(rf, r)] == EMPTY;
    // The second leg runs along the first rank: from h1 to e1, g1 and f1 must be empty too.
    if (fileClear && board_geometry::IsWalkClear(board, down, target)) writer.Add(rook, down);
  }
}

// The man on s stands on a line through the target with nothing between,
// and a White slider of that line stands right behind it.
bool UnmasksSlider(const TChessboard* board, int s, int target, bool diagonalLine) {
  if (!board_geometry::IsWalkClear(board, s, target)) return false;
  // The signs point from the target to the man, so the ray continues behind him: for target e1 and
  // a man on g3 the search goes on toward h4.
  const int df = Sign(FileOf(s) - FileOf(target)), dr = Sign(RankOf(s) - RankOf(target));
  return diagonalLine ? IsWhiteDiagonalSliderOnRay(board, FileOf(s), RankOf(s), df, dr)
                      : IsWhiteOrthogonalSliderOnRay(board, FileOf(s), RankOf(s), df, dr);
}

// A rook can only open a diagonal and a bishop only a file or the first rank, and any move of
// theirs leaves that line, so all destinations are accepted. A queen has no branch because, with a
// clear walk to the target, she already attacks it herself.
void AppendUnmaskingMoves(TChessboard* board, int s, int target, TBoundedMoveWriter& writer) {
  const TFigureCode code = board->m_ucSquares[s];
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int f = FileOf(s), r = RankOf(s), tf = FileOf(target);
  const bool onDiagonal = Abs(f - tf) == r && r != 0;
  const bool onLine = f == tf || r == 0;
  const bool diagonalSliders = c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] > 0;
  const bool lineSliders = c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] > 0;
  const auto all = [](int) { return true; };
  if (code == WHITE_ROOK) {
    if (onDiagonal && diagonalSliders && UnmasksSlider(board, s, target, true))
      for (const TStep& step : {TStep{-1, 0}, TStep{1, 0}, TStep{0, -1}, TStep{0, 1}})
        WalkDirection(board, s, step.df, step.dr, writer, all);
  } else if (code == WHITE_BISHOP) {
    if (onLine && s != target && lineSliders && UnmasksSlider(board, s, target, false))
      for (const int df : {-1, 1})
        for (const int dr : {-1, 1}) WalkDirection(board, s, df, dr, writer, all);
  } else if (code == WHITE_PAWN || code == WHITE_KNIGHT) {
    const bool straight = onLine && lineSliders && UnmasksSlider(board, s, target, false);
    const bool diagonal = !straight && onDiagonal && diagonalSliders && UnmasksSlider(board, s, target, true);
    if (!straight && !diagonal) return;
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int n = GenerateWhiteFigureMoves(board, s, moves);
    for (int i = 0; i < n; ++i) {
      const int to = moves[i].m_ucTo;
      if (!PinRuleAllowsWhiteMove(board, s, to)) continue;
      // Pawns and knights are tested by destination. A pawn on e3 that pushes stays on the e-file
      // and keeps it shut toward e1, while a capture on d4 or f4 opens it.
      const bool leaves = straight ? (f == tf ? FileOf(to) != tf : RankOf(to) != 0) : !IsSquareBetween(to, s, target);
      if (leaves) writer.Add(s, to, moves[i].m_ucPromotion);
    }
  }
}

// A pawn is never frozen on its king's file with the square ahead empty, nor
// diagonally in front of its king with a Black man or the edge beyond.
bool IsFrozen(const TChessboard* board, int s) {
  if (!IsWhiteFigureFrozenByPin(board, FileOf(s), RankOf(s))) return false;
  if (board->m_ucSquares[s] != WHITE_PAWN) return true;
  const int king = board->WhiteKingSquare();
  if (FileOf(s) == FileOf(king) && RankOf(s) < 7 && board->m_ucSquares[s + 8] == EMPTY) return false;
  // Offset 7 is the square up and to the left of the king, 9 up and to the right. With the king on
  // e1 and the pawn on f2, the square beyond is g3, where a capture stays on the pin line.
  for (const int offset : {7, 9}) {
    if (s != king + offset) continue;
    const int df = offset == 7 ? -1 : 1;
    const int f = FileOf(s) + df, r = RankOf(s) + 1;
    if (!OnBoard(f, r) || IsBlack(board->m_ucSquares[SquareAt(f, r)])) return false;
  }
  return true;
}

}  // namespace

std::uint8_t MakeCheckingPromotion(TChessboard* board, int pawnFile, int pawnRank, int promotionFile, int promotionRank,
                                   int targetFile, int targetRank, TMove* out) {
  const int from = SquareAt(pawnFile, pawnRank), p = SquareAt(promotionFile, promotionRank);
  const int target = SquareAt(targetFile, targetRank);
  const int dx = targetFile - promotionFile, dy = targetRank - promotionRank;
  int count = 0;
  // Only distances of 1 and 2 multiply to 2, which is a knight's jump. The result is one knight
  // move, or a queen plus a rook or bishop, so out needs room for two moves.
  if (Abs(dx) * Abs(dy) == 2) {
    WriteGeneratedMove(out, count, from, p, KIND_KNIGHT);
    return static_cast<std::uint8_t>(count);
  }
  const bool straight = dx == 0 || dy == 0;
  const bool diagonal = Abs(dx) == Abs(dy);
  if ((!straight && !diagonal) || p == target) return 0;
  const TFigureCode pawn = board->m_ucSquares[from];
  // The line to the target may run back through the pawn's square, as from e8 to e1 after e7-e8,
  // so the pawn must not block it. It is put back before any return.
  board->m_ucSquares[from] = EMPTY;
  const bool clear = board_geometry::IsWalkClear(board, p, target);
  board->m_ucSquares[from] = pawn;
  if (!clear) return 0;
  WriteGeneratedMove(out, count, from, p, KIND_QUEEN);
  WriteGeneratedMove(out, count, from, p, straight ? KIND_ROOK : KIND_BISHOP);
  return static_cast<std::uint8_t>(count);
}

std::uint8_t ListWhiteMovesGuardingFirstRankSquare(TChessboard* board, int target, TMove* out) {
  TBoundedMoveWriter writer(out, FIRST_RANK_GUARD_CAPACITY);
  const int tf = FileOf(target);
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsWhite(code) || s == target || code == WHITE_KING || IsFrozen(board, s)) continue;
    const int f = FileOf(s), r = RankOf(s);
    switch (code) {
      case WHITE_PAWN:
        // Pawns attack up the board, so one can guard the first rank only by promoting. The break
        // leaves just the switch, and other pawns still get their unmasking moves.
        if (r != 6) break;
        for (const int df : {0, -1, 1}) {
          if (!OnBoard(f + df, 7)) continue;
          const int p = SquareAt(f + df, 7);
          if (df == 0 ? board->m_ucSquares[p] != EMPTY : !IsBlack(board->m_ucSquares[p])) continue;
          if (!DirectionPinAllows(board, s, df, 1)) continue;
          TMove promotions[2];
          // The target lies seven ranks below, so no knight promotion arises here: e8 toward e1
          // gives queen and rook, a8 toward h1 queen and bishop.
          const int n = MakeCheckingPromotion(board, f, r, f + df, 7, tf, 0, promotions);
          for (int i = 0; i < n; ++i) writer.Add(s, p, promotions[i].m_ucPromotion);
        }
        break;
      case WHITE_BISHOP:
        for (const int df : {-1, 1})
          for (const int dr : {-1, 1})
            WalkDirection(board, s, df, dr, writer,
                          [&](int d) { return AttacksTargetFrom(board, d, target, false, true); });
        break;
      case WHITE_ROOK:
        AppendRookMovesToward(board, s, target, writer);
        break;
      case WHITE_QUEEN:
        for (int df = -1; df <= 1; ++df)
          for (int dr = -1; dr <= 1; ++dr)
            if (df != 0 || dr != 0)
              WalkDirection(board, s, df, dr, writer,
                            [&](int d) { return AttacksTargetFrom(board, d, target, true, true); });
        break;
      case WHITE_KNIGHT:
        for (const TStep& step : KNIGHT_STEPS) {
          const int jf = f + step.df, jr = r + step.dr;
          if (!OnBoard(jf, jr) || IsWhite(board->m_ucSquares[SquareAt(jf, jr)])) continue;
          // The knight's new rank index is its vertical distance to the target: for e1, f3 gives 1
          // * 2 and g2 gives 2 * 1.
          if (Abs(jf - tf) * jr == 2 && DirectionPinAllows(board, s, step.df, step.dr)) writer.Add(s, SquareAt(jf, jr));
        }
        break;
      default:
        break;
    }
    // This may offer a move a second time: a bishop going from e3 to f2 attacks e1 and also opens
    // the e-file for a rook behind it.
    AppendUnmaskingMoves(board, s, target, writer);
  }
  return static_cast<std::uint8_t>(writer.Count());
}
