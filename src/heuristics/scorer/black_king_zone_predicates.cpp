/*
 * Weighs the Black king's surroundings: its steps to the centre, nearby pawns that have lost their
 * guard, and White pieces beside it that hang. Both step counts go through TStepSearch, which
 * takes the king off the board and lends the finders their memo and attack maps. One count makes
 * the first step itself, while the other hands the finder the king's own square. The pawn test
 * compares the board with its parent, and the touching count only reads the board.
 */
#include "heuristics/scorer/black_king_zone_predicates.h"

#include <algorithm>

#include "board/square_attacks.h"
#include "predicates/move_finders.h"
#include "predicates/white_attacker_lists.h"

namespace {

constexpr int kKingStepFile[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
constexpr int kKingStepRank[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
// Both marks are negative, so a remembered step count cannot be mistaken for one of them.
constexpr std::int8_t kUnknown = -1;  // 255 read unsigned
constexpr std::int8_t kOnPath = -2;   // 254 read unsigned
constexpr std::uint8_t kNoWay = 6;

constexpr bool IsCentre(int square) {
  return FileOf(square) >= 2 && FileOf(square) <= 5 && RankOf(square) >= 2 && RankOf(square) <= 5;
}

// The two maps of one step search, and the Black king off its square for
// the search's length.
class TStepSearch {
 public:
  explicit TStepSearch(TChessboard* board) : m_pBoard(board), m_iKing(board->BlackKingSquare()) {
    std::fill(std::begin(m_Memo), std::end(m_Memo), kUnknown);
    std::fill(std::begin(m_Attacks), std::end(m_Attacks), 0xFF);
    // With the king still standing, it would shield the squares behind it: a rook on e1 checking a
    // king on e5 also covers e6. The square is saved beforehand, and only the board byte changes.
    board->m_ucSquares[m_iKing] = EMPTY;
  }
  // The destructor puts the king back on every way out, including the early return for a king
  // already in the centre.
  ~TStepSearch() { m_pBoard->m_ucSquares[m_iKing] = BLACK_KING; }
  TStepSearch(const TStepSearch&) = delete;
  TStepSearch& operator=(const TStepSearch&) = delete;

  int King() const { return m_iKing; }
  std::int8_t* Memo() { return m_Memo; }
  std::uint8_t* Attacks() { return m_Attacks; }

 private:
  TChessboard* m_pBoard;
  int m_iKing;
  std::int8_t m_Memo[64];
  std::uint8_t m_Attacks[64];
};

std::uint8_t Capped(int steps) { return static_cast<std::uint8_t>(std::min<int>(steps, kNoWay)); }

bool IsWhitePieceCode(TFigureCode code) { return (code & 0x5C) >= 0x44; }

}  // namespace

std::uint8_t CountBlackKingStepsToCentre(TChessboard* board) {
  TStepSearch search(board);
  const int king = search.King();
  if (IsCentre(king)) return 0;
  // Marking the start keeps the search from walking back through the king's emptied square.
  search.Memo()[king] = kOnPath;
  int best = 64;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      const int q = SquareAt(f, r);
      // Only emptiness is tested for the first step; whether White attacks q is not asked here,
      // and the attack map goes on to the finder.
      if (board->m_ucSquares[q] != EMPTY || search.Memo()[q] == kOnPath) continue;
      // The finder counts from q, so the step onto q is added: an answer of 2 gives 3. If no first
      // step is possible, best stays 64 and is capped to 6.
      best = std::min(best, CountKingStepsToCentreFrom(board, q, search.Attacks(), search.Memo(), 1) + 1);
    }
  return Capped(best);
}

std::uint8_t CountBlackKingStepsToCentreCapped(TChessboard* board) {
  TStepSearch search(board);
  return Capped(CountKingStepsToCentreOverEmpty(board, search.King(), search.Attacks(), search.Memo(), 0));
}

// The parent is asked about the square, not about a pawn on it, so a pawn that has just arrived on
// a formerly guarded square counts too. The ranges are clipped at the edge: for a king on h8 and
// radius 2 they cover f6 to h8.
bool HasBlackPawnNearKingLostProtection(TChessboard* board, int radius) {
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr) return false;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int f = std::max(kf - radius, 0); f <= std::min(kf + radius, 7); ++f)
    for (int r = std::max(kr - radius, 0); r <= std::min(kr + radius, 7); ++r)
      if (board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN && !IsSquareAttackedByBlack(board, f, r) &&
          IsSquareAttackedByBlack(parent, f, r))
        return true;
  return false;
}

std::uint16_t CountWhitePiecesTouchingBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  int touching[8];
  int n = 0;
  for (int i = 0; i < 8; ++i) {
    const int f = kf + kKingStepFile[i], r = kr + kKingStepRank[i];
    if (OnBoard(f, r) && IsWhitePieceCode(board->m_ucSquares[SquareAt(f, r)])) touching[n++] = SquareAt(f, r);
  }
  if (n < 2) return static_cast<std::uint16_t>(n);
  int defenders[8];
  int soleDefender[8];
  bool hangs[8] = {};
  int hanging = 0;
  for (int i = 0; i < n; ++i) {
    TAttackerList list;
    defenders[i] = ListWhiteAttackersOfSquare(board, FileOf(touching[i]), RankOf(touching[i]), list);
    // The -1 matches no square, so only a piece with exactly one guard can be drawn in by the loop
    // below.
    soleDefender[i] = defenders[i] == 1 ? list[0] & ATTACKER_SQUARE_MASK : -1;
    if (defenders[i] == 0) hangs[i] = true, ++hanging;
  }
  // A piece whose only defender hangs hangs too.
  for (bool added = hanging != 0 && hanging < n; added;) {
    // Passes repeat because a chain can run against the array order. If A is guarded only by B, B
    // only by C, and C by nobody, the first pass marks B and the second A, giving 3 * 256 + 3 =
    // 771. Two pieces that guard only each other are never marked, since hanging spreads from an
    // unguarded piece.
    added = false;
    for (int i = 0; i < n; ++i) {
      if (defenders[i] != 1) continue;
      for (int j = 0; j < n; ++j)
        if (hangs[j] && touching[j] == soleDefender[i] && !hangs[i]) {
          // Setting the guard count to 0 takes the piece out of later passes, so each is counted
          // once and the loop must end.
          hangs[i] = true, ++hanging, defenders[i] = 0, added = true;
          break;
        }
    }
  }
  return static_cast<std::uint16_t>(hanging * 256 + n);
}
