/*
 * Judges a square for the White king by standing him there with Black to move and asking whether
 * the replies that matter all lose. ProbeSquareReachRecursive filters occupied and guarded
 * squares, lifts guarding pawns where needed, and ends in ProbeWhiteKingSquare, which places the
 * king and hands over to JudgeBlackMoves. They work in place on one board, or on its child after a
 * White pass, so each temporary change must be undone before returning. The record bytes passed
 * along hold the second pendulum square before the first.
 */
#include "heuristics/sea_snake/king_square_probes.h"

#include "board/attacker_lists.h"
#include "board/board_summary.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "predicates/black_checking_chances.h"
#include "predicates/side_move_lists.h"
#include "search/candidate_services.h"
#include "search/heuristic_choice_services.h"
#include "search/mate_in_one.h"
#include "search/node_move_helpers.h"

namespace sea_snake {

namespace {

constexpr int kPendulumSquare2 = 0, kPendulumSquare1 = 1, kPendulumPiece = 4;

// White to move: a White pass hands the move to Black; null when no ply is
// left for it.
TChessboard* BlackToMove(TChessboard* board) {
  // The pass is made on the child slot, so the result is the caller's own board only when Black
  // was already to move.
  TChessboard* b = board;
  while (b != nullptr && b->IsWhiteToMove()) b = MakeWhitePassOnChildSlot(b);
  return b;
}

bool IsSet(std::uint8_t square) { return square < 64; }

// The pendulum piece's square, or NO_SQUARE when it is lost.
std::uint8_t PendulumSquare(const TChessboard* b, const std::uint8_t* record) {
  // The second square is tried first. An unset second square ends the search at once, while an
  // unset first square still lets the relocation run.
  const std::uint8_t p2 = record[kPendulumSquare2], p1 = record[kPendulumSquare1];
  if (!IsSet(p2)) return NO_SQUARE;
  if (b->m_ucSquares[p2] == record[kPendulumPiece]) return p2;
  if (IsSet(p1) && b->m_ucSquares[p1] == record[kPendulumPiece]) return p1;
  const std::uint8_t found = RelocateTrackedPiece(b, record);
  return IsSet(found) ? found : NO_SQUARE;
}

// A Black pawn move counts only when it threatens a White man, no Black
// figure can check first, and it leads to a figure check.
bool PawnMoveCounts(TChessboard* b, TMove move) {
  return CanBlackPawnTakeDiagonallyBelow(b, move.m_ucTo) && !BlackPieceTargetsWhiteKing(b) &&
         DoesBlackPawnMoveFreeFigureCheck(b, move);
}

// The level of the capture-mate search that judges a Black move.
constexpr int CaptureLevel(int level, bool pendulumFound) { return pendulumFound ? level : level + 1; }

// A counted move is harmless when it is refused, allows mate in one or loses in the capture-mate
// search; the first that is none of these makes the result false. If the filters leave nothing to
// judge, the result is true.
template <int Level>
bool JudgeBlackMoves(TChessboard* b, const std::uint8_t* record, TKingSquareList* kingSquares, bool caged) {
  const std::uint8_t pendulum = PendulumSquare(b, record);
  const TShortSquareList& captureSquares = StateOf(b).m_HeuristicLine.m_SeaSnakeLine->m_SeaSnakeLists.m_CaptureSquares;
  const int blackKing = b->BlackKingSquare();
  TMove moves[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(b, moves);
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    if (move.m_ucFrom == pendulum) continue;
    if (caged && move.m_ucFrom == blackKing) continue;
    if (IsBlackPawnCode(b->m_ucSquares[move.m_ucFrom]) && !PawnMoveCounts(b, move)) continue;
    // A counted move from a capture square settles the whole probe, so the later moves are not
    // examined and the order of the list matters.
    if (captureSquares.Contains(move.m_ucFrom)) return true;
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) return false;
    const TMove played = move;
    const std::uint8_t made = MakeBlackMove(child, move, false);
    // A refused move is no reply at all and drops out, whereas a doubtful one fails the whole
    // probe.
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return false;
    if (IsWhiteMateInOne(child)) continue;
    // The level is a template argument, hence the two branches: level 3 searches at 3 while the
    // pendulum piece is found and at 4 once it is lost.
    const bool won =
        pendulum != NO_SQUARE
            ? FindShortMateOrMateAfterCapture<CaptureLevel(Level, true)>(child, played, kingSquares, record)
            : FindShortMateOrMateAfterCapture<CaptureLevel(Level, false)>(child, played, kingSquares, record);
    if (!won) return false;
  }
  return true;
}

// Lifts the listed Black pawns (restored by PutBack).
void Lift(TChessboard* b, const int* pawns, int n) {
  // The pawn count must follow the squares, because the recursive probe reads it to decide whether
  // pawns can guard anything.
  for (int i = 0; i < n; ++i) {
    b->m_ucSquares[pawns[i]] = EMPTY;
    --b->m_ucFigureCounts[FC_BLACK_PAWNS];
  }
}
void PutBack(TChessboard* b, const int* pawns, const TFigureCode* codes, int n) {
  // Needs the list and n given to Lift, and codes read before the lifting.
  for (int i = 0; i < n; ++i) {
    b->m_ucSquares[pawns[i]] = codes[i];
    ++b->m_ucFigureCounts[FC_BLACK_PAWNS];
  }
}

// The king is taken off so that he does not shield squares behind him: with a Black rook on e8 and
// the king on e4, e3 counts as attacked.
bool AttackedWithoutWhiteKing(TChessboard* b, int file, int rank) {
  const int king = b->WhiteKingSquare();
  b->m_ucSquares[king] = EMPTY;
  const bool attacked = IsSquareAttackedByBlack(b, file, rank);
  b->m_ucSquares[king] = WHITE_KING;
  return attacked;
}

}  // namespace

TPatternRecordBytes ContextPatternRecord(const TChessboard* board) {
  // A negative setting turns into a byte of 128 or more, which IsSet rejects; -1 becomes 255.
  const TSeaSnakeData& d = StateOf(board).m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake;
  return {{static_cast<std::uint8_t>(d.m_cPendulumSquare2), static_cast<std::uint8_t>(d.m_cPendulumSquare1),
           static_cast<std::uint8_t>(d.m_cApproachSquare), d.m_ucTurnBackSquare, d.m_ucPendulumPiece}};
}

template <int Level>
bool ProbeWhiteKingSquare(TChessboard* board, int file, int rank, const std::uint8_t* record,
                          TKingSquareList* kingSquares) {
  TChessboard* b = BlackToMove(board);
  if (b == nullptr || b->m_usPliesLeft == 0) return false;
  const TChessboard saved = *b;
  // Read before the king is placed, so it describes the position as it stood.
  const bool caged = IsBlackKingCagedByPawns(b);
  PutWhiteKingOnSquareForProbe(b, file, rank);
  const bool result = JudgeBlackMoves<Level>(b, record, kingSquares, caged);
  *b = saved;
  return result;
}

template <int Level>
bool ProbeSquareReachRecursive(TChessboard* board, int file, int rank, const std::uint8_t* record,
                               TKingSquareList* kingSquares, std::uint8_t* out) {
  TChessboard* b = BlackToMove(board);
  if (out != nullptr) *out = 0;
  if (b == nullptr) return false;
  // Availability.
  const int s = SquareAt(file, rank);
  const TFigureCode there = b->m_ucSquares[s];
  // A Black figure on the square rules it out, except the pendulum piece on its first square,
  // which the king may take.
  const bool pendulumOnItsSquare = s == record[kPendulumSquare1] && there == record[kPendulumPiece];
  if (there != EMPTY && there != WHITE_KING && there != BLACK_PAWN && !pendulumOnItsSquare) return false;
  if (!AttackedWithoutWhiteKing(b, file, rank)) return ProbeWhiteKingSquare<Level>(b, file, rank, record, kingSquares);
  // Attacked: only Black pawns may guard it, and the king must take them first.
  if (out == nullptr || rank >= 6 || b->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  // Guarding pawns stand one rank higher on the neighbouring files, so there are two at most, and
  // rank + 1 is on the board because rank is below 6 here.
  int pawns[2], n = 0;
  TFigureCode codes[2];
  bool canTake = false;
  for (const int df : {-1, 1}) {
    const int f = file + df;
    if (f < 0 || f > 7) continue;
    const int p = SquareAt(f, rank + 1);
    if (!IsBlackPawnCode(b->m_ucSquares[p])) continue;
    canTake = canTake || PinRuleAllowsBlackMove(b, p, s);
    codes[n] = b->m_ucSquares[p];
    pawns[n++] = p;
  }
  // Also the exit when no pawn stands there and a figure alone is attacking.
  if (!canTake) return false;
  Lift(b, pawns, n);
  // With the pawns gone, an attack that remains comes from another man, and taking the pawns would
  // not help.
  const bool stillAttacked = AttackedWithoutWhiteKing(b, file, rank);
  PutBack(b, pawns, codes, n);
  if (stillAttacked) return false;
  // Each pawn's own square must be unguarded and pass the probe. The recursion climbs one rank
  // each time, so it ends, and fresh lists keep these side probes out of the caller's kingSquares.
  for (int i = 0; i < n; ++i) {
    if (IsSquareAttackedByBlack(b, FileOf(pawns[i]), RankOf(pawns[i]))) return false;
    TKingSquareList fresh{};
    std::uint8_t local = 0;
    if (!ProbeSquareReachRecursive<Level>(b, FileOf(pawns[i]), RankOf(pawns[i]), record, &fresh, &local)) return false;
  }
  // The square is now unattacked, so this call goes straight to the king probe; its answer leaves
  // through *out while the function itself returns false.
  Lift(b, pawns, n);
  TKingSquareList fresh{};
  std::uint8_t local = 0;
  *out = ProbeSquareReachRecursive<Level>(b, file, rank, record, &fresh, &local) ? 1 : 0;
  PutBack(b, pawns, codes, n);
  return false;
}

// The templates are defined in this source file, so each level used elsewhere must be instantiated
// here. Level 4 also needs the capture-mate search at level 5.
template bool ProbeSquareReachRecursive<1>(TChessboard*, int, int, const std::uint8_t*, TKingSquareList*,
                                           std::uint8_t*);
template bool ProbeSquareReachRecursive<2>(TChessboard*, int, int, const std::uint8_t*, TKingSquareList*,
                                           std::uint8_t*);
template bool ProbeSquareReachRecursive<3>(TChessboard*, int, int, const std::uint8_t*, TKingSquareList*,
                                           std::uint8_t*);
template bool ProbeSquareReachRecursive<4>(TChessboard*, int, int, const std::uint8_t*, TKingSquareList*,
                                           std::uint8_t*);
template bool ProbeWhiteKingSquare<1>(TChessboard*, int, int, const std::uint8_t*, TKingSquareList*);
template bool ProbeWhiteKingSquare<2>(TChessboard*, int, int, const std::uint8_t*, TKingSquareList*);
template bool ProbeWhiteKingSquare<3>(TChessboard*, int, int, const std::uint8_t*, TKingSquareList*);
template bool ProbeWhiteKingSquare<4>(TChessboard*, int, int, const std::uint8_t*, TKingSquareList*);

}  // namespace sea_snake
