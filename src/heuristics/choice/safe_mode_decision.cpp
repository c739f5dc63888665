/*
 * Judges a position by material, by the men still able to move and by the special heuristics in
 * force, and switches the solve to safe mode when a rule fits. Decide asks the rules in a fixed
 * order and stops at the first that settles the matter: heuristic bits and material first, then a
 * check to the White king, then rules built on the lists of mobile Black men and of White men with
 * a sound move. Trial moves are made on child copies, and heuristic bits changed just for a test
 * are put back. KeepMobileManBlocked is the step that leaves them changed.
 */
#include "heuristics/choice/safe_mode_decision.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/single_queen_mate_switch.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/choice/mobility_counts.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/relaxation/heuristic_trials.h"
#include "heuristics/sea_snake/pattern_detection.h"
#include "predicates/king_area.h"
#include "predicates/pinned_black_figures.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"

namespace {

// The free Black men the confinement analysis of the recorded sea-snake
// pattern found.
int FreeBlackMenOfConfinement(const TChessboard* board) {
  return StateOf(board).m_HeuristicLine.m_SeaSnakeLine->m_SeaSnakeLists.m_FreeBlackMen.m_ucCount;
}

// Queens weigh 9, rooks 5, bishops and knights 3, pawns 1; the king is left out. The offset relies
// on each Black count standing directly after the White count of the same kind. A queen, a rook
// and two pawns give 9 + 5 + 2 = 16.
int Material(const std::uint8_t* c, bool white) {
  const int o = white ? 0 : 1;
  return 9 * c[FC_WHITE_QUEENS + o] + 5 * c[FC_WHITE_ROOKS + o] +
         3 * (c[FC_WHITE_BISHOPS + o] + c[FC_WHITE_KNIGHTS + o]) + c[FC_WHITE_PAWNS + o];
}
// Leaves out pawns as well as the king, so a side with nothing but pawns has zero pieces here.
int Pieces(const std::uint8_t* c, bool white) {
  const int o = white ? 0 : 1;
  return c[FC_WHITE_QUEENS + o] + c[FC_WHITE_ROOKS + o] + c[FC_WHITE_BISHOPS + o] + c[FC_WHITE_KNIGHTS + o];
}
// The material of the solve's start position (the board's own outside a
// problem).
int StartMaterial(const TChessboard* b, bool white) {
  const TChessProblem* problem = ProblemOf(b);
  return Material(problem != nullptr ? problem->m_aStartCounts : b->m_ucFigureCounts, white);
}

// Returns true so that a caller can end a rule with it or chain it behind a condition with &&.
bool SetSafe(TChessboard* b) {
  if (TSolveControl* control = SolveControlOf(b)) control->m_bSafeMode = 1;
  return true;
}

using board_geometry::IsEdgeSquare;

bool BlackKingHasFlight(TChessboard* b) {
  return BlackKingHasFlightSquare(b, b->m_cBlackKingFile, b->m_cBlackKingRank);
}
bool InKeptBlockedList(const TChessboard* b, int s) {
  return std::find(std::begin(b->m_ucKeptBlockedSquares), std::end(b->m_ucKeptBlockedSquares), s) !=
         std::end(b->m_ucKeptBlockedSquares);
}
bool AnyHolds(const TChessboard* b, const TWhiteSquareList& l, TFigureCode code) {
  // The list holds squares, not figures; the codes are read from the board now, so it must still
  // stand as it did when the list was built.
  for (int i = 0; i < l.m_ucCount; ++i)
    if (b->m_ucSquares[l.m_ucSquares[i]] == code) return true;
  return false;
}

// Step 2: a sea-snake move was found. Safe unless some Black pawn that can
// only push has two or more Black pawns behind it on its file.
bool SeaSnakeRule(TChessboard* b) {
  // A free Black man in the recorded confinement ends the step without safe mode, and Decide then
  // asks no other rule.
  if (FreeBlackMenOfConfinement(b) != 0) return false;
  // Squares 8 to 55 are the ranks a pawn can stand on, which also keeps s - 8 on the board.
  for (int s = 8; s < 56; ++s) {
    if (b->m_ucSquares[s] != BLACK_PAWN || b->m_ucSquares[s - 8] != EMPTY) continue;
    bool capture = false;
    for (const int df : {-1, 1})
      capture = capture || (OnBoard(FileOf(s) + df, RankOf(s) - 1) &&
                            IsWhite(b->m_ucSquares[SquareAt(FileOf(s) + df, RankOf(s) - 1)]));
    if (capture) continue;
    int behind = 0;
    // Counts up the file towards Black's side until a White pawn cuts it. With Black pawns on e4,
    // e5 and e6 and e3 empty, the e4 pawn has two behind it, so the rule fails; the e5 and e6
    // pawns were skipped because the square in front of them is taken.
    for (int r = RankOf(s) + 1; r <= 6; ++r) {
      const TFigureCode c = b->m_ucSquares[SquareAt(FileOf(s), r)];
      if (c == WHITE_PAWN) break;
      if (c == BLACK_PAWN) ++behind;
    }
    if (behind >= 2) return false;
  }
  return SetSafe(b);
}

// The listed figure (or every one for 255) keeps its block when the list's
// pruning trial keeps it: a figure that trial drops is one under which the
// list hides the mate, so dropping it is the verification's answer as well.
bool VerifyFigureNotToUnblock(TChessboard* b, std::uint8_t slot, THeuristicTrialCache* hints) {
  return PruneFiguresNotToUnblockByTrial(b, slot, hints) == 0;
}

// Step 11.1: the one mobile Black man joins the kept-blocked figures (a
// pawn only once pawns are in the list, or at the root of the line).
void KeepMobileManBlocked(TChessboard* b, int square, THeuristicTrialCache* hints) {
  const std::uint8_t slot = AddDontLetFigureUnblockSquareWithKey(b, square);
  // Without a work set there is nothing to run the trial with, so the man stays in the list
  // untested.
  if (slot == KEPT_BLOCKED_NOT_ADDED || hints == nullptr) return;
  if (VerifyFigureNotToUnblock(b, slot, hints)) return;
  // The trial did not keep the man's block, so the line is held by the king instead: the two
  // looser king bits give way to the edge bit, with strict king settings that still allow
  // exceptions.
  b->m_uiSpecialHeuristics &= ~(SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE);
  b->m_uiSpecialHeuristics |= SH_KEEPKINGONTHEEDGE;
  THeuristicSettings& settings = WritableHeuristicSettings(StateOf(b));
  settings.m_bDontLetKingMoveStrict = true;
  settings.m_bDontLetKingMoveAllowExceptions = true;
  // The key is derived from the heuristics, so it is computed after both the word and the settings
  // have their new values.
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
}

// Rule4 and Rule6 are stages inside FewMobileMenRules; its caller gets either Safe or GoOn.
enum class TStep : std::uint8_t { Safe, NotSafe, GoOn, Rule4, Rule6, Rule13 };

// Step 12: few mobile men on both sides.
TStep FewMobileMenRules(TChessboard* b, const TShortSquareList& l1, const TWhiteSquareList& l2) {
  // Read afresh from the board, since KeepMobileManBlocked may have changed the word just before
  // this step. A man it has just listed can therefore meet the test below.
  const std::uint32_t w = b->m_uiSpecialHeuristics;
  // Black's one mobile man is held by the heuristic. That suffices when White has at most one man
  // to move, or two of which one is a slider pinning a Black piece.
  if (l1.m_ucCount == 1 && (w & SH_DONTLETFIGUREUNBLOCK) && InKeptBlockedList(b, l1.m_ucSquares[0])) {
    if (l2.m_ucCount <= 1) return TStep::Safe;
    if (l2.m_ucCount == 2)
      for (int i = 0; i < 2; ++i) {
        const TFigureCode c = b->m_ucSquares[l2.m_ucSquares[i]];
        if ((c == WHITE_BISHOP || c == WHITE_ROOK || c == WHITE_QUEEN) &&
            FindBlackPiecePinnedBySlider(b, l2.m_ucSquares[i]) != 0)
          return TStep::Safe;
      }
  }
  TStep next = TStep::Rule4;
  // Picks the stage by White's strongest mobile man: a queen or rook leads to Rule6, a king needs
  // a closer look, and minor pieces, pawns or an empty list stay with Rule4.
  if (AnyHolds(b, l2, WHITE_QUEEN) || AnyHolds(b, l2, WHITE_ROOK)) {
    next = TStep::Rule6;
  } else if (AnyHolds(b, l2, WHITE_KING)) {
    const std::uint8_t* c = b->m_ucFigureCounts;
    if (l2.m_ucCount > 1 && KingDistance(b->WhiteKingSquare(), b->BlackKingSquare()) == 2 && !BlackKingHasFlight(b)) {
      next = TStep::Rule4;
    } else {
      int around = 0;
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
          if (OnBoard(b->m_cBlackKingFile + df, b->m_cBlackKingRank + dr) &&
              IsWhite(b->m_ucSquares[SquareAt(b->m_cBlackKingFile + df, b->m_cBlackKingRank + dr)]))
            ++around;
      // White and Black men next to the Black king are added up. Six or more leave him little
      // room, which matters here just for a lone Black bishop against a lone White knight, pawns
      // not counted.
      around += CountBlackMenAroundBlackKing(b);
      const bool bishopAgainstKnight =
          c[FC_BLACK_BISHOPS] == 1 && c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_KNIGHTS] == 0 &&
          c[FC_WHITE_KNIGHTS] == 1 && c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] == 0;
      next = around >= 6 && bishopAgainstKnight ? TStep::Rule4 : TStep::Rule6;
    }
  }
  if (next == TStep::Rule4) {
    // The empty list is tested first, so that entry 0 is not read from it. What gets past this
    // line is a mobile Black bishop not shut in by pawns against a White knight and one other man.
    if (l1.m_ucCount == 0 || b->m_ucSquares[l1.m_ucSquares[0]] != BLACK_BISHOP || !AnyHolds(b, l2, WHITE_KNIGHT) ||
        l2.m_ucCount == 1 || IsBlackBishopShutInByPawns(b, l1.m_ucSquares[0], nullptr))
      return TStep::Safe;
    int knight = -1;
    for (int i = 0; i < l2.m_ucCount && knight < 0; ++i)
      if (b->m_ucSquares[l2.m_ucSquares[i]] == WHITE_KNIGHT) knight = l2.m_ucSquares[i];
    TMove moves[32];
    // The moves are tried on child boards, and those MakeWhiteMove refuses are skipped. One knight
    // move that leaves the Black king no flight turns the case into Rule6; if none does, the
    // position is safe.
    const int n = GenerateWhiteFigureMoves(b, knight, moves);
    for (int i = 0; i < n; ++i) {
      TChessboard* child = CopyIntoChildSlot(b);
      if (child == nullptr) break;
      TMove move = moves[i];
      if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
      if (!BlackKingHasFlight(child)) {
        next = TStep::Rule6;
        break;
      }
    }
    if (next == TStep::Rule4) return TStep::Safe;
  }
  const std::uint8_t* c = b->m_ucFigureCounts;
  // Reached by Rule6 alone: both sides have just their king to move, the Black king has a single
  // flight, and each side still owns three or more pieces.
  if (l2.m_ucCount == 1 && l2.m_ucSquares[0] == b->WhiteKingSquare() && l1.m_ucCount == 1 &&
      l1.m_ucSquares[0] == b->BlackKingSquare() && CountBlackKingFlightsKingLifted(b) == 1 && Pieces(c, true) >= 3 &&
      Pieces(c, false) >= 3)
    return TStep::Safe;
  return TStep::GoOn;
}

// Step 13: the further rules that call the position safe: a minor-piece
// net round a king on the edge, a lone mobile king the single-queen mate
// does not fit, seven figures kept blocked against two heavy pieces, or a
// White move after which Black cannot avoid a mate in one.
bool FurtherRules(TChessboard* b, int nB, TShortSquareList& l1) {
  const std::uint8_t* c = b->m_ucFigureCounts;
  const int bk = b->BlackKingSquare();
  // Material is compared at the start of the solve, whereas the piece counts are those of the
  // present board. The king must have no flight, yet Black must have a defender of his zone.
  if (IsEdgeSquare(bk) && c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] <= 2 &&
      c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0 && StartMaterial(b, true) < StartMaterial(b, false) &&
      !BlackKingHasFlight(b) && CollectBlackDefendersOfBlackKingZone(b, nullptr) != 0)
    return true;
  // Entry 0 is read before l1 is handed to the two counts, which may fill it anew. Decide makes no
  // use of the list after this function.
  if (nB == 1 && l1.m_ucSquares[0] == bk && CountMobileBlackMenAllPawnMoves(b, &l1) == 1 &&
      CountBlackMenWithLegalMove(b, &l1) > 1 && CountBlackKingFlightsKingLifted(b) == 1 && Pieces(c, true) <= 2) {
    // The attempt may set heuristic bits, but just its answer is wanted, so the word is saved and
    // put back.
    const std::uint32_t word = b->m_uiSpecialHeuristics;
    const bool pattern = TryEnableSingleQueenMate(b);
    b->m_uiSpecialHeuristics = word;
    if (!pattern) return true;
  }
  const THeuristicLineState& line = StateOf(b).m_HeuristicLine;
  if (line.m_KeptBlocked.m_ucKeptBlockedCount >= 7 && line.m_KeptBlocked.m_DynamicKeptBlockedList.m_ucCount >= 7 &&
      c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] >= 2)
    return true;
  // Looks for a White move after which each Black reply allows mate in one. It stands last, so
  // this search over all White moves runs only when the tests above have failed.
  if (BlackKingHasFlight(b)) {
    TMove moves[MAX_MOVES];
    const int n = ListWhiteMovesOfSide(b, moves);
    for (int i = 0; i < n; ++i) {
      TChessboard* child = CopyIntoChildSlot(b);
      if (child == nullptr) break;
      TMove move = moves[i];
      if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
      if (!HasBlackReplyAvoidingMateInOne(child)) return true;
    }
  }
  return false;
}

// Step 14: the key White figure.
bool KeyFigureRule(TChessboard* b) {
  if (!(b->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE)) return false;
  const bool inCheck = b->m_cWhiteKingChecker != CHECKER_NONE;
  // Black may have exactly one man with a legal move, or exactly two while White is in check.
  if (CountBlackMenWithLegalMove(b, nullptr) != (inCheck ? 2 : 1)) return false;
  TWhiteSquareList l3{};
  int nF = CountWhiteFiguresWithSoundMove(b, &l3);
  const THeuristicSettings& settings = HeuristicSettingsOf(b);
  const int key = settings.m_ucKeyWhiteFigureSquare;
  const int second = settings.m_ucKeyWhiteFigurePinnedSquare;
  // The key figure is expected to move, so it does not count. With a key rook and one knight able
  // to move, nF falls from 2 to 1 and the rule holds. Values of 64 and above are not squares and
  // are passed over.
  if (key < 64 && l3.Contains(static_cast<std::uint8_t>(key))) {
    l3.Remove(static_cast<std::uint8_t>(key));
    --nF;
  }
  if (nF <= 1) return true;
  const int bk = b->BlackKingSquare();
  // With two or more other figures, the rule can still hold for a key rook on the edge, its second
  // square on the edge and a king kept there.
  if (!(b->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) || !IsEdgeSquare(bk) || key >= 64 || second >= 64 ||
      b->m_ucSquares[key] != WHITE_ROOK || !IsEdgeSquare(key) || !IsEdgeSquare(second))
    return false;
  // The king must stand on the edge line that joins the two squares. With the rook on h8 and the
  // second square on h1, a king on h4 passes and one on a4 fails.
  if (FileOf(key) == FileOf(second) ? FileOf(bk) != FileOf(key) : RankOf(bk) != RankOf(key)) return false;
  TShortSquareList s{};
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(bk) + df, r = RankOf(bk) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      // Collects the king's neighbours one step in from his edge. For a king on h4 these are g3,
      // g4 and g5; for one on h8 both tests apply and give g7, g8 and h7, with g7 added once.
      const bool besideFileEdge = (FileOf(bk) == 0 && f == 1) || (FileOf(bk) == 7 && f == 6);
      const bool besideRankEdge = (RankOf(bk) == 0 && r == 1) || (RankOf(bk) == 7 && r == 6);
      if (besideFileEdge || besideRankEdge) s.Add(static_cast<std::uint8_t>(SquareAt(f, r)));
    }
  int count = 0;
  for (int i = 0; i < l3.m_ucCount; ++i) {
    const int t = l3.m_ucSquares[i];
    bool attacks = false;
    // A figure covering at least one of these squares helps to hold the king on the edge. At most
    // one other mobile figure may cover none of them.
    for (const std::uint8_t q : s) attacks = attacks || (q != t && DoesFigureAttackSquare(b, q, t));
    if (!attacks) ++count;
  }
  return count <= 1;
}

bool Decide(TChessboard* b, std::uint8_t force, THeuristicTrialCache* hints) {
  const TSolveControl* control = SolveControlOf(b);
  // An already set flag gives false, so that true stands for a decision made by this call. Fewer
  // than 13 plies left also keep the quick mode.
  if ((control != nullptr && control->m_bSafeMode != 0) || b->m_usPliesLeft < 13) return false;
  const std::uint8_t* c = b->m_ucFigureCounts;
  if ((b->m_uiSpecialHeuristics & SH_SEASNAKE) || force != 0) return SeaSnakeRule(b);
  if (c[FC_WHITE_PAWNS] == 1 && Pieces(c, true) == 0) return false;
  if (b->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) return SetSafe(b);
  // A lone Black rook weighs 5, so White needs more than 10: queen and rook with 14 pass, a queen
  // alone with 9 does not.
  if (c[FC_BLACK_PAWNS] == 0 && Pieces(c, false) == 1 && Material(c, true) > 2 * Material(c, false)) return SetSafe(b);
  // In check the mobility lists are not built, and the key figure rule alone decides.
  if (b->m_cWhiteKingChecker != CHECKER_NONE) return KeyFigureRule(b) && SetSafe(b);

  TShortSquareList l1{};
  TWhiteSquareList l2{};
  const int nB = CountMobileBlackMen(b, &l1);
  int nW = CountWhiteMenWithSoundMove(b, &l2);
  const int bk = b->BlackKingSquare();
  // Taken before the key figure leaves l2, so a key pawn still counts as a mobile White pawn.
  const bool whitePawnInL2 = AnyHolds(b, l2, WHITE_PAWN);
  if (nB == 1 && nW >= 1 && l2.Contains(static_cast<std::uint8_t>(b->WhiteKingSquare())) && l1.m_ucSquares[0] != bk &&
      !IsBlackPawnCode(b->m_ucSquares[l1.m_ucSquares[0]]) && !whitePawnInL2) {
    const std::uint32_t word = b->m_uiSpecialHeuristics;
    const std::int32_t key = b->m_iHeuristicsKey;
    // The escort search must run without the kept-blocked heuristic. Word and key are changed as a
    // pair and restored as a pair before the answer is used, so later steps see the old state.
    b->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    const bool escorted = sea_snake::IsSeaSnakeEscortFound(b);
    b->m_uiSpecialHeuristics = word;
    b->m_iHeuristicsKey = key;
    if (escorted) return SetSafe(b);
  }
  const std::uint32_t w = b->m_uiSpecialHeuristics;
  if (nB == 1 && (w & SH_DONTLETFIGUREUNBLOCK) && InKeptBlockedList(b, l1.m_ucSquares[0]) && whitePawnInL2)
    return false;
  const int keyFigure = HeuristicSettingsOf(b).m_ucKeyWhiteFigureSquare;
  // The list and its count are reduced together. The limit of two White men further down thus
  // means two besides the key figure.
  if ((w & SH_KEYWHITEFIGURE) && keyFigure < 64 && l2.Contains(static_cast<std::uint8_t>(keyFigure))) {
    l2.Remove(static_cast<std::uint8_t>(keyFigure));
    --nW;
  }
  if (Material(c, true) < Material(c, false)) {
    const THeuristicLineState& line = StateOf(b).m_HeuristicLine;
    // The man is added while there is room for an eighth entry, if he is neither the king nor
    // listed already, and if some White move leaves Black no mobile man.
    if (nB == 1 && (w & SH_DONTLETFIGUREUNBLOCK) && line.m_KeptBlocked.m_ucKeptBlockedCount < 8 &&
        l1.m_ucSquares[0] != bk && !InKeptBlockedList(b, l1.m_ucSquares[0]) && MinMobileBlackMenAfterWhiteMove(b) == 0)
      KeepMobileManBlocked(b, l1.m_ucSquares[0], hints);
    // White with a lone knight weighs 3, so Black needs 12 or more. The lone-piece test is what
    // this branch adds; with six mobile men the step for few men would not run anyway.
    if (!(b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && Material(c, false) >= 4 * Material(c, true) &&
        nB >= 6) {
      if (Pieces(c, true) == 1) return SetSafe(b);
      return FurtherRules(b, nB, l1) ? SetSafe(b) : KeyFigureRule(b) && SetSafe(b);
    }
  }
  // GoOn leaves the matter open, so the further rules are asked next.
  if (nB <= 1 && nW <= 2) {
    const TStep step = FewMobileMenRules(b, l1, l2);
    if (step == TStep::Safe) return SetSafe(b);
  }
  if (FurtherRules(b, nB, l1)) return SetSafe(b);
  return KeyFigureRule(b) && SetSafe(b);
}

}  // namespace

bool SetSafeModeIfNeeded(TChessboard* board, std::uint8_t force, THeuristicTrialCache* hints) {
  return Decide(board, force, hints);
}

bool SetSafeModeForSingleWhiteMan(TChessboard* board) {
  // Unlike Decide, this asks neither for the plies left nor whether safe mode is already set, so
  // it can return true again on a later call.
  if (board->m_uiSpecialHeuristics & (SH_REDUCTIONTOGLOBREGPOS | SH_SINGLEQUEENMATE | SH_DONTLETFIGUREUNBLOCK))
    return false;
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (Pieces(c, true) + c[FC_WHITE_PAWNS] != 1) return false;
  return SetSafe(board);
}
