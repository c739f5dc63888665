/*
 * Fills the dynamic list of Black figures to be kept in place, working from the position, the
 * squares already chosen and the heuristic parameters. FindDynamicFiguresNotToUnblock empties the
 * list and clears the pawn-move flag, then lets two narrow queen cases add squares.
 * CallsForAdditions next decides from the material whether the wider collection runs at all.
 * Additions go through TAdditions, which drops known squares and keeps to the capacity. Trial pawn
 * moves are made on a copy in the child slot, while lifted men return to the board when their
 * scope ends.
 */
#include "heuristics/reply_checks/dynamic_kept_figures.h"

#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_hooks.h"
#include "board/slider_steps.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/promotion_after_every_reply.h"
#include "heuristics/common/reply_check_call.h"
#include "heuristics/reply_checks/edge_predicates.h"
#include "predicates/black_checking_moves.h"
#include "predicates/passed_pawns.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_guarding.h"
#include "predicates/uncapturable_checks.h"

namespace reply_checks {

namespace {

using board_geometry::Sign;

constexpr int kDynamicCapacity = 8;
constexpr int kSeventhRank = 6;
constexpr int kSixthRank = 5;

int Material(int queens, int rooks, int bishops, int knights, int pawns) {
  return 3 * (knights + bishops) + 9 * queens + 5 * rooks + pawns;
}

// Front end to the dynamic list that keeps it free of duplicates and of squares chosen earlier. It
// owns nothing: the list and the chosen array must outlive it. Once eight squares are stored,
// further ones are dropped silently.
struct TAdditions {
  TShortSquareList& m_Dynamic;
  const std::uint8_t* m_pChosen;
  int m_iChosen;

  bool IsKnown(int square) const {
    if (m_Dynamic.Contains(static_cast<std::uint8_t>(square))) return true;
    for (int i = 0; i < m_iChosen; ++i)
      if (m_pChosen[i] == square) return true;
    return false;
  }
  void Add(int square) {
    if (!IsKnown(square) && m_Dynamic.m_ucCount < kDynamicCapacity) m_Dynamic.Add(static_cast<std::uint8_t>(square));
  }
};

// Call this only when White has a queen. The scan stops at 63 without testing that square, so 63
// means either a queen on h8 or no queen at all.
int FirstWhiteQueen(const TChessboard* b) {
  if (b->m_bWhiteListsValid) return b->m_ucWhiteQueen;
  int s = 0;
  while (s < 63 && b->m_ucSquares[s] != WHITE_QUEEN) ++s;
  return s;
}

bool IsInLockedList(const TChessboard* b, int square) {
  const THeuristicParameters& p = HeuristicParametersOf(b);
  // At most the first 16 entries are read, whatever the stored count says.
  const int n = p.m_ucLockedFigureCount < 16 ? p.m_ucLockedFigureCount : 16;
  for (int i = 0; i < n; ++i)
    if (p.m_ucLockedFigureSquares[i] == square) return true;
  return false;
}

// Black cannot take on the target once the pawn has left, and the pawn's
// move does not expose the White king.
bool IsPawnMoveSafe(TChessboard* b, int pawn, int target) {
  const int f = FileOf(target), r = RankOf(target);
  {
    // The pawn is lifted so that lines through its old square are open for both sides. The inner
    // scope ends before the pin test, which therefore sees the pawn back in its place.
    TSquareLift lifted(b, pawn);
    // A king beside the target can take there only if White does not attack it; the other Black
    // men are searched separately, and pinned ones do not count.
    if (KingDistance(b->BlackKingSquare(), target) == 1 && !IsSquareAttackedByWhite(b, f, r)) return false;
    std::uint8_t taker;
    if (FindUnpinnedBlackAttacker(b, f, r, &taker)) return false;
  }
  return PinRuleAllowsWhiteMove(b, pawn, target);
}

// Step 5 for one White pawn and no White figure, White to move.
bool IsPromotionClose(TChessboard* b, int p) {
  const int f = FileOf(p), rank = RankOf(p);
  const std::int8_t checker = b->m_cWhiteKingChecker;
  if (rank == kSeventhRank) {
    if (checker == CHECKER_NONE) {
      if (b->m_ucSquares[p + 8] == EMPTY && IsPawnMoveSafe(b, p, p + 8)) return true;
      for (const int side : {-1, 1}) {
        const int t = p + 8 + side;
        // The file bounds keep a rook pawn from wrapping round: for a7 (48), side -1 gives 55,
        // which is h7.
        if (f + side >= 0 && f + side <= 7 && IsBlack(b->m_ucSquares[t]) && IsPawnMoveSafe(b, p, t)) return true;
      }
      return false;
    }
    // In single check m_cWhiteKingChecker is the checking man's square. If the pawn can take that
    // man on the eighth rank, the capture promotes and answers the check together, so its result
    // is final.
    for (const int side : {-1, 1})
      if (checker != CHECKER_DOUBLE && checker == p + 8 + side && f + side >= 0 && f + side <= 7)
        return IsPawnMoveSafe(b, p, checker);
    return CanWhitePawnPromote(b);
  }
  // In check a pawn below the seventh rank counts when White can promote at
  // all: the sixth-rank routes below assume a free first move, which the
  // check takes away.
  if (checker != CHECKER_NONE) return CanWhitePawnPromote(b);
  // A pawn on the sixth rank needs two White moves to promote, and one ply left allows only the
  // first.
  if (rank != kSixthRank || b->m_usPliesLeft <= 1) return false;
  // (a) The Black king beside the promotion file on the eighth rank, both
  // squares in front held by White.
  const int king = b->BlackKingSquare();
  if (RankOf(king) == 7 && std::abs(FileOf(king) - f) == 1 && PinRuleAllowsWhiteMove(b, p, p + 8)) {
    TSquareLift lifted(b, p);
    std::uint8_t guard;
    if (IsSquareAttackedByWhiteScanning(b, f, 6) && IsSquareAttackedByWhiteScanning(b, f, 7) &&
        !FindBlackAttacker(b, f, 6, &guard) && !FindBlackAttacker(b, f, 7, &guard))
      return true;
  }
  // (b) Two moves to the eighth rank.
  for (const int side : {0, -1, 1}) {
    // With the pawn on the sixth rank, t8 is at most 63. It is read only after the file test has
    // ruled out a wrapped side step.
    const int t7 = p + 8 + side, t8 = t7 + 8;
    if (f + side < 0 || f + side > 7) continue;
    const bool route = side == 0 ? b->m_ucSquares[t7] == EMPTY && b->m_ucSquares[t8] == EMPTY
                                 : IsBlack(b->m_ucSquares[t7]) && b->m_ucSquares[t8] == EMPTY;
    if (!route || IsSquareAttackedByBlack(b, FileOf(t7), RankOf(t7))) continue;
    TChessboard* child = CopyIntoChildSlot(b);
    TMove move = MakeMove(p, t7);
    if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    // The promotion square is judged after the move to the seventh rank. Black must not guard it,
    // be able to bring a figure to guard it, or have a check that would cost White the tempo.
    if (!IsSquareAttackedByBlack(child, FileOf(t8), 7) && !CanAnyBlackFigureComeToGuardSquare(child, FileOf(t8), 7) &&
        !HasBlackCheckingMove(child))
      return true;
  }
  return false;
}

// Step 5: whether the additions of step 6 are looked for at all.
bool CallsForAdditions(TChessboard* b, int figures, int white, int black) {
  if (figures == 0) {
    if (WhitePawns(b) != 1) return false;
    if (!b->IsWhiteToMove()) return DoesEveryBlackReplyLetPawnPromote(b);
    // The pawn count of one, tested above, guarantees that this loop ends.
    int p = 0;
    while (b->m_ucSquares[p] != WHITE_PAWN) ++p;
    return IsPromotionClose(b, p);
  }
  if (figures == 1) return WhiteQueens(b) == 1 && WhitePawns(b) == 0;
  // Five or more defenders of the king's zone allow White a third figure; otherwise two is the
  // limit. Two heavy pieces with exactly one queen mean that at least one rook is present.
  const int limit = CollectBlackDefendersOfBlackKingZone(b, nullptr) >= 5 ? 3 : 2;
  if (figures > limit || WhiteHeavyPieces(b) < 2 || KingsDistance(b) < 4 || WhiteQueens(b) != 1) return false;
  int pawnsNear = 0;
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == WHITE_PAWN && std::abs(FileOf(s) - b->m_cBlackKingFile) <= 3) ++pawnsNear;
  // The division is in integers: for queen and rook, white is 14 and Black needs at least 70 / 3 =
  // 23.
  return pawnsNear <= 1 && black >= 5 * white / 3;
}

// Step 6.3: a bishop that can reach the king's edge flight along a free
// diagonal while nothing stands between the king and that edge.
bool IsBishopPassedOver(const TChessboard* b, int bishop, const std::uint8_t* flights, int n) {
  const int king = b->BlackKingSquare();
  for (int i = 0; i < n; ++i) {
    const int fl = flights[i];
    if (!IsEdgeSquare(fl)) continue;
    const int df = std::abs(FileOf(fl) - FileOf(bishop)), dr = std::abs(RankOf(fl) - RankOf(bishop));
    if (df != dr || df == 0) continue;
    if (IsPawnBetweenSquares(b, FileOf(bishop), RankOf(bishop), FileOf(fl), RankOf(fl))) continue;
    const int sf = Sign(FileOf(fl) - FileOf(king)), sr = Sign(RankOf(fl) - RankOf(king));
    // The end of the king's line past the flight: for a king on a5 and a flight on a6 it is a8. A
    // bishop on c4 is passed over if no pawn stands on b5 and none on a6 or a7. Men other than
    // pawns do not block either line.
    const int edge =
        FileOf(fl) == FileOf(king) ? SquareAt(FileOf(fl), sr > 0 ? 7 : 0) : SquareAt(sf > 0 ? 7 : 0, RankOf(fl));
    if (!IsPawnBetweenSquares(b, FileOf(king), RankOf(king), FileOf(edge), RankOf(edge))) return true;
  }
  return false;
}

}  // namespace

bool IsPawnBetweenSquares(const TChessboard* board, int file1, int rank1, int file2, int rank2) {
  const int df = file2 - file1, dr = rank2 - rank1;
  // Squares off a common line, or the same square twice, must be turned away here, since the loop
  // below ends only on reaching the second square exactly. Adjacent squares give no steps and so
  // false.
  if (!(df == 0 || dr == 0 || std::abs(df) == std::abs(dr)) || (df == 0 && dr == 0)) return false;
  const int sf = Sign(df), sr = Sign(dr);
  for (int f = file1 + sf, r = rank1 + sr; f != file2 || r != rank2; f += sf, r += sr)
    if (board->m_ucSquares[SquareAt(f, r)] & KIND_PAWN) return true;
  return false;
}

bool CanBlackManMoveToDefendedSquare(TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  const auto defended = [&](int f, int r) {
    if (!OnBoard(f, r) || IsBlack(board->m_ucSquares[SquareAt(f, r)]) || IsSquareCoveredByWhitePawn(board, f, r))
      return false;
    // The man is lifted so that it does not count as defender of its own target and so that lines
    // through its old square are open.
    TSquareLift lifted(board, square);
    return IsSquareAttackedByBlack(board, f, r);
  };
  if (code == BLACK_KNIGHT) {
    for (const TStep& jump : KNIGHT_STEPS)
      if (defended(FileOf(square) + jump.df, RankOf(square) + jump.dr)) return true;
    return false;
  }
  if (code == BLACK_KING) {
    for (const TStep& step : KING_STEPS) {
      const int f = FileOf(square) + step.df, r = RankOf(square) + step.dr;
      if (!OnBoard(f, r) || IsBlack(board->m_ucSquares[SquareAt(f, r)])) continue;
      // With the king off the board, White's lines reach the squares behind him, so stepping back
      // along a checking line does not count as an escape.
      TSquareLift king(board, square);
      if (IsSquareAttackedByBlackWithoutKing(board, f, r) && !IsSquareAttackedByWhiteScanning(board, f, r)) return true;
    }
    return false;
  }
  if (code != BLACK_BISHOP && code != BLACK_ROOK && code != BLACK_QUEEN) return false;
  return AnySliderStep(code, [&](int df, int dr) {
    for (int f = FileOf(square) + df, r = RankOf(square) + dr; OnBoard(f, r); f += df, r += dr) {
      // The target is tested before the occupancy, so a capture of the first White man counts; the
      // ray then stops there.
      if (defended(f, r)) return true;
      if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) break;
    }
    return false;
  });
}

void FindDynamicFiguresNotToUnblock(TChessboard* board, const std::uint8_t* list, int count) {
  TSearchStatePlain& st = StateOf(board);
  TShortSquareList& dynamic = st.m_HeuristicLine.m_KeptSelection.m_DynamicKeptBlockedList;
  // The list and the flag live in the search state and would otherwise keep the values of an
  // earlier call.
  dynamic.Clear();
  ReplyCheckStateOf(board).m_bDynamicKeptFiguresPawnMove = false;
  TAdditions additions{dynamic, list, count};
  TChessboard* b = board;
  const int flights = CountBlackKingFlightsKingLifted(b);
  const int figures = CountWhiteOfficers(b);
  const THeuristicParameters& p = HeuristicParametersOf(b);
  const int unlisted = p.m_Relaxation.m_ucFreeBlackFiguresAtRoot;
  const int king = b->BlackKingSquare();
  // Step 2: a lone queen against a rook beside the king.
  if (figures == 1 && WhiteQueens(b) == 1 && unlisted == 1 && flights < 2 &&
      HasSafeMoveForWhitePiece(b, FirstWhiteQueen(b), 0)) {
    for (const int s : board_geometry::kAllSquares)
      if (b->m_ucSquares[s] == BLACK_ROOK && KingDistance(s, king) == 1 && !IsInLockedList(b, s)) additions.Add(s);
  }
  // Step 3: a queen against one minor piece with Black pawns round the king.
  if (figures == 1 && WhiteQueens(b) == 1 && CountBlackOfficers(b) == 1 && BlackQueens(b) + BlackRooks(b) == 0 &&
      unlisted == 1 && BlackPawns(b) >= WhitePawns(b) + 2 && !CanWhitePawnRunToPromotion(b)) {
    int pawnsAround = 0;
    for (const int s : board_geometry::kAllSquares)
      if (b->m_ucSquares[s] == BLACK_PAWN && KingDistance(s, king) <= 1) ++pawnsAround;
    if (pawnsAround > 1) {
      int s = 0;
      while (s < 64 && (b->m_ucSquares[s] < BLACK_BISHOP || additions.IsKnown(s))) ++s;
      // The figure is kept only while it is on its own: more than two king steps from its king,
      // undefended, and with no move to a square that Black defends.
      if (s < 64 && KingDistance(s, king) > 2 && !IsSquareAttackedByBlack(b, FileOf(s), RankOf(s)) &&
          !CanBlackManMoveToDefendedSquare(b, s))
        additions.Add(s);
    }
  }
  // Set before step 6, so only squares added by the two queen cases can raise this flag.
  if (dynamic.m_ucCount != 0 && CanAnyBlackPawnMove(b)) ReplyCheckStateOf(b).m_bDynamicKeptFiguresPawnMove = true;
  // Step 5: the material situations that call for more.
  const int white = Material(WhiteQueens(b), WhiteRooks(b), WhiteBishops(b), WhiteKnights(b), WhitePawns(b));
  // Locked Black figures do not count towards Black's strength: queen, two rooks and five pawns
  // make 24, but 19 when one of the rooks is locked. Pawns are not deducted.
  const int black = Material(BlackQueens(b), BlackRooks(b), BlackBishops(b), BlackKnights(b), BlackPawns(b)) -
                    (9 * p.m_ucLockedBlackQueens + 5 * p.m_ucLockedBlackRooks + 3 * p.m_ucLockedBlackKnights +
                     3 * p.m_ucLockedBlackBishops);
  if (!CallsForAdditions(b, figures, white, black)) return;
  // Step 6: the king beside its own advanced pawn.
  if (!IsBlackKingNearOwnAdvancedPawn(b) || (2 * white >= black && figures < 2)) return;
  std::uint8_t flightList[8];
  int n = 0;
  for (const TStep& step : KING_STEPS) {
    const int f = FileOf(king) + step.df, r = RankOf(king) + step.dr;
    // A flight is listed only if the next square in the same direction is on the board too. From
    // e8, d8 qualifies because c8 follows, while from b8 the corner a8 does not. Attacks by White
    // are not tested.
    if (OnBoard(f, r) && b->m_ucSquares[SquareAt(f, r)] == EMPTY && OnBoard(f + step.df, r + step.dr))
      flightList[n++] = static_cast<std::uint8_t>(SquareAt(f, r));
  }
  // The room is shared with the kept blocked figures: five of those and one dynamic square leave
  // space for two more. Queens are taken first and knights last, so the lighter figures are the
  // ones left out when it runs short.
  int j = dynamic.m_ucCount + st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  for (const TFigureCode kind : {BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT})
    for (int s = 0; s < 64 && j < kDynamicCapacity; ++s) {
      if (b->m_ucSquares[s] != kind) continue;
      if (kind == BLACK_BISHOP && IsBishopPassedOver(b, s, flightList, n)) continue;
      if (!additions.IsKnown(s)) {
        additions.Add(s);
        ++j;
      }
    }
}

}  // namespace reply_checks
