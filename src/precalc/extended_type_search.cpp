/*
 * Looks for a White mate in n two plies deep. FindMateByGlobalRegister tries White's moves and
 * hands each resulting placement to FindMateByGlobalRegisterBlack, which runs through Black's
 * replies and asks the judge how far from mate each one is. One White move that survives is
 * enough, while one Black reply that is not lost in time sinks the move. The search goes deeper
 * just for en passant, where RefutedByEnPassant calls the Black side again with n - 1.
 */
#include "precalc/extended_type_search.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "precalc/extended_type_moves.h"
#include "precalc/generation_moves.h"

namespace {

bool Has(std::uint64_t set, int square) { return ((set >> square) & 1) != 0; }

int KingSquare(const std::uint8_t* squares, std::uint8_t king) {
  for (const int s : board_geometry::kAllSquares)
    if (squares[s] == king) return s;
  return -1;
}

// A Black man on the square could take there: removing it leaves its king
// unattacked.
bool IsFreeToTake(const std::uint8_t* squares, int from) {
  std::uint8_t without[64];
  for (const int s : board_geometry::kAllSquares) without[s] = squares[s];
  without[from] = EMPTY;
  const int king = KingSquare(without, BLACK_KING);
  // A placement without a Black king has nothing to pin the man against, so he counts as free.
  return king < 0 || !IsSquareAttackedBySide(without, king, true);
}

// White's move to `to` gives a check from a man other than the one on `to`.
bool ChecksFromElsewhere(const std::uint8_t* after, int to) {
  const int king = KingSquare(after, BLACK_KING);
  if (king < 0) return false;
  for (const int s : board_geometry::kAllSquares)
    if (s != to && IsWhite(after[s]) && ManAttacksSquare(after, s, king)) return true;
  return false;
}

bool FixedBlackManBearsOn(const std::uint8_t* after, int to, std::uint64_t fixed) {
  for (const int s : board_geometry::kAllSquares)
    if (Has(fixed, s) && IsBlack(after[s]) && after[s] != BLACK_KING && ManAttacksSquare(after, s, to) &&
        IsFreeToTake(after, s))
      return true;
  return false;
}

struct TMaterial {
  int white = 0, black = 0;
  bool whiteMajorOrPawn = false;
};

TMaterial CountMaterial(const std::uint8_t* squares) {
  TMaterial m;
  for (const int s : board_geometry::kAllSquares) {
    const std::uint8_t c = squares[s];
    if (c == EMPTY || KindOf(c) == KIND_KING) continue;
    if (IsWhite(c)) {
      ++m.white;
      const std::uint8_t k = KindOf(c);
      m.whiteMajorOrPawn = m.whiteMajorOrPawn || k == KIND_QUEEN || k == KIND_ROOK || k == KIND_PAWN;
    } else {
      ++m.black;
    }
  }
  return m;
}

// The reply that advanced a Black pawn two ranks is still refuted when
// White takes it en passant (from the left, or else from the right) and
// mates within the moves left.
bool RefutedByEnPassant(const std::uint8_t* after, const TExtMove reply, int n, const TExtendedSearchSets& sets,
                        const TExtendedJudge& judge) {
  const int from = reply.m_ucFrom, to = reply.m_ucTo;
  // Squares count eight to a rank: a pawn going from 52 to 36 made the double step and passed over
  // 44, which is to + 8.
  if (!IsBlackPawnCode(after[to]) || from - to != 16) return false;
  for (const int side : {-1, 1}) {
    // On an edge file the square one lower or higher belongs to a neighbouring rank.
    if ((side < 0 && FileOf(to) == 0) || (side > 0 && FileOf(to) == 7)) continue;
    const int pawn = to + side;
    if (after[pawn] != WHITE_PAWN) continue;
    const TExtMove capture{static_cast<std::uint8_t>(pawn), static_cast<std::uint8_t>(to + 8), 0};
    TExtMove legal[EXT_MOVE_ROOM];
    // The capture is looked up among the legal moves, because taking two pawns off one rank may
    // open a line to White's own king.
    const int count = GenerateExtendedLegalMoves(after, true, to + 8, legal);
    bool accepted = false;
    for (int i = 0; i < count && !accepted; ++i)
      accepted = legal[i].m_ucFrom == capture.m_ucFrom && legal[i].m_ucTo == capture.m_ucTo;
    if (!accepted) continue;
    std::uint8_t taken[64];
    PlayExtendedMove(after, capture, taken);
    return FindMateByGlobalRegisterBlack(taken, n - 1, sets, judge);
  }
  return false;
}

}  // namespace

bool FindMateByGlobalRegister(const std::uint8_t* squares, int n, const TExtendedSearchSets& sets,
                              const TExtendedJudge& judge) {
  if (n <= 1) return n == 1 && IsWhiteMateInOneOnPlacement(squares);
  TExtMove moves[EXT_MOVE_ROOM];
  const int count = GenerateExtendedLegalMoves(squares, true, EXT_NO_EN_PASSANT, moves);
  for (int i = 0; i < count; ++i) {
    const TExtMove m = moves[i];
    if (Has(sets.m_nFixed, m.m_ucFrom) || (Has(sets.m_nFixed, m.m_ucTo) && !Has(sets.m_nCapturable, m.m_ucTo)))
      continue;
    std::uint8_t after[64];
    PlayExtendedMove(squares, m, after);
    // The Black side leaves out replies by fixed men, so a move that such a man could answer by
    // taking would pass unanswered and is dropped here. When another White man gives check, taking
    // on m_ucTo neither removes that man nor blocks his line, so the move stays.
    if (!ChecksFromElsewhere(after, m.m_ucTo) && FixedBlackManBearsOn(after, m.m_ucTo, sets.m_nFixed)) continue;
    if (FindMateByGlobalRegisterBlack(after, n, sets, judge)) return true;
  }
  return false;
}

bool FindMateByGlobalRegisterBlack(const std::uint8_t* squares, int n, const TExtendedSearchSets& sets,
                                   const TExtendedJudge& judge) {
  const bool inCheck = IsSideInCheck(squares, false);
  TExtMove replies[EXT_MOVE_ROOM + 1];
  int count = GenerateExtendedLegalMoves(squares, false, EXT_NO_EN_PASSANT, replies);
  // The king's square given twice stands for the pass, which may need the one place beyond
  // EXT_MOVE_ROOM.
  if (!inCheck && sets.m_bBlackMayPass) {
    const auto king = static_cast<std::uint8_t>(KingSquare(squares, BLACK_KING));
    replies[count++] = {king, king, 0};
  }
  bool legal = false;
  // White's move and Black's reply use up two of the 2n - 1 plies of a mate in n: n = 3 leaves 3.
  const auto maxPlies = static_cast<std::int32_t>(2 * n - 3);
  for (int i = 0; i < count; ++i) {
    const TExtMove r = replies[i];
    const bool pass = r.m_ucFrom == r.m_ucTo;
    if (!pass &&
        (Has(sets.m_nFixed, r.m_ucFrom) || (Has(sets.m_nFixed, r.m_ucTo) && !Has(sets.m_nCapturable, r.m_ucTo))))
      continue;
    std::uint8_t after[64];
    if (pass)
      for (const int s : board_geometry::kAllSquares) after[s] = squares[s];
    else
      PlayExtendedMove(squares, r, after);
    const TMaterial m = CountMaterial(after);
    // Bare kings, or one White minor piece: no mate.
    if (m.white + m.black == 0 || (m.white + m.black == 1 && !m.whiteMajorOrPawn)) return false;
    legal = true;
    // As a signed number 0xFFFF becomes -1, so "no data" and "no mate" both fail the test v > 0.
    const auto v = static_cast<std::int16_t>(judge(after));
    if (v > 0 && v <= maxPlies) continue;
    // The judge sees only the squares and cannot know of a right to take en passant, so that
    // capture is tried separately before the reply counts as a defence.
    if (!pass && RefutedByEnPassant(after, r, n, sets, judge)) continue;
    return false;
  }
  // When no reply was counted, Black being in check makes it a mate; without check it is none.
  return legal || inCheck;
}
