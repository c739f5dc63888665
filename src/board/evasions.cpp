/*
 * Produces answers to a check and strips illegal moves from move lists. The generators put king
 * moves first, then use the checker square stored in the board to add captures, interpositions and
 * en passant, without looking at pins. The filters read the same stored checker, so it must match
 * the position before either stage runs. A king step is judged by attacks on its target, another
 * man's move by the pin rule, by whether it answers the check and, for en passant, by the lines
 * the two pawns leave.
 */
#include "board/evasions.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/en_passant_pins.h"
#include "board/figure_codes.h"
#include "board/line_rights.h"
#include "board/move_generators.h"
#include "board/move_list_writer.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"

using board_geometry::Sign;

namespace {

// Interposer ray orders: diagonals NE, SE, NW, SW; lines S, N, W, E.
// Knight squares of a target in ascending offset order.

// Bounded (file, rank) pair list.
class TPairWriter {
 public:
  explicit TPairWriter(std::uint8_t* pairs) : m_pPairs(pairs) {}
  void Add(int square) {
    if (m_iCount >= INTERPOSER_CAPACITY) {
      assert(!"interposer list full");
      return;
    }
    const std::size_t at = 2 * static_cast<std::size_t>(m_iCount);
    m_pPairs[at] = static_cast<std::uint8_t>(FileOf(square));
    m_pPairs[at + 1] = static_cast<std::uint8_t>(RankOf(square));
    ++m_iCount;
  }
  std::uint8_t Count() const { return static_cast<std::uint8_t>(m_iCount); }

 private:
  std::uint8_t* m_pPairs;
  int m_iCount = 0;
};

// The first man on the ray from the square, or -1 at the edge.
int FirstManOnRay(const TChessboard* board, int file, int rank, TStep step) {
  for (int f = file + step.df, r = rank + step.dr; OnBoard(f, r); f += step.df, r += step.dr)
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return SquareAt(f, r);
  return -1;
}

// True when a and b share a line of the allowed kinds with every square
// strictly between them empty.
bool IsClearLine(const TChessboard* board, int a, int b, bool orthogonal, bool diagonal) {
  const int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
  // Without this test a square would count as clear to itself, because the loop below would have
  // nothing to visit.
  if (df == 0 && dr == 0) return false;
  const bool straight = df == 0 || dr == 0;
  const bool slanted = std::abs(df) == std::abs(dr);
  if (!(straight && orthogonal) && !(slanted && diagonal)) return false;
  // Squares count files by 1 and ranks by 8, so a north-east step is 9. The line test above
  // guarantees that the steps meet b; otherwise the loop could pass it.
  const int step = 8 * Sign(dr) + Sign(df);
  for (int s = a + step; s != b; s += step)
    if (board->m_ucSquares[s] != EMPTY) return false;
  return true;
}

// Walks the first man of each ray, adding those that match the mask.
void AddRayMen(const TChessboard* board, int file, int rank, const TStep (&steps)[4], TFigureCode mask,
               TPairWriter& pairs) {
  for (const TStep& step : steps) {
    const int s = FirstManOnRay(board, file, rank, step);
    if (s >= 0 && (board->m_ucSquares[s] & mask) == mask) pairs.Add(s);
  }
}

// Calls visit for each square strictly between the king and a checker that
// can be blocked, starting next to the king.
template <typename Visit>
void ForEachBlockingSquare(int king, int checker, Visit visit) {
  // A knight check fits none of the three cases, and a checker beside the king on a file or rank
  // leaves no room. An adjacent diagonal checker passes, but the loop ends at once. For a king on
  // e1 (4) and a rook on e4 (28) the step is 8 and the visits are 12 and 20.
  const int df = FileOf(checker) - FileOf(king), dr = RankOf(checker) - RankOf(king);
  const bool blockable =
      (df != 0 && std::abs(df) == std::abs(dr)) || (df == 0 && std::abs(dr) > 1) || (dr == 0 && std::abs(df) > 1);
  if (!blockable) return;
  const int step = 8 * Sign(dr) + Sign(df);
  for (int s = king + step; s != checker; s += step) visit(s);
}

bool IsLastMove(const TChessboard* board, int from, int to) {
  return board->m_LastMove.m_ucFrom == from && board->m_LastMove.m_ucTo == to;
}

// Compares the king's present square, not its target, with the recorded squares, so a match holds
// for every step from there. Without a search context the answer is false.
bool IsSingleQueenMateKingSquare(const TChessboard* board) {
  if (!(board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) || board->m_pSearchContext == nullptr) return false;
  const auto& state = board->m_pSearchContext->m_State;
  const int king = board->WhiteKingSquare();
  const int n = state->m_Root.m_ucPosTypeMenCount < 64 ? state->m_Root.m_ucPosTypeMenCount : 64;
  for (int i = 0; i < n; ++i)
    if (state->m_Root.m_ucPosTypeMenSquares[i] == king) return true;
  return false;
}

// A pawn changes file only by capturing, so an empty target means en passant. The callers check
// first that the mover is a pawn.
bool ChangesFileOntoEmptySquare(const TChessboard* board, TMove m) {
  return FileOf(m.m_ucFrom) != FileOf(m.m_ucTo) && board->m_ucSquares[m.m_ucTo] == EMPTY;
}

// Castling out of check: the target and the squares the king crosses are
// not attacked, and king and rook are unmoved in the line.
template <typename Attacked>
bool IsCastlingLegal(const TChessboard* board, TMove m, Attacked attacked) {
  const int from = m.m_ucFrom, to = m.m_ucTo;
  const int rank = RankOf(from);
  // The target file picks the rook: file 6 means the h-file rook, anything else the a-file one.
  // For e1 to c1 the attack tests cover c1 and d1; b1, which only the rook crosses, is not tested.
  const int rookSquare = SquareAt(FileOf(to) == 6 ? 7 : 0, rank);
  if (attacked(FileOf(to), rank)) return false;
  const int step = FileOf(to) > FileOf(from) ? 1 : -1;
  for (int f = FileOf(from) + step; f != FileOf(to); f += step)
    if (attacked(f, rank)) return false;
  return AreCastlingMenUnmoved(board, from, rookSquare);
}

// Splits on the stored checker. With no check, a move must not expose the king; in check, it must
// also capture the checker, block its line or move the king away. The board must still hold the
// position before the move.
bool IsLegalWhiteMove(TChessboard* board, TMove m) {
  const int from = m.m_ucFrom, to = m.m_ucTo;
  const TFigureCode mover = board->m_ucSquares[from];
  const int king = board->WhiteKingSquare();
  const int checker = board->m_cWhiteKingChecker;
  const bool isKing = mover == WHITE_KING;
  const bool isCastling = isKing && std::abs(FileOf(to) - FileOf(from)) > 1;
  const bool isEnPassant = mover == WHITE_PAWN && ChangesFileOntoEmptySquare(board, m);
  auto attacked = [board](int f, int r) { return IsSquareAttackedByBlack(board, f, r); };

  if (checker < 0) {
    if (isCastling) return IsCastlingLegal(board, m, attacked);
    // The king can stay on the board here: with no check given, no enemy line runs through its
    // square to the target.
    if (isKing) return !attacked(FileOf(to), RankOf(to)) && !IsSingleQueenMateKingSquare(board);
    if (!PinRuleAllowsWhiteMove(board, from, to)) return false;
    return !isEnPassant || !IsWhiteEnPassantBlockedByPin(board, m);
  }
  if (isKing) {
    if (isCastling) return false;  // never out of check
    // The king is lifted because it would otherwise shade the squares behind it: with a rook on e8
    // and the king on e2, e1 would look unattacked. It must be put back before the return.
    board->m_ucSquares[king] = EMPTY;
    const bool unsafe = attacked(FileOf(to), RankOf(to));
    board->m_ucSquares[king] = WHITE_KING;
    return !unsafe;
  }
  // Double check is ruled out before checker is used as a square; no single capture or block can
  // answer it.
  if (checker == CHECKER_DOUBLE || !PinRuleAllowsWhiteMove(board, from, to)) return false;
  // An en-passant capture that blocks must not open a line through the
  // captured pawn's square either.
  if (to == checker || IsSquareBetween(to, checker, king))
    return !isEnPassant || !IsWhiteEnPassantBlockedByPin(board, m);
  // En passant can remove the checker without landing on it. A pawn checking from e5 (36) must
  // have just come from e7 (52), and the capture lands on e6 (44).
  if (isEnPassant && board->m_ucSquares[checker] == BLACK_PAWN && RankOf(checker) == 4 && to == checker + 8 &&
      IsLastMove(board, checker + 16, checker))
    return !IsWhiteEnPassantBlockedByPin(board, m);
  return false;
}

// Follows the White order of tests, but recognises both Black pawn codes and has no
// recorded-square rule for the king.
bool IsLegalBlackMove(TChessboard* board, TMove m) {
  const int from = m.m_ucFrom, to = m.m_ucTo;
  const TFigureCode mover = board->m_ucSquares[from];
  const int king = board->BlackKingSquare();
  const int checker = board->m_cBlackKingChecker;
  const bool isKing = mover == BLACK_KING;
  const bool isCastling = isKing && std::abs(FileOf(to) - FileOf(from)) > 1;
  const bool isEnPassant = IsBlackPawnCode(mover) && ChangesFileOntoEmptySquare(board, m);

  if (checker < 0) {
    auto attacked = [board](int f, int r) { return IsSquareAttackedByWhite(board, f, r); };
    if (isCastling) return IsCastlingLegal(board, m, attacked);
    if (isKing) return !attacked(FileOf(to), RankOf(to));
    if (!PinRuleAllowsBlackMove(board, from, to)) return false;
    return !isEnPassant || !IsBlackEnPassantBlockedByPin(board, m);
  }
  if (isKing) {
    if (isCastling) return false;
    // The king is lifted with the summary untouched: only the scanning test
    // sees the lines through its square.
    board->m_ucSquares[king] = EMPTY;
    const bool unsafe = IsSquareAttackedByWhiteScanning(board, FileOf(to), RankOf(to));
    board->m_ucSquares[king] = BLACK_KING;
    return !unsafe;
  }
  if (checker == CHECKER_DOUBLE || !PinRuleAllowsBlackMove(board, from, to)) return false;
  if (to == checker || IsSquareBetween(to, checker, king))
    return !isEnPassant || !IsBlackEnPassantBlockedByPin(board, m);
  // The mirror case: a White pawn checking from e4 (28) after leaving e2 (12) is taken by a move
  // to e3 (20).
  if (isEnPassant && board->m_ucSquares[checker] == WHITE_PAWN && RankOf(checker) == 3 && to == checker - 8 &&
      IsLastMove(board, checker - 16, checker))
    return !IsBlackEnPassantBlockedByPin(board, m);
  return false;
}

}  // namespace

std::uint8_t ListWhiteInterposers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs) {
  TPairWriter pairs(outPairs);
  const int s = SquareAt(file, rank);
  const std::uint8_t* sq = board->m_ucSquares;
  const std::uint8_t* counts = board->m_ucFigureCounts;

  // The target is taken to be empty, so pawns only push. The rank bound keeps s - 8 on the board,
  // and a double step to d4 (27) needs d3 (19) empty and a pawn on d2 (11).
  if (rank >= 2 && sq[s - 8] == WHITE_PAWN)
    pairs.Add(s - 8);
  else if (rank == 3 && sq[s - 8] == EMPTY && sq[s - 16] == WHITE_PAWN)
    pairs.Add(s - 16);

  const bool listsValid = board->m_bWhiteListsValid;
  if (counts[FC_WHITE_KNIGHTS] != 0) {
    if (listsValid) {
      for (int i = 0; i < 2 && i < counts[FC_WHITE_KNIGHTS]; ++i) {
        const int k = board->m_ucWhiteKnights[i];
        // The product of the two distances is 2 only for 1 and 2, the knight's jump. The list
        // entry is also compared with the board before use.
        if (k < 64 && sq[k] == WHITE_KNIGHT && std::abs(FileOf(k) - file) * std::abs(RankOf(k) - rank) == 2)
          pairs.Add(k);
      }
    } else {
      for (const TStep& step : KNIGHT_STEPS) {
        const int f = file + step.df, r = rank + step.dr;
        if (OnBoard(f, r) && sq[SquareAt(f, r)] == WHITE_KNIGHT) pairs.Add(SquareAt(f, r));
      }
    }
  }

  // With valid lists the sliders come from their stored squares instead of a scan. The order of
  // the pairs differs too: queen, rooks, bishops here, but diagonal men before line men in the
  // scan, so callers must not rely on one order.
  if (listsValid) {
    const int q = board->m_ucWhiteQueen;
    if (counts[FC_WHITE_QUEENS] != 0 && q < 64 && IsClearLine(board, q, s, true, true)) pairs.Add(q);
    for (int i = 0; i < 2 && i < counts[FC_WHITE_ROOKS]; ++i) {
      const int rk = board->m_ucWhiteRooks[i];
      if (rk < 64 && IsClearLine(board, rk, s, true, false)) pairs.Add(rk);
    }
    for (int i = 0; i < 2 && i < counts[FC_WHITE_BISHOPS]; ++i) {
      const int b = board->m_ucWhiteBishops[i];
      if (b < 64 && IsClearLine(board, b, s, false, true)) pairs.Add(b);
    }
  } else {
    if (counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_QUEENS] > 0)
      AddRayMen(board, file, rank, DIAGONAL_STEPS_NE_SE_NW_SW, WHITE_BISHOP_OR_QUEEN, pairs);
    if (counts[FC_WHITE_ROOKS] + counts[FC_WHITE_QUEENS] > 0)
      AddRayMen(board, file, rank, LINE_STEPS_S_N_W_E, WHITE_ROOK_OR_QUEEN, pairs);
  }
  return pairs.Count();
}

std::uint8_t ListBlackInterposers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs) {
  TPairWriter pairs(outPairs);
  const int s = SquareAt(file, rank);
  const std::uint8_t* sq = board->m_ucSquares;
  const std::uint8_t* counts = board->m_ucFigureCounts;

  // Black pushes towards lower ranks: d5 (35) is reached from d6 (43), or from d7 (51) when d6 is
  // empty. Comparing with BLACK_PAWN alone leaves out the capture-only pawn, which cannot push.
  if (rank <= 5 && sq[s + 8] == BLACK_PAWN)
    pairs.Add(s + 8);
  else if (rank == 4 && sq[s + 8] == EMPTY && sq[s + 16] == BLACK_PAWN)
    pairs.Add(s + 16);

  if (counts[FC_BLACK_KNIGHTS] != 0) {
    for (const TStep& step : KNIGHT_STEPS) {
      const int f = file + step.df, r = rank + step.dr;
      if (OnBoard(f, r) && sq[SquareAt(f, r)] == BLACK_KNIGHT) pairs.Add(SquareAt(f, r));
    }
  }
  if (counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_QUEENS] > 0)
    AddRayMen(board, file, rank, DIAGONAL_STEPS_NE_SE_NW_SW, BLACK_BISHOP_OR_QUEEN, pairs);
  if (counts[FC_BLACK_ROOKS] + counts[FC_BLACK_QUEENS] > 0)
    AddRayMen(board, file, rank, LINE_STEPS_S_N_W_E, BLACK_ROOK_OR_QUEEN, pairs);
  return pairs.Count();
}

std::uint8_t GenerateWhiteEvasions(const TChessboard* board, TMove* out) {
  const int n = GenerateWhiteKingMoves(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, out);
  const int checker = board->m_cWhiteKingChecker;
  // Under double check no capture or block helps, and without a checker there is no square to work
  // from, so the king moves stand alone.
  if (checker < 0 || checker == CHECKER_DOUBLE) return static_cast<std::uint8_t>(n);
  // Writing continues behind the king moves with only the remaining room, so the total stays
  // within MAX_MOVES.
  TBoundedMoveWriter w(out + n, MAX_MOVES - n);
  const std::uint8_t* sq = board->m_ucSquares;

  // Step 1. Captures of the checker.
  std::uint8_t pairs[2 * ATTACKER_PAIR_CAPACITY];
  std::memset(pairs, 0xFF, sizeof pairs);
  std::uint64_t pairCount = 0;
  ListWhiteAttackers(board, FileOf(checker), RankOf(checker), pairs, &pairCount);
  for (std::uint64_t i = 0; i < pairCount && i < ATTACKER_PAIR_CAPACITY; ++i) {
    const int from = SquareAt(pairs[2 * i], pairs[2 * i + 1]);
    w.AddPawnMove(from, checker, sq[from] == WHITE_PAWN && RankOf(checker) == 7);
  }

  // Step 2. Interpositions, nearest to the king first.
  ForEachBlockingSquare(board->WhiteKingSquare(), checker, [&](int s) {
    std::uint8_t men[2 * INTERPOSER_CAPACITY];
    const int count = ListWhiteInterposers(board, FileOf(s), RankOf(s), men);
    for (int i = 0; i < count; ++i) {
      const int from = SquareAt(men[2 * static_cast<std::size_t>(i)], men[2 * static_cast<std::size_t>(i) + 1]);
      w.AddPawnMove(from, s, sq[from] == WHITE_PAWN && RankOf(s) == 7);
    }
  });

  // Step 3. En passant of a checking pawn that has just made its double step.
  if (RankOf(checker) == 4 && sq[checker] == BLACK_PAWN && IsLastMove(board, checker + 16, checker)) {
    // The file tests stop wrapping: one less than a5 (32) is 31, which is h4. This capture lands
    // behind the checker, not on it, so it needs a step of its own.
    if (FileOf(checker) > 0 && sq[checker - 1] == WHITE_PAWN) w.Add(checker - 1, checker + 8);
    if (FileOf(checker) < 7 && sq[checker + 1] == WHITE_PAWN) w.Add(checker + 1, checker + 8);
  }
  return static_cast<std::uint8_t>(n + w.Count());
}

std::uint8_t GenerateBlackEvasions(const TChessboard* board, TMove* out) {
  const int n = AppendBlackKingMoves(board, board->m_cBlackKingFile, board->m_cBlackKingRank, out);
  const int checker = board->m_cBlackKingChecker;
  if (checker < 0 || checker == CHECKER_DOUBLE) return static_cast<std::uint8_t>(n);
  TBoundedMoveWriter w(out + n, MAX_MOVES - n);
  const std::uint8_t* sq = board->m_ucSquares;
  const int cf = FileOf(checker), cr = RankOf(checker);

  // Step 1. Captures of the checker.
  std::uint8_t pairs[2 * ATTACKER_PAIR_CAPACITY];
  std::memset(pairs, 0xFF, sizeof pairs);
  std::uint64_t pairCount = 0;
  ListBlackAttackers(board, cf, cr, pairs, &pairCount);
  // The attacker list names the capture-only pawn too: it may take the checker.
  for (std::uint64_t i = 0; i < pairCount && i < ATTACKER_PAIR_CAPACITY; ++i) {
    const int from = SquareAt(pairs[2 * i], pairs[2 * i + 1]);
    w.AddPawnMove(from, checker, IsBlackPawnCode(sq[from]) && RankOf(from) == 1);
  }

  // Step 2. Interpositions, nearest to the king first.
  ForEachBlockingSquare(board->BlackKingSquare(), checker, [&](int s) {
    std::uint8_t men[2 * INTERPOSER_CAPACITY];
    const int count = ListBlackInterposers(board, FileOf(s), RankOf(s), men);
    for (int i = 0; i < count; ++i) {
      const int from = SquareAt(men[2 * static_cast<std::size_t>(i)], men[2 * static_cast<std::size_t>(i) + 1]);
      w.AddPawnMove(from, s, sq[from] == BLACK_PAWN && RankOf(s) == 0);
    }
  });

  // Step 3. En passant of a checking pawn that has just made its double step.
  if (cr == 3 && sq[checker] == WHITE_PAWN && IsLastMove(board, checker - 16, checker)) {
    // Unlike the interpositions, this accepts the capture-only pawn, since en passant is a
    // capture.
    if (cf > 0 && IsBlackPawnCode(sq[checker - 1])) w.Add(checker - 1, checker - 8);
    if (cf < 7 && IsBlackPawnCode(sq[checker + 1])) w.Add(checker + 1, checker - 8);
  }
  return static_cast<std::uint8_t>(n + w.Count());
}

std::uint8_t DropIllegalWhiteMoves(TChessboard* board, TMove* moves, std::uint8_t count) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const TMove m = moves[i];
    // The kept index never passes the read index, so compacting in place overwrites no move still
    // to be tested.
    if (IsLegalWhiteMove(board, m)) moves[kept++] = m;
  }
  return static_cast<std::uint8_t>(kept);
}

std::uint8_t DropIllegalBlackMoves(TChessboard* board, TMove* moves, std::uint8_t count) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const TMove m = moves[i];
    if (IsLegalBlackMove(board, m)) moves[kept++] = m;
  }
  return static_cast<std::uint8_t>(kept);
}
