/*
 * Judges a Black move on a chess board by the men and squares around it. The public routines are
 * independent of one another and share only the board, whose last move and parent position tell
 * which squares were vacated and what was captured. Attack tests and exchange lists supply the
 * facts, which are then weighed by figure rank or value. The score routine lifts the White king
 * for one query and puts it back before going on.
 */
#include "predicates/king_zone_coverage.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/scorer_predicate_services.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr std::uint8_t kMinorRankWithoutHeavies = 3;
constexpr std::uint8_t kQueenThreatRank = 5;
constexpr std::uint8_t kCheapAttackerLimit = 6;

// Squares are gathered as bits of a 64-bit mask, so one met on two walks counts once. Squares more
// than a king step from the centre are walked over but not recorded.
struct TZoneWalk {
  const TChessboard* board;
  int centre;
  std::uint64_t visited = 0;

  void Visit(int s) {
    if (KingDistance(s, centre) <= 1) visited |= 1ull << s;
  }
  // From the start (included) along the step to the edge, stopping after
  // the first occupied square.
  void Walk(int file, int rank, int fs, int rs) {
    for (int f = file, r = rank; OnBoard(f, r); f += fs, r += rs) {
      const int s = SquareAt(f, r);
      Visit(s);
      if (board->m_ucSquares[s] != EMPTY) return;
      // A zero step would stay on the same square, so an empty one would loop forever without this
      // return.
      if (fs == 0 && rs == 0) return;
    }
  }
};

int CountBits(std::uint64_t bits) { return __builtin_popcountll(bits); }

}  // namespace

std::uint8_t CountKingZoneSquaresCoveredByMan(const TChessboard* board, int centre, int square) {
  const TFigureCode man = board->m_ucSquares[square];
  const int cf = FileOf(centre), cr = RankOf(centre), mf = FileOf(square), mr = RankOf(square);
  TZoneWalk walk{board, centre};
  if ((man & KIND_ROOK) != 0) {
    // A file at most one away from the centre's crosses the zone. With the centre on g8, a rook on
    // g1 and g2 to g7 empty, the walk records g7 and g8. On equal ranks the man already stands in
    // the zone and its own square counts.
    if (Abs(mf - cf) <= 1) {
      const int s = Sign(cr - mr);
      if (s == 0)
        walk.Visit(square);
      else
        walk.Walk(mf, mr + s, 0, s);
    }
    if (Abs(mr - cr) <= 1) {
      const int s = Sign(cf - mf);
      if (s == 0)
        walk.Visit(square);
      else
        walk.Walk(mf + s, mr, s, 0);
    }
  }
  if ((man & KIND_BISHOP) != 0) {
    const int fs = Sign(cf - mf), rs = Sign(cr - mr);
    // A diagonal of this slope crosses the zone when file minus rank differs by at most 2. For a
    // bishop on e2 and the centre on e4 that is 3 against 1, so f3 is recorded.
    if (Abs((mf - mr) - (cf - cr)) <= 2) {
      // A zero sign borrows the other to keep the step diagonal: from e2 toward e4, (0, 1) becomes
      // (1, 1) here and (-1, 1) in the other branch.
      const int f = fs != 0 ? fs : rs, r = rs != 0 ? rs : fs;
      if (f != 0 || r != 0) walk.Walk(mf + f, mr + r, f, r);
    }
    if (Abs((mf + mr) - (cf + cr)) <= 2) {
      const int f = fs != 0 ? fs : -rs, r = rs != 0 ? rs : -fs;
      if (f != 0 || r != 0) walk.Walk(mf + f, mr + r, f, r);
    }
  }
  return static_cast<std::uint8_t>(CountBits(walk.visited));
}

std::int8_t ScoreThreatenedMenOnSquares(TChessboard* board, std::uint8_t count, const std::uint8_t* squares,
                                        const std::uint8_t* flags, std::uint8_t extra) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  const bool noHeavies = c[FC_WHITE_ROOKS] + c[FC_BLACK_ROOKS] + c[FC_WHITE_QUEENS] + c[FC_BLACK_QUEENS] + extra == 0;
  const int wk = board->WhiteKingSquare();
  const bool inCheck = board->m_cWhiteKingChecker != CHECKER_NONE;
  int lost = 0, guarded = 0;
  const auto raise = [](int& value, int r) {
    if (r > value) value = r;
  };
  for (int i = 0; i < count; ++i) {
    const int s = squares[i];
    const TFigureCode man = board->m_ucSquares[s];
    if (s == board->m_LastMove.m_ucFrom || man == EMPTY) continue;
    int r = FigureRankByType[KindOf(man)];
    if (r == 2 && noHeavies) r = kMinorRankWithoutHeavies;
    const int f = FileOf(s), rk = RankOf(s);
    // In check only men next to the White king are judged, and the flags are ignored. The king is
    // lifted so that a Black line mover looking through his square still counts as a defender.
    if (inCheck) {
      if (KingDistance(wk, s) != 1) continue;
      const TFigureCode king = board->m_ucSquares[wk];
      board->m_ucSquares[wk] = EMPTY;
      std::uint8_t guard;
      const bool defended = FindBlackDefenderOfSquare(board, f, rk, &guard) != 0;
      board->m_ucSquares[wk] = king;
      if (!defended) raise(lost, r);
      continue;
    }
    // A flagged man counts only when a White pawn covers it, or when it is a queen that a direct,
    // unpinned man of value below 6 attacks; otherwise it adds nothing, not even to guarded.
    if (flags[i] != 0) {
      if (IsSquareCoveredByWhitePawn(board, f, rk)) {
        raise(lost, r);
      } else if (man == BLACK_QUEEN) {
        TAttackerList list;
        const std::uint8_t n = ListWhiteAttackersForExchange(board, f, rk, list);
        for (int j = 0; j < n; ++j)
          if (list[j] < ATTACKER_PINNED &&
              FigureValueByType[KindOf(board->m_ucSquares[list[j]])] < kCheapAttackerLimit) {
            raise(lost, kQueenThreatRank);
            break;
          }
      }
    } else if (IsSquareAttackedByBlack(board, f, rk)) {
      raise(guarded, r);
    } else {
      raise(lost, r);
    }
  }
  if (lost == 0) return static_cast<std::int8_t>(-guarded);
  // With lost 3 and guarded 5 the result is -2; with lost 5 and guarded 3 it is 5.
  return static_cast<std::int8_t>(guarded > lost ? lost - guarded : lost);
}

std::uint8_t CollectLinesOpenedByLastMove(TChessboard* board, std::uint8_t* squares, std::uint8_t* sliders) {
  const TMove last = board->m_LastMove;
  std::uint8_t n = ListBlackMenWonThroughVacatedSquare(board, last.m_ucFrom, squares, sliders);
  const TChessboard* parent = board->m_pParent;
  const int to = last.m_ucTo;
  // A pawn that changed file onto a square empty in the parent captured en passant. Black moves
  // down the board, so the taken pawn stood on to + 8: for e4 to d3, on d4. Its results are
  // appended, so both arrays need room for the two lists.
  if (parent != nullptr && board->m_ucSquares[to] == BLACK_PAWN && FileOf(last.m_ucFrom) != FileOf(to) &&
      parent->m_ucSquares[to] == EMPTY)
    n = static_cast<std::uint8_t>(n + ListBlackMenWonThroughVacatedSquare(board, to + 8, squares + n, sliders + n));
  return n;
}

namespace {

constexpr int kDiagonalSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr int kLineSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kKnightSteps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};

bool IsEmptyAt(const TChessboard* board, int f, int r) {
  return OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == EMPTY;
}

int CountEscapes(const TChessboard* board, int s) {
  const TFigureCode man = board->m_ucSquares[s];
  const int f = FileOf(s), r = RankOf(s);
  int n = 0;
  // A line counts as a way out only when its first two squares are both empty, so a single free
  // square or a capture does not count.
  const auto twoSteps = [&](int fs, int rs) {
    if (IsEmptyAt(board, f + fs, r + rs) && IsEmptyAt(board, f + 2 * fs, r + 2 * rs)) ++n;
  };
  switch (man) {
    case BLACK_BISHOP:
      for (const auto& step : kDiagonalSteps) twoSteps(step[0], step[1]);
      break;
    case BLACK_ROOK:
      for (const auto& step : kLineSteps) twoSteps(step[0], step[1]);
      break;
    case BLACK_QUEEN:
      for (int fs = -1; fs <= 1; ++fs)
        for (int rs = -1; rs <= 1; ++rs)
          if (fs != 0 || rs != 0) twoSteps(fs, rs);
      break;
    case BLACK_KNIGHT:
      for (const auto& step : kKnightSteps)
        if (OnBoard(f + step[0], r + step[1]) && !IsBlack(board->m_ucSquares[SquareAt(f + step[0], r + step[1])])) ++n;
      break;
    default:
      break;
  }
  return n;
}

bool IsCheapLoss(const TChessboard* board, TMove move) {
  const int to = move.m_ucTo;
  const int f = FileOf(to), r = RankOf(to);
  // A White pawn's capture is a loss even if Black guards the square; any other attack counts only
  // when Black does not. Pawns never stand on rank index 0, hence the bound.
  if (r > 1) {
    for (const int side : {-1, 1})
      if (OnBoard(f + side, r - 1) && board->m_ucSquares[SquareAt(f + side, r - 1)] == WHITE_PAWN) return true;
  }
  return IsSquareAttackedByWhite(board, f, r) && !IsSquareAttackedByBlack(board, f, r);
}

bool HasGoodSquareOnRays(const TChessboard* board, TMove move, int value, const int (&steps)[4][2]) {
  const int to = move.m_ucTo;
  for (const auto& step : steps) {
    const int f0 = FileOf(to) + step[0], r0 = RankOf(to) + step[1];
    if (OnBoard(f0, r0) && SquareAt(f0, r0) == move.m_ucFrom) continue;
    for (int f = f0, r = r0; OnBoard(f, r); f += step[0], r += step[1]) {
      const TFigureCode man = board->m_ucSquares[SquareAt(f, r)];
      if (IsBlack(man)) break;
      if (IsWhite(man) && FigureValueByType[KindOf(man)] >= value) return true;
      if (!IsSquareCoveredByWhitePawn(board, f, r)) {
        if (!IsSquareAttackedByWhite(board, f, r)) return true;
        TAttackerList list;
        // The moved piece has a clear line to this square and can itself be one entry, so a second
        // one is needed to back it up.
        if (ListBlackAttackersForExchange(board, f, r, list) > 1) return true;
      }
      if (man != EMPTY) break;
    }
  }
  return false;
}

}  // namespace

bool IsMovedBlackPieceConfined(TChessboard* board, TMove move) {
  const int to = move.m_ucTo;
  const TFigureCode man = board->m_ucSquares[to];
  if (CountEscapes(board, to) >= 2) return false;
  const TChessboard* parent = board->m_pParent;
  const TFigureCode taken = parent != nullptr ? parent->m_ucSquares[to] : EMPTY;
  // Taking a man worth 3 or more skips the cheap-loss test, so a piece that can be taken back at
  // once is still examined.
  if (FigureValueByType[KindOf(taken)] < 3 && IsCheapLoss(board, move)) return false;
  const int value = FigureValueByType[KindOf(man)];
  if ((man & KIND_ROOK) != 0 && KindOf(man) != KIND_KNIGHT && HasGoodSquareOnRays(board, move, value, kLineSteps))
    return true;
  if ((man & KIND_BISHOP) != 0 && KindOf(man) != KIND_KNIGHT && HasGoodSquareOnRays(board, move, value, kDiagonalSteps))
    return true;
  return false;
}

bool CanBlackKnightSafelyAttackSquare(TChessboard* board, int square) {
  const int wf = board->m_cWhiteKingFile, wr = board->m_cWhiteKingRank;
  const int steps = Abs(FileOf(square) - wf) + Abs(RankOf(square) - wr);
  // The knight must land a jump away from both the king and the square. Two jumps change file plus
  // rank by an even total of at most 6, so other distances are rejected early: king g1 and c1 give
  // 4, with e2 between them.
  if ((steps & 1) != 0 || steps > 6 || (board->m_ucSquares[square] & KIND_KNIGHT) != 0) return false;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != BLACK_KNIGHT) continue;
    TMove checks[8];
    const std::uint8_t n = ListBlackKnightChecks(board, FileOf(s), RankOf(s), checks);
    for (int i = 0; i < n; ++i) {
      const int d = checks[i].m_ucTo;
      if (board_geometry::IsKnightJump(d, square) && !IsSquareAttackedByWhite(board, FileOf(d), RankOf(d))) return true;
    }
  }
  return false;
}
