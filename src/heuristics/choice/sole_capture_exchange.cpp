/*
 * Plays out, on copies of the board, a White capture of Black's one mobile top figure and Black's
 * single safe way to take back, so that a caller can judge the resulting position.
 * PlaySoleCaptureExchange empties the special-heuristics word, runs PlayExchange and restores the
 * word and key. PlayExchange finds its target in the Black list, the capturer through
 * FindSoleWhiteCapturer and the reply through FindSoleRecapture, which reads the White list after
 * the capture. The Black king's flight count taken at the start is a ceiling that neither move may
 * raise. A failed condition gives null, which the counting function turns into 255.
 */
#include "heuristics/choice/sole_capture_exchange.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/trapped_white_figures.h"
#include "heuristics/common/black_figure_rings.h"
#include "heuristics/common/black_figures_held_in.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/near_black_king.h"
#include "predicates/king_area.h"
#include "predicates/side_move_lists.h"
#include "predicates/uncapturable_checks.h"

namespace {

// Indexed by KindOf, so a kind code above 16 would read past the end. PlayExchange compares two of
// these values to see whether the target is worth more than White's best mobile figure.
constexpr int kPieceValue[17] = {0, 10, 1, 0, 3, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0, 3};
// Cannot be mistaken for a real count, since a king has at most eight squares to go to.
constexpr std::uint8_t kNoExchange = 255;

int ValueAt(const TChessboard* board, int square) { return kPieceValue[KindOf(board->m_ucSquares[square])]; }

// Kings and pawns do not count, so PlayExchange gives up when either side has nothing else.
bool HasFigures(const TChessboard* board, bool white) {
  const std::uint8_t* n = board->m_ucFigureCounts;
  return white ? n[FC_WHITE_QUEENS] + n[FC_WHITE_ROOKS] + n[FC_WHITE_BISHOPS] + n[FC_WHITE_KNIGHTS] != 0
               : n[FC_BLACK_QUEENS] + n[FC_BLACK_ROOKS] + n[FC_BLACK_BISHOPS] + n[FC_BLACK_KNIGHTS] != 0;
}

// The White men that can take on t: one when there is exactly one, else -1.
int FindSoleWhiteCapturer(TChessboard* board, int t) {
  const int f = FileOf(t), r = RankOf(t);
  const int wk = board->WhiteKingSquare();
  // The king is lifted while t is tested, so that a Black line running through the king's present
  // square still counts as guarding t behind it.
  const auto kingTakes = [&] {
    if (KingDistance(wk, t) != 1) return false;
    const TSquareLift king(board, wk);
    return !IsSquareAttackedByBlack(board, f, r);
  };
  const int checker = board->m_cWhiteKingChecker;
  // A check from a square other than t is not answered by another man's capture on t, so the king
  // is the one candidate left, and it too needs t unguarded.
  if (checker != CHECKER_NONE && checker != t) return kingTakes() ? wk : -1;
  TAttackerList attackers;
  int n = ListUnpinnedWhiteAttackers(board, f, r, attackers);
  // The entry carries flag bits beside the square, hence the mask. The square is returned only if
  // n is still 1 at the end; a king that can also take raises n to 2 and the answer becomes -1.
  int sole = n == 1 ? attackers[0] & ATTACKER_SQUARE_MASK : -1;
  if (kingTakes()) {
    ++n;
    sole = wk;
  }
  // A pawn that has just come two squares is taken en passant.
  const TMove last = board->m_LastMove;
  if (board->m_ucSquares[t] == BLACK_PAWN && RankOf(t) == 4 && last.m_ucTo == t && last.m_ucFrom == t + 16 &&
      board->IsWhiteToMove()) {
    for (const int df : {-1, 1}) {
      const int p = t + df;
      if (FileOf(t) + df < 0 || FileOf(t) + df > 7 || board->m_ucSquares[p] != WHITE_PAWN) continue;
      TMove ep = MakeMove(p, t + 8);
      if (DoesWhiteMoveExposeKing(board, ep)) continue;
      ++n;
      sole = p;
    }
  }
  return n == 1 ? sole : -1;
}

// After White's capture on s... Black's single safe recapture of a White
// figure of the top kind: its (man, square), or none.
bool FindSoleRecapture(TChessboard* board, int* man, int* square) {
  TFigureSquareList white{};
  // Works from the White figures on the board and not from the square of the capture, so the man
  // taken back may be another than the capturer.
  ListMobileWhiteFiguresOfTopKind(board, &white);
  int found = 0;
  for (int i = 0; i < white.m_ucCount; ++i) {
    const int s = white.m_ucSquares[i];
    TAttackerList attackers;
    const int n = ListUnpinnedBlackAttackersWithKing(board, FileOf(s), RankOf(s), attackers);
    TFigureSquareList takers{};
    for (int k = 0; k < n; ++k) {
      if ((attackers[k] & ATTACKER_BEHIND) != 0) continue;
      const int a = attackers[k] & ATTACKER_SQUARE_MASK;
      const TFigureCode c = board->m_ucSquares[a];
      // A pawn is accepted whatever defends the square. The king needs it unattacked and another
      // figure needs it free of unpinned defenders; both are lifted first, so that a White line
      // through the taker's old square is seen.
      bool safe = IsBlackPawnCode(c);
      if (c == BLACK_KING) {
        const TSquareLift king(board, a);
        safe = !IsSquareAttackedByWhite(board, FileOf(s), RankOf(s));
      } else if (!safe) {
        TCountedFigureLift lifted(board, a);
        std::uint8_t defender = 0;
        safe = !FindUnpinnedWhiteDefenderOfSquare(board, FileOf(s), RankOf(s), &defender);
      }
      if (safe) takers.Add(static_cast<std::uint8_t>(a));
    }
    // A figure with no safe taker, or with several, is passed over without spoiling the search; a
    // second figure with exactly one taker does spoil it. With one safe taker against a rook on d5
    // and two against a rook on a1, found ends at 1 and the capture on d5 is the answer.
    if (takers.m_ucCount != 1) continue;
    if (++found > 1) return false;
    *man = takers.m_ucSquares[0];
    *square = s;
  }
  // On false the outputs may already hold the first pair found, so read them only after true.
  return found == 1;
}

// The analysis runs with the SH word cleared; `word` is the one kept, whose
// key White figure must not be the capturer.
TChessboard* PlayExchange(TChessboard* board, std::uint32_t word) {
  // Two moves are to be played, so at least two plies must be left.
  if (board->m_usPliesLeft <= 1 || !HasFigures(board, true) || !HasFigures(board, false) ||
      CanWhiteGiveUncapturableCheck(board))
    return nullptr;
  TFigureSquareList black{};
  ListMobileBlackFiguresOfTopKind(board, &black);
  if (black.m_ucCount != 1) return nullptr;
  const int t = black.m_ucSquares[0];
  if (!IsBlackPieceNearBlackKing(board, FileOf(t), RankOf(t))) return nullptr;
  const int capturer = FindSoleWhiteCapturer(board, t);
  if (capturer < 0) return nullptr;
  // The baseline for both moves: the count may stay or fall after the capture and after the
  // recapture, but not rise above it. From 2 flights, a position with 3 is refused.
  const int flightsBefore = CountBlackKingFlightsKingLifted(board);
  if (KingDistance(t, board->BlackKingSquare()) == 1 && flightsBefore == 0) return nullptr;
  const THeuristicSettings& h = HeuristicSettingsOf(board);
  // The word comes in as a parameter because the board's own is 0 during this analysis. A pawn on
  // rank index 6 is refused since its capture would promote.
  if (((word & SH_KEYWHITEFIGURE) != 0 && capturer == h.m_ucKeyWhiteFigureSquare) ||
      (board->m_ucSquares[capturer] == WHITE_PAWN && RankOf(capturer) == 6))
    return nullptr;
  TFigureSquareList white{};
  ListMobileWhiteFiguresOfTopKind(board, &white);
  // Against a queen (9) White's best mobile figure may be a rook (5), against a rook a bishop or
  // knight (3). A bishop or knight as target fails here, because White's best is then worth at
  // least as much.
  if (white.m_ucCount == 0 || ValueAt(board, white.m_ucSquares[0]) >= ValueAt(board, t)) return nullptr;
  // Taken before the capture for comparison with the child: a man near the Black king must still
  // be near it on its new square, and a White king at distance 2 must not end farther away.
  const bool wasNear = IsWhiteManNearBlackKing(board, FileOf(capturer), RankOf(capturer));
  const bool king = capturer == board->WhiteKingSquare();
  const int kingWasAt = KingDistance(board->WhiteKingSquare(), board->BlackKingSquare());
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return nullptr;
  const bool enPassant = board->m_ucSquares[capturer] == WHITE_PAWN && board->m_ucSquares[t] == BLACK_PAWN &&
                         RankOf(capturer) == RankOf(t);
  TMove capture = MakeMove(capturer, enPassant ? t + 8 : t);
  if (MakeWhiteMove(child, capture) == MAKE_MOVE_REFUSED) return nullptr;
  if (CountBlackKingFlightsKingLifted(child) > flightsBefore) return nullptr;
  if (king) {
    if (kingWasAt == 2 && KingDistance(child->WhiteKingSquare(), child->BlackKingSquare()) > 2) return nullptr;
  } else if (wasNear && !IsWhiteManNearBlackKing(child, FileOf(capture.m_ucTo), RankOf(capture.m_ucTo))) {
    return nullptr;
  }
  int man = -1, square = -1;
  if (!FindSoleRecapture(child, &man, &square)) return nullptr;
  TChessboard* after = CopyIntoChildSlot(child);
  if (after == nullptr) return nullptr;
  // A pawn that takes on the first rank has to promote; the queen is the one choice tried.
  const bool promotes = IsBlackPawnCode(child->m_ucSquares[man]) && RankOf(square) == 0;
  TMove recapture = MakeMove(man, square, promotes ? KIND_QUEEN : 0);
  if (MakeBlackMove(after, recapture, false) == MAKE_MOVE_REFUSED) return nullptr;
  if (CountBlackKingFlightsKingLifted(after) > flightsBefore) return nullptr;
  return after;
}

}  // namespace

// The list must arrive empty, because a non-zero count after the queens or the rooks ends the
// search. A held-in queen is not added, so beside a free rook it leaves the rook as the top kind.
// Bishops are entered before knights, so square order holds within a kind.
void ListMobileBlackFiguresOfTopKind(TChessboard* board, TFigureSquareList* list) {
  for (const TFigureCode kind : {BLACK_QUEEN, BLACK_ROOK}) {
    for (const int s : board_geometry::kAllSquares) {
      if (board->m_ucSquares[s] != kind) continue;
      TShortSquareList route{}, guards{};
      const bool held = kind == BLACK_QUEEN ? IsBlackQueenHeldIn(board, FileOf(s), RankOf(s), &route, &guards)
                                            : IsBlackRookHeldIn(board, FileOf(s), RankOf(s), &guards);
      if (!held) list->Add(static_cast<std::uint8_t>(s));
    }
    if (list->m_ucCount != 0) return;
  }
  for (const int s : board_geometry::kAllSquares) {
    TShortSquareList guards{};
    if (board->m_ucSquares[s] == BLACK_BISHOP && !IsBlackBishopHeldIn(board, FileOf(s), RankOf(s), &guards, true))
      list->Add(static_cast<std::uint8_t>(s));
  }
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == BLACK_KNIGHT && !AreKnightTargetsHeldByBlackMen(board, FileOf(s), RankOf(s), false))
      list->Add(static_cast<std::uint8_t>(s));
}

void ListMobileWhiteFiguresOfTopKind(TChessboard* board, TFigureSquareList* list) {
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_QUEEN && !IsSquareSealedByPawns(board, s))
      list->Add(static_cast<std::uint8_t>(s));
  if (list->m_ucCount != 0) return;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_ROOK && !IsWhiteRookTrapped(board, FileOf(s), RankOf(s)))
      list->Add(static_cast<std::uint8_t>(s));
  if (list->m_ucCount != 0) return;
  // Bishops and knights share one pass here and come out mixed by square, unlike in the Black
  // list: a knight on b1 precedes a bishop on c1.
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if ((c == WHITE_BISHOP && !IsWhiteBishopTrapped(board, FileOf(s), RankOf(s))) ||
        (c == WHITE_KNIGHT && !IsWhiteKnightTrapped(board, FileOf(s), RankOf(s))))
      list->Add(static_cast<std::uint8_t>(s));
  }
}

// The key is recomputed so that it matches the emptied word while PlayExchange runs. Both are put
// back whether or not an exchange was found.
TChessboard* PlaySoleCaptureExchange(TChessboard* board) {
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  const std::int32_t key = board->m_iHeuristicsKey;
  board->m_uiSpecialHeuristics = 0;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  TChessboard* after = PlayExchange(board, word);
  board->m_uiSpecialHeuristics = word;
  board->m_iHeuristicsKey = key;
  return after;
}

// 0 is a real result, an exchange after which the king has no flight, so test for 255 before using
// the value as a number.
std::uint8_t CountFlightsAfterSoleCaptureExchange(TChessboard* board) {
  TChessboard* after = PlaySoleCaptureExchange(board);
  return after == nullptr ? kNoExchange : CountBlackKingFlightsKingLifted(after);
}
