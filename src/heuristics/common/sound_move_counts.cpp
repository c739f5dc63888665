/*
 * Finds which men can still move without harm by playing their generated moves on the child slot
 * and judging the board that results. The Black counts need Black to move, so when White is to
 * move they work on the board after a White pass. If White was in check at that pass, several of
 * them drop the quality tests and ask only for a legal move, the checking man counting outright.
 * Three grades of soundness share one loop, and the loosest of them looks at White's answers as
 * well. The count of White waiting moves works the other way round, after a Black pass.
 */
#include "heuristics/common/sound_move_counts.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "heuristics/common/last_move_threat_grade.h"
#include "heuristics/common/white_strong_continuation.h"
#include "predicates/capture_safety.h"
#include "predicates/en_prise.h"
#include "predicates/move_finders.h"
#include "predicates/position_predicate_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"
#include "search/black_reply_probes.h"

namespace {

constexpr int MAX_FIGURES_COUNTED = 127;
// A square list is 65 bytes long: entries in bytes 0 to 63 and their number in byte 64, which the
// caller must have set before the first addition.
constexpr int LIST_COUNT_BYTE = 64;

enum class TSoundness : std::uint8_t { Plain, Strict, OrSafeSacrifice };

bool IsBlackFigure(TFigureCode code) { return IsBlack(code) && code != BLACK_KING && code != BLACK_PAWN; }

bool HasWhiteMateInOne(TChessboard* board) {
  // With no ply left White cannot mate any more, so the hook is not asked and the move is not
  // rejected on that ground.
  return board->m_usPliesLeft > 0 && ShortMateHooks(board).IsWhiteMateInOne(board);
}

// The made move loses the man: taken for free, or the Black queen's line opened.
bool LosesTheMan(TChessboard* child) {
  return IsLastMovedFigureCapturableForFree(child) || IsBlackQueenLineOpenedByLastMove(child);
}

// True means the Black move just made on the child does not count. Strict adds the en-prise test
// to Plain; OrSafeSacrifice starts from the same losses but forgives them when no White move boxes
// the Black king in without a threat. A mate in one for White rejects the move in each grade.
bool IsRejected(TChessboard* child, TSoundness soundness) {
  switch (soundness) {
    case TSoundness::Plain:
      return LosesTheMan(child) || HasWhiteMateInOne(child);
    case TSoundness::Strict:
      return LosesTheMan(child) || IsMovedFigureEnPrise(child) || HasWhiteMateInOne(child);
    case TSoundness::OrSafeSacrifice:
      return HasWhiteMateInOne(child) ||
             ((LosesTheMan(child) || IsMovedFigureEnPrise(child)) && !AllWhiteMovesLeaveBlackKingFree(child));
  }
  return true;
}

// A straight step of an ordinary pawn onto a square a White pawn covers
// holds only against one attacker, or with a Black defender beside the king.
bool HoldsCoveredPawnStep(TChessboard* board, TChessboard* child, TMove move) {
  if (board->m_ucSquares[move.m_ucFrom] != BLACK_PAWN || FileOf(move.m_ucFrom) != FileOf(move.m_ucTo)) return true;
  const int f = FileOf(move.m_ucTo), r = RankOf(move.m_ucTo);
  if (!IsSquareCoveredByWhitePawn(board, f, r)) return true;
  TAttackerList attackers;
  // Cover is read before the step, attackers after it. For example, a pawn steps d7-d5 where a
  // White pawn on e4 covers d5 and a queen on d1 looks up the open file: that makes two attackers,
  // so the step holds only if a Black man other than the king guards d5.
  return ListUnpinnedWhiteAttackersWithKingAndXRays(child, f, r, attackers) < 2 ||
         IsSquareAttackedByBlackWithoutKing(child, f, r);
}

// Must be asked on the board before the move. A pawn that changes file onto an empty square, such
// as e4 to d3, can only be taking en passant.
bool IsCaptureOrEnPassant(const TChessboard* board, TMove move) {
  return board->m_ucSquares[move.m_ucTo] != EMPTY ||
         (IsBlackPawnCode(board->m_ucSquares[move.m_ucFrom]) && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo));
}

// Stops at the first move that passes, so the answer says that one exists, not how many. The
// generated moves are not filtered for legality beforehand; the make-move call refuses the illegal
// ones, and a doubtful result counts in the man's favour.
bool HasSoundMove(TChessboard* board, int square, bool capturesOnly, TSoundness soundness) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = GenerateBlackFigureMoves(board, square, moves);
  for (int i = 0; i < n; ++i) {
    TMove move = moves[i];
    if (capturesOnly && !IsCaptureOrEnPassant(board, move)) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    const std::uint8_t made = MakeBlackMove(child, move, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return true;
    if (IsRejected(child, soundness)) continue;
    if (HoldsCoveredPawnStep(board, child, move)) return true;
  }
  return false;
}

// White's moves: the evasions in check, else every man's moves.
int ListWhiteMoves(const TChessboard* board, TMove* out) {
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return GenerateWhiteEvasions(board, out);
  int count = 0;
  // The loop goes on only while a full list for one more man still fits, so the output array
  // cannot overflow; men beyond that point are left out.
  for (int s = 0; s < 64 && count + FIGURE_MOVES_CAPACITY <= MAX_MOVES; ++s)
    if (IsWhite(board->m_ucSquares[s])) count += GenerateWhiteFigureMoves(board, s, out + count);
  return count;
}

// The man on the square has a legal move (pawns: captures and en passant only).
bool HasLegalMove(TChessboard* board, int square, bool capturesOnly) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  int n = GenerateBlackFigureMoves(board, square, moves);
  if (capturesOnly) {
    int kept = 0;
    for (int i = 0; i < n; ++i)
      if (IsCaptureOrEnPassant(board, moves[i])) moves[kept++] = moves[i];
    n = kept;
  }
  return DropIllegalBlackMoves(board, moves, static_cast<std::uint8_t>(n)) > 0;
}

// Black to move for the Black counts: after a White pass when White is to
// move (even in check); null when no pass can be made.
TChessboard* BlackSideOf(TChessboard* board) {
  // With White to move the result is the board's child slot, so trial moves on it go one slot
  // deeper and leave the pass intact.
  return board->IsWhiteToMove() ? MakeWhitePassOnChildSlot(board) : board;
}

// The man that checked White before the pass, when the pass was made in check.
int CheckerBeforePass(const TChessboard* board) {
  return IsPassInCheck(board) ? board->m_pParent->m_cWhiteKingChecker : CHECKER_NONE;
}

// How one figure's moves come out in the safe-move count.
enum class TFigureMoves : std::uint8_t { None, Safe, OnlyAtLoss };

// A move that allows a mate in one or a strong continuation is ignored altogether, while one that
// merely loses the figure is remembered. One clean move gives Safe at once; None means that no
// move got past the first test.
TFigureMoves JudgeFigureMoves(TChessboard* board, int square) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = DropIllegalBlackMoves(board, moves, GenerateBlackFigureMoves(board, square, moves));
  bool atLoss = false;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    const std::uint8_t made = MakeBlackMove(child, moves[i], false);
    if (made == MAKE_MOVE_REFUSED) continue;
    // A doubtful move ends the judgement as OnlyAtLoss, even if a later move would have been safe.
    if (made == MAKE_MOVE_DOUBTFUL) return TFigureMoves::OnlyAtLoss;
    if (HasWhiteMateInOne(child) || HasWhiteStrongContinuation(child)) continue;
    if (IsLastMovedFigureCapturableForFree(child)) {
      atLoss = true;
      continue;
    }
    return TFigureMoves::Safe;
  }
  return atLoss ? TFigureMoves::OnlyAtLoss : TFigureMoves::None;
}

void AddToSquareList(std::uint8_t* list, int square) {
  // The square is added once only, and a full list drops it silently.
  const std::uint8_t n = list[LIST_COUNT_BYTE];
  for (int i = 0; i < n; ++i)
    if (list[i] == square) return;
  if (n < LIST_COUNT_BYTE) {
    list[n] = static_cast<std::uint8_t>(square);
    list[LIST_COUNT_BYTE] = static_cast<std::uint8_t>(n + 1);
  }
}

bool IsWaitingMove(TChessboard* board, TMove move, bool hadFlight) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return false;
  // A move that gives the boxed king its first flight square is no waiting move. If the king
  // already had one before the move, flights are not compared.
  if (!hadFlight && BlackKingHasFlightSquare(child, child->m_cBlackKingFile, child->m_cBlackKingRank)) return false;
  if (IsLastMovedWhitePieceEnPrise(child)) return false;
  return !(board->m_ucSquares[move.m_ucFrom] == WHITE_PAWN && CanTakeEnPassantNow(child));
}

}  // namespace

bool HasSoundBlackMove(TChessboard* board, int square, bool capturesOnly) {
  return HasSoundMove(board, square, capturesOnly, TSoundness::Plain);
}

std::uint8_t CountMovableBlackFigures(TChessboard* board) {
  TChessboard* b = BlackSideOf(board);
  if (b == nullptr) return 0;
  const int checker = CheckerBeforePass(b);
  std::uint8_t n = 0;
  for (int s = 0; s < 64 && n < MAX_FIGURES_COUNTED; ++s) {
    const TFigureCode c = b->m_ucSquares[s];
    // The king is counted here, unlike in the counts that go through IsBlackFigure.
    if (!IsBlack(c) || c == BLACK_PAWN) continue;
    // After a pass in check the checker counts at once; the king could be taken.
    if (checker != CHECKER_NONE) {
      if (s == checker || HasLegalMove(b, s, false)) ++n;
      continue;
    }
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int count = DropIllegalBlackMoves(b, moves, GenerateBlackFigureMoves(b, s, moves));
    for (int i = 0; i < count; ++i) {
      TChessboard* child = CopyIntoChildSlot(b);
      if (child == nullptr) break;
      const std::uint8_t made = MakeBlackMove(child, moves[i], false);
      if (made == MAKE_MOVE_REFUSED) continue;
      // One move that does not allow a mate in one is enough; whether the man itself is then lost
      // is not asked.
      if (made == MAKE_MOVE_DOUBTFUL || !HasWhiteMateInOne(child)) {
        ++n;
        break;
      }
    }
  }
  return n;
}

bool HasBlackFigureWithOnlyLosingMoves(TChessboard* board) {
  TChessboard* b = BlackSideOf(board);
  // A pass made in check answers false here, instead of falling back on legality as the
  // neighbouring counts do.
  if (b == nullptr || CheckerBeforePass(b) != CHECKER_NONE) return false;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlackFigure(b->m_ucSquares[s])) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int count = DropIllegalBlackMoves(b, moves, GenerateBlackFigureMoves(b, s, moves));
    int made = 0;
    bool keeps = false;
    for (int i = 0; i < count && !keeps; ++i) {
      TChessboard* child = CopyIntoChildSlot(b);
      if (child == nullptr) return false;
      const std::uint8_t result = MakeBlackMove(child, moves[i], false);
      if (result == MAKE_MOVE_REFUSED) continue;
      ++made;
      keeps = result == MAKE_MOVE_DOUBTFUL || !IsLastMovedFigureCapturableForFree(child);
    }
    // At least one move must have been made, so a figure that cannot move at all is not reported
    // as having only losing moves.
    if (made != 0 && !keeps) return true;
  }
  return false;
}

bool HasBlackNonKingSafeMove(TChessboard* board) {
  TChessboard* b = BlackSideOf(board);
  if (b == nullptr) return false;
  const int checker = CheckerBeforePass(b);
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = b->m_ucSquares[s];
    if (!IsBlack(c) || c == BLACK_KING) continue;
    if (checker != CHECKER_NONE) {
      if (s == checker || HasLegalMove(b, s, false)) return true;
    } else if (HasSoundBlackMoveStrict(b, s, false)) {
      return true;
    }
  }
  return false;
}

bool HasSoundBlackMoveStrict(TChessboard* board, int square, bool capturesOnly) {
  return HasSoundMove(board, square, capturesOnly, TSoundness::Strict);
}

bool HasSoundBlackMoveOrSafeSacrifice(TChessboard* board, int square, bool capturesOnly) {
  return HasSoundMove(board, square, capturesOnly, TSoundness::OrSafeSacrifice);
}

// Expects White to move. It looks for a White move that takes away the king's freedom yet carries
// no threat of its own, and answers true when none is found, so also when White has no move.
bool AllWhiteMovesLeaveBlackKingFree(TChessboard* board) {
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMoves(board, moves);
  // No White move boxes the king in without a threat.
  return !SomeListedWhiteMovePasses(board, moves, n, [](TChessboard* child) {
    const bool boxed = CountBlackKingFlightsKingLifted(child) == 0 ||
                       !CanBlackFigureMoveWithoutMateInOne(child, child->BlackKingSquare());
    return boxed && GradeLastWhiteMoveThreat(child, true) == 0;
  });
}

std::uint8_t CountSoundMovesOfBlackMan(TChessboard* board, int square) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = GenerateBlackFigureMoves(board, square, moves);
  std::uint8_t count = 0;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    const std::uint8_t made = MakeBlackMove(child, moves[i], false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL || !IsRejected(child, TSoundness::Plain)) ++count;
  }
  return count;
}

// With White in check the result is not a count but 0 or 1. The man must survive each legal
// evasion and keep a sound move after it; a single evasion that takes it or leaves it none gives
// 0. If no evasion can be made the answer is 1.
std::uint8_t CountSoundMovesOfBlackManAnySide(TChessboard* board, int square) {
  if (!board->IsWhiteToMove()) return CountSoundMovesOfBlackMan(board, square);
  if (board->m_cWhiteKingChecker == CHECKER_NONE) {
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    return pass == nullptr ? 0 : CountSoundMovesOfBlackMan(pass, square);
  }
  TMove evasions[MAX_MOVES];
  const int n = GenerateWhiteEvasions(board, evasions);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return 0;
    if (MakeWhiteMove(child, evasions[i]) == MAKE_MOVE_REFUSED) continue;
    if (evasions[i].m_ucTo == square || CountSoundMovesOfBlackMan(child, square) == 0) return 0;
  }
  return 1;
}

std::uint8_t CountBlackMenWithSoundMove(TChessboard* board) {
  TChessboard* b = BlackSideOf(board);
  if (b == nullptr) return 0;
  const int checker = CheckerBeforePass(b);
  std::uint8_t count = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = b->m_ucSquares[s];
    if (!IsBlack(code)) continue;
    // Pawns count only through captures and en passant, so a pawn that can merely step forward is
    // left out. The king is included.
    const bool pawn = code == BLACK_PAWN;
    bool counts;
    if (checker != CHECKER_NONE)
      counts = s == checker || HasLegalMove(b, s, pawn);
    else
      counts = HasSoundBlackMoveOrSafeSacrifice(b, s, pawn);
    if (counts) ++count;
  }
  return count;
}

std::uint8_t CountMovableBlackFiguresUpToTwo(TChessboard* board) {
  TChessboard* b = BlackSideOf(board);
  if (b == nullptr) return 0;
  const int checker = CheckerBeforePass(b);
  std::uint8_t count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlackFigure(b->m_ucSquares[s])) continue;
    if (s != checker && !HasLegalMove(b, s, false)) continue;
    // Besides counting, this records the figure's square in the thread's mobility record, so a
    // call changes state. Since the loop ends at the second figure, later ones are never noted.
    NoteMovableBlackFigure(StateOf(b).m_HeuristicLine.m_Mobility, s);
    if (++count == 2) return count;
  }
  return count;
}

std::uint8_t CountWhiteMenWithWaitingMove(TChessboard* board, std::uint8_t* list) {
  TChessboard* b = board;
  if (!board->IsWhiteToMove()) {
    // In check Black cannot pass; no White move is asked for.
    b = MakeBlackPassOnChildSlot(board);
    if (b == nullptr) return 0;
  }
  const bool hadFlight = BlackKingHasFlightSquare(b, b->m_cBlackKingFile, b->m_cBlackKingRank);
  const TChessboard* parent = b->m_pParent;
  // A pass made above is refused when Black is in check, so this holds only if the caller's own
  // board already came from a pass in check. The man that gave that check then counts without
  // trying a move.
  const bool passedInCheck = b->m_LastMove.IsNull() && parent != nullptr && parent->m_cBlackKingChecker >= 0;
  std::uint8_t count = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = b->m_ucSquares[s];
    // Pawns are skipped, but the White king is tried like the other men.
    if (!IsWhite(code) || code == WHITE_PAWN) continue;
    bool counts = passedInCheck && s == parent->m_cBlackKingChecker;
    if (!counts) {
      TMove moves[FIGURE_MOVES_CAPACITY];
      const int n = GenerateWhiteFigureMoves(b, s, moves);
      for (int i = 0; i < n && !counts; ++i) counts = IsWaitingMove(b, moves[i], hadFlight);
    }
    if (!counts) continue;
    ++count;
    // The list is optional, and earlier entries in it are kept: the return value counts this
    // call's men, whereas the list may hold more squares.
    if (list != nullptr) AddToSquareList(list, s);
  }
  return count;
}

namespace sound_move_counts {

std::uint8_t CountBlackFiguresWithSafeMove(TChessboard* board) {
  TChessboard* b = BlackSideOf(board);
  if (b == nullptr) return 0;
  const int checker = CheckerBeforePass(b);
  std::uint8_t count = 0;
  bool firstLossSetAside = false;
  for (int s = 0; s < 64 && count < MAX_FIGURES_COUNTED; ++s) {
    if (!IsBlackFigure(b->m_ucSquares[s])) continue;
    if (s == checker) {
      ++count;
      continue;
    }
    if (checker != CHECKER_NONE) {
      if (HasLegalMove(b, s, false)) ++count;
      continue;
    }
    const TFigureMoves judged = JudgeFigureMoves(b, s);
    if (judged == TFigureMoves::Safe) {
      ++count;
    } else if (judged == TFigureMoves::OnlyAtLoss) {
      // The first figure that can move only at a loss is left out and each further one counts. Two
      // safe figures and three such figures give 2 + 2 = 4; one of each gives 1. The order of the
      // squares does not affect the total.
      if (firstLossSetAside) ++count;
      firstLossSetAside = true;
    }
  }
  return count;
}

}  // namespace sound_move_counts
