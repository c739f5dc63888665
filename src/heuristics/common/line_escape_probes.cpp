#include "heuristics/common/line_escape_probes.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "heuristics/common/relocation_mate_probe.h"
#include "predicates/attacker_xray_lists.h"
#include "predicates/escape_probes.h"

namespace {

using board_geometry::AreAligned;
using board_geometry::IsAlignedWalkClear;

constexpr int MAX_MEN_ON_ONE_LINE = 2;

struct TStep {
  int df, dr;
};
// The rank first (toward file - 1, then file + 1), then the file.
constexpr TStep kRankThenFile[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
// The neighbours below and above, then left and right.
constexpr TStep kNeighbours[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

bool Contains(const TShortSquareList* list, int square) {
  return list != nullptr && list->Contains(static_cast<std::uint8_t>(square));
}

void Add(TShortSquareList* list, int square) {
  if (list != nullptr && list->m_ucCount < TShortSquareList::kCapacity) list->Add(static_cast<std::uint8_t>(square));
}

int ValueAt(const TChessboard* board, int square) { return FigureValueByType[KindOf(board->m_ucSquares[square])]; }

bool IsMarked(std::uint8_t entry) { return (entry & (ATTACKER_PINNED | ATTACKER_BEHIND)) != 0; }

// The cheapest unmarked attacker outside the excluded list; 255 none.
std::uint8_t CheapestFreeAttacker(const TChessboard* board, int count, const TAttackerList& list,
                                  const TShortSquareList* excluded) {
  std::uint8_t best = NO_SQUARE;
  for (int i = 0; i < count; ++i) {
    if (IsMarked(list[i])) continue;
    const int square = list[i] & ATTACKER_SQUARE_MASK;
    if (Contains(excluded, square)) continue;
    if (best == NO_SQUARE || ValueAt(board, square) < ValueAt(board, best)) best = static_cast<std::uint8_t>(square);
  }
  return best;
}

// The Black defenders of q: none, or only the man on s itself.
bool HasNoDefenderButTheMan(const TChessboard* board, int q, int s) {
  TAttackerList defenders;
  const int n = ListBlackAttackersForExchange(board, FileOf(q), RankOf(q), defenders);
  return n == 0 || (n == 1 && (defenders[0] & ATTACKER_SQUARE_MASK) == s);
}

bool IsMateWithManMoved(TChessboard* board, int from, int to) {
  return CanMateAfterPieceRelocation(board, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}

// The Black man on t escapes through the neighbour n.
bool EscapesThroughNeighbour(TChessboard* board, int n, int t, TShortSquareList* visited,
                             const TShortSquareList* excluded, TShortSquareList* recorded, TShortSquareList* further) {
  const TFigureCode code = board->m_ucSquares[n];
  // Black wins a White neighbour where White has no usable guard of it;
  // the guard found is recorded.
  if (IsWhite(code)) return RecordWhiteGuardOfSquare(board, FileOf(n), RankOf(n), excluded, recorded, further);
  if (code != EMPTY || !IsSquareSafeForBlackMan(board, n, t, excluded)) return false;
  Add(visited, n);
  std::uint8_t only = 0;
  return HasSafeSquareOnLines(board, n, t, &only, recorded);
}

// The escape lines of the breadth-first walk: the files and the ranks found.
struct TEscapeLines {
  int files[2];
  int fileCount = 0;
  int ranks[2];
  int rankCount = 0;

  // False when the line is a second one of its kind.
  bool Add(bool file, int line) {
    int* lines = file ? files : ranks;
    int& count = file ? fileCount : rankCount;
    for (int i = 0; i < count; ++i)
      if (lines[i] == line) return true;
    if (count == 1) return false;
    lines[count++] = line;
    return true;
  }
};

}  // namespace

bool IsManOnClearLinesToKingAndSquare(const TChessboard* board, int s, int a) {
  if (s == a || !AreAligned(s, a)) return false;
  const int king = IsWhite(board->m_ucSquares[s]) ? board->WhiteKingSquare() : board->BlackKingSquare();
  if (king == s || !AreAligned(king, s) || !IsAlignedWalkClear(board, king, s)) return false;
  return IsAlignedWalkClear(board, s, a);
}

std::uint8_t FindCheapestLegalAttacker(const TChessboard* board, int count, const TAttackerList& list, int a) {
  std::uint8_t best = NO_SQUARE;
  for (int i = 0; i < count; ++i) {
    if ((list[i] & ATTACKER_BEHIND) != 0) continue;
    const int square = list[i] & ATTACKER_SQUARE_MASK;
    if ((list[i] & ATTACKER_PINNED) != 0 && (a < 0 || !IsManOnClearLinesToKingAndSquare(board, square, a))) continue;
    if (best == NO_SQUARE || ValueAt(board, square) < ValueAt(board, best)) best = static_cast<std::uint8_t>(square);
  }
  return best;
}

bool IsSquareSafeForBlackMan(TChessboard* board, int q, int s, const TShortSquareList* excluded) {
  // Step 1: White's cheapest free attacker of q.
  TAttackerList attackers;
  const int n = ListWhiteAttackersWithXRays(board, FileOf(q), RankOf(q), attackers);
  const std::uint8_t w = CheapestFreeAttacker(board, n, attackers, excluded);
  // Step 2: a pawn wins the man unless it is alone and the king stands by;
  // any attacker wins it when no other Black man defends q.
  if (w != NO_SQUARE) {
    if (board->m_ucSquares[w] == WHITE_PAWN && (n > 1 || KingDistance(board->BlackKingSquare(), q) > 1)) return false;
    if (HasNoDefenderButTheMan(board, q, s)) return false;
  }
  // Step 3: no mate with the man on q.
  return !IsMateWithManMoved(board, s, q);
}

bool IsSquareSafeForBlackManRecording(TChessboard* board, int q, int t, std::uint8_t* onlyAttacker,
                                      TShortSquareList* recorded) {
  *onlyAttacker = 0;
  TAttackerList attackers;
  const int n = ListWhiteAttackersWithXRays(board, FileOf(q), RankOf(q), attackers);
  const std::uint8_t w = FindCheapestLegalAttacker(board, n, attackers, t);
  if (w != NO_SQUARE) {
    if (board->m_ucSquares[w] == WHITE_PAWN) {
      Add(recorded, w);
      return false;
    }
    TAttackerList defenders;
    const int d = ListBlackAttackersForExchange(board, FileOf(q), RankOf(q), defenders);
    if (d == 0) {
      Add(recorded, w);
      return false;
    }
    *onlyAttacker = n == 1 ? 1 : 0;
    if (d == 1 && (defenders[0] & ATTACKER_SQUARE_MASK) == t) return false;
  }
  return !IsMateWithManMoved(board, t, q);
}

bool HasSafeSquareOnLines(TChessboard* board, int x, int t, std::uint8_t* onlyAttacker, TShortSquareList* recorded) {
  const TShortSquareList saved = *recorded;
  for (const TStep step : kRankThenFile) {
    for (int f = FileOf(x) + step.df, r = RankOf(x) + step.dr; OnBoard(f, r); f += step.df, r += step.dr) {
      const int q = SquareAt(f, r);
      const TFigureCode code = board->m_ucSquares[q];
      if (IsBlack(code)) break;
      if (code == EMPTY && KingDistance(q, t) == 1) continue;
      if (code == WHITE_ROOK || code == WHITE_QUEEN ||
          IsSquareSafeForBlackManRecording(board, q, t, onlyAttacker, recorded)) {
        *recorded = saved;
        return true;
      }
      if (IsWhite(code)) break;
    }
  }
  return false;
}

bool ProbeLineAttack(TChessboard* board, int s, TShortSquareList* visited, const TShortSquareList* excluded,
                     TShortSquareList* recorded, TShortSquareList* further) {
  // Step 1: the man's own square is looked at.
  Add(visited, s);
  // Step 2: a safe square on its own lines.
  std::uint8_t only = 0;
  if (HasSafeSquareOnLines(board, s, s, &only, recorded)) return false;
  // Step 3: its neighbours below, above, left and right.
  for (const TStep step : kNeighbours) {
    const int f = FileOf(s) + step.df, r = RankOf(s) + step.dr;
    if (!OnBoard(f, r)) continue;
    if (EscapesThroughNeighbour(board, SquareAt(f, r), s, visited, excluded, recorded, further)) return false;
  }
  return true;
}

bool ProbeLineAttackSimple(TChessboard* board, int s, TShortSquareList* visited, const TShortSquareList* excluded) {
  // Step 1: the frontier holds the man's square.
  TSquareList<64> frontier{};
  frontier.Add(static_cast<std::uint8_t>(s));
  const int own = IsSquareSafeForBlackMan(board, s, s, excluded) ? 1 : 0;
  bool filesScanned[8] = {}, ranksScanned[8] = {};
  TEscapeLines escapes;
  // Step 2: the file and the rank of every frontier square, once each.
  for (int i = 0; i < frontier.m_ucCount; ++i) {
    const int x = frontier.m_ucSquares[i];
    for (const bool file : {true, false}) {
      bool& scanned = file ? filesScanned[FileOf(x)] : ranksScanned[RankOf(x)];
      if (scanned) continue;
      scanned = true;
      int safeOnLine = 0;
      for (const int dir : {-1, 1}) {
        const int df = file ? 0 : dir, dr = file ? dir : 0;
        for (int f = FileOf(x) + df, r = RankOf(x) + dr; OnBoard(f, r); f += df, r += dr) {
          const int q = SquareAt(f, r);
          const TFigureCode code = board->m_ucSquares[q];
          if (!IsBlack(code) && IsSquareSafeForBlackMan(board, q, s, excluded)) {
            Add(visited, q);
            frontier.Add(static_cast<std::uint8_t>(q));
            if (!escapes.Add(file, file ? f : r)) return false;
            if (++safeOnLine + own > MAX_MEN_ON_ONE_LINE) return false;
          }
          if (code != EMPTY) break;
        }
      }
    }
  }
  // Step 3: one file and one rank at most.
  return escapes.fileCount <= 1 && escapes.rankCount <= 1;
}
