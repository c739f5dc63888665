#include "predicates/passed_pawns.h"

#include "predicates/pawn_race_tests.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "predicates/black_pawn_run.h"
#include "predicates/candidate_filter_services.h"
#include "predicates/capture_safety.h"

namespace {

constexpr int DOUBLE_STEP_RANK = 4;  // where a Black pawn lands after its double step

// The White king next to the square, and the square not attacked by Black
// once the king has left its own.
bool CanWhiteKingTake(TChessboard* board, int square) {
  const int king = board->WhiteKingSquare();
  return KingDistance(king, square) == 1 &&
         !IsSquareAttackedByBlackOrKingVacating(board, FileOf(square), RankOf(square), king);
}

// The pawn has just made its double step onto the square and a White pawn
// beside it may take it en passant without exposing its king.
bool CanWhiteTakeEnPassant(TChessboard* board, int square) {
  if (RankOf(square) != DOUBLE_STEP_RANK || board->m_pParent == nullptr || !board->IsWhiteToMove()) return false;
  if (board->m_LastMove.m_ucTo != square || board->m_LastMove.m_ucFrom != square + 16) return false;
  const int file = FileOf(square);
  if (file > 0 && board->m_ucSquares[square - 1] == WHITE_PAWN &&
      !DoesWhiteMoveExposeKing(board, MakeMove(square - 1, square + 8)))
    return true;
  if (file < 7 && board->m_ucSquares[square + 1] == WHITE_PAWN &&
      !DoesWhiteMoveExposeKing(board, MakeMove(square + 1, square + 8)))
    return true;
  return false;
}

}  // namespace

std::uint8_t RateWhiteAccessToBlackPawn(TChessboard* board, int square) {
  const int checker = board->m_cWhiteKingChecker;
  bool reachable;
  if (checker == CHECKER_NONE || checker == square) {
    std::uint8_t attacker;
    reachable = CanWhiteKingTake(board, square) ||
                FindUnpinnedWhiteAttacker(board, FileOf(square), RankOf(square), &attacker) ||
                CanWhiteTakeEnPassant(board, square);
  } else {
    reachable = CanWhiteKingTake(board, square);
  }
  if (!reachable) return RUNNER_NOT_REACHABLE;
  return CanWhiteCaptureOnSquare(board, FileOf(square), RankOf(square)) ? RUNNER_SAFELY_TAKEN : RUNNER_ATTACKED;
}

void ClassifyRunningBlackPawns(TChessboard* board, TShortSquareList* runners, std::uint8_t* status,
                               TShortSquareList* flagged) {
  for (const int square : board_geometry::kAllSquares) {
    if (board->m_ucSquares[square] != BLACK_PAWN) continue;
    // Step 1: whether the pawn runs; the flag marks one worth noting.
    std::uint8_t flag = 0;
    const bool running = IsBlackPawnRunning(board, FileOf(square), RankOf(square), &flag);
    // Step 2: a pawn that does not run is only noted when flagged.
    if (!running) {
      if (flag != 0) flagged->Add(static_cast<std::uint8_t>(square));
      continue;
    }
    // Steps 3 to 5: a new runner, while there is room, with how White can reach it.
    if (runners->Contains(static_cast<std::uint8_t>(square))) continue;
    if (runners->m_ucCount >= TShortSquareList::kCapacity) continue;
    status[runners->m_ucCount] = RateWhiteAccessToBlackPawn(board, square);
    runners->Add(static_cast<std::uint8_t>(square));
  }
}

bool CanWhitePawnRunToPromotion(const TChessboard* board) {
  if (board->m_ucFigureCounts[FC_WHITE_PAWNS] == 0) return false;
  const int whiteMovesLeft = board->m_usPliesLeft / 2 + 1;
  for (int square = 8; square < 56; ++square) {
    if (board->m_ucSquares[square] != WHITE_PAWN) continue;
    if (CandidateFilterHooks(board).IsWhitePawnRunUnstoppable(board, FileOf(square), RankOf(square)) &&
        whiteMovesLeft >= 7 - RankOf(square))
      return true;
  }
  return false;
}

bool FindPromotingWhitePawn(TChessboard* board, std::uint8_t* outFar) {
  // Step 1: no White pawn, no promotion.
  if (board->m_ucFigureCounts[FC_WHITE_PAWNS] == 0) return false;
  if (outFar != nullptr) *outFar = 1;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  bool found = false;
  // Step 2: each pawn whose promotion cannot be stopped; one well clear of the Black king clears *outFar and answers at
  // once.
  for (int square = 8; square < 56; ++square) {
    if (board->m_ucSquares[square] != WHITE_PAWN || !IsWhitePawnPromotionUnstoppable(board, square)) continue;
    if (outFar == nullptr) return true;
    const int pf = FileOf(square), pr = RankOf(square);
    const int d = pf > kf ? pf - kf : kf - pf;
    if (d > 2 || kr < pr) {
      *outFar = 0;
      return true;
    }
    found = true;
    if (kr > pr || d == 1) continue;
    if (d == 2) {
      TAttackerList attackers;
      if (pr == 6 || ListWhiteAttackersForExchange(board, (pf + kf) / 2, pr + 1, attackers) > 1) {
        *outFar = 0;
        return true;
      }
    }
  }
  // Step 3: only pawns close to the Black king were found, if any.
  return found;
}
