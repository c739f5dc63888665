/*
 * Tests single positions for a mate search node and hands out White's moves one man at a time,
 * with the caller holding the cursor between calls. The tests for promotion and for a king's
 * flight change the board for a trial and put it back themselves, so they take it non-const. Those
 * that read pattern lists from the search context give false when there is no context.
 * BuildKingMirrorSquares relies on CanBlackKingFleeWithQueenOn to drop queen squares that leave
 * the king a way out.
 */
#include "predicates/generic_node_predicates.h"

#include <initializer_list>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/evasions.h"
#include "board/figure_first_steps.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "predicates/legal_mobility.h"
#include "predicates/root_piece_tracking.h"
#include "predicates/side_move_lists.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// Lies outside 0 to 63, so it can't be mistaken for a square.
constexpr std::uint8_t NONE = 255;
constexpr TFigureCode QUEEN_AND_NOTHING = WHITE_QUEEN;  // codes summing to 0x4C
constexpr TFigureCode ROOK_AND_NOTHING = BLACK_ROOK;    // codes summing to 0x88

using board_geometry::IsEdgeSquare;

// A man on the square may be pinned to the Black king: off the edges, or on
// the edge line the king stands on.
bool IsPinnable(const TChessboard* board, int square) {
  // A pin needs a square beyond the man on the line from the king. From an edge square the line
  // goes on only along that edge: a man on h5 may be pinned to a king on h8, but not to one on e8.
  const int f = FileOf(square), r = RankOf(square);
  if (!IsEdgeSquare(f, r)) return true;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  return ((f == 0 || f == 7) && kf == f) || ((r == 0 || r == 7) && kr == r);
}

bool EmptyBetween(const TChessboard* board, int a, int b) { return a == b || board_geometry::IsWalkClear(board, a, b); }

}  // namespace

bool GenerateNextWhitePieceMoves(const TChessboard* board, TMove* moves, std::uint8_t* count, int* cursor) {
  // Here the number is added to count, so count must hold a starting value on entry; the cursor is
  // neither read nor moved.
  if (board->m_cWhiteKingChecker != CHECKER_NONE) {
    *count = static_cast<std::uint8_t>(*count + GenerateWhiteEvasions(board, moves));
    return false;
  }
  for (int s = *cursor; s < 64; ++s) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    const std::uint8_t n = GenerateWhiteFigureMoves(board, s, moves);
    // Men without moves are passed over within the same call, so true means at least one move was
    // written. With a shut-in rook on a1 and a knight on b1 that has two moves, cursor 0 gives
    // count 2 and cursor 2.
    if (n == 0) continue;
    *count = n;
    *cursor = s + 1;
    return true;
  }
  *cursor = 64;
  // At the end of the men, count keeps the value it had on entry.
  return false;
}

bool IsTrackedPawnPathFree(const TChessboard* board, int square) {
  if (board->m_pSearchContext == nullptr) return false;
  for (const std::uint8_t root :
       board->m_pSearchContext->m_State->m_HeuristicLine.m_SeaSnakeLine->m_SeaSnakeLists.m_RootWhitePawns) {
    const std::uint8_t pawn = CurrentSquareOfRootPiece(board, root);
    if (pawn > 63 || Abs(FileOf(pawn) - FileOf(square)) > 1) continue;
    const int f = FileOf(pawn);
    bool free = true;
    for (int r = RankOf(pawn) + 1; r <= 7 && free; ++r) {
      const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
      if (code != EMPTY && code != WHITE_KING) free = false;
      // A Black pawn attacks the rank below it, so one beside the first step bears only on the
      // square the pawn is leaving. For a pawn on e4, a Black pawn on d5 is ignored, while one on
      // d6 attacks e5 and blocks the path.
      if (free && r > RankOf(pawn) + 1)
        for (const int df : {-1, 1})
          if (OnBoard(f + df, r) && board->m_ucSquares[SquareAt(f + df, r)] == BLACK_PAWN) free = false;
    }
    if (free) return true;
  }
  return false;
}

bool HasWhitePawnSafePromotion(TChessboard* board) {
  const int king = board->BlackKingSquare();
  const auto safe = [&](int pawn, int target) {
    if (KingDistance(target, king) <= 1) return false;
    // The pawn is lifted so that lines through its square open: a Black rook on e2 reaches e8 once
    // the pawn has left e7.
    board->m_ucSquares[pawn] = EMPTY;
    const bool attacked = IsSquareAttackedByBlackWithoutKing(board, FileOf(target), RankOf(target));
    board->m_ucSquares[pawn] = WHITE_PAWN;
    return !attacked;
  };
  for (int s = A7; s <= H7; ++s)
    if (board->m_ucSquares[s] == WHITE_PAWN && board->m_ucSquares[s + 8] == EMPTY && safe(s, s + 8)) return true;
  for (int s = A7; s <= H7; ++s) {
    if (board->m_ucSquares[s] != WHITE_PAWN) continue;
    for (const int df : {-1, 1}) {
      // Without this test the index would wrap: from a7 (48) the left capture gives 55, which is
      // h7.
      if (!OnBoard(FileOf(s) + df, 7)) continue;
      const int t = s + 8 + df;
      if (IsBlack(board->m_ucSquares[t]) && safe(s, t)) return true;
    }
  }
  return false;
}

// Returning 0 for none is unambiguous, because a man on the corner a1 has no square beyond it to
// be pinned from.
std::uint8_t FindPinnedBlackPieceOnRank(const TChessboard* board, int square) {
  const int kf = board->m_cBlackKingFile;
  const int f0 = FileOf(square), r = RankOf(square);
  if (f0 == kf) return 0;
  const int step = Sign(kf - f0);
  // The walk goes on past the king's file to the edge. From b4 with the king on e6, the first man
  // may be on g4, which is on a diagonal of the king.
  for (int f = f0 + step; f >= 0 && f <= 7; f += step) {
    const int s = SquareAt(f, r);
    const TFigureCode code = board->m_ucSquares[s];
    if (code == EMPTY) continue;
    if (!IsBlack(code) || code == BLACK_KING) return 0;
    const int king = board->BlackKingSquare();
    const int df = f - kf, dr = r - board->m_cBlackKingRank;
    const bool onLine = dr != 0 && (df == 0 || Abs(df) == Abs(dr));
    if (!onLine || s == king || !IsPinnable(board, s) || !IsPinnedToBlackKing(board, f, r)) return 0;
    return static_cast<std::uint8_t>(s);
  }
  return 0;
}

TKingMirrorSquares* BuildKingMirrorSquares(TChessboard* board, TKingMirrorSquares* record, int square) {
  // An early return writes only these three fields, so the queen squares may be read only when
  // m_ucGiven is not 255, and the rook squares only when m_ucMirror is not 255.
  record->m_ucFlag = 0;
  record->m_ucMirror = NONE;
  record->m_ucGiven = NONE;
  const int king = board->BlackKingSquare();
  const int kf = FileOf(king), kr = RankOf(king), af = FileOf(square), ar = RankOf(square);
  if (square == king || Abs(af - kf) != Abs(ar - kr)) return record;
  // With the king on g8 and the square e6, the mirror is c4 and the queen squares are g4 and c8.
  const int mf = 2 * af - kf, mr = 2 * ar - kr;
  if (!OnBoard(mf, mr)) return record;
  const int m = SquareAt(mf, mr);
  if (IsWhite(board->m_ucSquares[m]) || !EmptyBetween(board, m, square)) return record;
  record->m_ucGiven = static_cast<std::uint8_t>(square);
  const int q1 = SquareAt(kf, mr), q2 = SquareAt(mf, kr);
  // A queen square is kept when its lines to the square, the mirror and the king are all open and
  // a queen there leaves the king no flight.
  const auto keeps = [&](int q) {
    return !IsWhite(board->m_ucSquares[q]) && EmptyBetween(board, square, q) && EmptyBetween(board, q, m) &&
           EmptyBetween(board, q, king) && !CanBlackKingFleeWithQueenOn(board, q);
  };
  record->m_ucQueenSquare1 = keeps(q1) ? static_cast<std::uint8_t>(q1) : NONE;
  record->m_ucQueenSquare2 = keeps(q2) ? static_cast<std::uint8_t>(q2) : NONE;
  // Towards the king from the square: the first Black man.
  const int step = 8 * Sign(kr - ar) + Sign(kf - af);
  // The walk ends because the square and the king share a diagonal. White men are passed over, and
  // a first Black man other than a rook leaves the mirror at 255. In the example above, a rook on
  // f7 gives g7 and f8.
  for (int s = square + step; s != king; s += step) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code)) continue;
    if (code == BLACK_ROOK) {
      record->m_ucMirror = static_cast<std::uint8_t>(m);
      record->m_ucRookSquare = static_cast<std::uint8_t>(s);
      record->m_ucRookRankOnKingFile = static_cast<std::uint8_t>(SquareAt(kf, RankOf(s)));
      record->m_ucRookFileOnKingRank = static_cast<std::uint8_t>(SquareAt(FileOf(s), kr));
    }
    break;
  }
  if (record->m_ucQueenSquare1 == NONE && record->m_ucQueenSquare2 == NONE) record->m_ucMirror = NONE;
  return record;
}

bool CanBlackKingFleeWithQueenOn(TChessboard* board, int square) {
  // The queen's square is used as an index below, so the board must have a White queen.
  const int queen = board->m_ucWhiteQueen;
  const TChessboard saved = *board;
  board->m_ucSquares[square] = WHITE_QUEEN;
  // When the queen already stands on the square, clearing it would remove her from the trial.
  if (queen != square) board->m_ucSquares[queen] = EMPTY;
  board->m_ucWhiteQueen = static_cast<std::uint8_t>(square);
  bool flees = false;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int df = -1; df <= 1 && !flees; ++df)
    for (int dr = -1; dr <= 1 && !flees; ++dr) {
      const int f = kf + df, r = kr + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      // An adjacent White man that White does not protect counts as a flight square, the trial
      // queen included.
      flees = !IsBlack(board->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByWhite(board, f, r);
    }
  *board = saved;
  return flees;
}

bool CanBlackPawnCaptureWhitePiece(const TChessboard* board) {
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  for (int s = A2; s < 64; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    for (const int df : {-1, 1}) {
      if (!OnBoard(FileOf(s) + df, RankOf(s) - 1)) continue;
      const int t = s - 8 + df;
      // The target must hold a White man, so an en passant capture is not found here.
      if (IsWhite(board->m_ucSquares[t]) && PinRuleAllowsBlackMove(board, s, t)) return true;
    }
  }
  return false;
}

bool CanBlackPawnReleaseTrackedPiece(TChessboard* board) {
  if (board->m_pSearchContext == nullptr || board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  const TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  const int listed = state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  if (listed == 0) return false;
  for (int i = 0; i < listed && i < 8; ++i) {
    const int s = state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i];
    if (s > 63) continue;
    const TFigureCode code = board->m_ucSquares[s];
    // The step walk is used in reverse: it asks not whether the figure can go to a square but
    // whether a Black pawn there can leave it. For a listed knight on g8, a movable pawn on e7 is
    // enough.
    const auto pawnFrees = [&](int f, int r) {
      const int p = SquareAt(f, r);
      return board->m_ucSquares[p] == BLACK_PAWN && CanBlackPawnMoveLegally(board, p);
    };
    if (IsBlack(code) && AnyFirstStepOfFigure(code, s, pawnFrees)) return true;
  }
  return false;
}

bool MatchesZugzwangTrianglePattern(const TChessboard* board, const TZugzwangTrianglePattern& pattern) {
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] != 1 || board->m_ucFigureCounts[FC_BLACK_ROOKS] == 0) return false;
  const auto listed = [](const std::uint8_t* squares, int n, int s) {
    for (int i = 0; i < n; ++i)
      if (squares[i] == s) return true;
    return false;
  };
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode now = board->m_ucSquares[s], then = pattern.m_ucReference[s];
    if (now == then) continue;
    // Black pawns may have gone from or come to any square, except that the queen on a reference
    // pawn's square still counts as a difference.
    if (then == BLACK_PAWN && now != WHITE_QUEEN) continue;
    if (then != BLACK_PAWN && now == BLACK_PAWN) continue;
    const int sum = now + then;
    // The sum is the same whichever board has the queen, so it covers the square she left and the
    // one she reached. If she went from c3 to d4, both must be listed.
    if (sum == QUEEN_AND_NOTHING && listed(pattern.m_ucQueenSquares, 4, s)) continue;
    if (sum == ROOK_AND_NOTHING && listed(pattern.m_ucRookSquares, 3, s)) continue;
    return false;
  }
  return true;
}
