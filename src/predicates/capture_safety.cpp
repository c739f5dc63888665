#include "predicates/capture_safety.h"
#include "board/square_lift.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/check_geometry.h"

namespace {

using board_geometry::Sign;

using board_geometry::OnOneDiagonal;

bool IsEnPassantTarget(const TChessboard* board, int t) {
  return board->m_ucSquares[t] == BLACK_PAWN && RankOf(t) == 4 && board->m_pParent != nullptr &&
         board->m_LastMove.m_ucFrom == t + 16 && board->m_LastMove.m_ucTo == t && board->IsWhiteToMove();
}

// Whether the White man on d, taking on t, uncovers a White slider on the
// Black king (step 6 of the capture test).
bool CaptureDiscoversCheck(TChessboard* board, int d, int t) {
  const TFigureCode* sq = board->m_ucSquares;
  if (sq[d] == WHITE_PAWN && sq[t] == EMPTY && RankOf(t) == RankOf(d) + 1 &&
      board_geometry::Abs(FileOf(t) - FileOf(d)) == 1)
    return IsMoveOnLineWithBlackKing(board, MakeMove(d, t));
  const int k = board->BlackKingSquare();
  if (!board_geometry::AreAligned(d, k) || d == k || !board_geometry::IsWalkClear(board, d, k)) return false;
  const bool diagonal = OnOneDiagonal(d, k);
  const TFigureCode mask = diagonal ? WHITE_BISHOP_OR_QUEEN : WHITE_ROOK_OR_QUEEN;
  if (!board_geometry::RayEndsOnSlider(board, FileOf(d), RankOf(d), Sign(FileOf(d) - FileOf(k)),
                                       Sign(RankOf(d) - RankOf(k)), mask))
    return false;
  if (FileOf(d) == FileOf(k)) return FileOf(t) != FileOf(d);
  if (RankOf(d) == RankOf(k)) return RankOf(t) != RankOf(d);
  return !(OnOneDiagonal(t, d) && OnOneDiagonal(t, k));
}

// A lone capturer next to the Black king keeps its prize only when another
// White man (or a slider behind it) still guards the square once both the
// capturer and the Black king are off their squares.
bool IsSquareStillGuarded(TChessboard* board, int capturer, int t) {
  const TSquareLift lift(board, capturer);
  const TSquareLift king(board, board->BlackKingSquare());
  return IsSquareAttackedByWhiteScanning(board, FileOf(t), RankOf(t));
}

}  // namespace

bool CanWhiteCaptureOnSquare(TChessboard* board, int file, int rank) {
  const int t = SquareAt(file, rank);
  const int wk = board->WhiteKingSquare();
  const int bk = board->BlackKingSquare();

  // Step 1: the White king takes a man next to it on an unguarded square (nothing on an empty en-passant square).
  if (KingDistance(wk, t) == 1 && board->m_ucSquares[t] != EMPTY &&
      !IsSquareAttackedByBlackOrKingVacating(board, file, rank, wk))
    return true;
  // Step 2: in check, only a capture of the checking man helps.
  if (board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cWhiteKingChecker != t) return false;

  // Step 3: the unpinned White takers, with the pawns that take en passant.
  TAttackerList list;
  int count = ListUnpinnedWhiteAttackers(board, file, rank, list);
  if (IsEnPassantTarget(board, t)) {
    for (const int df : {-1, 1}) {
      if (!OnBoard(file + df, 4)) continue;
      const int p = SquareAt(file + df, 4);
      if (board->m_ucSquares[p] == WHITE_PAWN && !DoesWhiteMoveExposeKing(board, MakeMove(p, t + 8)) &&
          count < ATTACKER_LIST_CAPACITY)
        list[count++] = static_cast<std::uint8_t>(p);
    }
  }

  // An empty target is the square a Black pawn has just passed: only the
  // en-passant captures onto it take anything, and the pin rule does not see
  // a rank opened by both pawns leaving it.
  if (board->m_ucSquares[t] == EMPTY) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      const int d = list[i] & ATTACKER_SQUARE_MASK;
      if (board->m_ucSquares[d] == WHITE_PAWN && !DoesWhiteMoveExposeKing(board, MakeMove(d, t)))
        list[kept++] = list[i];
    }
    count = kept;
  }

  // Step 4: en-passant candidates (pawns beside the target).
  for (int i = 0; i < count;) {
    const int d = list[i] & ATTACKER_SQUARE_MASK;
    if (RankOf(d) != rank || board->m_ucSquares[d] != WHITE_PAWN) {
      ++i;
      continue;
    }
    const int l = t + 8;
    {
      const bool check = IsMoveOnLineWithBlackKing(board, MakeMove(d, l));
      const TSquareLift pawn(board, d);
      bool retaken = false;
      if (!check) {
        const TSquareLift taken(board, t);
        std::uint8_t square;
        retaken = FindUnpinnedBlackAttacker(board, FileOf(l), RankOf(l), &square);
      }
      if (!retaken) {
        if (KingDistance(bk, l) > 1) return true;
        const TSquareLift king(board, bk);
        const TSquareLift taken(board, t);
        if (IsSquareAttackedByWhiteScanning(board, FileOf(l), RankOf(l))) return true;
      }
    }
    // The candidate failed: the later entries move down.
    for (int j = i + 1; j < count; ++j) list[j - 1] = list[j];
    --count;
  }
  // Step 5: no taker left.
  if (count == 0) return false;

  // Step 6: a taker Black cannot retake (or that uncovers a check). A pawn taking en passant onto an empty T also takes
  // the pawn below T off the board, which may open a line onto T.
  const bool emptyTarget = board->m_ucSquares[t] == EMPTY;
  for (int i = 0; i < count; ++i) {
    const int d = list[i] & ATTACKER_SQUARE_MASK;
    const int taken = emptyTarget && board->m_ucSquares[d] == WHITE_PAWN ? t - 8 : d;
    if (!CaptureDiscoversCheck(board, d, t)) {
      const TSquareLift lift(board, d);
      const TSquareLift takenPawn(board, taken);
      std::uint8_t square;
      if (FindUnpinnedBlackAttacker(board, file, rank, &square)) continue;
    }
    // Final test.
    if (count > 1 || KingDistance(bk, t) > 1) return true;
    const TSquareLift takenPawn(board, taken);
    if (IsSquareStillGuarded(board, d, t)) return true;
  }
  return false;
}

bool IsLastMovedFigureCapturableForFree(TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr) return false;
  const int t = board->m_LastMove.m_ucTo;
  const int file = FileOf(t), rank = RankOf(t);
  const TFigureCode m = board->m_ucSquares[t];
  const int wk = board->WhiteKingSquare();

  if (!board->IsWhiteToMove()) {
    if (m == WHITE_KING || parent->m_ucSquares[t] != EMPTY) return false;
    if (IsSquareAttackedByWhite(board, file, rank)) return false;
    return IsSquareAttackedByBlack(board, file, rank);
  }

  // Step 1: a capture or a move of the Black king is never taken for free.
  if (m == BLACK_KING || parent->m_ucSquares[t] != EMPTY) return false;
  const int checker = board->m_cWhiteKingChecker;
  // Step 2: only the king can take. Its own square is emptied, so that a
  // slider behind it on the line to T is seen.
  if (checker == CHECKER_DOUBLE)
    return KingDistance(wk, t) == 1 && !IsSquareAttackedByBlackOrKingVacating(board, file, rank, wk);
  // Step 3: a discovered check; the checking man is the one to take. Each
  // taker is tried off its square, since it may stand on a Black man's line
  // to the square it takes on.
  if (checker != CHECKER_NONE && checker != t) {
    const int cf = FileOf(checker), cr = RankOf(checker);
    TAttackerList list;
    const int n = ListUnpinnedWhiteAttackers(board, cf, cr, list);
    for (int i = 0; i < n; ++i) {
      const TSquareLift taker(board, list[i] & ATTACKER_SQUARE_MASK);
      std::uint8_t square;
      if (n == 1 ? FindBlackDefenderOfSquare(board, cf, cr, &square) == 0
                 : !FindUnpinnedBlackAttacker(board, cf, cr, &square))
        return true;
    }
    return false;
  }
  // Step 4: a taker, off its square, that no unpinned Black guard answers.
  TAttackerList white;
  const int listed = ListUnpinnedWhiteAttackersWithKingAndXRays(board, file, rank, white);
  const int bk = board->BlackKingSquare();
  for (int i = 0; i < listed; ++i) {
    const int d = white[i];
    if (d >= ATTACKER_PINNED) continue;
    const TSquareLift taker(board, d);
    if (d == wk) {
      // Any Black guard, pinned or not, keeps the king off the square.
      std::uint8_t square;
      if (FindBlackDefenderOfSquare(board, file, rank, &square) == 0) return true;
      continue;
    }
    TAttackerList black;
    const int guards = ListBlackAttackersWithKing(board, file, rank, black);
    int unpinned = 0, guard = -1;
    for (int j = 0; j < guards; ++j)
      if (black[j] < ATTACKER_PINNED) {
        guard = black[j];
        ++unpinned;
      }
    if (unpinned == 0) return true;
    // Only the Black king guards T: the capture is free when White still
    // guards T once the Black king is off its square too.
    if (unpinned == 1 && guard == bk) {
      const TSquareLift king(board, bk);
      if (IsSquareAttackedByWhiteScanning(board, file, rank)) return true;
    }
  }
  return false;
}

bool IsWhitePromotionSquareSafe(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  const int from = SquareAt(fromFile, fromRank), to = SquareAt(toFile, toRank);
  // Steps 1 and 2: in check only the capture of the checking man, and the pawn's pin must allow the move.
  if (board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cWhiteKingChecker != to) return false;
  if (!PinRuleAllowsWhiteMove(board, from, to)) return false;
  // Steps 3 to 6: with the pawn lifted no unpinned Black man guards the square, and the Black king only where White
  // covers it.
  const TSquareLift pawn(board, from);
  std::uint8_t square;
  if (FindUnpinnedBlackAttacker(board, toFile, toRank, &square)) return false;
  return KingDistance(board->BlackKingSquare(), to) > 1 || IsSquareAttackedByWhiteScanning(board, toFile, toRank);
}
