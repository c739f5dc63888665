#include "predicates/safe_white_captures.h"

#include <initializer_list>

#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"

using board_geometry::Abs;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

namespace {

// A Black pawn that has just made its double step stands on the fifth rank.
constexpr int EN_PASSANT_TARGET_RANK = 4;

using board_geometry::OnOneDiagonal;

// The first man beyond the square, on the line from the king through it, is
// a White slider of the mask.
bool IsWhiteSliderBehind(const TChessboard* board, int square, int king, TFigureCode mask) {
  const int s = FirstManOnRay(board, FileOf(square), RankOf(square), Sign(FileOf(square) - FileOf(king)),
                              Sign(RankOf(square) - RankOf(king)));
  return s >= 0 && (board->m_ucSquares[s] & mask) == mask && IsWhite(board->m_ucSquares[s]);
}

bool IsEnPassantTarget(const TChessboard* board, int target) {
  return board->m_ucSquares[target] == BLACK_PAWN && RankOf(target) == EN_PASSANT_TARGET_RANK &&
         board->m_pParent != nullptr && board->m_LastMove.m_ucTo == target &&
         board->m_LastMove.m_ucFrom == target + 16 && board->IsWhiteToMove();
}

// The man on s going to d leaves a line on which it shielded the Black king
// from a White slider.
bool UncoversCheck(TChessboard* board, int s, int d, bool enPassant) {
  if (enPassant) return DoesWhiteEnPassantUncoverCheck(board, MakeMove(s, d));
  const int king = board->BlackKingSquare();
  const bool line = FileOf(s) == FileOf(king) || RankOf(s) == RankOf(king);
  if (!line && !OnOneDiagonal(s, king)) return false;
  if (!IsWalkClear(board, s, king) ||
      !IsWhiteSliderBehind(board, s, king, line ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN))
    return false;
  if (line) return FileOf(s) == FileOf(king) ? FileOf(d) != FileOf(king) : RankOf(d) != RankOf(king);
  return !OnOneDiagonal(s, d) || !OnOneDiagonal(d, king);
}

// The candidate on s takes the man on the target and keeps its prize.
bool IsCaptureSafe(TChessboard* board, int s, int target) {
  // A pawn beside the target takes en passant onto the square above it.
  const bool enPassant = board->m_ucSquares[s] == WHITE_PAWN && RankOf(s) == RankOf(target);
  const int d = enPassant ? target + 8 : target;
  const int king = board->BlackKingSquare();
  // Without a discovered check no Black man may take back, and the Black
  // king must keep away.
  if (!UncoversCheck(board, s, d, enPassant)) {
    if (KingDistance(king, d) < 2) return false;
    const TSquareLift man(board, s);
    std::uint8_t taker;
    if (!enPassant) return !FindUnpinnedBlackAttacker(board, FileOf(d), RankOf(d), &taker);
    const TSquareLift taken(board, target);
    return !FindUnpinnedBlackAttacker(board, FileOf(d), RankOf(d), &taker);
  }
  // In check Black may only take back with the king.
  if (KingDistance(king, d) != 1) return true;
  const TSquareLift man(board, s);
  return IsSquareAttackedByWhiteScanning(board, FileOf(d), RankOf(d));
}

}  // namespace

bool DoesWhiteEnPassantUncoverCheck(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const int captured = SquareAt(FileOf(to), RankOf(from));
  const int king = board->BlackKingSquare();
  // Step 1: a diagonal through the captured pawn.
  if (OnOneDiagonal(captured, king) && IsWalkClear(board, captured, king) &&
      IsWhiteSliderBehind(board, captured, king, WHITE_BISHOP_OR_QUEEN))
    return true;
  // Step 2: the rank both pawns leave, looking past the captured pawn.
  if (RankOf(from) == RankOf(king)) {
    const TSquareLift pawn(board, from);
    if (IsWalkClear(board, captured, king) && IsWhiteSliderBehind(board, captured, king, WHITE_ROOK_OR_QUEEN))
      return true;
  }
  // Step 3: the from-square's rank or file, looking past the capturing pawn.
  if (RankOf(from) == RankOf(king) || FileOf(from) == FileOf(king)) {
    const TSquareLift taken(board, captured);
    if (IsWalkClear(board, from, king) && IsWhiteSliderBehind(board, from, king, WHITE_ROOK_OR_QUEEN)) return true;
  }
  // Step 4: a diagonal through the from-square that the capture leaves.
  return OnOneDiagonal(from, king) && !OnOneDiagonal(to, king) && IsWalkClear(board, from, king) &&
         IsWhiteSliderBehind(board, from, king, WHITE_BISHOP_OR_QUEEN);
}

namespace {

// Steps 1 and 2 of the safe-capture test: the men that may try to take on
// the target, in the order they are tried. Returns their number.
int ListCaptureCandidates(TChessboard* board, int file, int rank, std::uint8_t* out) {
  const int target = SquareAt(file, rank);
  const int whiteKing = board->WhiteKingSquare();
  const bool kingTakes =
      KingDistance(whiteKing, target) == 1 && !IsSquareAttackedByBlackOrKingVacating(board, file, rank, whiteKing);
  // In check from elsewhere (double check included) only the king may take.
  const int checker = board->m_cWhiteKingChecker;
  if (checker != CHECKER_NONE && checker != target) {
    if (!kingTakes) return 0;
    out[0] = static_cast<std::uint8_t>(whiteKing);
    return 1;
  }
  TAttackerList attackers;
  int n = ListUnpinnedWhiteAttackers(board, file, rank, attackers);
  for (int i = 0; i < n; ++i) out[i] = attackers[i];
  if (kingTakes && n < ATTACKER_LIST_CAPACITY) out[n++] = static_cast<std::uint8_t>(whiteKing);
  if (IsEnPassantTarget(board, target))
    for (const int side : {-1, 1}) {
      if (!OnBoard(file + side, rank)) continue;
      const int pawn = SquareAt(file + side, rank);
      if (board->m_ucSquares[pawn] == WHITE_PAWN && !DoesWhiteMoveExposeKing(board, MakeMove(pawn, target + 8)) &&
          n < ATTACKER_LIST_CAPACITY)
        out[n++] = static_cast<std::uint8_t>(pawn);
    }
  return n;
}

// Step 3: the candidates that take safely, in candidate order, at most
// limit of them. The king answering a check from elsewhere was tested with
// the king lifted already.
int ListSafeCaptures(TChessboard* board, int file, int rank, std::uint8_t* out, int limit) {
  const int target = SquareAt(file, rank);
  TAttackerList candidates;
  const int n = ListCaptureCandidates(board, file, rank, candidates);
  const int checker = board->m_cWhiteKingChecker;
  const bool kingOnly = checker != CHECKER_NONE && checker != target;
  int count = 0;
  for (int i = 0; i < n && count < limit; ++i) {
    const int s = candidates[i] & ATTACKER_SQUARE_MASK;
    if (kingOnly || IsCaptureSafe(board, s, target)) out[count++] = static_cast<std::uint8_t>(s);
  }
  return count;
}

}  // namespace

bool CanWhiteReachSquare(TChessboard* board, int file, int rank, std::uint8_t* out) {
  return ListSafeCaptures(board, file, rank, out, 1) > 0;
}

std::uint8_t ListWhiteMenReachingSquare(TChessboard* board, int file, int rank, TAttackerList& out) {
  return static_cast<std::uint8_t>(ListSafeCaptures(board, file, rank, out, ATTACKER_LIST_CAPACITY));
}
