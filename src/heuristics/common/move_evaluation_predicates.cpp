/*
 * Answers narrow yes/no and small-value questions about a position, mostly on hanging men,
 * pressure near the Black king, blocked men and what a king or minor piece move changed. Questions
 * about a move compare the board with its m_pParent chain and read m_LastMove, so those links must
 * be set first. The kept-blocked questions share the square array on the board, some trusting its
 * stored count and others scanning the full capacity. Most functions only report; the
 * hanging-piece test also stores an exchange square, the null move alters the copy it is given,
 * and the king-step test plays its move in the child slot.
 */
#include "heuristics/common/move_evaluation_predicates.h"

#include <algorithm>
#include <optional>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/square_scans.h"
#include "heuristics/common/black_figure_rings.h"
#include "heuristics/common/filter_context_inputs.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/key_white_figure_tracking.h"
#include "heuristics/common/white_attack_tests.h"
#include "predicates/capture_safety.h"
#include "predicates/kept_blocked_release.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/uncapturable_checks.h"

namespace {

using board_geometry::Sign;

using board_geometry::IsEdgeSquare;

// File test and rank test of one rook or queen against the king's lines.
bool BearsOnKingLine(const TChessboard* board, int square) {
  // The king's line is three files or three ranks wide: a man one file beside the king still bears
  // on it. The file is tried first, then the rank.
  const int file = FileOf(square), rank = RankOf(square);
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (std::abs(file - kf) <= 1) {
    // Distances up to two are settled here because the walk below starts two squares from the man
    // and would otherwise begin beyond its stopping square.
    if (std::abs(kr - rank) <= 2) return true;
    const int s = Sign(kr - rank);
    bool empty = true;
    // Squares directly next to the man and next to the king's rank are not examined. From rank 0
    // against a king on rank 7 the walk tests ranks 2 to 5.
    for (int r = rank + 2 * s; r != kr - s && r >= 0 && r <= 7; r += s)
      if (board->m_ucSquares[SquareAt(file, r)] != EMPTY) {
        empty = false;
        break;
      }
    // A blocked file ends in false: the ranks are at least three apart here, so the rank test that
    // follows fails.
    if (empty) return true;
  }
  if (std::abs(rank - kr) > 1) return false;
  if (std::abs(kf - file) <= 2) return true;
  const int s = Sign(kf - file);
  for (int f = file + 2 * s; f != kf - s && f >= 0 && f <= 7; f += s)
    if (board->m_ucSquares[SquareAt(f, rank)] != EMPTY) return false;
  return true;
}

// True when the queen is within two squares of the king, or when her diagonal toward him reaches a
// square of his ring with nothing in between.
bool QueenBearsOnKingDiagonal(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  if (KingDistance(square, king) <= 2) return true;
  const int df = board->m_cBlackKingFile - FileOf(square), dr = board->m_cBlackKingRank - RankOf(square);
  // Each ring square differs from the king's by at most one file and one rank, so a diagonal can
  // touch the ring only when the two distances differ by two or less. Offsets 5 and 3 qualify:
  // after four steps the queen stands beside the king. Neither offset can be zero past this line,
  // so the walk is truly diagonal.
  if (std::abs(std::abs(df) - std::abs(dr)) > 2) return false;
  const int sf = Sign(df), sr = Sign(dr);
  for (int f = FileOf(square) + sf, r = RankOf(square) + sr; OnBoard(f, r); f += sf, r += sr) {
    // The ring is tested before occupancy, so an occupied square beside the king still counts as
    // reached.
    if (KingDistance(SquareAt(f, r), king) <= 1) return true;
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
  return false;
}

// The man on p may go to s: no pin to its own king stops it.
bool MayMoveDespitePin(const TChessboard* board, int p, int s) {
  const TFigureCode code = board->m_ucSquares[p];
  return IsWhite(code) ? PinRuleAllowsWhiteMove(board, p, s) : PinRuleAllowsBlackMove(board, p, s);
}

}  // namespace

// Turns a copy into the position after a White pass. It refuses, leaving the copy untouched, when
// there is no parent, when White is in check there, or when no ply is left to spend.
bool MakeWhiteNullMoveUnlessInCheck(TChessboard* copy) {
  const TChessboard* parent = copy->m_pParent;
  if (parent == nullptr || parent->m_cWhiteKingChecker != CHECKER_NONE || copy->m_usPliesLeft == 0) return false;
  const int king = copy->WhiteKingSquare();
  // The pass is written as the king moving to its own square. No man moves, so the parent's
  // checker of the Black king stays valid and is carried over.
  copy->m_LastMove = MakeMove(king, king);
  --copy->m_usPliesLeft;
  StateOf(copy).m_Line.m_usPlyMaxValues[copy->m_usPliesLeft] = 0;
  copy->m_cBlackKingChecker = parent->m_cBlackKingChecker;
  return true;
}

// Only a lone queen, or a lone rook when White has no queen, is considered; two queens, or two
// rooks without a queen, give 0.
std::uint8_t ValueOfHangingWhiteHeavyPiece(TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  std::uint8_t q;
  std::uint8_t value;
  if (fc[FC_WHITE_QUEENS] == 1) {
    q = static_cast<std::uint8_t>(WhiteQueenSquare(board));
    value = 9;
  } else if (fc[FC_WHITE_QUEENS] == 0 && fc[FC_WHITE_ROOKS] == 1) {
    q = board->m_bWhiteListsValid ? board->m_ucWhiteRooks[0] : FirstSquareHolding(board, WHITE_ROOK);
    value = 5;
  } else {
    return 0;
  }
  // A square above 63 is no square, and a piece that has just arrived by the last move is not
  // reported.
  if (q > 63 || q == board->m_LastMove.m_ucTo) return 0;
  // With the Black king in check, taking the heavy piece counts only if that piece is the checker.
  if (board->m_cBlackKingChecker != CHECKER_NONE && board->m_cBlackKingChecker != q) return 0;
  const int qf = FileOf(q), qr = RankOf(q);
  bool hangs = false;
  // (a) a Black pawn diagonally above that may take.
  if (fc[FC_BLACK_PAWNS] > 0 && q < 48)
    for (const int df : {-1, 1}) {
      if (!OnBoard(qf + df, qr + 1)) continue;
      const int p = SquareAt(qf + df, qr + 1);
      if (IsBlackPawnCode(board->m_ucSquares[p]) && PinRuleAllowsBlackMove(board, p, q)) {
        hangs = true;
        break;
      }
    }
  // (b) a Black man reaches it while White does not guard it.
  std::uint8_t defender;
  if (!hangs && FindBlackDefenderOfSquare(board, qf, qr, &defender) != 0 && !IsSquareAttackedByWhite(board, qf, qr))
    hangs = true;
  if (!hangs) return 0;
  // Written only on a positive answer; after a return of 0 the field keeps its earlier content.
  HeuristicParameters(StateOf(board)).m_Filter.m_ucExchangeSquare = q;
  return value;
}

// A queen can add two, once for the file or rank and once for the diagonal, so the result may
// exceed the number of pieces.
std::uint8_t CountWhiteHeavyPiecesOnKingLines(const TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  if (fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS] == 0) return 0;
  std::uint8_t count = 0;
  const auto rook = [&](int s) { count += BearsOnKingLine(board, s) ? 1 : 0; };
  const auto queen = [&](int s) {
    count += BearsOnKingLine(board, s) ? 1 : 0;
    count += QueenBearsOnKingDiagonal(board, s) ? 1 : 0;
  };
  if (board->m_bWhiteListsValid) {
    for (int i = 0; i < std::min<int>(fc[FC_WHITE_ROOKS], 2); ++i) rook(board->m_ucWhiteRooks[i]);
    if (fc[FC_WHITE_QUEENS] > 0) queen(board->m_ucWhiteQueen);
  } else {
    for (const int s : board_geometry::kAllSquares)
      if (board->m_ucSquares[s] == WHITE_ROOK) rook(s);
    for (const int s : board_geometry::kAllSquares)
      if (board->m_ucSquares[s] == WHITE_QUEEN) queen(s);
  }
  return count;
}

// Scans the full capacity, not the stored count, and gives the lowest matching index, or 255 when
// there is none.
std::uint8_t FindKeptBlockedSquareIndex(const TChessboard* board, int square) {
  for (int i = 0; i < KEPT_BLOCKED_CAPACITY; ++i)
    if (board->m_ucKeptBlockedSquares[i] == square) return static_cast<std::uint8_t>(i);
  return NO_SQUARE;
}

// The first matching entry within the stored count decides; a later duplicate is not consulted.
bool IsKeptBlockedFigureTargetListed(const TChessboard* board, int square) {
  const int n = std::min<int>(StateOf(board).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, KEPT_BLOCKED_CAPACITY);
  for (int i = 0; i < n; ++i)
    if (board->m_ucKeptBlockedSquares[i] == square)
      return filter_inputs::IsKeptBlockedTargetListed(board, filter_inputs::KeptBlockedPairedTarget(board, i));
  return false;
}

bool IsForcedMateLevelAboveThree(const TChessboard* board) {
  return (board->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) != 0 && ForcedMateSettingsOf(board).m_cForcedMateLevel >= 4;
}

// Figures of either colour count, each judged by the pin rule of its own side.
bool IsSquareAttackedByUnpinnedKeptBlockedFigure(const TChessboard* board, int s) {
  const int n = std::min<int>(StateOf(board).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, KEPT_BLOCKED_CAPACITY);
  for (int i = 0; i < n; ++i) {
    const int p = board->m_ucKeptBlockedSquares[i];
    if (p > 63 || p == s || board->m_ucSquares[p] == EMPTY) continue;
    if (DoesFigureAttackSquare(board, s, p) && MayMoveDespitePin(board, p, s)) return true;
  }
  return false;
}

// Follows a Black pawn downward and returns false as soon as one route reaches rank 0. From 28 it
// may step to an empty 20, or capture a White man on 19 or 21 unless White also stands beside it
// on 27 or 29. Recursive calls pass false for pawnRequired, since the squares ahead hold no pawn
// yet, and each descends one rank, so the recursion ends. A false result can also mean that the
// required pawn is absent.
bool IsBlackPawnPathBlocked(const TChessboard* board, int s, bool pawnRequired) {
  if (pawnRequired && !IsBlackPawnCode(board->m_ucSquares[s])) return false;
  if (RankOf(s) == 0) return false;
  const int below = s - 8;
  if (board->m_ucSquares[below] == EMPTY && !IsBlackPawnPathBlocked(board, below, false)) return false;
  if (FileOf(s) != 0 && IsWhite(board->m_ucSquares[s - 9]) && !IsWhite(board->m_ucSquares[s - 1]) &&
      !IsBlackPawnPathBlocked(board, s - 9, false))
    return false;
  if (FileOf(s) == 7) return true;
  if (IsWhite(board->m_ucSquares[s - 7]) && !IsWhite(board->m_ucSquares[s + 1]))
    return IsBlackPawnPathBlocked(board, s - 7, false);
  return true;
}

// Spans two plies: node is the position before White's move, afterWhite the one after it, and
// board the one after Black's reply.
bool HasWhiteMoveUnblockedBlackPawn(TChessboard* board) {
  if (!(board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return false;
  TChessboard* afterWhite = board->m_pParent;
  if (afterWhite == nullptr || afterWhite->m_pParent == nullptr) return false;
  TChessboard* node = afterWhite->m_pParent;
  const TMove white = afterWhite->m_LastMove;
  // Captures by White are excluded, and so is a Black reply landing on the square White moved to.
  if (!white.IsNull() && node->m_ucSquares[white.m_ucTo] != EMPTY) return false;
  if (board->m_LastMove.m_ucTo == white.m_ucTo) return false;
  if (CanWhiteGiveUncapturableCheck(board) || HasSafeWhiteThreatMove(board)) return false;
  {
    // The key White figure takes no part in the capture test.
    std::uint8_t key[2] = {NO_SQUARE, 0};
    if (board->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) FindKeyWhiteFigure(board, key);
    const bool lifted = key[0] < 64 && IsWhite(board->m_ucSquares[key[0]]);
    std::optional<TCountedFigureLift> lift;
    if (lifted) lift.emplace(board, key[0]);
    for (const int s : board_geometry::kAllSquares) {
      const TFigureCode code = board->m_ucSquares[s];
      if (!IsBlack(code) || code == BLACK_KING) continue;
      if (!CanWhiteCaptureOnSquare(board, FileOf(s), RankOf(s))) continue;
      // A Black man that White could already capture before the move is ignored; one that has
      // become capturable since then makes the answer false.
      if (node->m_ucSquares[s] == code && CanWhiteCaptureOnSquare(node, FileOf(s), RankOf(s))) continue;
      return false;
    }
  }
  const int f = white.m_ucFrom;
  // The pawn must stand directly above the square White left, such as 35 for a move from 27; the
  // limit of 48 keeps f + 8 on the board.
  return f < 48 && IsBlackPawnCode(board->m_ucSquares[f + 8]) &&
         !IsSquareCapturableByBlackWithout(board, FileOf(f), RankOf(f), board->m_LastMove.m_ucTo) &&
         DoesMoveUnblockListedFigure(board, f + 8, f) != 0;
}

// Applies only when the last move took the Black king from an inner square to the edge. It returns
// the highest value, not the sum, among pieces beside his old square that he no longer touches,
// White attacks and no other Black man covers. After a step from 9 to 8, a piece on 18 can
// qualify, but one on 16 is still beside him.
std::uint8_t ValueOfBlackFigureAbandonedByKing(const TChessboard* board) {
  const TMove last = board->m_LastMove;
  const int now = board->BlackKingSquare();
  if (board->m_pParent == nullptr || last.m_ucTo != now || IsEdgeSquare(last.m_ucFrom) || !IsEdgeSquare(now)) return 0;
  const int of = FileOf(last.m_ucFrom), orr = RankOf(last.m_ucFrom);
  std::uint8_t best = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (!OnBoard(of + df, orr + dr)) continue;
      const int s = SquareAt(of + df, orr + dr);
      const TFigureCode code = board->m_ucSquares[s];
      if (!IsBlack(code) || KindOf(code) == KIND_PAWN || code == BLACK_KING || KingDistance(s, now) <= 1) continue;
      if (!IsSquareAttackedByWhite(board, FileOf(s), RankOf(s)) ||
          IsSquareAttackedByBlackWithoutKing(board, FileOf(s), RankOf(s)))
        continue;
      best = std::max(best, FigureValueByType[KindOf(code)]);
    }
  return best;
}

// Returns 0 as well when another Black man covers the target square, when no child slot is
// available, or when the step cannot be made.
std::uint8_t ValueLostByBlackKingStepToEdge(TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  if (!IsEdgeSquare(s) || KingDistance(s, board->BlackKingSquare()) != 1 ||
      IsSquareAttackedByBlackWithoutKing(board, file, rank))
    return 0;
  TChessboard* step = CopyIntoChildSlot(board);
  if (step == nullptr) return 0;
  TMove move = MakeMove(board->BlackKingSquare(), s);
  if (MakeBlackMove(step, move, false) != MAKE_MOVE_MADE) return 0;
  return ValueOfBlackFigureAbandonedByKing(step);
}

// The minor piece must have been uncovered by Black on its old square and be covered on the new
// one.
bool HasBlackMinorPieceLeftEdge(const TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  const TMove last = board->m_LastMove;
  if (parent == nullptr || last.IsNull() || !IsEdgeSquare(last.m_ucFrom) || IsEdgeSquare(last.m_ucTo)) return false;
  const TFigureCode code = board->m_ucSquares[last.m_ucTo];
  if (code != BLACK_BISHOP && code != BLACK_KNIGHT) return false;
  if (IsSquareAttackedByBlack(parent, FileOf(last.m_ucFrom), RankOf(last.m_ucFrom)) ||
      !IsSquareAttackedByBlack(board, FileOf(last.m_ucTo), RankOf(last.m_ucTo)))
    return false;
  if (code == BLACK_KNIGHT) return true;
  const auto freeDiagonals = [](const TChessboard* b, int s) {
    int n = 0;
    for (const int df : {-1, 1})
      for (const int dr : {-1, 1})
        if (OnBoard(FileOf(s) + df, RankOf(s) + dr) &&
            !IsBlack(b->m_ucSquares[SquareAt(FileOf(s) + df, RankOf(s) + dr)]))
          ++n;
    return n;
  };
  // A knight needs no more than that, but a bishop must also go from exactly one open diagonal
  // neighbour to at least two. White men count as open, so a bishop on 2 with a Black man on 9
  // alone has one, 11.
  return freeDiagonals(parent, last.m_ucFrom) == 1 && freeDiagonals(board, last.m_ucTo) > 1;
}

// The ring tested follows the way the piece moves; a knight ignores route, and pawns, kings, White
// men and empty squares give false.
bool IsBlackFigureBoxedIn(TChessboard* board, int square, bool kingCounts, bool route) {
  const int f = FileOf(square), r = RankOf(square);
  switch (board->m_ucSquares[square]) {
    case BLACK_BISHOP:
      return IsSquareDiagonalRingOfBlackMen(board, f, r, kingCounts, false, route);
    case BLACK_ROOK:
      return IsSquareOrthogonalRingOfBlackMen(board, f, r, kingCounts, route);
    case BLACK_QUEEN:
      return IsSquareRingOfBlackMen(board, f, r, kingCounts, route);
    case BLACK_KNIGHT:
      return IsSquareSurroundedByBlackMen(board, f, r, kingCounts);
    default:
      return false;
  }
}

bool IsSquareGuardedByUnpinnedMarkedMan(const TChessboard* board, int square) {
  for (const std::uint8_t from : board->m_ucKeptBlockedSquares) {
    // The whole array is read regardless of the stored count, so unused entries must be filtered
    // before they index the board.
    if (from >= 64 || from == square) continue;
    const TFigureCode code = board->m_ucSquares[from];
    if (code == EMPTY || !DoesFigureAttackSquare(board, square, from)) continue;
    if (IsWhite(code) ? PinRuleAllowsWhiteMove(board, from, square) : PinRuleAllowsBlackMove(board, from, square))
      return true;
  }
  return false;
}
