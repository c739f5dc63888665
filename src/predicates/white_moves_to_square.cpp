/*
 * Works backwards from one target square to the White men that can land there, in two strengths.
 * ListLegalWhiteMovesToSquare weighs check, pins and king safety itself;
 * GenerateWhiteMovesToSquare lists candidates only, from the piece lists or from a scan of the
 * rays, and leaves illegal ones to make-move. They also treat en passant differently: the first is
 * asked for the landing square, the second for the square of the pawn to be taken.
 * ListWhiteKingStepsUnmaskingLine stands apart and lists king steps that open a line behind him.
 */
#include "predicates/white_moves_to_square.h"

#include <initializer_list>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/knight_tables.h"
#include "board/move_list_writer.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/line_exposure.h"
#include "predicates/white_pin_freeze.h"

namespace {

using board_geometry::AreAligned;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

// Moves beyond the capacity are dropped without notice, and Count reports just those stored, so a
// caller can read exactly that many entries.
class TMoveWriter {
 public:
  TMoveWriter(TMove* out, int capacity) : m_pOut(out), m_iCapacity(capacity) {}
  void Add(int from, int to, int promotion = 0) {
    if (m_iCount >= m_iCapacity) return;
    m_pOut[m_iCount].m_ucFrom = static_cast<std::uint8_t>(from);
    m_pOut[m_iCount].m_ucTo = static_cast<std::uint8_t>(to);
    m_pOut[m_iCount].m_ucPromotion = static_cast<std::uint8_t>(promotion);
    ++m_iCount;
  }
  // A pawn move: the four promotions on the last rank.
  void AddPawn(int from, int to) {
    if (RankOf(to) == 7) {
      for (const std::uint8_t kind : PromotionKinds) Add(from, to, kind);
    } else {
      Add(from, to);
    }
  }
  std::uint8_t Count() const { return static_cast<std::uint8_t>(m_iCount); }

 private:
  TMove* m_pOut;
  int m_iCapacity;
  int m_iCount = 0;
};

// The White king may step onto the square: next to it and, with the king
// lifted, not attacked by Black.
bool KingMayStepTo(TChessboard* board, int king, int target) {
  return KingDistance(king, target) == 1 &&
         !IsSquareAttackedByBlackOrKingVacating(board, FileOf(target), RankOf(target), king);
}

void AddSliderIfFree(const TChessboard* board, TMoveWriter& out, int from, int target) {
  if (PinRuleAllowsWhiteMove(board, from, target) && IsWalkClear(board, from, target)) out.Add(from, target);
}

using board_geometry::OnOneDiagonal;
using board_geometry::OnOneFileOrRank;

void AddSliders(const TChessboard* board, TMoveWriter& out, int target) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  // The lists offer one queen square and are read for at most two bishops and two rooks, so they
  // serve only while the board marks them valid; otherwise the rays are scanned from the target.
  if (board->m_bWhiteListsValid) {
    if (c[FC_WHITE_QUEENS] > 0 && AreAligned(board->m_ucWhiteQueen, target) && board->m_ucWhiteQueen != target)
      AddSliderIfFree(board, out, board->m_ucWhiteQueen, target);
    for (int i = 0; i < c[FC_WHITE_BISHOPS] && i < 2; ++i)
      if (OnOneDiagonal(board->m_ucWhiteBishops[i], target))
        AddSliderIfFree(board, out, board->m_ucWhiteBishops[i], target);
    for (int i = 0; i < c[FC_WHITE_ROOKS] && i < 2; ++i)
      if (OnOneFileOrRank(board->m_ucWhiteRooks[i], target))
        AddSliderIfFree(board, out, board->m_ucWhiteRooks[i], target);
    return;
  }
  const int f = FileOf(target);
  const int r = RankOf(target);
  // The first man of each ray from the target, a slider of the ray's kind.
  const auto addSliders = [&](const auto& steps, TFigureCode slider) {
    for (const TStep& d : steps) {
      const int s = board_geometry::FirstManOnRay(board, f, r, d.df, d.dr);
      if (s >= 0 && (board->m_ucSquares[s] & slider) == slider && PinRuleAllowsWhiteMove(board, s, target))
        out.Add(s, target);
    }
  };
  if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] > 0) addSliders(DIAGONAL_STEPS, WHITE_BISHOP_OR_QUEEN);
  if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] > 0) addSliders(LINE_STEPS, WHITE_ROOK_OR_QUEEN);
}

void AddPawns(TChessboard* board, TMoveWriter& out, int target) {
  const int f = FileOf(target);
  const int r = RankOf(target);
  // No White pawn can land below rank index 2, and leaving early also keeps the subtractions below
  // from running under square 0.
  if (r < 2 || board->m_ucFigureCounts[FC_WHITE_PAWNS] == 0) return;
  const std::uint8_t* sq = board->m_ucSquares;
  const TFigureCode onTarget = sq[target];
  if (onTarget == EMPTY) {
    // A pawn right behind the target is the only one that can push there. The double step needs
    // that square empty: for target 28, square 20 is empty and the pawn stands on 12.
    if (sq[target - 8] == WHITE_PAWN) {
      if (PinRuleAllowsWhiteMove(board, target - 8, target)) out.AddPawn(target - 8, target);
    } else if (r == 3 && sq[target - 8] == EMPTY && sq[target - 16] == WHITE_PAWN) {
      if (PinRuleAllowsWhiteMove(board, target - 16, target)) out.Add(target - 16, target);
    }
    // Taking en passant on 44 needs Black's last move to be 52 to 36, with a White pawn on 35 or
    // 37. In the checker branch of ListLegalWhiteMovesToSquare the Black pawn fills target - 8, so
    // neither push above can fire and only this capture results.
    const TMove last = board->m_LastMove;
    if (r == 5 && last.m_ucFrom == target + 8 && last.m_ucTo == target - 8 && sq[target - 8] == BLACK_PAWN) {
      for (const int from : {target - 9, target - 7}) {
        // Without this the arithmetic wraps round the edge of the board: 40 - 9 is 31, a square on
        // the h-file.
        if ((from == target - 9 && f == 0) || (from == target - 7 && f == 7)) continue;
        if (sq[from] != WHITE_PAWN) continue;
        // This capture empties two squares at once, the pawn's own and the taken pawn's, so the
        // exposure test is given both instead of using the ordinary pin rule.
        if (!ExposesWhiteKingOnLine(board, FileOf(from), RankOf(from), f, r, target - 8)) out.Add(from, target);
      }
    }
    return;
  }
  if (!IsBlack(onTarget)) return;
  if (f > 0 && sq[target - 9] == WHITE_PAWN && PinRuleAllowsWhiteMove(board, target - 9, target))
    out.AddPawn(target - 9, target);
  if (f < 7 && sq[target - 7] == WHITE_PAWN && PinRuleAllowsWhiteMove(board, target - 7, target))
    out.AddPawn(target - 7, target);
}

}  // namespace

std::uint8_t ListLegalWhiteMovesToSquare(TChessboard* board, int target, TMove* out) {
  TMoveWriter writer(out, MOVES_TO_SQUARE_CAPACITY);
  const int king = board->WhiteKingSquare();
  const std::int8_t checker = board->m_cWhiteKingChecker;

  // Step 1: in check only the checker's square, a square between, or a king step.
  if (checker >= 0 && checker != target) {
    // With a rook on 60 checking a king on 4, target 28 blocks the line and falls through to the
    // full listing, while 27 leaves only a king step. One move cannot block two checkers, so a
    // double check is settled here too.
    if (checker == CHECKER_DOUBLE || !IsSquareBetween(target, king, checker)) {
      // A checking pawn that has just made its double step is also taken en
      // passant, landing on the square behind it.
      if (checker == target - 8 && board->m_ucSquares[target] == EMPTY) AddPawns(board, writer, target);
      if (KingMayStepTo(board, king, target)) writer.Add(king, target);
      return writer.Count();
    }
  }

  // Step 2: the knights a pin does not freeze.
  if (board->m_ucFigureCounts[FC_WHITE_KNIGHTS] > 0) {
    const int cls = KnightMoveClassBySquare[target];
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
      const int s = target + KnightMoveOffsetsByClass[cls][i];
      // A pinned knight has no jump that stays on the line to its king, so the target need not be
      // passed to the pin test.
      if (board->m_ucSquares[s] == WHITE_KNIGHT && !IsWhiteFigureFrozenByPin(board, FileOf(s), RankOf(s)))
        writer.Add(s, target);
    }
  }

  // Step 3: the sliders; step 4: the pawns.
  AddSliders(board, writer, target);
  AddPawns(board, writer, target);

  // Step 5: the king (under check: the capture of an unguarded checker).
  if (KingMayStepTo(board, king, target)) writer.Add(king, target);
  return writer.Count();
}

// Looks from the square through the king: nothing may stand between them, and the first man beyond
// the king must be a White slider of the line's kind. For the square (4,7) and a king on (4,3) the
// search runs down from (4,2), and a rook on (4,0) qualifies if (4,2) and (4,1) are empty.
std::uint8_t ListWhiteKingStepsUnmaskingLine(TChessboard* board, int file, int rank, TMove* out) {
  const int x = SquareAt(file, rank);
  const int king = board->WhiteKingSquare();
  if (x == king || !AreAligned(x, king) || !IsWalkClear(board, x, king)) return 0;
  const int lineFile = Sign(FileOf(king) - file);
  const int lineRank = Sign(RankOf(king) - rank);
  const bool diagonal = lineFile != 0 && lineRank != 0;
  const int behind =
      board_geometry::FirstManOnRay(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, lineFile, lineRank);
  if (behind < 0) return 0;
  const TFigureCode slider = board->m_ucSquares[behind];
  if (!IsWhite(slider) || (slider & (diagonal ? KIND_BISHOP : KIND_ROOK)) == 0) return 0;

  int count = 0;
  for (int df = -1; df <= 1; ++df) {
    for (int dr = -1; dr <= 1; ++dr) {
      // Both directions along the line are left out, since the king would still stand on it; at
      // most six steps remain.
      if ((df == 0 && dr == 0) || (df == lineFile && dr == lineRank) || (df == -lineFile && dr == -lineRank)) continue;
      const int f = board->m_cWhiteKingFile + df;
      const int r = board->m_cWhiteKingRank + dr;
      if (!OnBoard(f, r) || IsWhite(board->m_ucSquares[SquareAt(f, r)])) continue;
      if (IsSquareAttackedByBlackOrKingVacating(board, f, r, king)) continue;
      out[count].m_ucFrom = static_cast<std::uint8_t>(king);
      out[count].m_ucTo = static_cast<std::uint8_t>(SquareAt(f, r));
      out[count].m_ucPromotion = 0;
      ++count;
    }
  }
  return static_cast<std::uint8_t>(count);
}

namespace {

// Pawn captures onto the square and the en-passant capture of the Black
// pawn standing on it: the part both forms share.
void AddPawnMovesToSquare(const TChessboard* board, int square, TBoundedMoveWriter& out) {
  const TFigureCode* sq = board->m_ucSquares;
  const int f = FileOf(square), r = RankOf(square);
  // Pushes are not listed: on an empty square this function adds nothing.
  if (r >= 2 && IsBlack(sq[square]) && board->m_ucFigureCounts[FC_WHITE_PAWNS] > 0) {
    // Queen, knight, rook, bishop: the knight before the lesser pieces.
    static constexpr std::uint8_t kPromotions[4] = {KIND_QUEEN, KIND_KNIGHT, KIND_ROOK, KIND_BISHOP};
    for (const int side : {-1, 1}) {
      if (!OnBoard(f + side, r - 1) || sq[square - 8 + side] != WHITE_PAWN) continue;
      if (r == 7) {
        for (const std::uint8_t kind : kPromotions) out.Add(square - 8 + side, square, kind);
      } else {
        out.Add(square - 8 + side, square);
      }
    }
  }
  // The square asked about holds the pawn to be taken, so the move ends elsewhere: after 52 to 36,
  // a White pawn on 35 is listed as 35 to 44.
  const TMove last = board->m_LastMove;
  if (r == 4 && sq[square] == BLACK_PAWN && board->m_pParent != nullptr && last.m_ucTo == square &&
      last.m_ucFrom == square + 16)
    for (const int side : {-1, 1})
      if (OnBoard(f + side, r) && sq[square + side] == WHITE_PAWN) out.Add(square + side, square + 8);
}

void AddKingStepToSquare(const TChessboard* board, int square, TBoundedMoveWriter& out) {
  const int king = board->WhiteKingSquare();
  // No attack test is made, so a step into check can be listed, and make-move has to refuse it.
  if (KingDistance(king, square) == 1) out.Add(king, square);
}

std::uint8_t GenerateByScan(const TChessboard* board, TMove* moves, int square) {
  TBoundedMoveWriter out(moves, MOVES_TO_SQUARE_CAPACITY);
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int f = FileOf(square), r = RankOf(square);
  AddPawnMovesToSquare(board, square, out);
  if (c[FC_WHITE_KNIGHTS] > 0) {
    const int cls = KnightMoveClassBySquare[square];
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
      const int s = square + KnightMoveOffsetsByClass[cls][i];
      if (board->m_ucSquares[s] == WHITE_KNIGHT) out.Add(s, square);
    }
  }
  const auto ray = [&](int df, int dr, TFigureCode slider) {
    const int s = board_geometry::FirstManOnRay(board, f, r, df, dr);
    if (s >= 0 && (board->m_ucSquares[s] & slider) == slider) out.Add(s, square);
  };
  if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] > 0)
    for (const TStep& d : {TStep{1, 1}, TStep{1, -1}, TStep{-1, -1}, TStep{-1, 1}})
      ray(d.df, d.dr, WHITE_BISHOP_OR_QUEEN);
  if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] > 0)
    for (const TStep& d : {TStep{1, 0}, TStep{-1, 0}, TStep{0, 1}, TStep{0, -1}}) ray(d.df, d.dr, WHITE_ROOK_OR_QUEEN);
  AddKingStepToSquare(board, square, out);
  return static_cast<std::uint8_t>(out.Count());
}

std::uint8_t GenerateFromPieceLists(const TChessboard* board, TMove* moves, int square) {
  TBoundedMoveWriter out(moves, MOVES_TO_SQUARE_CAPACITY);
  const std::uint8_t* c = board->m_ucFigureCounts;
  AddPawnMovesToSquare(board, square, out);
  const auto listed = [&](const std::uint8_t* list, int count, std::uint8_t kind) {
    for (int i = 0; i < count && i < 2; ++i) {
      const int s = list[i];
      // A knight needs only the jump test; the others need a line of their own kind and an empty
      // walk. The queen's mask holds both kinds, so either sort of line passes.
      const bool reaches = kind == KIND_KNIGHT ? board_geometry::IsKnightJump(s, square)
                                               : (board_geometry::LineKind(s, square) & kind) != 0 &&
                                                     board_geometry::IsAlignedWalkClear(board, s, square);
      if (reaches) out.Add(s, square);
    }
  };
  listed(board->m_ucWhiteKnights, c[FC_WHITE_KNIGHTS], KIND_KNIGHT);
  // The single queen square is passed by address as a list of one. On this road the queen precedes
  // rooks and bishops, whereas the scan goes ray by ray with diagonals first, so the same moves
  // can come in another order.
  listed(&board->m_ucWhiteQueen, c[FC_WHITE_QUEENS] > 0 ? 1 : 0, KIND_QUEEN);
  listed(board->m_ucWhiteRooks, c[FC_WHITE_ROOKS], KIND_ROOK);
  listed(board->m_ucWhiteBishops, c[FC_WHITE_BISHOPS], KIND_BISHOP);
  AddKingStepToSquare(board, square, out);
  return static_cast<std::uint8_t>(out.Count());
}

}  // namespace

std::uint8_t GenerateWhiteMovesToSquare(const TChessboard* board, TMove* moves, int square, TWhiteListRoad road) {
  // Both roads rely on this test, since neither checks for a White man on the square before adding
  // knights, line pieces or the king.
  if (IsWhite(board->m_ucSquares[square])) return 0;
  // Asking for kPieceLists bypasses the valid flag, so that caller must know the lists are
  // current.
  const bool lists =
      road == TWhiteListRoad::kPieceLists || (road == TWhiteListRoad::kByValidFlag && board->m_bWhiteListsValid);
  return lists ? GenerateFromPieceLists(board, moves, square) : GenerateByScan(board, moves, square);
}
