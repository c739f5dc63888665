/*
 * Decides whether a Black pawn on the second rank gets through, mostly by asking what White can
 * still do about the pawn's square and its promotion square. With White to move the order is
 * capture of the pawn, capture on the promotion square, then a move that brings a safe guard. Some
 * tests lift the pawn on the caller's board so that lines through it open, and they must restore
 * it before any return. The check-based test relies on the last move being the Black reply that
 * gave check.
 */
#include "predicates/black_promotion_tests.h"

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/scorer_predicate_services.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/square_threat_moves.h"

namespace {

using board_geometry::AreAligned;

constexpr int SECOND_RANK_FIRST = 8;
constexpr int SECOND_RANK_LAST = 15;

bool HasWhitePieces(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] != 0;
}

// With the White king lifted: Black does not cover the square.
bool IsFreeForWhiteKing(TChessboard* board, int square) {
  // A king stepping back along a slider's line is still attacked, which a test with the king in
  // place would miss.
  return !IsSquareAttackedByBlackOrKingVacating(board, FileOf(square), RankOf(square), board->WhiteKingSquare());
}

// With Black to move: the pawn may step onto its promotion square.
bool IsPawnFreeToStep(const TChessboard* board, int square) {
  const int k = board->BlackKingSquare();
  const int f = FileOf(square);
  // A pin along the file does not hinder a push, so only a king on the pawn's rank or diagonal
  // matters. On the a- and h-files no slider can stand beyond the pawn on those lines.
  const bool onRankOrDiagonal = RankOf(k) == RankOf(square) ||
                                board_geometry::Abs(FileOf(k) - f) == board_geometry::Abs(RankOf(k) - RankOf(square));
  if (!onRankOrDiagonal || f == 0 || f == 7) return true;
  return !IsPinnedToBlackKing(board, f, RankOf(square));
}

// With White to move: White takes the pawn now.
bool CanWhiteTakePawnNow(TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  const int king = board->WhiteKingSquare();
  const std::int8_t checker = board->m_cWhiteKingChecker;
  // When another man gives check, taking the pawn with a piece leaves that check standing; only
  // the king can take the pawn and leave the check at once.
  if (checker != CHECKER_NONE && checker != square)
    return KingDistance(king, square) == 1 && IsFreeForWhiteKing(board, square);
  if (KingDistance(king, square) <= 1 && IsFreeForWhiteKing(board, square)) return true;
  std::uint8_t attacker;
  return FindUnpinnedWhiteAttacker(board, f, r, &attacker);
}

template <std::uint8_t (*Generate)(TChessboard*, int, int, TMove*)>
bool CanGuardSquareSafely(TChessboard* board, int file) {
  TMove moves[MAX_MOVES];
  const std::uint8_t n = Generate(board, file, 0, moves);
  for (int i = 0; i < n; ++i) {
    const int to = moves[i].m_ucTo;
    // The origin square is passed along because the guarding man will have left it when Black
    // tries to capture. One safe guard is enough.
    if (!IsSquareCapturableByBlackWithout(board, FileOf(to), RankOf(to), moves[i].m_ucFrom)) return true;
  }
  return false;
}

}  // namespace

bool IsBlackPawnPromotionFree(TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  const int king = board->WhiteKingSquare();
  // For a pawn on e2 a king on g3 is near enough, while a king on e4, also two steps away, is a
  // rank too high.
  if (KingDistance(king, square) <= 2 && RankOf(king) < r + 2) return false;
  if (!HasWhitePieces(board)) {
    const int ahead = square - 8;
    return !(board->m_cBlackKingChecker == ahead && KingDistance(king, ahead) <= 1);
  }
  std::uint8_t attacker;
  if (FindUnpinnedWhiteAttacker(board, f, 0, &attacker)) return false;
  return !FindUnpinnedWhiteAttacker(board, f, r, &attacker);
}

std::int8_t FindPromotingBlackPawn(TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    // Stopping here is right only while kAllSquares lists the squares in ascending order.
    if (s > SECOND_RANK_LAST) return -1;
    if (IsBlackPawnPromotionFree(board, s)) return static_cast<std::int8_t>(s);
  }
  return -1;
}

bool HasBlackPawnAboutToPromote(TChessboard* board) {
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  const bool whiteToMove = board->IsWhiteToMove();
  for (int s = SECOND_RANK_FIRST; s <= SECOND_RANK_LAST; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN || board->m_ucSquares[s - 8] != EMPTY) continue;
    if (!whiteToMove) {
      if (IsPawnFreeToStep(board, s)) return true;
      continue;
    }
    const int f = FileOf(s);
    if (CanWhiteTakePawnNow(board, s)) continue;
    if (CanWhiteCaptureOnPromotionSquare(board, f, s)) continue;
    // The guard search needs the pawn off the board, so that a man behind it on the file counts
    // for either side.
    LiftFigureFromSquare(board, s);
    // If Black covers the promotion square, the White king could not take the new piece there, so
    // its moves are no use as guards.
    const bool guarded = IsSquareAttackedByBlack(board, f, 0) ? CanWhiteNonKingGuardSquareSafely(board, f)
                                                              : CanWhiteGuardSquareSafely(board, f);
    // The pawn goes back before the result is used, so the return below leaves the board
    // unchanged.
    PutFigure(board, s, BLACK_PAWN);
    if (!guarded) return true;
  }
  return false;
}

bool CanWhiteGuardSquareSafely(TChessboard* board, int file) {
  return CanGuardSquareSafely<GenerateWhiteMovesGuardingSquare>(board, file);
}

bool CanWhiteNonKingGuardSquareSafely(TChessboard* board, int file) {
  return CanGuardSquareSafely<GenerateWhiteNonKingMovesGuardingSquare>(board, file);
}

bool CanBlackPawnPromoteSafely(TChessboard* board, int square) {
  if (board->m_cWhiteKingChecker == CHECKER_NONE || square < 0 || square >= 16) return false;
  const int pf = FileOf(square);
  // On the first rank the square number equals the file, so c starts as the square straight ahead.
  // If a White man stands there, c becomes a neighbouring square with a White man to capture, the
  // left one first.
  int c = pf;
  if (IsWhite(board->m_ucSquares[c])) {
    if (pf > 0 && IsWhite(board->m_ucSquares[pf - 1]))
      c = pf - 1;
    else if (pf < 7 && IsWhite(board->m_ucSquares[pf + 1]))
      c = pf + 1;
    else
      return false;
  }
  const int king = board->WhiteKingSquare();
  if (AreAligned(king, c)) return false;
  // A king beside the pawn simply takes it unless Black guards the pawn.
  if (KingDistance(king, square) == 1 && !IsSquareAttackedByBlack(board, pf, RankOf(square))) return false;
  const int m = board->m_LastMove.m_ucTo;
  if (!AreAligned(m, c)) return false;
  if (KingDistance(m, c) <= 1) {
    const TFigureCode pawn = board->m_ucSquares[square];
    // Lifting the pawn lets a line through its square reach c and keeps the pawn from counting as
    // a guard. It is restored before covered is tested.
    board->m_ucSquares[square] = EMPTY;
    const bool covered = IsSquareAttackedByBlack(board, FileOf(c), 0);
    board->m_ucSquares[square] = pawn;
    if (!covered) return false;
  }
  // From more than two steps away the king cannot come next to c in one move.
  if (KingDistance(king, c) > 2) return true;
  TShortSquareList common;
  GetCommonNeighbourSquares(king, c, &common);
  // Each square from which the king would touch c must be covered. With the king on d3 and c on e1
  // these are d2 and e2.
  for (const std::uint8_t q : common)
    if (!IsSquareAttackedByBlack(board, FileOf(q), RankOf(q))) return false;
  return true;
}

std::uint8_t IsBlackPawnAboutToPromote(const TChessboard* board) {
  // The White king on a first-rank square is a check, never a prize.
  const auto takes = [board](int from, int to) {
    const TFigureCode prize = board->m_ucSquares[to];
    return IsWhite(prize) && prize != WHITE_KING && PinRuleAllowsBlackMove(board, from, to);
  };
  for (int s = SECOND_RANK_FIRST; s <= SECOND_RANK_LAST; ++s) {
    const TFigureCode pawn = board->m_ucSquares[s];
    if (!IsBlackPawnCode(pawn)) continue;
    // Only the plain pawn code may push; the wider test above also admits the capture-only pawn,
    // which goes on to the captures.
    if (pawn == BLACK_PAWN && board->m_ucSquares[s - 8] == EMPTY && PinRuleAllowsBlackMove(board, s, s - 8)) return 1;
    // The file tests stop wrapping: 8 - 9 is off the board, and 15 - 7 is 8, on the second rank.
    if ((FileOf(s) > 0 && takes(s, s - 9)) || (FileOf(s) < 7 && takes(s, s - 7))) return 1;
  }
  return 0;
}
