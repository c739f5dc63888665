#include "search/root_move_patterns.h"

#include <cctype>
#include <iterator>

#include "board/attacker_lists.h"
#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

namespace {

constexpr std::uint8_t kAnySquare = 255;
constexpr std::uint8_t kEitherCapture = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsEmptyOrBlackPawn(TFigureCode code) { return code == EMPTY || (code & ~0x20) == BLACK_PAWN; }

// The line's board `plies` plies above board, or null when the line is
// shorter.
TChessboard* Ancestor(TChessboard* board, int plies) {
  for (int i = 0; i < plies && board != nullptr; ++i) board = board->m_pParent;
  return board;
}

// The move m that led to b captured: p held a man on its to-square, or a
// pawn went diagonally onto an empty square (en passant).
bool Captured(const TChessboard* p, TMove m) {
  if (p->m_ucSquares[m.m_ucTo] != EMPTY) return true;
  const TFigureCode mover = p->m_ucSquares[m.m_ucFrom];
  return (mover & 0x3f) == KIND_PAWN && (m.m_ucFrom & 7) != (m.m_ucTo & 7);
}

int CheckCount(const TChessboard* b) {
  if (b->m_cBlackKingChecker == CHECKER_NONE) return 0;
  return b->m_cBlackKingChecker == CHECKER_DOUBLE ? 2 : 1;
}

bool HasLetter(const std::string& text) {
  for (const char c : text)
    if (std::isalpha(static_cast<unsigned char>(c))) return true;
  return false;
}

// The man that has just moved to t cannot be taken.
bool IsMovedManSafe(TChessboard* b, TMove m) {
  const int t = m.m_ucTo;
  const int file = t & 7, rank = t >> 3;
  const int king = b->BlackKingSquare();
  const bool kingNext = KingDistance(king, t) == 1;
  const std::int8_t checker = b->m_cBlackKingChecker;
  if (checker != CHECKER_NONE && checker != t) {
    // Only the king can answer a check from elsewhere by taking on t.
    return !kingNext || IsSquareAttackedByWhiteVacating(b, file, rank, king);
  }
  if (kingNext && !IsSquareAttackedByWhite(b, file, rank)) return false;
  std::uint8_t attacker = 0;
  if (FindUnpinnedBlackAttacker(b, file, rank, &attacker)) return false;
  const bool doubleStep = b->m_ucSquares[t] == WHITE_PAWN && (m.m_ucFrom >> 3) == 1 && rank == 3;
  if (doubleStep && b->m_usPliesLeft % 2 == 0) {
    for (const int side : {-1, 1}) {
      if (file + side < 0 || file + side > 7) continue;
      const int from = t + side;
      if (b->m_ucSquares[from] != BLACK_PAWN) continue;
      if (!DoesBlackMoveExposeKing(b, MakeMove(from, t - 8))) return false;
    }
  }
  return true;
}

// Steps 6 to 14: entry e of move number k matches the move m that led to
// b, p being the board before it; the move captured and gave that check.
bool EntryMatches(const TSortIndicationMap& map, const TSortIndication& e, std::int16_t k, TMove m, TChessboard* b,
                  TChessboard* p, const TMoveFacts& facts) {
  if (e.m_ucTo != m.m_ucTo || (e.m_ucFrom != kAnySquare && e.m_ucFrom != m.m_ucFrom)) return false;
  if (e.m_ucCapture != kEitherCapture && facts.m_bCaptured != (e.m_ucCapture == 1)) return false;
  if (e.m_ucFigure != 0 && p->m_ucSquares[m.m_ucFrom] != e.m_ucFigure) return false;
  if (facts.m_iChecks < e.m_ucChecks) return false;
  if (e.m_ucPromotion != 0 && m.PromotionKind() != e.m_ucPromotion) return false;
  if (e.m_bFromText != 0 && k != 0 && !BoardMatchesPositionPattern(map, k, b)) return false;
  if (e.m_pSourceVariant != nullptr && e.m_shMoveNumber > 1 &&
      !LastMovesMatchSequence(*e.m_pSourceVariant, p, 2 * (e.m_shMoveNumber - 1)))
    return false;
  if (!e.m_sAttachedText.empty() && !BoardMatchesFenRow(p, e.m_sAttachedText)) return false;
  return e.m_bStar == 0 || IsMovedManSafe(b, m);
}

const TSortIndication* FirstMatch(const TSortIndicationMap& map, const std::vector<TSortIndication>* list,
                                  std::int16_t k, TMove m, TChessboard* b, TChessboard* p, const TMoveFacts& facts) {
  if (list == nullptr) return nullptr;
  for (const TSortIndication& e : *list)
    if (EntryMatches(map, e, k, m, b, p, facts)) return &e;
  return nullptr;
}

const TSortIndication* FirstMatchOfNumberOrAny(const TSortIndicationMap& map, std::int16_t moveNumber, TMove m,
                                               TChessboard* after, TChessboard* before, const TMoveFacts& facts) {
  const TSortIndication* match = FirstMatch(map, FindPlyEntry(map, moveNumber), moveNumber, m, after, before, facts);
  return match != nullptr ? match : FirstMatch(map, FindPlyEntry(map, 0), 0, m, after, before, facts);
}

}  // namespace

TMoveFacts MoveFactsOnBoards(const TChessboard* after, const TChessboard* before, TMove m) {
  return TMoveFacts{Captured(before, m), CheckCount(after)};
}

const TSortIndication* FindMatchingSortIndication(const TSortIndicationMap& map, std::int16_t moveNumber, TMove m,
                                                  TChessboard* after, TChessboard* before, const TMoveFacts& facts) {
  return FirstMatchOfNumberOrAny(map, moveNumber, m, after, before, facts);
}

bool HasLetterlessPattern(const TSortIndication& entry) {
  return !entry.m_sAttachedText.empty() && !HasLetter(entry.m_sAttachedText);
}

const std::vector<TSortIndication>* FindPlyEntry(const TSortIndicationMap& map, std::int16_t moveNumber) {
  const auto it = map.find(moveNumber);
  return it == map.end() ? nullptr : &it->second;
}

bool BoardMatchesFenRow(const TChessboard* board, std::string_view pattern) {
  std::size_t i = 0;
  for (int rank = 7; rank >= 0; --rank) {
    int file = 0;
    while (file < 8) {
      if (i >= pattern.size()) return false;
      const char c = pattern[i++];
      if (IsDigit(c)) {
        const int n = c - '0';
        if (file + n > 8) return false;
        for (int k = 0; k < n; ++k)
          if (!IsEmptyOrBlackPawn(board->m_ucSquares[rank * 8 + file + k])) return false;
        file += n;
      } else {
        // A separator where a square is due: the rank is short.
        if (c == '/') return false;
        if (board->m_ucSquares[rank * 8 + file] != FigureCodeByLetter[static_cast<unsigned char>(c)]) return false;
        ++file;
      }
    }
    if (rank > 0) {
      if (i >= pattern.size() || IsDigit(pattern[i]) || FigureCodeByLetter[static_cast<unsigned char>(pattern[i])])
        return false;  // no separator: the rank is long
      ++i;
    }
  }
  return true;
}

bool LastMovesMatchSequence(const TVariant& variant, const TChessboard* board, int n) {
  if (n < 0 || static_cast<std::size_t>(n) > variant.m_vMoves.size()) return false;
  for (int i = n - 1; i >= 0; --i) {
    if (board == nullptr || !MovesEqual(variant.m_vMoves[i].m_Move, board->m_LastMove)) return false;
    board = board->m_pParent;
  }
  return true;
}

bool BoardMatchesPositionPattern(const TSortIndicationMap& map, std::int16_t moveNumber, TChessboard* board) {
  std::int16_t n = moveNumber;
  for (;;) {
    // Step 1: the hinted move number just below n.
    auto below = map.lower_bound(n);
    if (below == map.begin()) return true;
    below = std::prev(below);
    // Step 2: below move 1 only the hints for any move are left: the pattern holds.
    const std::int16_t d = below->first;
    if (d <= 0) return true;
    // Step 3: the board where that move was made, and the move.
    TChessboard* b = Ancestor(board, 2 * (n - d));
    if (b == nullptr || b->m_pParent == nullptr) return false;
    TChessboard* p = b->m_pParent;
    const TMove m = b->m_LastMove;
    // Step 4: a hint of that move number, else one for any move, must match it.
    const TSortIndication* match = FirstMatchOfNumberOrAny(map, d, m, b, p, MoveFactsOnBoards(b, p, m));
    if (match == nullptr) return false;
    // Step 5: a matched hint whose text has no letter (and no tilde) fails; else go on
    // to the hints before that move.
    if (!match->m_sAttachedText.empty() && match->m_bTilde == 0 && !HasLetter(match->m_sAttachedText)) return false;
    n = d;
    board = b;
  }
}
