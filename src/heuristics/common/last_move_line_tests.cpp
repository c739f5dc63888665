/*
 * Answers three questions about lines on a board whose last move is already made: does the moved
 * man pin a White man, did it uncover a slider of its own side, and can White bring a new guard to
 * a square in one move. The guard question scans the White men; each one not frozen by a pin gets
 * a reach test for its kind and then, queens apart, a test for uncovering a slider behind it. The
 * pin question uses that scan to choose between its grades 1 and 2. No candidate move is played:
 * reach is worked out from geometry with the man still on its old square, and PinAllows filters
 * the directions.
 */
#include "heuristics/common/last_move_line_tests.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/knight_tables.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "heuristics/common/can_white_move_to_square.h"
#include "heuristics/common/white_king_and_attack_tests.h"
#include "predicates/defender_search.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_pin_freeze.h"
#include "predicates/white_slider_rays.h"

namespace {

using board_geometry::AreAligned;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

using board_geometry::Abs;
// White codes carry the bit 0x40, Black codes are 0x80 or more, and an empty square is neither.
bool IsWhiteCode(TFigureCode c) { return (c & 0x40) != 0; }
// All bits of the mask must be present, so a mask of the bits that rook and queen share accepts
// either of them.
bool Matches(TFigureCode c, TFigureCode mask) { return (c & mask) == mask; }

// The move of x in direction (dx, dy) keeps a pin of x to the White king.
bool PinAllows(const TChessboard* board, int x, int dx, int dy) {
  const int k = board->WhiteKingSquare();
  if (!AreAligned(x, k) || x == k) return true;
  // Two directions are parallel when their cross products agree, so the man stays on the king's
  // line, towards or away from it. King e1 and man e3: step (0, 1) gives 0 == 0 and is allowed,
  // step (1, 1) gives 2 against 0. The step need not be of unit length. The costlier pin test runs
  // only for steps off the line.
  if (dx * (RankOf(x) - RankOf(k)) == dy * (FileOf(x) - FileOf(k))) return true;
  return !IsPinnedToWhiteKing(board, FileOf(x), RankOf(x));
}

bool SeesAlongLine(const TChessboard* board, int s, int t, bool diagonalOnly, bool orthogonalOnly) {
  // A man that lands on t itself counts as seeing it.
  if (s == t) return true;
  const int df = Abs(FileOf(s) - FileOf(t)), dr = Abs(RankOf(s) - RankOf(t));
  const bool diagonal = df == dr, orthogonal = df == 0 || dr == 0;
  if (diagonalOnly && !diagonal) return false;
  if (orthogonalOnly && !orthogonal) return false;
  return (diagonal || orthogonal) && IsWalkClear(board, s, t);
}

// A queen or bishop slides to a square from which it sees t.
bool SliderReaches(const TChessboard* board, int x, int t, bool diagonals, bool orthogonals) {
  for (int fs = -1; fs <= 1; ++fs)
    for (int rs = -1; rs <= 1; ++rs) {
      if (fs == 0 && rs == 0) continue;
      const bool diagonal = fs != 0 && rs != 0;
      if ((diagonal && !diagonals) || (!diagonal && !orthogonals)) continue;
      if (!PinAllows(board, x, fs, rs)) continue;
      for (int f = FileOf(x) + fs, r = RankOf(x) + rs; OnBoard(f, r); f += fs, r += rs) {
        const int s = SquareAt(f, r);
        const TFigureCode c = board->m_ucSquares[s];
        // A White man ends the ray before its square is tried. A Black man ends it after, because
        // the slider can take there and look on from that square.
        if (IsWhiteCode(c)) break;
        // The bishop may look only along diagonals, the queen along both kinds of line. The slider
        // still stands on x, so a line that runs back through x counts as blocked.
        if (SeesAlongLine(board, s, t, diagonals && !orthogonals, false)) return true;
        if (c != EMPTY) break;
      }
    }
  return false;
}

bool RookReaches(const TChessboard* board, int x, int t) {
  const TFigureCode* sq = board->m_ucSquares;
  if (FileOf(x) == FileOf(t) || RankOf(x) == RankOf(t)) {
    // The caller must have ruled out x == t, which has no direction to step in.
    const int step = board_geometry::LineFromTo(x, t).step;
    int between = 0, last = -1;
    for (int s = x + step; s != t; s += step)
      if (sq[s] != EMPTY) ++between, last = s;
    // With nothing between, the rook already guards t and adds no guard. With exactly one Black
    // man between, it takes that man and sees t: rook a1, Black man a5, t on a8.
    return between == 1 && sq[last] >= 0x80 &&
           PinAllows(board, x, Sign(FileOf(t) - FileOf(x)), Sign(RankOf(t) - RankOf(x)));
  }
  // Off t's file and rank, a rook can turn towards t on two squares only. From a1 to d5 they are
  // d1 and a5. The corner may hold a Black man to take, but not a White one.
  const int corners[2] = {SquareAt(FileOf(t), RankOf(x)), SquareAt(FileOf(x), RankOf(t))};
  for (int i = 0; i < 2; ++i) {
    const int c = corners[i];
    const int dx = Sign(FileOf(c) - FileOf(x)), dy = Sign(RankOf(c) - RankOf(x));
    if (PinAllows(board, x, dx, dy) && IsWalkClear(board, x, c) && IsWalkClear(board, c, t) && !IsWhiteCode(sq[c]))
      return true;
  }
  return false;
}

bool KnightReaches(const TChessboard* board, int x, int t) {
  return SomeKnightJumpAttacking(x, t, [&](int s) {
    // A knight's jump is never parallel to a line through the king, so PinAllows refuses a pinned
    // knight each jump.
    return !IsWhiteCode(board->m_ucSquares[s]) && PinAllows(board, x, FileOf(s) - FileOf(x), RankOf(s) - RankOf(x));
  });
}

bool PawnReaches(const TChessboard* board, int p, int t) {
  const TFigureCode* sq = board->m_ucSquares;
  const int delta = FileOf(t) - FileOf(p);
  const auto allowed = [&](int to) { return PinAllows(board, p, FileOf(to) - FileOf(p), RankOf(to) - RankOf(p)); };
  // A pawn starts on rank 1 or higher, stands on 2 or higher after its move and so guards rank 3
  // or higher.
  if (RankOf(t) >= 3 && Abs(delta) <= 2) {
    // Two files away, the pawn takes towards t: from d4 it takes on e5 and guards f6.
    if (Abs(delta) == 2 && RankOf(t) == RankOf(p) + 2) {
      const int s = SquareAt((FileOf(p) + FileOf(t)) / 2, RankOf(p) + 1);
      if (sq[s] >= 0x80 && allowed(s)) return true;
    }
    // One file away a push is enough: d4 to d5 guards e6.
    if (Abs(delta) == 1 && RankOf(t) == RankOf(p) + 2 && sq[p + 8] == EMPTY && allowed(p + 8)) return true;
    // The double push from the second rank: d2 to d4 guards e5, and both squares ahead must be
    // empty.
    if (Abs(delta) == 1 && RankOf(p) == 1 && RankOf(t) == 4 && sq[p + 8] == EMPTY && sq[p + 16] == EMPTY &&
        allowed(p + 16))
      return true;
    // On the same file the pawn takes to one side and guards back: d4 takes e5 and guards d6.
    if (delta == 0 && RankOf(t) == RankOf(p) + 2) {
      if (FileOf(p) > 0 && sq[p + 7] >= 0x80 && allowed(p + 7)) return true;
      if (FileOf(p) < 7 && sq[p + 9] >= 0x80 && allowed(p + 9)) return true;
    }
  }
  // A pawn on the seventh rank can promote and guard t along a line from the new square. A target
  // of -1 lies off the board, and promoting on t itself guards nothing there.
  if (RankOf(p) == 6) {
    const int targets[3] = {p + 8, FileOf(p) > 0 ? p + 7 : -1, FileOf(p) < 7 ? p + 9 : -1};
    for (int i = 0; i < 3; ++i) {
      const int q = targets[i];
      if (q < 0 || q == t) continue;
      if (i == 0 ? sq[q] != EMPTY : sq[q] < 0x80) continue;
      // The pawn's old square is passed along because it is vacated by the promotion and must not
      // block the line.
      if (allowed(q) &&
          IsPathClearIgnoringSquare(board, FileOf(p), RankOf(p), FileOf(q), RankOf(q), FileOf(t), RankOf(t)))
        return true;
    }
  }
  return false;
}

// The man steps off the line and uncovers a White slider behind it onto t.
bool DiscoveredGuard(TChessboard* board, int x, int t) {
  const TFigureCode code = board->m_ucSquares[x];
  const std::uint8_t* c = board->m_ucFigureCounts;
  const bool diagonalLine = AreAligned(x, t) && Abs(FileOf(x) - FileOf(t)) == Abs(RankOf(x) - RankOf(t));
  const bool orthogonalLine = FileOf(x) == FileOf(t) || RankOf(x) == RankOf(t);
  if (!IsWalkClear(board, x, t)) return false;
  // The direction leads from t to x and on beyond it, where the hidden slider must stand. With t
  // on e5 and x on e3 the search goes on to e2 and e1.
  const int fs = Sign(FileOf(x) - FileOf(t)), rs = Sign(RankOf(x) - RankOf(t));
  // A single step is enough to try: a rook's step always leaves a diagonal and a bishop's step
  // always leaves a file or rank.
  const auto stepAside = [&](bool diagonal) {
    for (int a = -1; a <= 1; ++a)
      for (int b = -1; b <= 1; ++b) {
        if ((a == 0 && b == 0) || ((a != 0 && b != 0) != diagonal)) continue;
        const int f = FileOf(x) + a, r = RankOf(x) + b;
        if (OnBoard(f, r) && !IsWhiteCode(board->m_ucSquares[SquareAt(f, r)]) && PinAllows(board, x, a, b)) return true;
      }
    return false;
  };
  if (code == WHITE_ROOK) {
    // On a file or rank with a clear way the rook guards t already, so only a diagonal behind it
    // can add a guard.
    if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] == 0 || !diagonalLine || orthogonalLine) return false;
    const int behind = FirstManOnRay(board, FileOf(x), RankOf(x), fs, rs);
    return behind >= 0 && Matches(board->m_ucSquares[behind], WHITE_BISHOP_OR_QUEEN) && stepAside(false);
  }
  if (code == WHITE_BISHOP) {
    if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] == 0 || !orthogonalLine) return false;
    const int behind = FirstManOnRay(board, FileOf(x), RankOf(x), fs, rs);
    return behind >= 0 && Matches(board->m_ucSquares[behind], WHITE_ROOK_OR_QUEEN) && stepAside(true);
  }
  if (code != WHITE_KNIGHT && code != WHITE_PAWN) return false;
  TMove moves[32];
  if (orthogonalLine) {
    if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] == 0 ||
        !IsWhiteOrthogonalSliderOnRay(board, FileOf(x), RankOf(x), fs, rs))
      return false;
    const int n = GenerateWhiteFigureMoves(board, x, moves);
    for (int i = 0; i < n; ++i) {
      const int to = moves[i].m_ucTo;
      // A pawn pushed from e3 to e4 still blocks the e-file before e5, so the move must change the
      // file, or the rank on a rank line.
      const bool leaves = FileOf(x) == FileOf(t) ? FileOf(to) != FileOf(x) : RankOf(to) != RankOf(x);
      if (leaves && PinAllows(board, x, FileOf(to) - FileOf(x), RankOf(to) - RankOf(x))) return true;
    }
    return false;
  }
  if (!diagonalLine || c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] == 0 ||
      !IsWhiteDiagonalSliderOnRay(board, FileOf(x), RankOf(x), fs, rs))
    return false;
  const int n = GenerateWhiteFigureMoves(board, x, moves);
  for (int i = 0; i < n; ++i) {
    const int to = moves[i].m_ucTo;
    // On a diagonal only a landing square between x and t keeps the line blocked; other moves open
    // it.
    if (!IsSquareBetween(to, x, t) && PinAllows(board, x, FileOf(to) - FileOf(x), RankOf(to) - RankOf(x))) return true;
  }
  return false;
}

// The pawn moves along its pin or takes its pinner: the frozen test is skipped.
bool PawnSkipsFrozenTest(const TChessboard* board, int p) {
  const TFigureCode* sq = board->m_ucSquares;
  const int k = board->WhiteKingSquare();
  // A pawn pinned on the file can still push along the pin.
  if (FileOf(p) == FileOf(k) && p + 8 < 64 && sq[p + 8] == EMPTY) return true;
  // King e1, pawn d2: a Black man on c3 may be the pinner, and the pawn can take it. With the king
  // on the b-file the pawn stands on the a-file, where no pinner fits behind it; testing this
  // first also keeps p + 7 from wrapping to another rank.
  if (FileOf(k) > 0 && p == k + 7 && (FileOf(k) == 1 || (p + 7 < 64 && sq[p + 7] >= 0x80))) return true;
  if (FileOf(k) < 7 && p == k + 9 && (FileOf(k) == 6 || (p + 9 < 64 && sq[p + 9] >= 0x80))) return true;
  return false;
}

}  // namespace

bool CanWhiteAddDefenderWithoutKing(TChessboard* board, int file, int rank) {
  const int t = SquareAt(file, rank);
  for (const int x : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[x];
    // The man on t cannot guard its own square.
    if (!IsWhiteCode(code) || code == WHITE_KING || x == t) continue;
    const bool skipFrozen = code == WHITE_PAWN && PawnSkipsFrozenTest(board, x);
    if (!skipFrozen && IsWhiteFigureFrozenByPin(board, FileOf(x), RankOf(x))) continue;
    bool reaches = false;
    switch (code) {
      case WHITE_QUEEN:
        // A queen with a clear line to t guards it already, so she has nothing to uncover and
        // skips the last test.
        if (SliderReaches(board, x, t, true, true)) return true;
        continue;
      case WHITE_BISHOP:
        reaches = SliderReaches(board, x, t, true, false);
        break;
      case WHITE_ROOK:
        reaches = RookReaches(board, x, t);
        break;
      case WHITE_KNIGHT:
        reaches = KnightReaches(board, x, t);
        break;
      case WHITE_PAWN:
        reaches = PawnReaches(board, x, t);
        break;
      default:
        break;
    }
    if (reaches || DiscoveredGuard(board, x, t)) return true;
  }
  return false;
}

std::uint8_t TestPinByLastBlackMove(TChessboard* board) {
  const int s = board->m_LastMove.m_ucTo;
  const TFigureCode m = board->m_ucSquares[s];
  const int k = board->WhiteKingSquare();
  if (s == k || !AreAligned(s, k)) return 0;
  const bool orthogonal = FileOf(s) == FileOf(k) || RankOf(s) == RankOf(k);
  // The moved man must be a slider of the kind that works on this line.
  if (!Matches(m, orthogonal ? BLACK_ROOK_OR_QUEEN : BLACK_BISHOP_OR_QUEEN)) return 0;
  const int w = FirstManOnRay(board, FileOf(s), RankOf(s), Sign(FileOf(k) - FileOf(s)), Sign(RankOf(k) - RankOf(s)));
  // Meeting the king first means a check, not a pin.
  if (w < 0 || w == k) return 0;
  const TFigureCode wc = board->m_ucSquares[w];
  if (!IsWhiteCode(wc) || wc == WHITE_PAWN) return 0;
  // A White slider of the line's own kind can still move along the pin, so it is not held.
  if (Matches(wc, orthogonal ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN)) return 0;
  if (!IsWalkClear(board, w, k)) return 0;
  const int wf = FileOf(w), wr = RankOf(w);
  if (IsSquareAttackedByWhiteWithoutKing(board, wf, wr)) return 1;
  const int d = KingDistance(w, k);
  TAttackerList list;
  const int n = ListBlackAttackersWithKing(board, wf, wr, list);
  // The king beside the pinned man can retake against a single attacker. Two steps away with one
  // attacker, CanWhiteMoveToSquare decides; in the remaining cases a man other than the king must
  // be able to come.
  if (d <= 1 && n <= 1) return 1;
  if (d == 2 && n == 1) return CanWhiteMoveToSquare(board, wf, wr) ? 1 : 2;
  return CanWhiteAddDefenderWithoutKing(board, wf, wr) ? 1 : 2;
}

std::uint8_t TestDiscoveredLineFromLastMove(TChessboard* board, int file, int rank) {
  const int from = board->m_LastMove.m_ucFrom;
  const int t = SquareAt(file, rank);
  // Points from (file, rank) to the vacated square. With e8 given and a move from e4 the search
  // runs on over e3, e2 and e1.
  const int e = Sign(FileOf(from) - file), g = Sign(RankOf(from) - rank);
  const int m = FirstManOnRay(board, FileOf(from), RankOf(from), e, g);
  if (m < 0) return NO_SQUARE;
  // The side is read from the man on the to-square, so the move must still stand on the board;
  // either colour works.
  const bool black = board->m_ucSquares[board->m_LastMove.m_ucTo] >= 0x80;
  const TFigureCode mc = board->m_ucSquares[m];
  if ((mc >= 0x80) != black || (!black && !IsWhiteCode(mc))) return NO_SQUARE;
  if (!(mc & (e == 0 || g == 0 ? KIND_ROOK : KIND_BISHOP))) return NO_SQUARE;
  const int king = black ? board->BlackKingSquare() : board->WhiteKingSquare();
  const int n = FileOf(m), l = RankOf(m);
  // A slider pinned to its own king counts only if the vacated square lies on the pin line. The
  // products compare the directions from the slider to that square and to the king.
  if (AreAligned(m, king) && m != king &&
      (n - FileOf(from)) * (l - RankOf(king)) != (l - RankOf(from)) * (n - FileOf(king)) &&
      (black ? IsPinnedToBlackKing(board, n, l) : IsPinnedToWhiteKing(board, n, l)))
    return NO_SQUARE;
  std::uint8_t taker;
  if (black) {
    const TFigureCode saved = board->m_ucSquares[t];
    // With t emptied, a man there neither blocks a guard's line nor counts as a guard. It must be
    // put back before any return.
    board->m_ucSquares[t] = EMPTY;
    const bool guarded = FindUnpinnedBlackAttacker(board, n, l, &taker);
    board->m_ucSquares[t] = saved;
    if (guarded) return static_cast<std::uint8_t>(m);
  } else {
    const TFigureCode saved = board->m_ucSquares[t];
    bool guarded;
    if (saved != EMPTY) {
      LiftFigureFromSquare(board, t);
      guarded = FindUnpinnedWhiteAttacker(board, n, l, &taker);
      PutFigure(board, t, saved);
    } else {
      guarded = FindUnpinnedWhiteAttacker(board, n, l, &taker);
    }
    if (guarded) return static_cast<std::uint8_t>(m);
  }
  // With no other guard, only the slider's own king beside it can protect it, and it can retake
  // only if there is no second enemy attacker.
  if (KingDistance(m, king) > 1) return NO_SQUARE;
  TAttackerList list;
  const int enemies =
      black ? ListWhiteAttackersForExchange(board, n, l, list) : ListBlackAttackersForExchange(board, n, l, list);
  return enemies <= 1 ? static_cast<std::uint8_t>(m) : NO_SQUARE;
}
