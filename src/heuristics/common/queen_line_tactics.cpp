/*
 * Tests White's tactical chances along lines and picks forcing moves for further search. The queen
 * tests scan outwards from the Black king for a man to win, and the line-opening test scans
 * outwards from a given square for a White screen with a slider behind it. Checks are filtered by
 * whether Black can meet them at once. The candidate collector plays each listed move on the
 * board's child slot and then applies the threat and boxing tests to that child.
 */
#include "heuristics/common/queen_line_tactics.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_lift.h"
#include "heuristics/common/heuristic_parameters.h"
#include "predicates/attack_after_move.h"
#include "predicates/black_mobility.h"
#include "predicates/black_reply_mate_probes.h"
#include "predicates/capture_safety.h"
#include "predicates/check_geometry.h"
#include "predicates/legal_mobility.h"
#include "predicates/mate_threat_tests.h"
#include "predicates/material_judgements.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defence_lines.h"
#include "predicates/white_checking_moves.h"
#include "search/pawn_advance_mate_search.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr std::uint16_t kForcingPlyCap = 7;

using board_geometry::AreCollinear;

// The queen on q takes the Black man on m and keeps it.
bool QueenWinsMan(TChessboard* board, int q, int m) {
  if (board_geometry::LineKind(q, m) == 0 || !board_geometry::IsWalkClear(board, q, m)) return false;
  // A pinned queen may still capture along the line through its own king.
  if (IsPinnedToWhiteKing(board, FileOf(q), RankOf(q)) && !AreCollinear(board->WhiteKingSquare(), q, m)) return false;
  // The queen is lifted from q, since its departure can open a line for a Black recapture.
  return !IsSquareCapturableByBlackWithout(board, FileOf(m), RankOf(m), q);
}

// Walks the eight rays from the Black king and considers the first man on each if it is Black. The
// caller's functor applies the given test to its queen or queens; the first man won in ray order
// is returned. With White in check the answer is NO_SQUARE.
template <class TQueens>
std::uint8_t FindBlackManWonBy(TChessboard* board, TQueens forEachQueen) {
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return NO_SQUARE;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int m = board_geometry::FirstManOnRay(board, kf, kr, df, dr);
      if (m < 0 || !IsBlack(board->m_ucSquares[m])) continue;
      if (forEachQueen([&](int q) { return QueenWinsMan(board, q, m); })) return static_cast<std::uint8_t>(m);
    }
  return NO_SQUARE;
}

int Material(const TChessboard* board, bool white) {
  int sum = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (c != EMPTY && IsWhite(c) == white && KindOf(c) != KIND_KING) sum += FigureValueByType[KindOf(c)];
  }
  return sum;
}

// Compares whole codes, so the king and every pawn code are refused.
bool IsBlackPiece(TFigureCode code) {
  return code == BLACK_BISHOP || code == BLACK_ROOK || code == BLACK_QUEEN || code == BLACK_KNIGHT;
}

// The man White's move took (a pawn en passant), EMPTY for none.
TFigureCode CapturedBy(const TChessboard* before, TMove move) {
  const TFigureCode there = before->m_ucSquares[move.m_ucTo];
  if (there != EMPTY || move.IsNull()) return there;
  // A White pawn that changes file onto an empty square has captured en passant, so the man taken
  // is not on the to-square.
  const bool enPassant =
      before->m_ucSquares[move.m_ucFrom] == WHITE_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo);
  return enPassant ? BLACK_PAWN : EMPTY;
}

// White to move: White could take one of Black's queens.
bool CouldWhiteTakeBlackQueen(TChessboard* board) {
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == BLACK_QUEEN && CanWhiteCaptureOnSquare(board, FileOf(s), RankOf(s))) return true;
  return false;
}

// Asks for a mate-in-one threat by default. The mate-in-two test replaces it for a capture that
// leaves White a queen or rook and Black at most four pieces, provided Black cannot recapture.
bool PassesThreatTest(TChessboard* board, TChessboard* child, TMove move) {
  const TFigureCode taken = CapturedBy(board, move);
  const std::uint8_t* c = child->m_ucFigureCounts;
  const bool weighed = taken != EMPTY && c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] > 0 &&
                       c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] <= 4;
  if (!weighed) return ThreatensMateInOne(child);
  // Taking a man worth 3 or less while a Black queen could be taken instead keeps the stricter
  // test. The queen question is put to the board before the move.
  if (FigureValueByType[KindOf(taken)] <= 3 && CouldWhiteTakeBlackQueen(board)) return ThreatensMateInOne(child);
  const int t = move.m_ucTo;
  if (CanBlackCaptureOnSquare(child, FileOf(t), RankOf(t))) return ThreatensMateInOne(child);
  return ThreatensMateInTwo(child);
}

bool IsQuietBoxingMove(TChessboard* board, TChessboard* child, TMove move) {
  if (child->m_usPliesLeft <= 2 || Material(child, true) <= Material(child, false)) return false;
  int f;
  {
    // The king is lifted so that it does not shield the squares behind it from White's sliders.
    // The inner block ends the lift before the tests below, which need the king back on the board.
    const TSquareLift king(child, child->BlackKingSquare());
    f = CountBlackKingFlightSquares(child);
  }
  const TFigureCode taken = CapturedBy(board, move);
  const int c = IsBlackPiece(taken) || (taken == BLACK_PAWN && CanBlackPawnPromote(child, move.m_ucTo)) ? 1 : 0;
  // A quiet move must leave the king no flight square; taking a piece, or a pawn that passes the
  // promotion test, allows one.
  if (f > c || FindEnPriseWhitePiece(child) != NO_SQUARE) return false;
  // With no flight square Black must have no move at all after a White pass; with the one allowed,
  // Black must have a move.
  return CanBlackMoveAfterWhitePass(child) == (f != 0);
}

// The White slider a White move uncovers against the Black king; -1 none.
int DiscoveringSlider(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  // En passant clears two squares at once, so the single-line scan below would not be enough.
  if (board->m_ucSquares[from] == WHITE_PAWN && FileOf(from) != FileOf(to) && board->m_ucSquares[to] == EMPTY) {
    const std::uint8_t s = FindEnPassantDiscoveredCheck(board, move);
    return s < 64 ? s : -1;
  }
  const int king = board->BlackKingSquare();
  const board_geometry::TLineStep line = board_geometry::LineFromTo(king, from);
  if (line.step == 0 || !board_geometry::IsWalkClear(board, king, from)) return -1;
  const board_geometry::TLineStep moved = board_geometry::LineFromTo(king, to);
  // A man that stays on the same ray from the king keeps the line closed, as when it goes from e5
  // to e6 with the king on e8.
  if (moved.step == line.step) return -1;
  const int df = Sign(FileOf(from) - FileOf(king)), dr = Sign(RankOf(from) - RankOf(king));
  const int beyond = board_geometry::FirstManOnRay(board, FileOf(from), RankOf(from), df, dr);
  if (beyond < 0) return -1;
  const TFigureCode slider = df == 0 || dr == 0 ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
  const TFigureCode code = board->m_ucSquares[beyond];
  // The code must hold all bits of the combined mask. With the king on e8, a knight going from e5
  // to d3 and a rook on e1, the result is e1.
  return IsWhite(code) && (code & slider) == slider ? beyond : -1;
}

// Black refutes the check at once: the slider is attacked after the move,
// or the checking man is taken, or it stands unguarded beside the king.
bool IsCheckSimplyMet(TChessboard* board, TMove move) {
  const int slider = DiscoveringSlider(board, move);
  // When a slider is uncovered, its square alone decides and the moved man is not examined.
  if (slider >= 0) return IsSquareAttackedByBlackAfterMove(board, FileOf(slider), RankOf(slider), move);
  const int to = move.m_ucTo;
  // The mover is off its old square during the tests below, so lines through that square are open
  // to both sides.
  const TSquareLift mover(board, move.m_ucFrom);
  std::uint8_t attacker;
  if (FindUnpinnedBlackAttacker(board, FileOf(to), RankOf(to), &attacker)) return true;
  if (KingDistance(to, board->BlackKingSquare()) != 1) return false;
  // The king is lifted too, because it could hide a White defender standing behind it. Without any
  // defender the king can take the checking man.
  const TSquareLift king(board, board->BlackKingSquare());
  std::uint8_t defender;
  return !FindWhiteDefenderOfSquare(board, FileOf(to), RankOf(to), &defender);
}

}  // namespace

std::uint8_t FindBlackManWonByQueen(TChessboard* board) {
  const int q = board->m_ucWhiteQueen;
  // The bound turns away a stored value that is not a board square, so no test runs without a
  // queen.
  return FindBlackManWonBy(board, [q](auto wins) { return q < 64 && wins(q); });
}

std::uint8_t FindBlackManWonByAnyQueen(TChessboard* board) {
  return FindBlackManWonBy(board, [board](auto wins) {
    for (const int q : board_geometry::kAllSquares)
      if (board->m_ucSquares[q] == WHITE_QUEEN && wins(q)) return true;
    return false;
  });
}

// Looks along the eight rays for a White man with a matching White slider next behind it, then
// asks whether the front man can leave the line. For h7, a knight on f5 before a bishop on d3
// qualifies. What stands on the square itself plays no part.
bool CanWhiteOpenLineToSquare(TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int screen = board_geometry::FirstManOnRay(board, f, r, df, dr);
      if (screen < 0 || !IsWhite(board->m_ucSquares[screen])) continue;
      const int behind = board_geometry::FirstManOnRay(board, FileOf(screen), RankOf(screen), df, dr);
      if (behind < 0) continue;
      const TFigureCode slider = df == 0 || dr == 0 ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
      const TFigureCode code = board->m_ucSquares[behind];
      if (!IsWhite(code) || (code & slider) != slider) continue;
      if (CanWhiteFigureMoveOffLine(board, FileOf(screen), RankOf(screen), df, dr)) return true;
    }
  return false;
}

bool WasQueenPromotedRecently(const TChessboard* board) {
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) return false;
  if (HeuristicParameters(StateOf(board)).m_ReplyChecks.m_bPromotionForcedAtStart) return false;
  // White's moves are the last moves of the boards with Black to move.
  const TChessboard* b = board->IsWhiteToMove() ? board->m_pParent : board;
  // Covers White's last three moves, two plies apart; a missing ancestor ends the walk early.
  for (int i = 0; i < 3 && b != nullptr; ++i) {
    if (!b->m_LastMove.IsNull() && b->m_LastMove.PromotionKind() == KIND_QUEEN) return true;
    b = b->m_pParent != nullptr ? b->m_pParent->m_pParent : nullptr;
  }
  return false;
}

bool HasWhiteForcingMoveAgainstSingleDefence(TChessboard* board) {
  // The cap lies between 2 and 7 once the next line is passed, so the pawn-advance search gets 0
  // to 5 plies. Twenty plies left give 7, and thus 5.
  const int cap = board->m_usPliesLeft < kForcingPlyCap ? board->m_usPliesLeft : kForcingPlyCap;
  if (cap <= 1) return false;
  TMove checks[MAX_MOVES];
  const int n = GenerateWhiteCheckingMoves(board, checks);
  return SomeWhiteMoveLeavesSingleDefence(
      board, checks, n, [board](const TMove& check) { return IsCheckSimplyMet(board, check); },
      [cap](TChessboard* after) { return FindMateByPawnAdvances(after, cap - 2); });
}

// Keeps moves that give check, leave Black a single legal reply, or pass the threat or boxing
// test. At most one entry is written per listed move, so out needs room for the whole list.
std::uint8_t CollectSweepingRookCandidates(TChessboard* board, TMove* out) {
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  std::uint8_t written = 0;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    // Without a child board the loop stops, and the moves gathered so far are still returned.
    if (child == nullptr) break;
    // Make-move works on a copy, so the tests and the output use the list entry as it was
    // generated.
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    const bool take = child->m_cBlackKingChecker != CHECKER_NONE || BlackHasExactlyOneLegalMove(child) ||
                      PassesThreatTest(board, child, moves[i]) || IsQuietBoxingMove(board, child, moves[i]);
    if (take) out[written++] = moves[i];
  }
  return written;
}
