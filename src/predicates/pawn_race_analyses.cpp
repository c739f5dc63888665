#include "predicates/pawn_race_analyses.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "predicates/black_pawn_run.h"
#include "predicates/blocked_figures.h"
#include "predicates/white_guard_probes.h"

namespace {

using board_geometry::AreAligned;

// Costs of the squares in front of a White pawn.
constexpr int COST_GUARDED_SQUARE = 4;
constexpr int COST_BLACK_MAN = 2;
constexpr int COST_WHITE_MAN = 1;

constexpr int LAST_PAWN_RANK = 6;

bool IsBlackPawn(TFigureCode code) { return IsBlack(code) && KindOf(code) == KIND_PAWN; }
bool IsWhiteFigure(TFigureCode code) { return IsWhite(code) && KindOf(code) != KIND_PAWN && KindOf(code) != KIND_KING; }
TFigureCode At(const TChessboard* board, int file, int rank) { return board->m_ucSquares[SquareAt(file, rank)]; }
bool IsWhitePawnAt(const TChessboard* board, int file, int rank) {
  return OnBoard(file, rank) && At(board, file, rank) == WHITE_PAWN;
}

// The pin test of the pawn lists: an edge square is tested only when the
// king stands on the same edge line.
bool IsPinnedByRule(const TChessboard* board, int square, int king, bool white) {
  if (square == king || !AreAligned(square, king)) return false;
  const int file = FileOf(square), rank = RankOf(square);
  if ((file == 0 || file == 7) && FileOf(king) != file) return false;
  if ((rank == 0 || rank == 7) && RankOf(king) != rank) return false;
  return white ? IsPinnedToWhiteKing(board, file, rank) : IsPinnedToBlackKing(board, file, rank);
}

// The Black pawn on `pawn` may not make a capture onto `target`: it stands on
// a line with its king, the capture leaves that line and the pin test holds.
bool IsPawnPinnedOffCapture(const TChessboard* board, int pawn, int target) {
  const int king = board->BlackKingSquare();
  if (pawn == king || !AreAligned(pawn, king)) return false;
  // Stays on the line through pawn and king.
  const int df = FileOf(king) - FileOf(pawn), dr = RankOf(king) - RankOf(pawn);
  const int tf = FileOf(target) - FileOf(pawn), tr = RankOf(target) - RankOf(pawn);
  if (df * tr - dr * tf == 0) return false;
  return IsPinnedByRule(board, pawn, king, false);
}

// A White pawn is free when no pin to its king holds it.
bool IsWhitePawnFree(const TChessboard* board, int square) {
  return !IsPinnedByRule(board, square, board->WhiteKingSquare(), true);
}

bool HasBlackPawnAbove(const TChessboard* board, int file, int fromRank) {
  for (int r = fromRank; r <= LAST_PAWN_RANK; ++r)
    if (IsBlackPawn(At(board, file, r))) return true;
  return false;
}

// Walks the file from rank 0 up, rank f skipped: true when no Black pawn
// above rank f comes before another man or the end.
bool FileScanFindsNoBlackPawnAbove(const TChessboard* board, int file, int f) {
  for (int r = 0; r < 8; ++r) {
    if (r == f) continue;
    const TFigureCode code = At(board, file, r);
    if (code == EMPTY || code == WHITE_KING) continue;
    if (IsBlackPawn(code)) {
      if (r < f) continue;
      return false;
    }
    return true;
  }
  return true;
}

bool Contains(const TShortSquareList* list, int square) {
  return list != nullptr && list->Contains(static_cast<std::uint8_t>(square));
}

void Add(TShortSquareList* list, int square) { list->Add(static_cast<std::uint8_t>(square)); }

// Step c of a capture square: W takes the pawn when it arrives.
bool CanPawnTakeTheRunner(const TChessboard* board, int captureFile, int f, int a, const TShortSquareList* known) {
  return !HasBlackPawnAbove(board, captureFile, f + 1) && !Contains(known, SquareAt(captureFile, f)) &&
         !IsSquareAttackedByBlack(board, a, f + 1);
}

bool AnyWhiteFigureAttackerBlocked(TChessboard* board, int file, int rank) {
  TAttackerList attackers;
  const std::uint8_t n = ListWhiteAttackersForExchange(board, file, rank, attackers);
  for (int i = 0; i < n; ++i) {
    const int square = attackers[i] & ATTACKER_SQUARE_MASK;
    if (IsWhiteFigure(board->m_ucSquares[square]) && IsWhiteFigureBlocked(board, square)) return true;
  }
  return false;
}

// Up to two White rooks by the lists when valid, else by scanning.
int CollectWhiteRooks(const TChessboard* board, int* rooks) {
  int n = 0;
  if (board->m_bWhiteListsValid) {
    n = std::min<int>(board->m_ucFigureCounts[FC_WHITE_ROOKS], 2);
    for (int i = 0; i < n; ++i) rooks[i] = board->m_ucWhiteRooks[i];
    return n;
  }
  for (int s = 0; s < 64 && n < 10; ++s)
    if (board->m_ucSquares[s] == WHITE_ROOK) rooks[n++] = s;
  return n;
}

}  // namespace

std::uint8_t FindMostAdvancedFreeWhitePawn(const TChessboard* board) {
  // Step 1: no White pawn.
  if (board->m_ucFigureCounts[FC_WHITE_PAWNS] == 0) return NO_SQUARE;
  // Step 2: the most advanced pawn, when no other shares its rank.
  int pawns[64], n = 0;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_PAWN) pawns[n++] = s;
  if (n == 0) return NO_SQUARE;
  const int last = pawns[n - 1];
  const int top = RankOf(last);
  if (n == 1 || RankOf(pawns[n - 2]) < top) return static_cast<std::uint8_t>(last);
  // Step 3: the cost of the squares in front of a pawn on that rank.
  const int king = board->BlackKingSquare();
  auto cost = [&](int pawn) {
    int c = 0;
    for (int r = top + 1; r < 8; ++r) {
      const int file = FileOf(pawn);
      const int s = SquareAt(file, r);
      if (IsSquareAttackedByBlackWithoutKing(board, file, r) ||
          (KingDistance(s, king) == 1 && !IsSquareAttackedByWhite(board, file, r)))
        c += COST_GUARDED_SQUARE;
      if (IsBlack(board->m_ucSquares[s])) c += COST_BLACK_MAN;
      if (IsWhite(board->m_ucSquares[s])) c += COST_WHITE_MAN;
    }
    return static_cast<std::int8_t>(c);
  };
  // Step 4: from the highest file down; a strictly lower cost replaces.
  int choice = last;
  std::int8_t best = cost(last);
  for (int i = n - 2; i >= 0 && RankOf(pawns[i]) == top; --i) {
    const std::int8_t c = cost(pawns[i]);
    if (c < best) {
      best = c;
      choice = pawns[i];
    }
  }
  return static_cast<std::uint8_t>(choice);
}

void ListRunningBlackPawns(const TChessboard* board, TShortSquareList* runners, TShortSquareList* flagged) {
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    std::uint8_t flag = 0;
    if (IsBlackPawnRunning(board, FileOf(s), RankOf(s), &flag))
      Add(runners, s);
    else if (flag != 0)
      Add(flagged, s);
  }
}

bool AnalyseBlackPawnBreakthrough(TChessboard* board, int a, int b, TShortSquareList* known, TShortSquareList* stoppers,
                                  std::uint8_t* outRookSquare, std::int8_t depth, std::uint8_t firstStep) {
  *outRookSquare = NO_SQUARE;
  if (b == 0) return false;
  return AnalyseBlackPawnBreakthroughStep(board, a, b, known, stoppers, outRookSquare, depth, firstStep);
}

bool AnalyseBlackPawnBreakthroughStep(TChessboard* board, int a, int b, TShortSquareList* known,
                                      TShortSquareList* stoppers, std::uint8_t* outRookSquare, std::int8_t depth,
                                      std::uint8_t firstStep) {
  if (b == 0) return false;
  const int pawn = SquareAt(a, b);
  for (int f = b - 1; f >= 0; --f) {
    const bool pawnPairExamined = firstStep == 0 || f < b - 1;
    // Step 1: the capture square on the left.
    if (a > 0) {
      const int l = SquareAt(a - 1, f);
      const TFigureCode code = board->m_ucSquares[l];
      if (IsWhiteFigure(code)) {
        if (!IsPawnPinnedOffCapture(board, pawn, l)) return false;
      } else if (code == WHITE_PAWN && pawnPairExamined) {
        const std::uint8_t source = FindWhitePawnCaptureSource(board, a - 1, f, stoppers);
        if (source != NO_SQUARE) {
          Add(stoppers, source);
        } else if (CanPawnTakeTheRunner(board, a - 1, f, a, known)) {
          Add(stoppers, l);
          return true;
        } else {
          TShortSquareList scratch{};
          if (IsSquareAttackedByBlockedWhiteFigure(board, a - 1, f) ||
              AnalyseBlackPawnBreakthrough(board, a - 1, f, known, &scratch, outRookSquare, depth, firstStep)) {
            // The rank goes on with the right capture square.
          } else if (IsWhitePawnFree(board, l) && !Contains(known, l) &&
                     FileScanFindsNoBlackPawnAbove(board, a - 1, f)) {
            Add(stoppers, l);
            return true;
          } else if (!(a < 7 && IsWhitePawnAt(board, a + 1, f))) {
            return false;
          }
        }
      }
    }
    // Step 2: the capture square on the right.
    if (a < 7) {
      const int q = SquareAt(a + 1, f);
      const TFigureCode code = board->m_ucSquares[q];
      const bool leftPawn = a > 0 && IsWhitePawnAt(board, a - 1, f);
      if (IsWhiteFigure(code)) {
        if (!IsPawnPinnedOffCapture(board, pawn, q)) return false;
      } else if (code == WHITE_PAWN && pawnPairExamined) {
        const std::uint8_t source = FindWhitePawnCaptureSource(board, a + 1, f, stoppers);
        if (source != NO_SQUARE) {
          Add(stoppers, source);
        } else if (CanPawnTakeTheRunner(board, a + 1, f, a, known)) {
          Add(stoppers, q);
          return true;
        } else {
          TShortSquareList scratch{};
          if (AnyWhiteFigureAttackerBlocked(board, a + 1, f) ||
              AnalyseBlackPawnBreakthrough(board, a + 1, f, known, &scratch, outRookSquare, depth, firstStep)) {
            // Step 3 (the square straight below) decides.
          } else if (!IsWhitePawnFree(board, q)) {
            if (!leftPawn) return false;
          } else if (Contains(known, q)) {
            if (!leftPawn) return false;
          } else if (FileScanFindsNoBlackPawnAbove(board, a + 1, f)) {
            Add(stoppers, q);
            return true;
          } else if (!leftPawn) {
            return false;
          }
        }
      }
    }
    // Step 3: the square straight below.
    const int s = SquareAt(a, f);
    const TFigureCode below = board->m_ucSquares[s];
    if (below == WHITE_PAWN) {
      Add(stoppers, s);
      return true;
    }
    if (below != EMPTY && below != WHITE_KING) return true;
    if (f > 0 && IsSquareCoveredByWhitePawn(board, a, f)) {
      auto counts = [&](int file) {
        if (!IsWhitePawnAt(board, file, f - 1)) return false;
        // A Black pawn beside keeps it busy unless another White pawn backs it.
        return !(IsBlackPawn(At(board, file, f)) && !(f >= 2 && IsWhitePawnAt(board, file, f - 2)));
      };
      const bool left = a > 0 && counts(a - 1);
      const bool right = a < 7 && counts(a + 1);
      if (left && right) {
        Add(stoppers, SquareAt(a - 1, f - 1));
        return true;
      }
      if (left != right) {
        const int coverFile = left ? a - 1 : a + 1;
        const int cover = SquareAt(coverFile, f - 1);
        if (IsWhitePawnFree(board, cover)) {
          int blackPawnRank = -1;
          for (int r = f; r <= LAST_PAWN_RANK && blackPawnRank < 0; ++r)
            if (IsBlackPawn(At(board, coverFile, r))) blackPawnRank = r;
          if (blackPawnRank >= 0) {
            LiftFigureFromSquare(board, cover);
            TShortSquareList scratch{};
            const bool stopped = AnalyseBlackPawnBreakthroughStep(board, coverFile, blackPawnRank, known, &scratch,
                                                                  outRookSquare, depth, firstStep);
            PutFigure(board, cover, WHITE_PAWN);
            if (stopped) {
              Add(stoppers, cover);
              return true;
            }
          }
        }
      }
    }
    // Step 3d: a rook meets the pawn on its promotion square.
    if (depth >= 0 && f == 0 && !IsSquareAttackedByBlack(board, a, 0) && !IsWhite(board->m_ucSquares[s])) {
      int rooks[10];
      const int n = CollectWhiteRooks(board, rooks);
      for (int i = 0; i < n; ++i) {
        const int rook = rooks[i];
        const bool onFile = FileOf(rook) == a, onRank = RankOf(rook) == 0;
        if ((!onFile && !onRank) || !board_geometry::IsWalkClear(board, rook, s)) continue;
        if (CandidateGenerationHooks(board).DoesWhiteRookMoveStopPawn(board, rook, s, depth)) {
          *outRookSquare = static_cast<std::uint8_t>(rook);
          return true;
        }
      }
    }
    // Step 3e: the next rank down.
  }
  return false;
}
