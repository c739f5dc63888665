#include "board/legal_move_counts.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/move_list_writer.h"
#include "board/neighbour_walk.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/trapped_white_figures.h"
#include "board/white_figure_trapped.h"

using board_geometry::Sign;

namespace {

// King step order: offsets -8, -9, -7, +8, +7, +9, -1, +1.
// Interposer ray orders: diagonals NE, SE, NW, SW; lines S, N, W, E.

using board_geometry::AreAligned;

// A king step of the Black king onto a square without a Black man that is
// not attacked, with the king lifted or not.
bool HasSafeBlackKingStep(TChessboard* board, bool lift) {
  const int king = board->BlackKingSquare();
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (lift) board->m_ucSquares[king] = EMPTY;
  bool found = false;
  for (const TStep& step : KING_STEPS) {
    const int f = kf + step.df, r = kr + step.dr;
    if (!OnBoard(f, r) || IsBlack(board->m_ucSquares[SquareAt(f, r)])) continue;
    if (!IsSquareAttackedByWhite(board, f, r)) {
      found = true;
      break;
    }
  }
  if (lift) board->m_ucSquares[king] = BLACK_KING;
  return found;
}

// En passant of the checking pawn that has just made its double step.
bool CanTakeCheckingPawnEnPassant(const TChessboard* board, int checker) {
  const int cf = FileOf(checker);
  const TMove last = board->m_LastMove;
  if (RankOf(checker) != 3 || board->m_ucSquares[checker] != WHITE_PAWN) return false;
  if (last.m_ucFrom != checker - 16 || last.m_ucTo != checker) return false;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const bool kingOnEdge = board->EdgeDistanceOfBlackKing() == 0;
  for (const int df : {-1, 1}) {
    const int pf = cf + df;
    if (pf < 0 || pf > 7 || !IsBlackPawnCode(board->m_ucSquares[SquareAt(pf, 3)])) continue;
    const bool onLine = pf == kf || kr == 3 || std::abs(pf - kf) == std::abs(3 - kr);
    const bool edgeFile = pf == 0 || pf == 7;
    if (!onLine || (edgeFile && (!kingOnEdge || pf != kf)) || kr == 3 || !IsPinnedToBlackKing(board, pf, 3))
      return true;
  }
  return false;
}

// Copies the board into its child slot, with the board as parent, and makes
// the move there for the side the plies give. The child, or null when the
// board has no plies left (the child would have no slot of its own).
TChessboard* MakeOnChild(TChessboard* board, TMove move, std::uint8_t* result) {
  if (board->m_usPliesLeft == 0) return nullptr;
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  *result = board->IsWhiteToMove() ? MakeWhiteMove(child, move) : MakeBlackMove(child, move, false);
  return child;
}

// Castling and en passant of a Black move decided without making it, for a
// board with no plies left to make it on.
bool IsSpecialBlackMoveLegalInPlace(TChessboard* board, TMove move) {
  if (IsBlackPawnCode(board->m_ucSquares[move.m_ucFrom]))
    return PinRuleAllowsBlackMove(board, move.m_ucFrom, move.m_ucTo) && !DoesBlackMoveExposeKing(board, move);
  return true;  // the generator offers castling only when it is legal
}

}  // namespace

bool IsSquarePinnedToBlackKing(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  if (square == king || !AreAligned(square, king)) return false;
  return IsPinnedToBlackKing(board, FileOf(square), RankOf(square));
}

std::uint8_t FindLegalBlackInterposer(const TChessboard* board, int file, int rank, std::uint8_t* outPair) {
  const int s = SquareAt(file, rank);
  const std::uint8_t* sq = board->m_ucSquares;
  const std::uint8_t* counts = board->m_ucFigureCounts;
  auto accept = [&](int from) {
    outPair[0] = static_cast<std::uint8_t>(FileOf(from));
    outPair[1] = static_cast<std::uint8_t>(RankOf(from));
    return std::uint8_t{1};
  };

  // Step 1. A pawn push or double step; a pinned pawn ends the pawn stage.
  if (rank <= 5) {
    int pawn = -1;
    if (sq[s + 8] == BLACK_PAWN)
      pawn = s + 8;
    else if (rank == 4 && sq[s + 8] == EMPTY && sq[s + 16] == BLACK_PAWN)
      pawn = s + 16;
    if (pawn >= 0 && PinRuleAllowsBlackMove(board, pawn, s)) return accept(pawn);
  }
  // Step 2. Knights: a pinned knight has no move at all.
  if (counts[FC_BLACK_KNIGHTS] != 0) {
    for (const std::int8_t offset : KnightMoveOffsetsByClass[KnightMoveClassBySquare[s]]) {
      const int from = s + offset;
      if (sq[from] == BLACK_KNIGHT && !IsSquarePinnedToBlackKing(board, from)) return accept(from);
    }
  }
  // Steps 3 and 4. The first man of each ray, when it is a slider of that ray.
  auto firstSliderOnRays = [&](const TStep(&steps)[4], TFigureCode mask) -> int {
    for (const TStep& step : steps) {
      for (int f = file + step.df, r = rank + step.dr; OnBoard(f, r); f += step.df, r += step.dr) {
        const int from = SquareAt(f, r);
        if (sq[from] == EMPTY) continue;
        if ((sq[from] & mask) == mask && PinRuleAllowsBlackMove(board, from, s)) return from;
        break;
      }
    }
    return -1;
  };
  if (counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_QUEENS] > 0) {
    const int from = firstSliderOnRays(DIAGONAL_STEPS_NE_SE_NW_SW, BLACK_BISHOP_OR_QUEEN);
    if (from >= 0) return accept(from);
  }
  if (counts[FC_BLACK_ROOKS] + counts[FC_BLACK_QUEENS] > 0) {
    const int from = firstSliderOnRays(LINE_STEPS_S_N_W_E, BLACK_ROOK_OR_QUEEN);
    if (from >= 0) return accept(from);
  }
  return 0;
}

std::uint8_t BlackHasLegalMove(TChessboard* board) {
  const int checker = board->m_cBlackKingChecker;
  // Without a check the question is not asked; a position not in check is
  // not mate.
  if (checker < 0) return 1;

  // Step 1 and 2. King steps; a slider's line through the king's square is
  // seen only with the king lifted.
  if (checker == CHECKER_DOUBLE) return HasSafeBlackKingStep(board, true) ? 1 : 0;
  const bool sliderCheck = (board->m_ucSquares[checker] & (KIND_BISHOP | KIND_ROOK)) != 0;
  if (HasSafeBlackKingStep(board, sliderCheck)) return 1;

  // Step 3. Captures of the checker (the capture-only pawn is listed too).
  std::uint8_t pairs[2 * ATTACKER_PAIR_CAPACITY];
  std::uint64_t pairCount = 0;
  ListBlackAttackers(board, FileOf(checker), RankOf(checker), pairs, &pairCount);
  for (std::uint64_t i = 0; i < pairCount && i < ATTACKER_PAIR_CAPACITY; ++i)
    if (PinRuleAllowsBlackMove(board, SquareAt(pairs[2 * i], pairs[2 * i + 1]), checker)) return 1;

  // Step 4. Interpositions, nearest to the king first.
  const int king = board->BlackKingSquare();
  const int df = FileOf(checker) - FileOf(king), dr = RankOf(checker) - RankOf(king);
  if ((df != 0 && std::abs(df) == std::abs(dr)) || (df == 0 && std::abs(dr) > 1) || (dr == 0 && std::abs(df) > 1)) {
    const int step = 8 * Sign(dr) + Sign(df);
    std::uint8_t pair[2];
    for (int s = king + step; s != checker; s += step)
      if (FindLegalBlackInterposer(board, FileOf(s), RankOf(s), pair)) return 1;
  }

  // Step 5. En passant of a checking pawn.
  return CanTakeCheckingPawnEnPassant(board, checker) ? 1 : 0;
}

bool WhiteKingHasFlightSquare(TChessboard* board) {
  const int king = board->WhiteKingSquare();
  const int kf = board->m_cWhiteKingFile, kr = board->m_cWhiteKingRank;
  board->m_ucSquares[king] = EMPTY;
  bool found = false;
  for (const TStep& step : KING_STEPS) {
    const int f = kf + step.df, r = kr + step.dr;
    if (OnBoard(f, r) && !IsWhite(board->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByBlack(board, f, r)) {
      found = true;
      break;
    }
  }
  board->m_ucSquares[king] = WHITE_KING;
  return found;
}

bool BlackKingHasFlightSquare(TChessboard* board, int file, int rank) {
  const int king = SquareAt(file, rank);
  const TFigureCode code = board->m_ucSquares[king];
  board->m_ucSquares[king] = EMPTY;
  const bool found = ForEachNeighbourByFile(file, rank, [&](int f, int r) {
    return !IsBlack(board->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByWhite(board, f, r);
  });
  board->m_ucSquares[king] = code;
  return found;
}

std::uint8_t CountBlackKingFlightSquares(const TChessboard* board) {
  int n = 0;
  ForEachNeighbourByFile(board->m_cBlackKingFile, board->m_cBlackKingRank, [&](int f, int r) {
    if (!IsBlack(board->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByWhite(board, f, r)) ++n;
    return false;
  });
  return static_cast<std::uint8_t>(n);
}

std::uint8_t CountBlackKingFlightsKingLifted(TChessboard* board) {
  const TSquareLift king(board, board->BlackKingSquare());
  return CountBlackKingFlightSquares(board);
}

std::uint8_t ListBlackKingFlightSquares(TChessboard* board) {
  std::uint8_t* list = board->m_pSearchContext->m_State->m_HeuristicLine.m_KingFlights.m_ucBlackKingFlightSquares;
  int n = 0;
  ForEachNeighbourByFile(board->m_cBlackKingFile, board->m_cBlackKingRank, [&](int f, int r) {
    if (!IsBlack(board->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByWhite(board, f, r))
      list[n++] = static_cast<std::uint8_t>(SquareAt(f, r));
    return false;
  });
  return static_cast<std::uint8_t>(n);
}

std::uint8_t CountBlackKingFlightSquaresAfterMove(TChessboard* board, TMove move) {
  constexpr std::uint8_t kNoCount = 8;
  std::uint8_t result = MAKE_MOVE_REFUSED;
  TChessboard* child = MakeOnChild(board, move, &result);
  // A refused board is half made: nothing on it may be counted.
  if (child == nullptr || result != MAKE_MOVE_MADE) return kNoCount;
  return CountBlackKingFlightsKingLifted(child);
}

bool BlackHasExactlyOneLegalMove(TChessboard* board) {
  int legal = 0;
  for (const int square : board_geometry::kAllSquares) {
    if (!IsBlack(board->m_ucSquares[square])) continue;
    TMove moves[32];
    const int count = GenerateBlackFigureMoves(board, square, moves);
    for (int i = 0; i < count; ++i) {
      const TMove m = moves[i];
      const int from = m.m_ucFrom, to = m.m_ucTo;
      const TFigureCode mover = board->m_ucSquares[from];
      const int df = std::abs(FileOf(to) - FileOf(from));
      const bool castling = mover == BLACK_KING && df > 1;
      const bool enPassant = IsBlackPawnCode(mover) && df != 0 && board->m_ucSquares[to] == EMPTY;
      bool isLegal;
      if (mover == BLACK_KING && !castling) {
        isLegal = !IsSquareAttackedByWhite(board, FileOf(to), RankOf(to));
      } else if (!castling && !enPassant) {
        isLegal = PinRuleAllowsBlackMove(board, from, to);
      } else {
        std::uint8_t result = MAKE_MOVE_REFUSED;
        if (MakeOnChild(board, m, &result) != nullptr)
          isLegal = result != MAKE_MOVE_REFUSED;
        else
          isLegal = IsSpecialBlackMoveLegalInPlace(board, m);
      }
      if (isLegal && ++legal > 1) return false;
    }
  }
  return legal == 1;
}

bool AllBlackRepliesAllowMateInOne(TChessboard* board) {
  const bool inCheck = board->m_cBlackKingChecker >= 0;
  // With no plies left White has no move to mate with: only a mate on the
  // board counts.
  if (board->m_usPliesLeft == 0) return inCheck && BlackHasLegalMove(board) == 0;

  TMove moves[MAX_MOVES];
  int count = 0;
  if (inCheck) {
    count = GenerateBlackEvasions(board, moves);
  } else {
    TBoundedMoveWriter list(moves, MAX_MOVES);
    for (const int square : board_geometry::kAllSquares) {
      if (!IsBlack(board->m_ucSquares[square])) continue;
      TMove own[32];
      const int n = GenerateBlackFigureMoves(board, square, own);
      for (int i = 0; i < n; ++i) list.Add(own[i].m_ucFrom, own[i].m_ucTo, own[i].m_ucPromotion);
    }
    // In one-colour play Black may pass.
    if (board->m_ucPlayFlags & PF_SPECIAL_RULES) list.Add(board->BlackKingSquare(), board->BlackKingSquare());
    count = list.Count();
  }

  bool replyFound = false;
  for (int i = 0; i < count; ++i) {
    std::uint8_t result = MAKE_MOVE_REFUSED;
    TChessboard* child = MakeOnChild(board, moves[i], &result);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return false;
    if (!ShortMateHooks(child).IsWhiteMateInOne(child)) return false;
    replyFound = true;
  }
  return replyFound || inCheck;
}

bool AreWhiteFiguresBelowSquareFree(TChessboard* board, int file, int rank) {
  if (rank == 0) return KingDistance(board->WhiteKingSquare(), SquareAt(file, 0)) > 1;
  const int loFile = file > 0 ? file - 1 : 0, hiFile = file < 7 ? file + 1 : 7;
  for (int r = rank - 1; r >= 0; --r) {
    for (int f = loFile; f <= hiFile; ++f) {
      const int square = SquareAt(f, r);
      const TFigureCode code = board->m_ucSquares[square];
      if (!IsWhite(code)) continue;
      if (code == WHITE_KING || code == WHITE_PAWN) return false;
      if (f != file) {
        bool covers = false;
        for (int below = rank - 1; below >= 0 && !covers; --below)
          covers = DoesFigureAttackSquare(board, SquareAt(file, below), square);
        if (!covers) continue;
      }
      if (IsWhiteFigureTrapped(board, square, TTrappedQueens::Counted)) return false;
    }
  }
  return true;
}
