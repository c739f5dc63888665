#include "heuristics/choice/black_bishop_route.h"

#include "board/attacker_list_variants.h"
#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "heuristics/common/relocation_mate_probe.h"
#include "predicates/white_king_steps.h"
#include "search/black_defence_probes.h"
#include "search/black_reply_probes.h"
#include "search/capture_mate_search.h"

namespace {

// The bishop is free once it can use this many squares, its own included.
constexpr int kFreeSquareCount = 3;

constexpr struct { int df, dr; } kDiagonals[] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

bool Contains(const TShortSquareList* list, int square) {
  return list != nullptr && list->Contains(static_cast<std::uint8_t>(square));
}

void Add(TShortSquareList* list, int square) {
  if (list != nullptr && list->m_ucCount < TShortSquareList::kCapacity) list->Add(static_cast<std::uint8_t>(square));
}

// White mates within two moves; with Black to move, after a Black pass.
bool DoesWhiteMateShortly(TChessboard* board) {
  return board->IsWhiteToMove() ? IsWhiteMateWithinTwoMoves(board) : DoesWhiteMateAfterBlackPass(board);
}

// The square White's latest move of the line went to; -1 when the line
// shows none (a pass is no move).
int LastWhiteMoveTarget(const TChessboard* board) {
  const TChessboard* after = board->IsWhiteToMove() ? board->m_pParent : board;
  if (after == nullptr || after->m_LastMove.IsNull()) return -1;
  return after->m_LastMove.m_ucTo;
}

bool IsKeptBlockedSquare(const TChessboard* board, int square) {
  for (const std::uint8_t kept : board->m_ucKeptBlockedSquares)
    if (kept == square) return true;
  return false;
}

bool IsBlackKingAttacked(const TChessboard* board) {
  return IsSquareAttackedByWhite(board, board->m_cBlackKingFile, board->m_cBlackKingRank);
}

bool IsWhiteKingAttacked(const TChessboard* board) {
  return IsSquareAttackedByBlack(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank);
}

// The try of step c on a board with the bishop already on t: true when t
// is no way out. The checker fields are set from the try board itself: the
// caller's may name the bishop's old square, and a capture generated
// against a stale checker would take an empty square.
bool IsTrySquareClosed(TChessboard* board, const TChessboard& before, int p, int t, TShortSquareList* committed) {
  // The bishop is pinned on its line to its own king.
  if (IsBlackKingAttacked(board)) return true;
  board->m_cBlackKingChecker = CHECKER_NONE;
  board->m_cWhiteKingChecker = CHECKER_NONE;
  TAttackerList attackers;
  const int n = ListBlackAttackersWithKing(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, attackers);
  // A king that steps out of the check is no longer in check.
  if (n > 0 && !StepWhiteKingOffSquare(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank)) {
    board->m_cWhiteKingChecker =
        n == 1 ? static_cast<std::int8_t>(attackers[0] & ATTACKER_SQUARE_MASK) : CHECKER_DOUBLE;
    if (DoesWhiteMateShortly(board)) return true;
  }
  if (IsBlackKingAttacked(board)) return false;
  // The capture is asked with White to move.
  TChessboard* white = board->IsWhiteToMove() ? board : MakeBlackPassKeepingWhiteCheck(board);
  if (white == nullptr || !FindSafeWhiteCaptureWithMate(white)) return false;
  // A mating man that the bishop watched from its old square, and no longer
  // does, is tied to that task.
  const TMove mating = board->m_pSearchContext->m_State->m_Line.m_FoundWhiteMove;
  if (mating.m_ucTo != t && DoesFigureAttackSquare(&before, mating.m_ucTo, p) &&
      !DoesFigureAttackSquare(board, mating.m_ucTo, t))
    Add(committed, mating.m_ucFrom);
  return true;
}

// Step d: a White rook or queen down the file behind the pawn below t would
// mate from t itself, so the bishop does not get out there for long.
bool IsSquareHeldByRookBehindPawn(TChessboard* board, int p, int t) {
  const int pawn = t - 8;
  int rook = -1;
  for (int s = pawn - 8; s >= 0; s -= 8)
    if (board->m_ucSquares[s] != EMPTY) {
      rook = s;
      break;
    }
  if (rook < 0 || (board->m_ucSquares[rook] & WHITE_ROOK_OR_QUEEN) != WHITE_ROOK_OR_QUEEN) return false;
  const TChessboard saved = *board;
  board->m_ucSquares[t] = board->m_ucSquares[rook];
  board->m_ucSquares[rook] = EMPTY;
  board->m_ucSquares[pawn] = EMPTY;
  board->m_ucSquares[p] = EMPTY;
  // The counts stay; the lists no longer match the squares.
  board->m_bWhiteListsValid = false;
  bool held = false;
  if (!IsBlackKingAttacked(board) && !IsWhiteKingAttacked(board)) {
    board->m_cBlackKingChecker = CHECKER_NONE;
    board->m_cWhiteKingChecker = CHECKER_NONE;
    // The rook on t stands for White's move: the replies are asked with
    // Black to move.
    TChessboard* black = board->IsWhiteToMove() ? MakeWhitePassOnChildSlot(board) : board;
    held = black != nullptr && AllBlackRepliesAllowMateInTwo(black);
  }
  *board = saved;
  return held;
}

// Steps a to d for one square t that holds no Black man: true when t is
// passed over.
bool IsPassedOver(TChessboard* board, int p, int t, TShortSquareList* committed, TShortSquareList* guards,
                  const TShortSquareList* excluded, const TCommittedSquares* secondCommitted) {
  // Step a: squares the caller leaves out.
  if (Contains(excluded, t)) return true;
  // Step b: a White guard of t, recorded.
  if (!RecordWhiteGuardOfSquare(board, FileOf(t), RankOf(t), committed, guards, secondCommitted)) return true;
  // Step c: the bishop tried on t, what White had there taken off.
  bool passed = false;
  {
    const TChessboard saved = *board;
    const bool whiteManTaken = IsWhite(board->m_ucSquares[t]);
    board->m_ucSquares[p] = EMPTY;
    board->m_ucSquares[t] = BLACK_BISHOP;
    if (whiteManTaken) board->m_bWhiteListsValid = false;
    const bool kingJustMoved = LastWhiteMoveTarget(board) == board->WhiteKingSquare();
    if (!kingJustMoved || !IsWhiteKingAttacked(board)) {
      if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0 && IsKeptBlockedSquare(board, p)) {
        board->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
        board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
      }
      passed = IsTrySquareClosed(board, saved, p, t, committed);
    }
    *board = saved;
  }
  if (passed) return true;
  // Step d: a White pawn below t with a rook or queen behind it.
  if (RankOf(t) > 1 && board->m_ucSquares[t - 8] == WHITE_PAWN) return IsSquareHeldByRookBehindPawn(board, p, t);
  return false;
}

}  // namespace

bool IsBlackBishopRouteClosed(TChessboard* board, int bishopFile, int bishopRank, TShortSquareList* visited,
                              TShortSquareList* committed, TShortSquareList* guards, const TShortSquareList* excluded,
                              const TCommittedSquares* secondCommitted) {
  if (!OnBoard(bishopFile, bishopRank)) return true;
  const int p = SquareAt(bishopFile, bishopRank);
  // Step 1: a mate already on the board needs no shut-in bishop.
  if (DoesWhiteMateShortly(board)) return false;
  // Step 2: the bishop's own square counts as a square it uses.
  TShortSquareList ownVisited{};
  ownVisited.Clear();
  if (visited == nullptr) visited = &ownVisited;
  Add(visited, p);
  // Step 3: every diagonal from the bishop.
  for (const auto d : kDiagonals) {
    for (int f = bishopFile + d.df, r = bishopRank + d.dr; OnBoard(f, r); f += d.df, r += d.dr) {
      const int t = SquareAt(f, r);
      const TFigureCode code = board->m_ucSquares[t];
      // A Black man ends the diagonal; so does the White king, which the
      // bishop cannot take.
      if (IsBlack(code) || code == WHITE_KING) break;
      if (!IsPassedOver(board, p, t, committed, guards, excluded, secondCommitted)) {
        // Step e: a square the bishop can use.
        if (Contains(visited, t)) {
          if (visited->m_ucCount >= kFreeSquareCount) return false;
        } else {
          if (visited->m_ucCount >= TShortSquareList::kCapacity) return false;
          visited->Add(static_cast<std::uint8_t>(t));
          if (visited->m_ucCount >= kFreeSquareCount) return false;
        }
      }
      // Step f: a White man ends the diagonal once tried.
      if (code != EMPTY) break;
    }
  }
  // Step 4: no way out.
  return true;
}
