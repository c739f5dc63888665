/*
 * Answers separate questions about a position for the heuristics: whether White can retake or win
 * a man, whether Black men are boxed in, blocked or stalemated, and whether a king can get near a
 * square. Several answers are tried out on the caller's board, with men moved or lifted and then
 * put back, so an early return between the change and the restoring would leave the board wrong.
 * The boxing, blocking and stalemate tests each build on a helper that judges one man or one
 * position, and the two-step king test takes its halfway squares from the common-neighbour list.
 */
#include "predicates/special_heuristic_services.h"
#include "board/square_lift.h"

#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/backed_squares.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/knight_tables.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/move_list_writer.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/black_figure_first_step.h"
#include "predicates/black_figure_mobility.h"
#include "predicates/legal_mobility.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_figure_probes.h"
#include "predicates/white_moves_to_square.h"

namespace {

constexpr int QUEEN_PROMOTION_GAIN = 8;  // a queen for a pawn

}  // namespace

bool CanWhiteRecaptureOnSquare(TChessboard* board, int toFile, int toRank, int whiteSquare, int blackSquare) {
  const int to = SquareAt(toFile, toRank);
  const std::int8_t savedChecker = board->m_cWhiteKingChecker;
  // The retake is judged as if White were not in check; the saved checker returns at the end. The
  // inner block ends the lifts before that.
  board->m_cWhiteKingChecker = CHECKER_NONE;
  bool retakes = false;
  {
    TSquareLift white(board, whiteSquare);
    TSquareLift black(board, blackSquare);
    const int king = board->WhiteKingSquare();
    if (KingDistance(king, to) == 1) {
      // The king is lifted as well, so that a line running through its present square also counts
      // as attacking the target. It may retake only where Black has no attack.
      TSquareLift kingLift(board, king);
      retakes = !IsSquareAttackedByBlack(board, toFile, toRank);
    }
    std::uint8_t attacker;
    if (!retakes) retakes = FindUnpinnedWhiteAttacker(board, toFile, toRank, &attacker);
    // A Black pawn that has just made its double step onto the square.
    if (!retakes && toRank == 4 && board->m_ucSquares[to] == BLACK_PAWN && board->m_pParent != nullptr &&
        board->IsWhiteToMove() && board->m_LastMove.m_ucTo == to && board->m_LastMove.m_ucFrom == to + 16) {
      for (const int side : {-1, 1}) {
        if (!OnBoard(toFile + side, 4) || board->m_ucSquares[to + side] != WHITE_PAWN) continue;
        // The pawn lands behind the one it takes: after d7-d5 (51 to 35) a White pawn on e5 (36)
        // goes to d6 (43). The exposure test therefore gets that square, not the square of the
        // Black pawn.
        if (!DoesWhiteMoveExposeKing(board, MakeMove(to + side, to + 8))) {
          retakes = true;
          break;
        }
      }
    }
  }
  board->m_cWhiteKingChecker = savedChecker;
  return retakes;
}

bool CanWhiteKnightMove(const TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  // The class of the square selects a table of jumps that stay on the board, so the targets need
  // no edge test.
  const int cls = KnightMoveClassBySquare[s];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
    const int t = s + KnightMoveOffsetsByClass[cls][i];
    // A knight always leaves the line to its king, so one target settles the pin.
    if (!IsWhite(board->m_ucSquares[t])) return PinRuleAllowsWhiteMove(board, s, t);
  }
  return false;
}

void GetCommonNeighbourSquares(int a, int b, TShortSquareList* out) {
  // Only squares exactly two king steps apart fill the list; nearer or farther pairs leave it
  // empty. For e1 and g2 the file differs by 2 and the rank by 1, which gives f1 and f2. Squares
  // off the edge are dropped, so a1 and c1 give b2 and b1 but nothing below. The halved sums are
  // used only where the difference is 2, so they divide evenly.
  out->Clear();
  const int fa = FileOf(a), ra = RankOf(a);
  const int df = board_geometry::Abs(FileOf(b) - fa), dr = board_geometry::Abs(RankOf(b) - ra);
  const int midFile = (fa + FileOf(b)) / 2, midRank = (ra + RankOf(b)) / 2;
  const auto add = [&](int file, int rank) {
    if (OnBoard(file, rank)) out->Add(static_cast<std::uint8_t>(SquareAt(file, rank)));
  };
  if (df == 2 && dr == 2) {
    add(midFile, midRank);
  } else if (df == 2 && dr == 1) {
    add(midFile, ra);
    add(midFile, RankOf(b));
  } else if (df == 2 && dr == 0) {
    add(midFile, ra + 1);
    add(midFile, ra);
    add(midFile, ra - 1);
  } else if (df == 1 && dr == 2) {
    add(fa, midRank);
    add(FileOf(b), midRank);
  } else if (df == 0 && dr == 2) {
    add(fa - 1, midRank);
    add(fa, midRank);
    add(fa + 1, midRank);
  }
}

// Safety is not asked: a promotion that White could win back still counts.
std::uint8_t CountBlackPawnsAboutToPromote(const TChessboard* board) {
  // The result is the largest single gain, not a number of pawns: 0 when no pawn can promote, 8
  // for a straight promotion, and 8 plus the value of the taken man for a capture. Two pawns ready
  // to promote do not add up.
  int best = 0;
  for (int s = 8; s < 16; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    const int f = FileOf(s);
    if (board->m_ucSquares[s - 8] == EMPTY && best < QUEEN_PROMOTION_GAIN) best = QUEEN_PROMOTION_GAIN;
    for (const int side : {-1, 1}) {
      if (f + side < 0 || f + side > 7) continue;
      const TFigureCode taken = board->m_ucSquares[s - 8 + side];
      if (!IsWhite(taken)) continue;
      const int gain = QUEEN_PROMOTION_GAIN + FigureValueByType[KindOf(taken)];
      if (gain > best) best = gain;
    }
  }
  return static_cast<std::uint8_t>(best);
}

namespace {

bool SharesLineWith(int a, int b) { return board_geometry::AreAligned(a, b) && a != b; }

// A step from x to y does not open a line to the Black king: x shares no
// line with the king, or the step runs along the line through both.
bool StepKeepsKingCovered(int king, int x, int y) {
  if (!SharesLineWith(king, x)) return true;
  const int df = FileOf(x) - FileOf(king), dr = RankOf(x) - RankOf(king);
  const int sf = FileOf(y) - FileOf(x), sr = RankOf(y) - RankOf(x);
  // The cross product is zero when both directions are parallel. With the king on e8 and a man on
  // e7, the step to e6 gives 0 = 0 and passes, while the step to d6 gives 1 against 0 and fails.
  // No White attacker on the line is looked for, so the test also refuses men that are not pinned.
  return sf * dr == sr * df;
}

// The first step of a Black man on x by its kind.
bool BoxingManHasFirstStep(TChessboard* board, int x) {
  const TFigureCode code = board->m_ucSquares[x];
  const int king = board->BlackKingSquare();
  const int f = FileOf(x), r = RankOf(x);
  if (code == BLACK_KING) return BlackKingHasFlightSquare(board, f, r);
  if (KindOf(code) == KIND_PAWN) {
    // Only BLACK_PAWN may push; other codes of pawn kind go straight to the captures below.
    if (code == BLACK_PAWN && r > 0 && board->m_ucSquares[x - 8] == EMPTY && PinRuleAllowsBlackMove(board, x, x - 8))
      return true;
    for (const int df : {-1, 1}) {
      if (!OnBoard(f + df, r - 1)) continue;
      const int y = SquareAt(f + df, r - 1);
      if (IsWhite(board->m_ucSquares[y]) && PinRuleAllowsBlackMove(board, x, y)) return true;
    }
    return false;
  }
  // For a figure one step in each direction is enough, since a line figure blocked on its first
  // square gets no farther that way. Landing on a White man counts as a step.
  const auto free = [&](int df, int dr) {
    if (!OnBoard(f + df, r + dr)) return false;
    const int y = SquareAt(f + df, r + dr);
    return !IsBlack(board->m_ucSquares[y]) && StepKeepsKingCovered(king, x, y);
  };
  return AnyFirstStepOf(code, free);
}

}  // namespace

bool CanBoxingBlackManMove(TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  const int f = FileOf(square), r = RankOf(square);
  const auto neighbourMoves = [&](int df, int dr) {
    // The neighbour must have a board square beyond it, or its leaving would open no line past it.
    // For a bishop on b8 the man on a7 is passed over, while the one on c7 is asked.
    if (!OnBoard(f + df, r + dr) || !OnBoard(f + 2 * df, r + 2 * dr)) return false;
    const int n = SquareAt(f + df, r + dr);
    return IsBlack(board->m_ucSquares[n]) && BoxingManHasFirstStep(board, n);
  };
  if (code == BLACK_KNIGHT)
    return AnyFirstStepOf(code, [&](int df, int dr) {
      // A knight is boxed in by men on its target squares, so those are asked and nothing beyond
      // them matters.
      if (!OnBoard(f + df, r + dr)) return false;
      const int n = SquareAt(f + df, r + dr);
      return IsBlack(board->m_ucSquares[n]) && BoxingManHasFirstStep(board, n);
    });
  // Pawns, kings, White men and an empty square get false.
  if (code != BLACK_BISHOP && code != BLACK_ROOK && code != BLACK_QUEEN) return false;
  return AnyFirstStepOf(code, neighbourMoves);
}

namespace {

// The Black pawn on the square is guarded by a man other than its king: a
// figure, or a pawn whose own square a Black figure backs.
bool IsBlockingPawnGuarded(const TChessboard* board, int square) {
  TAttackerList guards;
  const std::uint8_t n = ListUnpinnedBlackAttackersWithKing(board, FileOf(square), RankOf(square), guards);
  for (int i = 0; i < n; ++i) {
    const int s = guards[i] & ATTACKER_SQUARE_MASK;
    const TFigureCode code = board->m_ucSquares[s];
    if (code == BLACK_KING) continue;
    // A pawn guard without a figure behind it is not enough, but a later guard in the list may
    // still qualify.
    if (KindOf(code) != KIND_PAWN || IsSquareBackedByBlackFigure(board, FileOf(s), RankOf(s))) return true;
  }
  return false;
}

}  // namespace

bool AreWhiteMenBlockedByBlackPawns(const TChessboard* board) {
  const bool hasQueen = board->m_ucFigureCounts[FC_WHITE_QUEENS] > 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    // The queen is exempt, and White pawns must be blocked only while White has a queen. The king
    // gets no exemption.
    if (!IsWhite(code) || code == WHITE_QUEEN || (code == WHITE_PAWN && !hasQueen)) continue;
    // The rank test must come first: from the eighth rank s + 8 would lie past the end of the
    // board. A man on the seventh or eighth rank counts as not blocked.
    if (s >= A7 || board->m_ucSquares[s + 8] != BLACK_PAWN || !IsBlockingPawnGuarded(board, s + 8)) return false;
  }
  return true;
}

namespace {

// Black to move: not in check, and neither the king nor a pawn 0x82 nor a
// figure can move by the pin rule (the capture-only pawn is not asked).
bool IsBlackStalematedByPins(TChessboard* board) {
  if (board->m_cBlackKingChecker != CHECKER_NONE) return false;
  const int king = board->BlackKingSquare();
  if (BlackKingHasFlightSquare(board, FileOf(king), RankOf(king))) return false;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    // The range test relies on the order of the figure codes, with the figures placed above
    // BLACK_PAWN and up to BLACK_KNIGHT. The king has been asked already.
    if (code == BLACK_PAWN
            ? CanBlackPawnMoveLegally(board, s)
            : code > BLACK_PAWN && code <= BLACK_KNIGHT && CanBlackPieceMove(board, FileOf(s), RankOf(s)))
      return false;
  }
  return true;
}

}  // namespace

bool AreAllWhiteMovesStalemating(TChessboard* board, int square) {
  // The answer comes from failing to find a counterexample, which is a move that leaves Black in
  // check or with a man able to move.
  TMove moves[MOVES_TO_SQUARE_CAPACITY];
  const int n = ListLegalWhiteMovesToSquare(board, square, moves);
  // With no ply left to make a move on, every move counts as stalemating.
  return !SomeListedWhiteMovePasses(board, moves, n,
                                    [](TChessboard* child) { return !IsBlackStalematedByPins(child); });
}

bool CanWhiteWinMovedBlackMan(TChessboard* board, int file, int rank, int from, int to) {
  const int square = SquareAt(file, rank);
  const TFigureCode man = board->m_ucSquares[from];
  const TFigureCode replaced = board->m_ucSquares[to];
  board->m_ucSquares[to] = man;
  // When from and to are the same the man stays where it is; emptying the square then would remove
  // him. Only the square codes change here, not the figure counts.
  if (from != to) board->m_ucSquares[from] = EMPTY;
  TAttackerList attackers;
  const int n = ListUnpinnedWhiteAttackersWithKing(board, file, rank, attackers);
  const bool sweeping = (board->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) != 0;
  int cheapest = 0x7fff;
  int counted = 0;
  for (int i = 0; i < n; ++i) {
    const TFigureCode code = board->m_ucSquares[attackers[i] & ATTACKER_SQUARE_MASK];
    // With this bit set only White rooks count as attackers, both for the cheapest value and for
    // the number.
    if (sweeping && code != WHITE_ROOK) continue;
    ++counted;
    if (FigureValueByType[KindOf(code)] < cheapest) cheapest = FigureValueByType[KindOf(code)];
  }
  bool wins = false;
  if (counted > 0) {
    std::uint8_t retaker;
    // A cheaper attacker wins material even if it is retaken. Otherwise no other Black man may
    // retake, and a Black king beside the square must be kept off by a second attacker: a lone
    // queen attacking a knight next to its king does not win it, but queen and rook together do.
    wins = cheapest < FigureValueByType[KindOf(man)] ||
           (!FindUnpinnedBlackAttacker(board, file, rank, &retaker) &&
            (counted > 1 || KingDistance(board->BlackKingSquare(), square) > 1));
  }
  if (from != to) board->m_ucSquares[from] = man;
  board->m_ucSquares[to] = replaced;
  return wins;
}

bool CanReachSquareWithinTwoKingSteps(const TChessboard* board, const std::uint8_t* squares, int count, int square) {
  for (int i = 0; i < count; ++i) {
    const int q = squares[i];
    if (KingDistance(q, square) < 2) return true;
    // The last entry is tested for one step only, so a list with a single square never gets the
    // two-step test.
    if (i == count - 1 || KingDistance(q, square) != 2) continue;
    TShortSquareList common;
    GetCommonNeighbourSquares(q, square, &common);
    // The halfway square must be free of White men and not attacked by Black; the target itself is
    // tested for neither.
    for (const std::uint8_t c : common)
      if (!IsWhite(board->m_ucSquares[c]) && !IsSquareAttackedByBlack(board, FileOf(c), RankOf(c))) return true;
  }
  return false;
}

bool IsSquareGuardedByBlockedFigure(const TChessboard* board, int square) {
  if (board->m_pSearchContext == nullptr) return false;
  const THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  // The count is capped at the capacity so that the loop stays inside the stored squares.
  const int count = line.m_KeptBlocked.m_ucKeptBlockedCount < KEPT_BLOCKED_CAPACITY
                        ? line.m_KeptBlocked.m_ucKeptBlockedCount
                        : KEPT_BLOCKED_CAPACITY;
  for (int i = 0; i < count; ++i) {
    const int s = line.m_KeptBlocked.m_ucKeptBlockedListedSquares[i];
    if (s > 63 || s == square) continue;
    // The list holds squares, so the kind is read from the present board; the colour of the man is
    // not checked.
    const TFigureCode code = board->m_ucSquares[s];
    if ((code & KIND_KNIGHT) != 0) {
      if (board_geometry::IsKnightJump(s, square)) return true;
      continue;
    }
    // Line figures count only for a neighbouring square, so no walk along the line is needed. The
    // direction then decides which kind bit must be set.
    if (KingDistance(s, square) != 1) continue;
    const bool diagonal = FileOf(s) != FileOf(square) && RankOf(s) != RankOf(square);
    if ((code & (diagonal ? KIND_BISHOP : KIND_ROOK)) != 0) return true;
  }
  return false;
}

bool CanBlackPieceMove(TChessboard* board, int file, int rank) {
  switch (board->m_ucSquares[SquareAt(file, rank)]) {
    case BLACK_KING:
      return BlackKingHasFlightSquare(board, file, rank);
    case BLACK_PAWN:
      return rank > 0 && CanBlackPawnMoveLegally(board, SquareAt(file, rank));
    case BLACK_ROOK:
      return CanBlackRookMove(board, file, rank);
    case BLACK_QUEEN:
      // A queen moves if it can move as either a rook or a bishop.
      return CanBlackRookMove(board, file, rank) || CanBlackBishopMove(board, file, rank);
    case BLACK_BISHOP:
      return CanBlackBishopMove(board, file, rank);
    case BLACK_KNIGHT:
      return CanBlackKnightMove(board, file, rank);
    default:
      return false;
  }
}
