#include "predicates/black_pawn_run.h"

#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/figure_counts.h"
#include "board/knight_tables.h"
#include "board/move.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/promotion_release.h"
#include "predicates/square_threat_moves.h"

using board_geometry::FirstManOnRay;

namespace {

// A Black pawn behind the runner covers it only from a rank it can stand on.
constexpr int LAST_RANK_WITH_COVER_BEHIND = 5;
// With many White figures the walk looks further only when Black crowds
// pawns near its promotion squares (ranks 1 to 3).
constexpr int CROWDED_PAWN_SQUARES = 24;
constexpr int CROWDED_PAWN_COUNT = 3;
constexpr int MANY_BLACK_OFFICERS = 3;
constexpr int LISTED_MEN = 2;

bool IsKingNext(int king, int square) { return KingDistance(king, square) == 1; }

std::uint8_t MarkedDefender(const TChessboard* b, int square, int target) {
  const int mark = PinRuleAllowsWhiteMove(b, square, target) ? 0 : DEFENDER_PINNED;
  return static_cast<std::uint8_t>(square + mark);
}

// The first man of the ray is a White slider of the mask.
int WhiteSliderOnRay(const TChessboard* b, int file, int rank, int df, int dr, TFigureCode mask) {
  const int s = FirstManOnRay(b, file, rank, df, dr);
  return s >= 0 && IsWhite(b->m_ucSquares[s]) && (b->m_ucSquares[s] & mask) == mask ? s : -1;
}

// The extended analysis looks past the first White attacker of a square:
// worth it when White has few figures to spare.
bool IsExtendedAnalysisOn(const TChessboard* b) {
  const std::uint8_t* c = b->m_ucFigureCounts;
  const int white = CountWhiteOfficers(b);
  if (white == 1) return true;
  if (white == 2) {
    if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0) return true;
    int black = CountBlackOfficers(b);
    if (c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] < 2) --black;
    return black >= MANY_BLACK_OFFICERS;
  }
  if ((b->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) == 0 || CountBlackOfficers(b) == 0) return false;
  int crowded = 0;
  for (int s = 0; s < CROWDED_PAWN_SQUARES; ++s)
    if (IsBlackPawnCode(b->m_ucSquares[s])) ++crowded;
  return crowded >= CROWDED_PAWN_COUNT;
}

// A White king, a White pawn or a Black pawn below the row on the pawn's
// file or a neighbouring one: the stop there is for good.
bool HasBlockerBelow(const TChessboard* b, int file, int row) {
  for (int f = file - 1; f <= file + 1; ++f) {
    if (f < 0 || f > 7) continue;
    for (int r = 0; r < row; ++r) {
      const TFigureCode code = b->m_ucSquares[SquareAt(f, r)];
      if (code == WHITE_KING || code == WHITE_PAWN || IsBlackPawnCode(code)) return true;
    }
  }
  return false;
}

// A White man on the promotion square in front of a pawn on rank index 1:
// true when the run stays undecided, Black holding the square and White
// unable to bring a guard.
bool IsPromotionBlockUndecided(const TChessboard* b, int file, int pawn) {
  const int promotion = SquareAt(file, 0);
  const int blackKing = b->BlackKingSquare();
  const bool whiteGuards = IsSquareAttackedByWhite(b, file, 0);
  const bool blackGuards = IsSquareAttackedByBlackWithoutKing(b, file, 0);
  if ((!IsKingNext(blackKing, promotion) || whiteGuards) && !blackGuards) return false;
  if (!IsKingNext(blackKing, pawn) && !IsSquareAttackedByBlackWithoutKing(b, file, 1) &&
      IsSquareAttackedByWhite(b, file, 1))
    return false;
  if (whiteGuards) return false;
  // The guard generator lists no move of the man on the square itself.
  TChessboard scratch = *b;
  TMove guards[MAX_MOVES];
  return GenerateWhiteMovesGuardingSquare(&scratch, file, 0, guards) == 0;
}

// White to move: PAWN_RUN_TAKEN at once, else the result the file walk
// starts from.
std::uint8_t JudgeWithWhiteToMove(const TChessboard* b, int file, int rank) {
  const int pawn = SquareAt(file, rank);
  const int whiteKing = b->WhiteKingSquare();
  if (IsKingNext(whiteKing, pawn)) {
    TChessboard lifted = *b;
    lifted.m_ucSquares[whiteKing] = EMPTY;
    if (!IsSquareAttackedByBlack(&lifted, file, rank)) return PAWN_RUN_TAKEN;
  }
  if (IsSquareCoveredByWhitePawn(b, file, rank)) return PAWN_RUN_TAKEN;
  std::uint8_t defender;
  if (!FindWhiteNonKingDefenderOfSquare(b, file, rank, &defender) || (defender & DEFENDER_PINNED) != 0)
    return PAWN_RUN_RUNS;
  if (CountWhiteOfficers(b) != 1) return PAWN_RUN_TAKEN;
  if (rank <= LAST_RANK_WITH_COVER_BEHIND)
    for (const int side : {-1, 1}) {
      const int f = file + side;
      if (f < 0 || f > 7) continue;
      if (IsBlackPawnCode(b->m_ucSquares[SquareAt(f, rank + 1)]) && !IsPinnedToBlackKing(b, f, rank + 1))
        return PAWN_RUN_UNDECIDED;
    }
  if (IsKingNext(b->BlackKingSquare(), pawn)) return PAWN_RUN_UNDECIDED;
  if (!CanBlackPawnPromoteIfPieceLeaves(b, defender, pawn)) return PAWN_RUN_UNDECIDED;
  return PAWN_RUN_TAKEN;
}

std::uint8_t Evaluate(const TChessboard* b, int file, int rank, std::uint8_t* flag);

// Black to move: a capture onto a square from which the pawn runs on (or
// promotes), where White cannot take back.
bool RunsOnByCapture(const TChessboard* b, int file, int rank) {
  const int pawn = SquareAt(file, rank);
  for (const int side : {-1, 1}) {
    const int f = file + side;
    if (f < 0 || f > 7) continue;
    const int target = SquareAt(f, rank - 1);
    const TFigureCode taken = b->m_ucSquares[target];
    if (!IsWhite(taken) || taken == WHITE_KING || !PinRuleAllowsBlackMove(b, pawn, target)) continue;
    if (rank != 1 && Evaluate(b, f, rank - 1, nullptr) == PAWN_RUN_STOPPED) continue;
    TChessboard lifted = *b;
    lifted.m_ucSquares[pawn] = EMPTY;
    if (!IsSquareAttackedByWhiteScanning(&lifted, f, rank - 1)) return true;
  }
  return false;
}

std::uint8_t Evaluate(const TChessboard* b, int file, int rank, std::uint8_t* flag) {
  // Step 1 and 2: the side to move.
  std::uint8_t result = PAWN_RUN_RUNS;
  if (b->IsWhiteToMove()) {
    result = JudgeWithWhiteToMove(b, file, rank);
    if (result == PAWN_RUN_TAKEN) return result;
  } else if (RunsOnByCapture(b, file, rank)) {
    return PAWN_RUN_RUNS;
  }
  // Step 3: whether the extended analysis is on, and the two kings.
  const bool extended = IsExtendedAnalysisOn(b);
  const int whiteKing = b->WhiteKingSquare();
  const int blackKing = b->BlackKingSquare();
  // Step 4: down the file.
  for (int row = rank - 1; row >= 0; --row) {
    const int square = SquareAt(file, row);
    const TFigureCode code = b->m_ucSquares[square];
    if (IsBlackPawnCode(code)) return PAWN_RUN_STOPPED;
    if (IsWhite(code)) {
      if (row == 0 && rank == 1 && extended && IsPromotionBlockUndecided(b, file, SquareAt(file, rank)))
        return PAWN_RUN_UNDECIDED;
      if (flag == nullptr || !extended || code == WHITE_KING || code == WHITE_PAWN) return PAWN_RUN_STOPPED;
      if (!HasBlockerBelow(b, file, row) && !IsSquareAttackedByWhite(b, file, row)) *flag = 1;
      return PAWN_RUN_STOPPED;
    }
    if (!extended) {
      std::uint8_t attacker;
      if (FindUnpinnedWhiteAttacker(b, file, row, &attacker)) return PAWN_RUN_STOPPED;
    } else {
      TAttackerList attackers;
      const int n = ListUnpinnedWhiteAttackers(b, file, row, attackers);
      if (n > 0) {
        for (int i = 0; i < n; ++i)
          if (b->m_ucSquares[attackers[i] & ATTACKER_SQUARE_MASK] == WHITE_PAWN) return PAWN_RUN_STOPPED;
        if (IsSquareAttackedByBlackWithoutKing(b, file, row)) {
          result = PAWN_RUN_UNDECIDED;
        } else if (n > 1) {
          return PAWN_RUN_STOPPED;
        } else if (IsKingNext(blackKing, square) && !IsKingNext(whiteKing, square)) {
          result = PAWN_RUN_UNDECIDED;
        } else {
          // Step 6: one White guard that Black may still get round.
          if (flag != nullptr && (row == 0 || !HasBlockerBelow(b, file, row))) *flag = 1;
          return PAWN_RUN_STOPPED;
        }
      }
    }
    if (IsKingNext(whiteKing, square) && !IsSquareAttackedByBlack(b, file, row)) return PAWN_RUN_STOPPED;
  }
  // Step 5: nothing on the file stops the pawn.
  return result;
}

}  // namespace

bool FindWhiteNonKingDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare) {
  const int target = SquareAt(file, rank);
  const TFigureCode* sq = board->m_ucSquares;
  const std::uint8_t* c = board->m_ucFigureCounts;
  const auto found = [&](int square) {
    *outSquare = MarkedDefender(board, square, target);
    return true;
  };
  if (c[FC_WHITE_PAWNS] != 0 && rank > 1) {
    if (file > 0 && sq[SquareAt(file - 1, rank - 1)] == WHITE_PAWN) return found(SquareAt(file - 1, rank - 1));
    if (file < 7 && sq[SquareAt(file + 1, rank - 1)] == WHITE_PAWN) return found(SquareAt(file + 1, rank - 1));
  }
  if (c[FC_WHITE_KNIGHTS] != 0) {
    if (board->m_bWhiteListsValid) {
      const int listed = c[FC_WHITE_KNIGHTS] < LISTED_MEN ? c[FC_WHITE_KNIGHTS] : LISTED_MEN;
      for (int i = 0; i < listed; ++i) {
        const int s = board->m_ucWhiteKnights[i];
        if (s < 64 && sq[s] == WHITE_KNIGHT && IsKnightJump(s, target)) return found(s);
      }
    } else {
      const int cls = KnightMoveClassBySquare[target];
      for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
        const int s = target + KnightMoveOffsetsByClass[cls][i];
        if (sq[s] == WHITE_KNIGHT) return found(s);
      }
    }
  }
  if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] != 0) {
    constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const auto& d : kDiagonals) {
      const int s = WhiteSliderOnRay(board, file, rank, d[0], d[1], WHITE_BISHOP_OR_QUEEN);
      if (s >= 0) return found(s);
    }
  }
  if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] != 0) {
    constexpr int kLines[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& d : kLines) {
      const int s = WhiteSliderOnRay(board, file, rank, d[0], d[1], WHITE_ROOK_OR_QUEEN);
      if (s >= 0) return found(s);
    }
  }
  return false;
}

std::uint8_t EvaluateBlackPawnRun(const TChessboard* board, int file, int rank, std::uint8_t* outFlag) {
  return Evaluate(board, file, rank, outFlag);
}

bool IsBlackPawnRunning(const TChessboard* board, int file, int rank, std::uint8_t* outFlag) {
  if (outFlag != nullptr) *outFlag = 0;
  return EvaluateBlackPawnRun(board, file, rank, outFlag) == PAWN_RUN_RUNS;
}
