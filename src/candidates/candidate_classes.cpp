/*
 * Fills White's candidate list one class of moves at a time; each Append function scans the board
 * for its kind of move, adds what passes to the caller's list and returns the new count. Moves
 * whose effect matters are made on the board's child slot and judged there by check or mate
 * threat, while others pass a pin or legality filter on the board itself. A child is read before
 * the next try, which reuses the slot. The FirstHit variants stop at the first accepted move,
 * which answers whether the class has one at all. Helpers that lift a man off the board put it
 * back before returning.
 */
#include "candidates/candidate_classes.h"

#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/ray_reach.h"
#include "board/square_attacks.h"
#include "candidates/candidate_list.h"
#include "predicates/king_area.h"
#include "predicates/mate_threat_tests.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_checking_moves.h"
#include "predicates/white_moves_to_square.h"
#include "predicates/white_side_captures.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// With fewer plies than this the four FirstHit classes return the list unchanged.
constexpr std::uint16_t MIN_PLIES_FOR_THREATS = 2;
constexpr std::uint16_t MIN_PLIES_TO_VERIFY_ZONE_CAPTURE = 5;
// A queen with two moves still counts as almost trapped, one with three does not.
constexpr int ALMOST_TRAPPED_QUEEN_MOVES = 2;
// Rooks and queens are looked for up to three files and ranks from the Black king, other figures
// up to two.
constexpr int ZONE_RADIUS_HEAVY = 3;
constexpr int ZONE_RADIUS_FIGURE = 2;
constexpr TFigureCode FIRST_FIGURE_CODE = BLACK_BISHOP;  // 0x84 and up: figures and 0xA2

bool InCheck(const TChessboard* board) { return board->m_cWhiteKingChecker != CHECKER_NONE; }

// The move made on the board's child slot; null when refused or no ply is
// left for it.
TChessboard* TryWhiteMove(TChessboard* board, const TMove& move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return nullptr;
  // The make-move is handed a copy, so the caller's list entry stays as it was.
  TMove m = move;
  return MakeWhiteMove(child, m) == MAKE_MOVE_MADE ? child : nullptr;
}

// Appends the move (FirstHit: at position count, then the caller returns).
template <bool FirstHit>
bool Accept(TMove* list, std::uint8_t& count, const TMove& move) {
  // The return value tells the caller whether to stop. Callers put this last in their && chain, so
  // a move is appended only once all its tests have passed.
  AppendCandidate(list, count, move);
  return FirstHit;
}

// Keeps only the entries from `first` on that a legal-move filter lets
// through, in their order.
std::uint8_t KeepLegal(TChessboard* board, TMove* list, std::uint8_t first, std::uint8_t count) {
  // Entries before first belong to earlier classes and are not filtered again. With first 5 and
  // count 9, if three of the four new moves are legal, the result is 8.
  if (count <= first) return count;
  const std::uint8_t kept = DropIllegalWhiteMoves(board, list + first, static_cast<std::uint8_t>(count - first));
  return static_cast<std::uint8_t>(first + kept);
}

// True when the king could take on the square: it is one step away and White does not cover it.
// With liftKing the king is taken off first, because it would otherwise shield squares behind it:
// a rook on e1 checking a king on e5 also covers e6, which shows only with e5 empty.
bool IsUncoveredNextToBlackKing(TChessboard* board, int square, bool liftKing) {
  const int king = board->BlackKingSquare();
  if (KingDistance(king, square) != 1) return false;
  if (!liftKing) return !IsSquareAttackedByWhite(board, FileOf(square), RankOf(square));
  const TFigureCode saved = board->m_ucSquares[king];
  board->m_ucSquares[king] = EMPTY;
  const bool covered = IsSquareAttackedByWhiteScanning(board, FileOf(square), RankOf(square));
  board->m_ucSquares[king] = saved;
  return !covered;
}

// Battery rule: Black can take a man on the square (a White man standing
// there, or one arriving there). With a check recorded from elsewhere only
// the king could take.
bool CanBlackTakeOnBatterySquare(TChessboard* board, int square) {
  const std::int8_t checker = board->m_cBlackKingChecker;
  // When the checker stands on the square itself the full test below applies, since taking it
  // answers the check.
  if (checker != CHECKER_NONE && checker != square) return IsUncoveredNextToBlackKing(board, square, true);
  std::uint8_t attacker;
  return IsUncoveredNextToBlackKing(board, square, false) ||
         FindUnpinnedBlackAttacker(board, FileOf(square), RankOf(square), &attacker);
}

}  // namespace

// Adds up the queen's reach along the eight rays. Any other code on the square gives false, so a
// caller may ask about any attacker without first checking what it is.
bool IsBlackQueenAlmostTrapped(const TChessboard* board, int square) {
  if (board->m_ucSquares[square] != BLACK_QUEEN) return false;
  int moves = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if (df != 0 || dr != 0) moves += CountRayReach(board, square, df, dr, IsWhite);
  return moves <= ALMOST_TRAPPED_QUEEN_MOVES;
}

// Adds queen promotions by push or capture from the seventh rank, leaving out those where an
// almost trapped Black queen could take the new queen. Captures by other Black men do not rule a
// promotion out.
std::uint8_t AppendWhitePromotions(TChessboard* board, std::uint8_t count, TMove* list) {
  const std::int8_t checker = board->m_cWhiteKingChecker;
  // Against a double check only a king move helps, so no promotion can answer it.
  if (checker == CHECKER_DOUBLE) return count;
  for (int s = A7; s <= H7; ++s) {
    if (board->m_ucSquares[s] != WHITE_PAWN) continue;
    int targets[3];
    int n = 0;
    if (board->m_ucSquares[s + 8] == EMPTY) targets[n++] = s + 8;
    for (const int side : {-1, 1}) {
      const int f = FileOf(s) + side;
      // Without this test a pawn on a7 (48) looking left would read 48 + 8 - 1 = 55, which is h7.
      if (f < 0 || f > 7) continue;
      const TFigureCode code = board->m_ucSquares[s + 8 + side];
      if (IsBlack(code) && code != BLACK_KING) targets[n++] = s + 8 + side;
    }
    for (int k = 0; k < n; ++k) {
      const int t = targets[k];
      if (!PinRuleAllowsWhiteMove(board, s, t)) continue;
      if (checker != CHECKER_NONE && t != checker) {
        // Only an interposition on the eighth rank between king and checker.
        const int king = board->WhiteKingSquare();
        // A promotion lands on the eighth rank, and a square strictly between two others on a file
        // or diagonal is never on an edge rank, so a block needs king and checker both on that
        // rank. With the king on e8 and the checker on a8, lo is 0 and hi is 4, and files b to d
        // pass.
        const int lo = FileOf(king) < FileOf(checker) ? FileOf(king) : FileOf(checker);
        const int hi = FileOf(king) < FileOf(checker) ? FileOf(checker) : FileOf(king);
        if (RankOf(king) != 7 || RankOf(checker) != 7 || FileOf(t) <= lo || FileOf(t) >= hi) continue;
      }
      TAttackerList takers;
      const int takerCount = ListUnpinnedBlackAttackers(board, FileOf(t), RankOf(t), takers);
      bool queenTakes = false;
      // Each entry holds more than the square, so the mask is applied before the board is read.
      for (int i = 0; i < takerCount && !queenTakes; ++i)
        queenTakes = IsBlackQueenAlmostTrapped(board, takers[i] & ATTACKER_SQUARE_MASK);
      if (queenTakes) continue;
      const TMove promotion = MakeMove(s, t, KIND_QUEEN);
      if (!HoldsMove(list, count, promotion)) AppendCandidate(list, count, promotion);
    }
  }
  return count;
}

// Tells whether a queen made on the target would check the Black king along a clear line without
// being taken. Under check the promotion must capture the checker; a block is not considered here.
bool IsSafeCheckingPromotion(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  const int from = SquareAt(fromFile, fromRank);
  const int to = SquareAt(toFile, toRank);
  const std::int8_t checker = board->m_cWhiteKingChecker;
  if (checker != CHECKER_NONE && checker != to) return false;
  if (!PinRuleAllowsWhiteMove(board, from, to)) return false;
  const int king = board->BlackKingSquare();
  // A queen checks along files, ranks and diagonals alike, so any alignment will do.
  if (!board_geometry::AreAligned(to, king) || to == king) return false;
  const TFigureCode pawn = board->m_ucSquares[from];
  // The pawn has to be off its square for the line test: promoting on e8 against a king on e5, the
  // pawn on e7 would block its own queen's file. There is no return until it is put back.
  board->m_ucSquares[from] = EMPTY;
  std::uint8_t attacker;
  bool safe =
      board_geometry::IsWalkClear(board, to, king) && !FindUnpinnedBlackAttacker(board, toFile, toRank, &attacker);
  // A king next to the new queen could take it unless White covers the square.
  if (safe && KingDistance(to, king) == 1) safe = IsSquareAttackedByWhite(board, toFile, toRank);
  board->m_ucSquares[from] = pawn;
  return safe;
}

// Keeps the evasions that give check at once, and those after which White, if Black passed, could
// promote safely with check.
std::uint8_t AppendCheckEvasionsWithThreat(TChessboard* board, std::uint8_t count, TMove* list) {
  if (!InCheck(board)) return count;
  TMove evasions[MAX_MOVES];
  const int n = GenerateWhiteEvasions(board, evasions);
  for (int i = 0; i < n; ++i) {
    if (HoldsMove(list, count, evasions[i])) continue;
    TChessboard* child = TryWhiteMove(board, evasions[i]);
    if (child == nullptr) continue;
    if (child->m_cBlackKingChecker != CHECKER_NONE) {
      AppendCandidate(list, count, evasions[i]);
      continue;
    }
    // The pass is made on the child's own slot and gives White the move again, so a promotion
    // found there is a threat. With no ply left for it the evasion is skipped.
    TChessboard* pass = MakeBlackPassOnChildSlot(child);
    if (pass == nullptr) continue;
    bool threat = false;
    for (int s = A7; s <= H7 && !threat; ++s) {
      if (pass->m_ucSquares[s] != WHITE_PAWN) continue;
      const int f = FileOf(s);
      // Push, capture to the lower file, capture to the higher file. From d7 (51) these land on d8
      // (59), c8 (58) and e8 (60); the file tests keep a7 and h7 from wrapping round the edge.
      threat = (pass->m_ucSquares[s + 8] == EMPTY && IsSafeCheckingPromotion(pass, f, 6, f, 7)) ||
               (f > 0 && IsBlack(pass->m_ucSquares[s + 7]) && IsSafeCheckingPromotion(pass, f, 6, f - 1, 7)) ||
               (f < 7 && IsBlack(pass->m_ucSquares[s + 9]) && IsSafeCheckingPromotion(pass, f, 6, f + 1, 7));
    }
    if (threat) AppendCandidate(list, count, evasions[i]);
  }
  return count;
}

// Captures of a Black queen or of the checking man that do not themselves give check.
template <bool FirstHit>
std::uint8_t AppendQueenOrCheckerCaptures(TChessboard* board, std::uint8_t count, TMove* list) {
  if (board->m_usPliesLeft < MIN_PLIES_FOR_THREATS) return count;
  TMove captures[MAX_MOVES];
  const int n = ListWhiteCaptures(board, captures);
  const std::int8_t checker = board->m_cWhiteKingChecker;
  for (int i = 0; i < n; ++i) {
    const int to = captures[i].m_ucTo;
    // Without a check the checker is negative, and in double check it is 64. Neither equals a
    // target square, so then only queen captures pass.
    if (board->m_ucSquares[to] != BLACK_QUEEN && to != checker) continue;
    if (HoldsMove(list, count, captures[i])) continue;
    const TChessboard* child = TryWhiteMove(board, captures[i]);
    if (child == nullptr || child->m_cBlackKingChecker != CHECKER_NONE) continue;
    if (Accept<FirstHit>(list, count, captures[i])) return count;
  }
  return count;
}

// Applies when Black has exactly one queen and no rook; all legal captures of that queen are
// added, with no test of what follows.
std::uint8_t AppendLoneQueenCaptures(TChessboard* board, std::uint8_t count, TMove* list) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_BLACK_QUEENS] != 1 || c[FC_BLACK_ROOKS] != 0) return count;
  int queen = -1;
  for (int s = 0; s < 64 && queen < 0; ++s)
    if (board->m_ucSquares[s] == BLACK_QUEEN) queen = s;
  // Covers a count that says one queen while the board shows none.
  if (queen < 0) return count;
  TMove moves[MOVES_TO_SQUARE_CAPACITY];
  int n = GenerateWhiteMovesToSquare(board, moves, queen);
  n = DropIllegalWhiteMoves(board, moves, static_cast<std::uint8_t>(n));
  // New moves are compared with the entries present on entry, not with one another.
  const std::uint8_t onEntry = count;
  for (int i = 0; i < n; ++i)
    if (!HoldsMove(list, onEntry, moves[i])) AppendCandidate(list, count, moves[i]);
  return count;
}

// Looks over the seven-by-seven area round the Black king for figures that Black does not guard
// and adds White's legal captures of them.
std::uint8_t AppendCapturesNearBlackKing(TChessboard* board, std::uint8_t count, TMove* list) {
  const int king = board->BlackKingSquare();
  const int kf = FileOf(king), kr = RankOf(king);
  for (int df = -ZONE_RADIUS_HEAVY; df <= ZONE_RADIUS_HEAVY; ++df)
    for (int dr = -ZONE_RADIUS_HEAVY; dr <= ZONE_RADIUS_HEAVY; ++dr) {
      const int f = kf + df, r = kr + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      const int s = SquareAt(f, r);
      const TFigureCode code = board->m_ucSquares[s];
      const bool heavy = code == BLACK_ROOK || code == BLACK_QUEEN;
      // Pawn codes lie below the first figure code and are passed over. With the king on e8, a
      // rook on b5 is three files and three ranks away and still qualifies; a knight there does
      // not.
      const bool near = code >= FIRST_FIGURE_CODE && Abs(df) <= ZONE_RADIUS_FIGURE && Abs(dr) <= ZONE_RADIUS_FIGURE;
      if (!heavy && !near) continue;
      bool verify = false;
      // A figure that has just arrived by the last move is treated more strictly: its capture must
      // also threaten mate in three by checks, and with fewer than five plies left it is skipped.
      // Without a parent the last move is not consulted.
      if (board->m_pParent != nullptr && s == board->m_LastMove.m_ucTo) {
        if (board->m_usPliesLeft < MIN_PLIES_TO_VERIFY_ZONE_CAPTURE) continue;
        verify = true;
      }
      if (!IsBlackPieceNearBlackKing(board, f, r) || IsSquareAttackedByBlack(board, f, r)) continue;
      TMove moves[MOVES_TO_SQUARE_CAPACITY];
      int n = GenerateWhiteMovesToSquare(board, moves, s);
      n = DropIllegalWhiteMoves(board, moves, static_cast<std::uint8_t>(n));
      for (int i = 0; i < n; ++i) {
        if (verify) {
          TChessboard* child = TryWhiteMove(board, moves[i]);
          if (child == nullptr || !ThreatensMateInThreeByCheck(child)) continue;
        }
        if (!HoldsMove(list, count, moves[i])) AppendCandidate(list, count, moves[i]);
      }
    }
  return count;
}

// Captures without check that threaten mate in one and leave the capturing man out of Black's
// reach.
template <bool FirstHit>
std::uint8_t AppendSafeCapturesThreateningMate(TChessboard* board, std::uint8_t count, TMove* list) {
  if (board->m_usPliesLeft < MIN_PLIES_FOR_THREATS) return count;
  TMove captures[MAX_MOVES];
  const int n = ListWhiteCaptures(board, captures);
  for (int i = 0; i < n; ++i) {
    if (HoldsMove(list, count, captures[i])) continue;
    TChessboard* child = TryWhiteMove(board, captures[i]);
    if (child == nullptr || child->m_cBlackKingChecker != CHECKER_NONE) continue;
    const int to = captures[i].m_ucTo;
    // Read on the child, after the move. A capturing pawn is accepted even where Black can take
    // it; a pawn that promoted is no longer a pawn there and must stand unattacked.
    const bool safe = child->m_ucSquares[to] == WHITE_PAWN || !IsSquareAttackedByBlack(child, FileOf(to), RankOf(to));
    if (safe && ThreatensMateInOne(child) && Accept<FirstHit>(list, count, captures[i])) return count;
  }
  return count;
}

// Pawn moves onto an empty square that threaten mate in one. Whether Black can take the pawn is
// not asked, unlike for the bishops below.
template <bool FirstHit>
std::uint8_t AppendPawnMovesThreateningMate(TChessboard* board, std::uint8_t count, TMove* list) {
  if (board->m_usPliesLeft < MIN_PLIES_FOR_THREATS) return count;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != WHITE_PAWN) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int n = GenerateWhiteFigureMoves(board, s, moves);
    for (int i = 0; i < n; ++i) {
      // Judged by the target square, so en passant, which lands on an empty one, is let through.
      if (board->m_ucSquares[moves[i].m_ucTo] != EMPTY || HoldsMove(list, count, moves[i])) continue;
      TChessboard* child = TryWhiteMove(board, moves[i]);
      if (child != nullptr && ThreatensMateInOne(child) && Accept<FirstHit>(list, count, moves[i])) return count;
    }
  }
  return count;
}

// Bishop moves onto an empty square that give no check, cannot be answered by taking the bishop,
// and threaten mate in one.
template <bool FirstHit>
std::uint8_t AppendBishopMovesThreateningMate(TChessboard* board, std::uint8_t count, TMove* list) {
  if (board->m_usPliesLeft < MIN_PLIES_FOR_THREATS) return count;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != WHITE_BISHOP) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int n = GenerateWhiteFigureMoves(board, s, moves);
    for (int i = 0; i < n; ++i) {
      const int to = moves[i].m_ucTo;
      if (board->m_ucSquares[to] != EMPTY) continue;
      TChessboard* child = TryWhiteMove(board, moves[i]);
      if (child == nullptr || child->m_cBlackKingChecker != CHECKER_NONE) continue;
      // Asked on the child, where the bishop has left its old square, so a Black line opened by
      // its departure counts. The mate test runs only for moves that pass.
      if (IsSquareAttackedByBlack(child, FileOf(to), RankOf(to)) || !ThreatensMateInOne(child)) continue;
      if (Accept<FirstHit>(list, count, moves[i])) return count;
    }
  }
  return count;
}

// Handles a White slider aimed at the Black king with one White man in between. If Black can take
// the slider where it stands, it is offered the other squares behind that man on the same line
// where Black cannot, so the battery stays in place.
std::uint8_t AppendBatterySliderMoves(TChessboard* board, std::uint8_t count, TMove* list) {
  if (InCheck(board)) return count;
  int sliders[64];
  int sliderCount = 0;
  const std::uint8_t* c = board->m_ucFigureCounts;
  // The lists hold two rooks, two bishops and one queen, hence the cap of 2. Without valid lists
  // the board is scanned in the same order of kinds.
  if (board->m_bWhiteListsValid) {
    for (int i = 0; i < c[FC_WHITE_ROOKS] && i < 2; ++i) sliders[sliderCount++] = board->m_ucWhiteRooks[i];
    for (int i = 0; i < c[FC_WHITE_BISHOPS] && i < 2; ++i) sliders[sliderCount++] = board->m_ucWhiteBishops[i];
    if (c[FC_WHITE_QUEENS] > 0) sliders[sliderCount++] = board->m_ucWhiteQueen;
  } else {
    for (const TFigureCode code : {WHITE_ROOK, WHITE_BISHOP, WHITE_QUEEN})
      for (const int s : board_geometry::kAllSquares)
        if (board->m_ucSquares[s] == code) sliders[sliderCount++] = s;
  }
  const int king = board->BlackKingSquare();
  const std::uint8_t onEntry = count;
  for (int i = 0; i < sliderCount; ++i) {
    const int slider = sliders[i];
    const TFigureCode code = board->m_ucSquares[slider];
    // Measured from the king to the slider, so the signs taken below step away from the king.
    const int df = FileOf(slider) - FileOf(king), dr = RankOf(slider) - RankOf(king);
    const bool straight = df == 0 || dr == 0;
    const bool diagonal = Abs(df) == Abs(dr) && df != 0;
    // Both bits of the combined code must be set, so a rook on a diagonal or a bishop on a file is
    // skipped while a queen passes on either.
    if (!(straight && (code & WHITE_ROOK_OR_QUEEN) == WHITE_ROOK_OR_QUEEN) &&
        !(diagonal && (code & WHITE_BISHOP_OR_QUEEN) == WHITE_BISHOP_OR_QUEEN))
      continue;
    // Exactly one man between slider and king, and it is White.
    const int stepF = Sign(df), stepR = Sign(dr);  // away from the king
    int front = -1;
    int between = 0;
    // The slider is known to lie on this line, so the walk ends there without a board-edge test. A
    // slider next to the king gives a count of zero and is dropped below.
    for (int f = FileOf(king) + stepF, r = RankOf(king) + stepR; SquareAt(f, r) != slider; f += stepF, r += stepR) {
      if (board->m_ucSquares[SquareAt(f, r)] == EMPTY) continue;
      ++between;
      front = SquareAt(f, r);
    }
    if (between != 1 || !IsWhite(board->m_ucSquares[front])) continue;
    if (!CanBlackTakeOnBatterySquare(board, slider)) continue;
    const std::uint8_t first = count;
    // Walks outward from the front man to the first other man or the edge, passing over the
    // slider's own square because it will be vacated. With the king on g8, a knight on g5 and a
    // rook on g3, the squares tried are g4, g2 and g1.
    for (int f = FileOf(front) + stepF, r = RankOf(front) + stepR; OnBoard(f, r); f += stepF, r += stepR) {
      const int q = SquareAt(f, r);
      if (q == slider) continue;
      if (board->m_ucSquares[q] != EMPTY) break;
      if (CanBlackTakeOnBatterySquare(board, q)) continue;
      const TMove move = MakeMove(slider, q);
      if (!HoldsMove(list, onEntry, move)) AppendCandidate(list, count, move);
    }
    // The additions of this slider are filtered before the next slider's are appended, so the
    // count may shrink but never below first.
    count = KeepLegal(board, list, first, count);
  }
  return count;
}

// Stops at the first move that works and writes no list; the moves tried are those White has on
// the board, captures and quiet ones not being told apart.
bool HasWhiteMoveThreateningMateInOne(TChessboard* board) {
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = TryWhiteMove(board, moves[i]);
    if (child != nullptr && ThreatensMateInOne(child)) return true;
  }
  return false;
}

// The template bodies are in a source file, so callers elsewhere link against these instances.
// Each of the four classes needs both its full-list and its first-hit form here.
template std::uint8_t AppendQueenOrCheckerCaptures<false>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendQueenOrCheckerCaptures<true>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendSafeCapturesThreateningMate<false>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendSafeCapturesThreateningMate<true>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendPawnMovesThreateningMate<false>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendPawnMovesThreateningMate<true>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendBishopMovesThreateningMate<false>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendBishopMovesThreateningMate<true>(TChessboard*, std::uint8_t, TMove*);
