/*
 * Grades what White stands to lose after its last move: the value Black can win by taking the man
 * that moved, or that of a hanging White heavy piece where this is weighed and larger.
 * GradeLastWhiteMoveThreat looks at the check first, then branches on the kind of man, asking for
 * Black attackers that a pin does not hold back, from cheap to dear. Its results pass through
 * three small helpers or repeat their rule, because the shared exchange square must agree with the
 * grade: it is NO_SQUARE when the moved man's own grade is returned, and otherwise stays as the
 * hanging-piece search left it.
 */
#include "heuristics/common/last_move_threat_grade.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/directions.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/move_evaluation_predicates.h"
#include "predicates/static_exchange.h"

namespace {

// A reference into the filter's parameters, so an assignment to the result changes state that
// outlives the call.
std::uint8_t& ExchangeSquare(TChessboard* board) {
  return HeuristicParameters(StateOf(board)).m_Filter.m_ucExchangeSquare;
}

// A grade of the routine's own unless the hanging value is larger.
std::int8_t Combine(TChessboard* board, int g) {
  // The value is fetched before the square is reset, so a reset wins over anything the search
  // stored. A tie goes to the moved man: g 5 and v 5 give 5 with NO_SQUARE, while g 3 and v 5 give
  // 5 with the square kept.
  const int v = ValueOfHangingWhiteHeavyPiece(board);
  if (g < v) return static_cast<std::int8_t>(v);
  ExchangeSquare(board) = NO_SQUARE;
  return static_cast<std::int8_t>(g);
}
std::int8_t Own(TChessboard* board, int g) {
  // The hanging value is not asked for here, so such a grade stands even if another piece hangs.
  ExchangeSquare(board) = NO_SQUARE;
  return static_cast<std::int8_t>(g);
}
std::int8_t HangingValue(TChessboard* board) { return static_cast<std::int8_t>(ValueOfHangingWhiteHeavyPiece(board)); }

bool BlackPawnGuards(const TChessboard* board, int t) {
  const int tf = FileOf(t), tr = RankOf(t);
  // A Black pawn takes downward from the rank above, and none can stand on the eighth rank, so
  // from rank index 6 up there is nothing to find.
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0 || tr >= 6) return false;
  for (const int df : {-1, 1}) {
    if (!OnBoard(tf + df, tr + 1)) continue;
    const int p = SquareAt(tf + df, tr + 1);
    // For t on e4 the pawns looked for are on d5 and f5. A pinned pawn counts only if the pin lets
    // it take on t.
    if (IsBlackPawnCode(board->m_ucSquares[p]) && PinRuleAllowsBlackMove(board, p, t)) return true;
  }
  return false;
}

bool FreeSliderOnRays(const TChessboard* board, int file, int rank, const TStep* steps, int stepCount,
                      TFigureCode code) {
  const int target = SquareAt(file, rank);
  for (int i = 0; i < stepCount; ++i)
    for (int f = file + steps[i].df, r = rank + steps[i].dr; OnBoard(f, r); f += steps[i].df, r += steps[i].dr) {
      const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
      if (c == EMPTY) continue;
      if (c == code && PinRuleAllowsBlackMove(board, SquareAt(f, r), target)) return true;
      // The first man met ends the ray, whatever it is. Because one exact code is sought, a queen
      // is not reported as a bishop or rook and the caller can grade each kind apart.
      break;
    }
  return false;
}

}  // namespace

bool IsSquareAttackedByFreeBlackKnight(const TChessboard* board, int file, int rank) {
  if (board->m_ucFigureCounts[FC_BLACK_KNIGHTS] == 0) return false;
  const int target = SquareAt(file, rank);
  for (const TStep& j : KNIGHT_STEPS) {
    if (!OnBoard(file + j.df, rank + j.dr)) continue;
    const int s = SquareAt(file + j.df, rank + j.dr);
    // No squares between need testing, as a knight jumps.
    if (board->m_ucSquares[s] == BLACK_KNIGHT && PinRuleAllowsBlackMove(board, s, target)) return true;
  }
  return false;
}

bool IsSquareAttackedByFreeBlackBishop(const TChessboard* board, int file, int rank) {
  return board->m_ucFigureCounts[FC_BLACK_BISHOPS] > 0 &&
         FreeSliderOnRays(board, file, rank, DIAGONAL_STEPS, 4, BLACK_BISHOP);
}

bool IsSquareAttackedByFreeBlackRook(const TChessboard* board, int file, int rank) {
  return board->m_ucFigureCounts[FC_BLACK_ROOKS] > 0 && FreeSliderOnRays(board, file, rank, LINE_STEPS, 4, BLACK_ROOK);
}

bool IsSquareAttackedByFreeBlackQueen(const TChessboard* board, int file, int rank) {
  return board->m_ucFigureCounts[FC_BLACK_QUEENS] > 0 &&
         (FreeSliderOnRays(board, file, rank, DIAGONAL_STEPS, 4, BLACK_QUEEN) ||
          FreeSliderOnRays(board, file, rank, LINE_STEPS, 4, BLACK_QUEEN));
}

std::int8_t GradeLastWhiteMoveThreat(TChessboard* board, bool flag) {
  // Step 1: no square named yet.
  ExchangeSquare(board) = NO_SQUARE;
  const TMove last = board->m_LastMove;
  const int t = last.m_ucTo;
  const int tf = FileOf(t), tr = RankOf(t);
  const TFigureCode man = board->m_ucSquares[t];
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const int king = board->BlackKingSquare();
  // Step 2: a double check risks nothing; a discovered check only the mover
  // next to the king.
  const int checker = board->m_cBlackKingChecker;
  if (checker == CHECKER_DOUBLE) return Own(board, 0);
  if (checker != CHECKER_NONE && checker != t) {
    // Black must answer a check that comes from another man, so the mover is at risk only from the
    // king itself, and only when no White man covers it.
    if (KingDistance(t, king) != 1 || IsSquareAttackedByWhite(board, tf, tr)) return Own(board, 0);
    int rank = FigureRankByType[KindOf(man)];
    const bool heavy = fc[FC_WHITE_ROOKS] + fc[FC_BLACK_ROOKS] + fc[FC_WHITE_QUEENS] + fc[FC_BLACK_QUEENS] > 0;
    if (rank == 2 && !heavy) rank = 3;
    return Own(board, rank);
  }
  // Step 3: a pawn.
  if (man == WHITE_PAWN) {
    TAttackerList black, white;
    const int k = ListUnpinnedBlackAttackersWithKingAndXRays(board, tf, tr, black);
    const int e = ListUnpinnedWhiteAttackersWithKingAndXRays(board, tf, tr, white);
    if (k > 0) {
      // An unguarded pawn that can be taken costs 1.
      if (e == 0) return Combine(board, 1);
      // One guard against two or more attackers loses the pawn only if the cheapest attacker is a
      // pawn, which gives up no more than it takes. Other counts go on to the en passant test.
      if (e == 1 && k > 1) {
        const std::uint8_t cheapest = SelectLeastValuableAttacker(board, static_cast<std::uint8_t>(k), black);
        if (cheapest < 64 && KindOf(board->m_ucSquares[cheapest]) == KIND_PAWN) return Combine(board, 1);
      }
    }
    // A difference of 16 squares is a double push, the one move that allows en passant.
    if (t - last.m_ucFrom != 16) return HangingValue(board);
    const auto takesEnPassant = [&](int df) {
      if (!OnBoard(tf + df, tr)) return false;
      const int p = SquareAt(tf + df, tr);
      // The taker stands beside the pawn but lands on the square passed over, so its pin is tested
      // towards t - 8. After e2 to e4 (12 to 28) it comes from 27 or 29 and lands on 20.
      return IsBlackPawnCode(board->m_ucSquares[p]) && PinRuleAllowsBlackMove(board, p, t - 8);
    };
    // If White covers the square passed over, it can retake there and the pawn is not counted as
    // lost.
    const bool passedGuarded = IsSquareAttackedByWhite(board, tf, tr - 1);
    if (tf > 0 && takesEnPassant(-1) && !passedGuarded) return Combine(board, 1);
    if (tf == 7 || !takesEnPassant(1) || passedGuarded) return HangingValue(board);
    return Combine(board, 1);
  }
  // Step 4: a queen or a promoted man.
  if (man == WHITE_QUEEN || last.PromotionKind() != 0) {
    const int whiteFigures = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
    const int blackFigures = fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
    if (last.PromotionKind() != 0 && ((board->m_usNodeFlags & NF_LIGHT_MATERIAL) != 0 || whiteFigures > 0) &&
        (whiteFigures > 1 ? 1 : 0) + fc[FC_WHITE_PAWNS] != 0 && blackFigures == 1) {
      TAttackerList black;
      const int attackers = ListBlackAttackersForExchange(board, tf, tr, black);
      if (attackers == 0) return HangingValue(board);
      TAttackerList white;
      // The White king can retake from a single attacker and so counts as a guard; against two it
      // could not, and only the other men are listed.
      const int defenders = attackers == 1 ? ListUnpinnedWhiteAttackersWithKing(board, tf, tr, white)
                                           : ListUnpinnedWhiteAttackers(board, tf, tr, white);
      return defenders == 0 ? Own(board, 9) : HangingValue(board);
    }
    // A pawn, knight or bishop is worth so much less than a queen that a guard does not help, and
    // the grade is the full 9.
    if (BlackPawnGuards(board, t) || IsSquareAttackedByFreeBlackKnight(board, tf, tr) ||
        IsSquareAttackedByFreeBlackBishop(board, tf, tr))
      return Own(board, 9);
    // A guarded queen taken by a rook costs 9 less the 5 retaken, hence 4.
    if (IsSquareAttackedByFreeBlackRook(board, tf, tr))
      return IsSquareAttackedByWhite(board, tf, tr) ? Combine(board, 4) : Own(board, 9);
    if (IsSquareAttackedByFreeBlackQueen(board, tf, tr)) {
      std::uint8_t defender;
      if (!FindWhiteDefenderOfSquare(board, tf, tr, &defender)) return Own(board, 9);
      TAttackerList black;
      // If the guard found is a queen and Black has a second attacker, the queen that retakes can
      // be taken in turn, so 9 stays at risk. With another guard the trade is even and only the
      // king test below remains.
      if (board->m_ucSquares[defender & ATTACKER_SQUARE_MASK] == WHITE_QUEEN &&
          ListBlackAttackersForExchange(board, tf, tr, black) >= 2)
        return Own(board, 9);
    }
    if (KingDistance(t, king) != 1) return Own(board, 0);
    return Own(board, IsSquareAttackedByWhite(board, tf, tr) ? 0 : 9);
  }
  // Step 5: a rook.
  if (man == WHITE_ROOK) {
    if (BlackPawnGuards(board, t)) return Combine(board, 5);
    // Rook 5 less minor piece 3 leaves 2.
    if (IsSquareAttackedByFreeBlackKnight(board, tf, tr) || IsSquareAttackedByFreeBlackBishop(board, tf, tr))
      return Combine(board, 2);
    TAttackerList black;
    const int m = ListUnpinnedBlackAttackersWithKing(board, tf, tr, black);
    if (m == 0) return HangingValue(board);
    if (m >= 2 && IsSquareAttackedByWhite(board, tf, tr)) return HangingValue(board);
    if (m == 1) {
      // Taking the only attacker off shows whether a White slider behind it guards the rook
      // through its square. The lift ends with this block, so the hanging value below is worked
      // out on the full board.
      const TSquareLift lift(board, black[0] & ATTACKER_SQUARE_MASK);
      if (IsSquareAttackedByWhiteScanning(board, tf, tr)) return HangingValue(board);
    }
    const int v = ValueOfHangingWhiteHeavyPiece(board);
    // The rook's 5 is reduced by what the king would lose by stepping out to take it. The
    // comparison with v then follows the same rule as in Combine.
    const int g = 5 - ValueLostByBlackKingStepToEdge(board, tf, tr);
    if (g < v) return static_cast<std::int8_t>(v);
    return Own(board, g);
  }
  // Step 6: a bishop, knight or the king.
  if (BlackPawnGuards(board, t)) return Combine(board, 3);
  TStaticExchange exchange{};
  exchange.m_pBoard = board;
  // In the exchange record Black's men on the square are the defenders and White's are the
  // attackers.
  exchange.m_ucDefenderCount = ListBlackAttackersForExchange(board, tf, tr, exchange.m_ucDefenders);
  if (exchange.m_ucDefenderCount == 0) return HangingValue(board);
  exchange.m_ucAttackerCount = ListWhiteAttackersForExchange(board, tf, tr, exchange.m_ucAttackers);
  if (exchange.m_ucAttackerCount == 0) return Combine(board, 3);
  const int f = FigureValueByType[KindOf(man)];
  int g = 0;
  const int u = SelectLeastValuableExchangeAttacker(&exchange);
  // A zero means no man was selected, and g stays 0.
  if (u != 0) {
    const int w = StaticExchange(&exchange, static_cast<std::uint8_t>(u));
    // With f 3 and w 1 the loss is 2; with w 4 the difference is negative and is held at 0.
    g = f - w >= 0 ? f - w : 0;
    // The flag matters only here: when w equals f it turns a loss of 0 into f - 1. With f 3 and w
    // 3 the result is 2, unless a hanging piece is worth more.
    if (g == 0 && w == f && flag) {
      const int v = ValueOfHangingWhiteHeavyPiece(board);
      if (f - 1 < v) return static_cast<std::int8_t>(v);
      return Own(board, f - 1);
    }
  }
  return Combine(board, g);
}
