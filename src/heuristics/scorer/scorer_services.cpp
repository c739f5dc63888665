#include "heuristics/scorer/scorer_services.h"

#include <mutex>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/reply_checks/per_reply_checks.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "predicates/attacker_xray_lists.h"
#include "predicates/man_capture_tests.h"
#include "predicates/pinned_black_figures.h"
#include "predicates/white_check_availability.h"
#include "predicates/white_checking_moves.h"

namespace {

constexpr std::uint8_t kSomeAnswers = 2;
// The cap of the capped count: the centre-steps rule then books no gain and
// raises no flag.
constexpr std::int8_t kStepsToCentreUnknown = 6;

}  // namespace

// TODO(scorer predicates)
bool CanWhiteBlockCheck(TChessboard* board) {
  const int checker = board->m_cWhiteKingChecker;
  const int king = board->WhiteKingSquare();
  if (checker < 0 || checker == CHECKER_DOUBLE || KingDistance(checker, king) <= 1) return false;
  if ((board->m_ucSquares[checker] & (KIND_BISHOP | KIND_ROOK)) == 0) return false;
  const int step = board_geometry::LineFromTo(king, checker).step;
  for (int x = king + step; x != checker; x += step) {
    std::uint8_t pairs[2 * INTERPOSER_CAPACITY];
    const std::uint8_t n = ListWhiteInterposers(board, FileOf(x), RankOf(x), pairs);
    for (int i = 0; i < n; ++i)
      if (IsWhiteMovePinSafe(board, pairs[2 * i], pairs[2 * i + 1], FileOf(x), RankOf(x))) return true;
  }
  return false;
}

// TODO(scorer predicates)
std::uint8_t CountWhiteKingFlightSquares(TChessboard* board) {
  const int king = board->WhiteKingSquare();
  board->m_ucSquares[king] = EMPTY;
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsWhite(board->m_ucSquares[SquareAt(f, r)])) continue;
      if (!IsSquareAttackedByBlack(board, f, r)) ++n;
    }
  board->m_ucSquares[king] = WHITE_KING;
  return static_cast<std::uint8_t>(n);
}

// TODO(scorer predicates)
std::uint8_t FindFigureNotToUnblockSlot(const TChessboard* board, int square) {
  if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) == 0) return NO_SQUARE;
  const int n = scorer_inputs::FiguresNotToUnblockCount(scorer_inputs::State(board));
  for (int i = 0; i < n && i < 8; ++i)
    if (board->m_ucKeptBlockedSquares[i] == square) return static_cast<std::uint8_t>(i);
  return NO_SQUARE;
}

// TODO(scorer predicates)
bool IsFigureNotToUnblockSquare(const TChessboard* board, int square) {
  if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) == 0) return false;
  for (const std::uint8_t slot : board->m_ucKeptBlockedSquares)
    if (slot == square) return true;
  return false;
}

// TODO(scorer predicates)
std::uint8_t FindSoleWhitePieceSquare(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int pieces = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS];
  if (pieces != 1) return NO_SQUARE;
  for (int s = 0; s < 64; ++s) {
    const TFigureCode man = board->m_ucSquares[s];
    if (IsWhite(man) && man != WHITE_KING && man != WHITE_PAWN) return static_cast<std::uint8_t>(s);
  }
  return NO_SQUARE;
}

namespace {
template <std::uint8_t (*List)(const TChessboard*, int, int, TAttackerList&)>
std::uint8_t ListVacating(TChessboard* board, int file, TAttackerList& list, int square) {
  const TFigureCode saved = board->m_ucSquares[square];
  board->m_ucSquares[square] = EMPTY;
  const std::uint8_t n = List(board, file, 7, list);
  board->m_ucSquares[square] = saved;
  return n;
}
}  // namespace

// TODO(scorer predicates)
std::uint8_t ListBlackAttackersVacating(TChessboard* board, int file, TAttackerList& list, int square) {
  return ListVacating<ListUnpinnedBlackAttackers>(board, file, list, square);
}

// TODO(scorer predicates)
std::uint8_t ListBlackAttackersWithXRaysVacating(TChessboard* board, int file, TAttackerList& list, int square) {
  return ListVacating<ListBlackAttackersWithXRays>(board, file, list, square);
}

// TODO(scorer predicates)
std::int8_t UpdateFiguresNotToUnblock(TChessboard* child, int from, int to) {
  for (std::uint8_t& slot : child->m_ucKeptBlockedSquares)
    if (slot == from) {
      slot = static_cast<std::uint8_t>(to);
      break;
    }
  return 0;
}

// TODO(special-heuristic choice)
std::uint8_t FindFirstWhiteFigure(const TChessboard* board) {
  for (int s = 0; s < 64; ++s) {
    const TFigureCode man = board->m_ucSquares[s];
    if (man == WHITE_BISHOP || man == WHITE_ROOK || man == WHITE_QUEEN || man == WHITE_KNIGHT)
      return static_cast<std::uint8_t>(s);
  }
  return NO_SQUARE;
}

// TODO(special-heuristic choice)
bool WhiteKingHasLegalMove(TChessboard* board) {
  if (!board->IsWhiteToMove()) {
    if (board->m_cBlackKingChecker >= 0) return false;
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass != nullptr && WhiteKingHasLegalMove(pass);
  }
  const int king = board->WhiteKingSquare();
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsWhite(board->m_ucSquares[SquareAt(f, r)])) continue;
      if (!IsSquareAttackedByBlackOrKingVacating(board, f, r, king)) return true;
    }
  return false;
}

bool IsSquareAttackedByWhiteWithoutKing(const TChessboard* board, int file, int rank) {
  return IsSquareAttackedByWhiteWithoutKingScanning(board, file, rank);
}

// TODO(scorer predicates)
std::int8_t CountBlackKingStepsToCentre(TChessboard* /*board*/) { return kStepsToCentreUnknown; }
// TODO(scorer predicates)
std::int8_t CountBlackKingStepsToCentreCapped(TChessboard* /*board*/) { return kStepsToCentreUnknown; }
// TODO(scorer predicates)
std::uint8_t CountKnightTargetsFromSquare(TChessboard* /*board*/, int /*square*/) { return 0; }
// TODO(scorer predicates)
bool CountUnblockedListedFigures(TChessboard* /*child*/, int /*from*/, int /*to*/) { return false; }
// TODO(scorer predicates)
std::uint16_t CountWhitePiecesTouchingBlackKing(TChessboard* /*board*/) { return 0; }
// TODO(scorer predicates)
std::uint8_t EvaluateStoredWhiteMoves(TChessboard* /*board*/, const TMove* /*list*/) { return kSomeAnswers; }
// TODO(scorer predicates)
std::uint8_t EvaluateGeneratedWhiteMoves(TChessboard* /*board*/) { return kSomeAnswers; }
// TODO(scorer predicates)
std::uint8_t GetBestStoredWhiteCaptureValue(TChessboard* /*board*/, bool /*promotingPawn*/) { return 0; }
// TODO(scorer predicates)
bool HasBlackPawnNearKingLostProtection(TChessboard* /*board*/, int /*distance*/) { return false; }
// TODO(scorer predicates)
bool HasWhiteCheckingContinuation(TChessboard* board) { return board->m_usPliesLeft > 1; }
// TODO(scorer predicates)
bool IsBlackKingSurroundedCheckFailing(TChessboard* /*child*/, TMove /*reply*/) { return false; }
// TODO(scorer predicates)
std::uint8_t IsListedFigureUnblocked(TChessboard* /*board*/, int /*from*/, int /*to*/) { return 0; }
// TODO(scorer predicates)
bool ScoreWhiteKingNeighbours(TChessboard* /*board*/) { return false; }
// TODO(scorer predicates)
std::uint8_t ScoreWhiteKingNeighboursWide(TChessboard* /*board*/) { return 0; }
// TODO(scorer predicates)
std::int16_t SumSafeBlackMaterial(TChessboard* /*board*/) { return 0; }
// TODO(scorer predicates)
bool TestBlackDefenceOfPawnSquare(TChessboard* /*board*/, int /*square*/, int /*flag*/) { return false; }
// TODO(scorer predicates)
bool TestLoneWhiteQueenAttack(TChessboard* /*board*/, int /*file*/, int /*rank*/) { return true; }
// TODO(scorer predicates)
bool TestWithManRemoved(TChessboard* /*board*/, int /*square*/, int /*kingSquare*/, int /*target*/) { return false; }
// TODO(scorer predicates)
std::uint8_t FindWhiteAnswerToCheck(TChessboard* /*board*/) { return NO_SQUARE; }

// The checks' 255 (undecided) reads as -1 here.
std::int8_t CheckBlackReply(TChessboard* child, TMove reply) {
  return static_cast<std::int8_t>(IsMateDoubtfulAfterBlackMove(child, &reply));
}
std::int8_t CheckBlackReplyLogged(TChessboard* child, TMove reply) {
  return static_cast<std::int8_t>(IsMateDoubtfulAfterBlackMoveLogged(child, &reply));
}

bool FindGlobalRegisterEntry(const TChessboard* board) {
  const std::uint64_t type = GetPosType(board);
  if (type == 0) return false;
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  const auto it = registry.m_mapRegisters.find(type);
  return it != registry.m_mapRegisters.end() && it->second != nullptr;
}
