/*
 * Decides from material, king room, heuristic bits and node flags whether a root board with at
 * least 13 plies left qualifies for the few-men stage. TakesRootFewMenStage runs its tests in a
 * fixed order and returns true at the first that holds; a failed pattern falls through to the
 * next, and the node flags decide last. The helpers each judge one material pattern and rely on
 * the caller for its piece counts. Trial moves are made on a child slot, while flight and cover
 * counts lift a man from the board itself for the length of a scope.
 */
#include "search/root_filter_gate.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/knight_tables.h"
#include "board/legal_move_counts.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/trapped_white_figures.h"
#include "predicates/bishop_reach.h"
#include "predicates/black_checking_moves.h"
#include "predicates/en_prise.h"
#include "predicates/mate_threat_tests.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_guarding.h"

namespace {

constexpr int GATE_PLIES = 13;

int WhiteFigures(const std::uint8_t* fc) {
  return fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
}

// Sums the whole count array, so pawns weigh as much as figures.
int MenBesideKings(const TChessboard* b) {
  int n = 0;
  for (const std::uint8_t c : b->m_ucFigureCounts) n += c;
  return n;
}

bool IsBlackAt(const TChessboard* b, int f, int r) { return OnBoard(f, r) && IsBlack(b->m_ucSquares[SquareAt(f, r)]); }

// The pawn's step onto the seventh rank keeps a promotion square Black can
// neither attack nor come to guard, and Black gets no check.
bool StepToSeventhKeepsPromotion(TChessboard* b, int from, int to) {
  // Asked before the move is made: for a capture this means whether the Black man on the target is
  // protected.
  if (IsSquareAttackedByBlack(b, FileOf(to), RankOf(to))) return false;
  TChessboard* child = CopyIntoChildSlot(b);
  if (child == nullptr) return false;
  TMove step = MakeMove(from, to);
  if (MakeWhiteMove(child, step) == MAKE_MOVE_REFUSED) return false;
  const int f = FileOf(to);
  // Ranks count from zero, so 7 is the promotion rank. The tests need the child board, where the
  // pawn already stands on its new square.
  return !IsSquareAttackedByBlack(child, f, 7) && !CanAnyBlackFigureComeToGuardSquare(child, f, 7) &&
         !HasBlackCheckingMove(child);
}

// The escort of a sixth-rank White pawn: its two squares ahead held with
// the Black king beside them, or a safe step to the seventh rank.
bool PassesEscortTest(TChessboard* b, int pawn) {
  const int f = FileOf(pawn);
  // A pawn on square 44 has 52 in front of it and promotes on 60.
  const int front = pawn + 8, promotion = pawn + 16;
  if (b->m_cBlackKingRank == 7 && std::abs(b->m_cBlackKingFile - f) == 1) {
    bool covered = false;
    {
      // With the pawn lifted, a rook or queen behind it on the file counts as covering both
      // squares ahead. The block ends the lift before the pin test, which needs the pawn in place.
      const TSquareLift lift(b, pawn);
      covered = IsSquareAttackedByWhite(b, f, 6) && IsSquareAttackedByWhite(b, f, 7);
    }
    std::uint8_t attacker = 0;
    if (covered && !DoesWhiteMoveExposeKing(b, MakeMove(pawn, front)) && !FindBlackAttacker(b, f, 6, &attacker) &&
        !FindBlackAttacker(b, f, 7, &attacker))
      return true;
  }
  for (const int df : {-1, 1}) {
    const int to = front + df;
    // The file test must come first: for a pawn on 47 with df 1, to is 56 and to + 8 would read
    // square 64, past the board.
    if (f + df < 0 || f + df > 7 || !IsBlackAt(b, f + df, 6) || b->m_ucSquares[to + 8] != EMPTY) continue;
    if (StepToSeventhKeepsPromotion(b, pawn, to)) return true;
  }
  return b->m_ucSquares[front] == EMPTY && b->m_ucSquares[promotion] == EMPTY &&
         StepToSeventhKeepsPromotion(b, pawn, front);
}

// White has only its king and pawns: the gate opens unless a pawn is about
// to promote.
bool TakesPawnOnlyStage(TChessboard* b, bool promotion) {
  if (promotion) return false;
  // In check the escort squares are not examined; only an available promotion keeps the stage
  // closed.
  if (b->m_cWhiteKingChecker != CHECKER_NONE) return !CanWhitePawnPromote(b);
  for (int s = 40; s < 48; ++s)
    if (b->m_ucSquares[s] == WHITE_PAWN && PassesEscortTest(b, s)) return false;
  return true;
}

int CountBlackMenNextToKing(const TChessboard* b) {
  int n = 0;
  const int k = b->BlackKingSquare();
  for (const int s : board_geometry::kAllSquares)
    if (s != k && KingDistance(s, k) == 1 && IsBlack(b->m_ucSquares[s])) ++n;
  return n;
}

int CountWhitePawnsNearBlackKing(const TChessboard* b) {
  int n = 0;
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == WHITE_PAWN && KingDistance(s, b->BlackKingSquare()) <= 2) ++n;
  return n;
}

// The king is lifted so that it does not shield the squares behind it on a White line.
std::uint8_t CountFlightsKingLifted(TChessboard* b) {
  const TSquareLift lift(b, b->BlackKingSquare());
  return CountBlackKingFlightSquares(b);
}

// One White queen or rook with at most one light figure against a Black
// king with room or far from White's king.
bool TakesHeavyPieceStage(TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  const int pawns = CountWhitePawnsNearBlackKing(b), near = CountBlackMenNextToKing(b);
  const int flights = CountFlightsKingLifted(b);
  const int d = KingDistance(b->WhiteKingSquare(), b->BlackKingSquare());
  const bool edge = b->EdgeDistanceOfBlackKing() == 0;
  const int blackLight = fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
  const int blackHeavy = fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS];
  // The caller guarantees exactly one heavy piece, so this branch settles all rook cases and
  // everything below it deals with a queen.
  if (fc[FC_WHITE_ROOKS] == 1) {
    if (pawns > 1) return false;
    if (edge) return d > 4 && pawns == 0 && near <= 1;
    // Five flights suffice alone. With three flights, up to three Black neighbours are allowed if
    // the kings are more than three steps apart; a fourth neighbour fails.
    return flights >= 5 || (flights >= 2 && near <= std::max(2, flights) && d > 3);
  }
  if (edge && fc[FC_WHITE_BISHOPS] == 0 && blackLight == 1 && blackHeavy == 0 && d > 4 && pawns == 0 && near == 0)
    return true;
  if (!edge) {
    if (d > 3 && blackLight <= 1 && blackHeavy == 0 && pawns == 0 && near == 0) return true;
    const std::uint32_t edgeBits = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;
    if (fc[FC_WHITE_BISHOPS] == 0 && fc[FC_WHITE_PAWNS] == 0 && !(b->m_uiSpecialHeuristics & edgeBits)) return true;
  }
  // From here only queen and bishop can still qualify, and only if the bishop is hampered in one
  // of three ways.
  if (fc[FC_WHITE_BISHOPS] != 1 || (edge && d < 4) || blackHeavy != 0) return false;
  int bishop = -1;
  for (int s = 0; s < 64 && bishop < 0; ++s)
    if (b->m_ucSquares[s] == WHITE_BISHOP) bishop = s;
  if (bishop < 0) return false;
  const bool hampered = IsWhiteBishopTrapped(b, FileOf(bishop), RankOf(bishop)) ||
                        !CanBishopReachKingArea(b, bishop, b->BlackKingSquare()) ||
                        !CanBishopApproachBlackKing(b, bishop);
  if (!hampered) return false;
  int queen = -1;
  for (int s = 0; s < 64 && queen < 0; ++s)
    if (b->m_ucSquares[s] == WHITE_QUEEN) queen = s;
  // A queen exactly two steps from a king without Black neighbours lowers the required flights
  // from two to one.
  const int t = queen >= 0 && KingDistance(queen, b->BlackKingSquare()) == 2 && near == 0 ? 1 : 2;
  return flights >= t;
}

// White has only bishops of one square colour beside its king, Black no
// figure.
bool HasOnlySameColouredBishops(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  if (fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] != 0) return false;
  if (fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_KNIGHTS] + fc[FC_WHITE_PAWNS] != 0) return false;
  int colours = 0;
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == WHITE_BISHOP) colours |= 1 << SquareColor(s);
  // One bit per square colour: 0 means no bishop, 3 means both colours. Black pawns do not matter
  // here, White pawns have already refused.
  return colours == 1 || colours == 2;
}

// The node flags the heuristics set for the list ask for the filter unless
// the edge heuristic holds the king in its strict or relaxed form.
bool TakesNodeFlagStage(TChessboard* b, const TRootGateInputs& in) {
  const std::uint16_t flags = b->m_usNodeFlags;
  // Bit 0x0100 alone does not count as a request.
  if ((flags & ~0x0100) == 0 || in.m_bSeaSnakeChosen) return false;
  // Both bits must be set for the extra conditions. The move count comes last because it tries
  // every listed move.
  if ((flags & 0x21) == 0x21) {
    if (!(b->m_uiSpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED) ||
        !BlackKingHasFlightSquare(b, b->m_cBlackKingFile, b->m_cBlackKingRank) ||
        CountQuietThreateningMoves(b, in.m_iCount, in.m_pMoves) != 0)
      return false;
  }
  // The strict form, or the relaxed one the relaxation keeps in place of it
  // (the strict form with exceptions), holds the king whatever the word.
  const TSearchStatePlain& st = StateOf(b);
  const bool strict = (b->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) && IsKingMoveStrict(st);
  const bool held = strict || st.m_Heuristics->m_bDontLetKingMoveAllowExceptions;
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  // Even a held king lets the stage through in a corner: file 0, rank 7 passes, file 0, rank 3
  // does not.
  return !held || ((kf == 0 || kf == 7) && (kr == 0 || kr == 7));
}

}  // namespace

// True when no White pawn can step or capture and each knight either has a Black pawn ahead on its
// file or finds White pawns on all its target squares. Bishops are not examined, and a queen or
// rook of either side rules it out.
bool IsWhiteMaterialStuck(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  if (fc[FC_BLACK_PAWNS] == 0 ||
      fc[FC_WHITE_QUEENS] + fc[FC_BLACK_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_BLACK_ROOKS] != 0)
    return false;
  // Stopping at 55 keeps s + 8 on the board.
  for (int s = 8; s < 56; ++s) {
    if (b->m_ucSquares[s] != WHITE_PAWN) continue;
    if (b->m_ucSquares[s + 8] == EMPTY) return false;
    if (IsBlackAt(b, FileOf(s) - 1, RankOf(s) + 1) || IsBlackAt(b, FileOf(s) + 1, RankOf(s) + 1)) return false;
  }
  for (const int s : board_geometry::kAllSquares) {
    if (b->m_ucSquares[s] != WHITE_KNIGHT) continue;
    bool pawnAhead = false;
    for (int q = s + 8; q < 64 && !pawnAhead; q += 8) pawnAhead = b->m_ucSquares[q] == BLACK_PAWN;
    if (pawnAhead) continue;
    // The square's class lists only jumps that stay on the board, so the sum needs no range check.
    const int cls = KnightMoveClassBySquare[s];
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i)
      if (b->m_ucSquares[s + KnightMoveOffsetsByClass[cls][i]] != WHITE_PAWN) return false;
  }
  return true;
}

// Counts moves that give no check, leave the moved piece out of capture and threaten mate in one
// or two. Each is tried on a fresh copy; without a child slot the count ends early with what it
// has.
std::uint8_t CountQuietThreateningMoves(TChessboard* board, int count, const TMove* moves) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED || child->m_cBlackKingChecker != CHECKER_NONE) continue;
    if (IsLastMovedWhitePieceEnPrise(child)) continue;
    if (ThreatensMateInOne(child) || ThreatensMateInTwo(child)) ++n;
  }
  // Capped before narrowing, since 300 would otherwise wrap to 44.
  return static_cast<std::uint8_t>(std::min(n, 255));
}

bool TakesRootFewMenStage(TChessboard* board, const TRootGateInputs& in) {
  if (board->m_usPliesLeft < GATE_PLIES) return false;
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  if (MenBesideKings(board) <= 3 || (word & (SH_SWEEPINGWHITEROOK | SH_CAPTUREKNIGHT))) return true;
  if (WhiteFigures(fc) == 0 && TakesPawnOnlyStage(board, in.m_bPromotion)) return true;
  // The zugzwang bit blocks only the material half. The division rounds down: 15 against 10 passes
  // (limit 15), 15 against 11 fails (limit 16).
  if ((word & SH_KEYWHITEFIGURE) ||
      (in.m_iBlackMaterial >= 15 && in.m_iBlackMaterial >= 3 * in.m_iWhiteMaterial / 2 && !(word & SH_ZUGZWANG)))
    return true;
  if (IsWhiteMaterialStuck(board)) return true;
  const int heavy = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS], light = fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
  if (heavy == 1 && light <= 1 && TakesHeavyPieceStage(board)) return true;
  // Without queen or rook, three flights are enough.
  if (heavy == 0 && light <= 1 && CountFlightsKingLifted(board) >= 3) return true;
  if (IsPositionAnalysis(board) || HasOnlySameColouredBishops(board)) return true;
  return TakesNodeFlagStage(board, in);
}
