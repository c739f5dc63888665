/*
 * Generates moves after which a man, or a slider it uncovers, strikes a target square; one set of
 * rules serves both colours through a side type given as template argument. For a man, AddMan
 * lists the direct approaches by kind of figure, then, if asked, the moves that step off a line in
 * front of a slider. Most moves pass through Add, which drops landings on own men and moves a pin
 * forbids; castling and the discoveries by king, pawn and knight do their own tests and write
 * directly. The functions at the end choose side, buffer size and men.
 */
#include "predicates/square_threat_moves.h"

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/line_rights.h"
#include "board/move_generators.h"
#include "board/move_list_writer.h"
#include "board/pins_and_exposure.h"
#include "board/short_square_list.h"
#include "board/square_attacks.h"
#include "predicates/first_rank_guards.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_pin_freeze.h"
#include "predicates/white_slider_rays.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// What the two sides differ in; the rules are written once for the side
// that moves ("own") against the other ("enemy").
struct TBlackSide {
  static bool Own(TFigureCode c) { return IsBlack(c); }
  static bool Enemy(TFigureCode c) { return IsWhite(c); }
  // Rank index counted from the side's own first rank.
  static int RelativeRank(int square) { return 7 - RankOf(square); }
  // Squares are numbered rank by rank, eight to a rank, so a step down the board is minus 8.
  static constexpr int kForward = -8;
  static constexpr TFigureCode kPawn = BLACK_PAWN, kKing = BLACK_KING, kRook = BLACK_ROOK, kBishop = BLACK_BISHOP;
  static constexpr TFigureCode kRookOrQueen = BLACK_ROOK_OR_QUEEN, kBishopOrQueen = BLACK_BISHOP_OR_QUEEN;
  static constexpr int kKingHome = E8, kShortRook = H8, kLongRook = A8;
  static bool PinAllows(const TChessboard* b, int from, int to) { return PinRuleAllowsBlackMove(b, from, to); }
  static bool EnemyAttacks(const TChessboard* b, int s) { return IsSquareAttackedByWhite(b, FileOf(s), RankOf(s)); }
  static bool EnemyAttacksVacating(TChessboard* b, int s, int vacated) {
    return IsSquareAttackedByWhiteVacating(b, FileOf(s), RankOf(s), vacated);
  }
  static bool InCheck(const TChessboard* b) { return b->m_cBlackKingChecker != CHECKER_NONE; }
  static bool HasRooksOrQueens(const TChessboard* b) {
    return b->m_ucFigureCounts[FC_BLACK_ROOKS] + b->m_ucFigureCounts[FC_BLACK_QUEENS] > 0;
  }
  static bool HasBishopsOrQueens(const TChessboard* b) {
    return b->m_ucFigureCounts[FC_BLACK_BISHOPS] + b->m_ucFigureCounts[FC_BLACK_QUEENS] > 0;
  }
  static bool OrthogonalSliderBehind(const TChessboard* b, int s, int df, int dr) {
    return HasBlackRookOrQueenOnRay(b, FileOf(s), RankOf(s), df, dr);
  }
  static bool DiagonalSliderBehind(const TChessboard* b, int s, int df, int dr) {
    return HasBlackBishopOrQueenOnRay(b, FileOf(s), RankOf(s), df, dr);
  }
  static std::uint8_t FigureMoves(const TChessboard* b, int s, TMove* out) {
    return GenerateBlackFigureMoves(b, s, out);
  }
};

// White's counterpart. TThreatMoves calls these members by name, so whatever it uses has to exist
// in both types with the same meaning.
struct TWhiteSide {
  static bool Own(TFigureCode c) { return IsWhite(c); }
  static bool Enemy(TFigureCode c) { return IsBlack(c); }
  static int RelativeRank(int square) { return RankOf(square); }
  static constexpr int kForward = 8;
  static constexpr TFigureCode kPawn = WHITE_PAWN, kKing = WHITE_KING, kRook = WHITE_ROOK, kBishop = WHITE_BISHOP;
  static constexpr TFigureCode kRookOrQueen = WHITE_ROOK_OR_QUEEN, kBishopOrQueen = WHITE_BISHOP_OR_QUEEN;
  static constexpr int kKingHome = E1, kShortRook = H1, kLongRook = A1;
  static bool PinAllows(const TChessboard* b, int from, int to) { return PinRuleAllowsWhiteMove(b, from, to); }
  static bool EnemyAttacks(const TChessboard* b, int s) { return IsSquareAttackedByBlack(b, FileOf(s), RankOf(s)); }
  static bool EnemyAttacksVacating(TChessboard* b, int s, int vacated) {
    return IsSquareAttackedByBlackOrKingVacating(b, FileOf(s), RankOf(s), vacated);
  }
  static bool InCheck(const TChessboard* b) { return b->m_cWhiteKingChecker != CHECKER_NONE; }
  static bool HasRooksOrQueens(const TChessboard* b) {
    return b->m_ucFigureCounts[FC_WHITE_ROOKS] + b->m_ucFigureCounts[FC_WHITE_QUEENS] > 0;
  }
  static bool HasBishopsOrQueens(const TChessboard* b) {
    return b->m_ucFigureCounts[FC_WHITE_BISHOPS] + b->m_ucFigureCounts[FC_WHITE_QUEENS] > 0;
  }
  static bool OrthogonalSliderBehind(const TChessboard* b, int s, int df, int dr) {
    return IsWhiteOrthogonalSliderOnRay(b, FileOf(s), RankOf(s), df, dr);
  }
  static bool DiagonalSliderBehind(const TChessboard* b, int s, int df, int dr) {
    return IsWhiteDiagonalSliderOnRay(b, FileOf(s), RankOf(s), df, dr);
  }
  static std::uint8_t FigureMoves(const TChessboard* b, int s, TMove* out) {
    return GenerateWhiteFigureMoves(b, s, out);
  }
};

// Every square strictly between a and b (aligned) is empty, `vacated`
// counting as empty and `filled` as occupied.
bool IsLineFree(const TChessboard* b, int a, int b2, int vacated, int filled = -1) {
  // A step of 0 means the squares share no line. The two extra squares let a caller ask about the
  // position after a move without touching the board: after White's short castling, f1 to h1 is
  // shut by `filled` g1, while f1 to a1 passes the `vacated` e1.
  const int step = board_geometry::LineFromTo(a, b2).step;
  if (step == 0) return false;
  for (int s = a + step; s != b2; s += step)
    if (s == filled || (s != vacated && b->m_ucSquares[s] != EMPTY)) return false;
  return true;
}

// A man of the line kinds standing on d strikes the target over free
// squares, the mover's square counting as empty.
bool StrikesFrom(const TChessboard* b, int d, int target, int vacated, bool straight, bool diagonal) {
  // Landing on the target counts as striking it, and is settled before the line test, which needs
  // two different squares.
  if (d == target) return true;
  const std::uint8_t kind = board_geometry::LineKind(d, target);
  if (!((straight && kind == KIND_ROOK) || (diagonal && kind == KIND_BISHOP))) return false;
  return IsLineFree(b, d, target, vacated);
}

// Serves one target and one writer; several men may be asked in turn and their moves collect in
// the same list. It keeps a pointer to the board and a reference to the writer, so both must
// outlive it.
template <class Side>
class TThreatMoves {
 public:
  TThreatMoves(TChessboard* board, int target, TBoundedMoveWriter& out) : m_b(board), m_T(target), m_out(out) {}

  // The man's direct approaches, then (when asked) the moves that uncover a
  // slider of its side behind it.
  void AddMan(int s, bool withDiscoveries = true) {
    const TFigureCode code = m_b->m_ucSquares[s];
    switch (KindOf(code)) {
      case KIND_KING:
        KingApproach(s);
        break;
      case KIND_PAWN:
        // Other pawn codes get no direct approach, yet still go on to the discoveries below.
        if (code == Side::kPawn) PawnApproach(s);
        break;
      case KIND_BISHOP:
        // The bishop's old square counts as empty in the test, so a step back from d4 to e5 still
        // sees a1 through d4.
        Slides(s, false, true, [&](int d) { return StrikesFrom(m_b, d, m_T, s, false, true); });
        break;
      case KIND_ROOK:
        RookApproach(s);
        break;
      case KIND_QUEEN:
        Slides(s, true, true, [&](int d) { return StrikesFrom(m_b, d, m_T, s, true, true); });
        return;  // a queen discovers nothing
      case KIND_KNIGHT:
        KnightApproach(s);
        break;
      default:
        return;
    }
    if (withDiscoveries) Discoveries(s, code);
  }

 private:
  // Attacks on a king's new square are not looked at here; KingApproach tests them before it
  // calls.
  void Add(int from, int to, int promotion = 0) {
    if (!Side::Own(m_b->m_ucSquares[to]) && Side::PinAllows(m_b, from, to)) m_out.Add(from, to, promotion);
  }

  // Every square along the directions of the kinds asked, stopping before an
  // own man and after an enemy one, that `keep` accepts.
  template <class TKeep>
  void Slides(int s, bool straight, bool diagonal, TKeep keep) {
    // Diagonals down-left, up-left, down-right, up-right; then left, right, down, up.
    static constexpr TStep kDiagonals[4] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    static constexpr TStep kStraights[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    if (diagonal)
      for (const TStep& d : kDiagonals) Walk(s, d, keep);
    if (straight)
      for (const TStep& d : kStraights) Walk(s, d, keep);
  }

  template <class TKeep>
  void Walk(int s, TStep d, TKeep keep) {
    for (int f = FileOf(s) + d.df, r = RankOf(s) + d.dr; OnBoard(f, r); f += d.df, r += d.dr) {
      const int to = SquareAt(f, r);
      const TFigureCode code = m_b->m_ucSquares[to];
      if (Side::Own(code)) return;
      // Comes before the stop below, so an enemy man's square is offered as a capture and the walk
      // ends there. The pin is judged square by square inside Add.
      if (keep(to)) Add(s, to);
      if (code != EMPTY) return;
    }
  }

  void KingApproach(int s) {
    if (KingDistance(s, m_T) == 2) {
      TShortSquareList common;
      GetCommonNeighbourSquares(s, m_T, &common);
      // Asked with the king lifted: a step away from a slider along its
      // line stays on an attacked square.
      for (const std::uint8_t c : common)
        if (!Side::Own(m_b->m_ucSquares[c]) && !Side::EnemyAttacksVacating(m_b, c, s)) Add(s, c);
    }
    if (s != Side::kKingHome || Side::InCheck(m_b)) return;
    Castling(s, Side::kShortRook, +1);
    Castling(s, Side::kLongRook, -1);
  }

  // The castling towards the rook on `rookSquare` whose rook, on the square
  // next to the king's, then strikes the target along the home rank or its
  // own file.
  void Castling(int king, int rookSquare, int side) {
    // For White's king on e1 (4), short castling puts the rook on f1 (5) and the king on g1 (6);
    // long castling gives d1 (3) and c1 (2).
    const int rookTo = king + side, kingTo = king + 2 * side;
    const bool onLine = RankOf(m_T) == RankOf(king) || FileOf(m_T) == FileOf(rookTo);
    if (!onLine || m_T == rookTo || m_T == kingTo || m_b->m_ucSquares[rookSquare] != Side::kRook) return;
    // Runs right up to the rook, so on the long side the b-file square must be empty too, though
    // it is not tested for attacks below.
    for (int x = king + side; x != rookSquare; x += side)
      if (m_b->m_ucSquares[x] != EMPTY) return;
    if (Side::EnemyAttacks(m_b, rookTo) || Side::EnemyAttacks(m_b, kingTo)) return;
    if (!AreCastlingMenUnmoved(m_b, king, rookSquare)) return;
    // The king has left its square and stands on its castling square.
    if (IsLineFree(m_b, rookTo, m_T, king, kingTo)) m_out.Add(king, kingTo);
  }

  void PawnApproach(int s) {
    const int sf = FileOf(s), tf = FileOf(m_T);
    const int fileGap = Abs(tf - sf);
    // Ranks are counted from the mover's own side, so a positive rise means forward for both
    // colours. A pawn strikes one rank ahead, hence rise 2 for a single step and 3 for a double
    // one.
    const int rise = Side::RelativeRank(m_T) - Side::RelativeRank(s);
    const int ahead = s + Side::kForward;
    // A pawn on relative rank 1 lands on 2 at the earliest and strikes rank 3 from there, so
    // nearer targets are out of reach for these steps.
    if (Side::RelativeRank(m_T) >= 3 && fileGap <= 2) {
      if (fileGap == 2 && rise == 2) {
        // White pawn c4 and target e6: ahead is c5, one file towards the target gives d5, and a
        // pawn that takes there strikes e6.
        const int mid = ahead + Sign(tf - sf);
        if (Side::Enemy(m_b->m_ucSquares[mid])) Add(s, mid);
      } else if (fileGap == 1 && rise == 2) {
        if (m_b->m_ucSquares[ahead] == EMPTY) Add(s, ahead);
      } else if (fileGap == 1 && rise == 3 && Side::RelativeRank(s) == 1) {
        // White's e2-e4 strikes d5 and f5, a rise of 4 - 1 = 3, and needs both e3 and e4 empty.
        if (m_b->m_ucSquares[ahead] == EMPTY && m_b->m_ucSquares[ahead + Side::kForward] == EMPTY)
          Add(s, ahead + Side::kForward);
      } else if (fileGap == 0 && rise == 2) {
        // White pawn d4 and target d6: a capture on c5 or e5 strikes d6. The board test passes
        // rank 0 as a filler, since just the file can run over the edge here.
        for (const int side : {-1, 1})
          if (OnBoard(sf + side, 0) && Side::Enemy(m_b->m_ucSquares[ahead + side])) Add(s, ahead + side);
      }
    }
    // Promotion is asked apart from the steps above, because the new figure may strike targets far
    // from the pawn.
    if (Side::RelativeRank(s) != 6) return;
    for (const int side : {0, -1, 1}) {
      if (!OnBoard(sf + side, 0)) continue;
      const int p = ahead + side;
      if (side == 0 ? m_b->m_ucSquares[p] != EMPTY : !Side::Enemy(m_b->m_ucSquares[p])) continue;
      TMove promotions[2];
      const int n = MakeCheckingPromotion(m_b, sf, RankOf(s), FileOf(p), RankOf(p), tf, RankOf(m_T), promotions);
      for (int i = 0; i < n; ++i) Add(s, p, promotions[i].m_ucPromotion);
    }
  }

  void RookApproach(int s) {
    if (board_geometry::LineKind(s, m_T) == KIND_ROOK) {
      const int step = board_geometry::LineFromTo(s, m_T).step;
      int between = -1, men = 0;
      for (int x = s + step; x != m_T; x += step)
        if (m_b->m_ucSquares[x] != EMPTY) {
          between = x;
          ++men;
        }
      // A lone enemy man on the line is taken, after which the rook strikes the target. In other
      // cases the corner rules below take over.
      if (men == 1 && Side::Enemy(m_b->m_ucSquares[between])) {
        Add(s, between);
        return;
      }
    }
    // Rook a8 and target d4 give the corners d8 and a4. If rook and target already share a line,
    // one corner is the rook's own square and is skipped, and the other is the target itself, so
    // landing there is what gets tested.
    for (const int corner : {SquareAt(FileOf(m_T), RankOf(s)), SquareAt(FileOf(s), RankOf(m_T))}) {
      if (corner == s || Side::Own(m_b->m_ucSquares[corner])) continue;
      if (IsLineFree(m_b, s, corner, s) && (corner == m_T || IsLineFree(m_b, corner, m_T, s))) Add(s, corner);
    }
  }

  void KnightApproach(int s) {
    const int cls = KnightMoveClassBySquare[s];
    // The jump offsets belong to the class of s and are added without a board test, so the tables
    // must hold just jumps that stay on the board.
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
      const int to = s + KnightMoveOffsetsByClass[cls][i];
      if (board_geometry::IsKnightJump(to, m_T)) Add(s, to);
    }
  }

  // The moves of the man on s that uncover a slider of its side behind it
  // on the open line to the target.
  void Discoveries(int s, TFigureCode code) {
    const std::uint8_t line = board_geometry::LineKind(s, m_T);
    if (line == 0 || !board_geometry::IsAlignedWalkClear(m_b, s, m_T)) return;
    // Points from the target through s and beyond, where the slider has to stand.
    const int df = Sign(FileOf(s) - FileOf(m_T)), dr = Sign(RankOf(s) - RankOf(m_T));
    const bool straight = line == KIND_ROOK;
    const bool behind = straight ? Side::HasRooksOrQueens(m_b) && Side::OrthogonalSliderBehind(m_b, s, df, dr)
                                 : Side::HasBishopsOrQueens(m_b) && Side::DiagonalSliderBehind(m_b, s, df, dr);
    if (!behind) return;
    const std::uint8_t kind = KindOf(code);
    if (kind == KIND_ROOK || kind == KIND_BISHOP) {
      // A rook leaves a diagonal, a bishop a file or rank, with every move.
      if ((kind == KIND_ROOK) == straight) return;
      // The filter accepts all squares, as the move itself does the uncovering; Add still applies
      // the pin.
      Slides(s, kind == KIND_ROOK, kind == KIND_BISHOP, [](int) { return true; });
      return;
    }
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int n = Side::FigureMoves(m_b, s, moves);
    for (int i = 0; i < n; ++i) {
      // On a shared file or rank the move must leave it: with rook e1, pawn e4 and target e8,
      // e4-e5 keeps the rook shut in, while a capture on d5 opens the file.
      const int to = moves[i].m_ucTo;
      const bool leaves =
          straight ? (df == 0 ? FileOf(to) != FileOf(s) : RankOf(to) != RankOf(s)) : !IsSquareBetween(to, s, m_T);
      if (!leaves || Side::Own(m_b->m_ucSquares[to]) || !Side::PinAllows(m_b, s, to)) continue;
      // The king's old square counts as empty, so a step back along a slider's line is still seen
      // as attacked.
      if (kind == KIND_KING && Side::EnemyAttacksVacating(m_b, to, s)) continue;
      m_out.Add(s, to, moves[i].m_ucPromotion);
    }
  }

  TChessboard* m_b;
  int m_T;
  TBoundedMoveWriter& m_out;
};

// A pinned White pawn that still has a move along its pin: on the king's
// file with the square ahead free, or diagonally in front of the king with
// a Black man (its pinner's side) or the edge beyond it.
bool PawnKeepsMoveAlongPin(const TChessboard* b, int s) {
  // No pin is proved here; true just lets the caller pass over its frozen test for this pawn.
  const TFigureCode* sq = b->m_ucSquares;
  const int k = b->WhiteKingSquare();
  if (FileOf(s) == FileOf(k) && s + 8 < 64 && sq[s + 8] == EMPTY) return true;
  // The file tests prevent wrapping: for a king on a1 (0), plus 7 would be h1 (7). For a king on
  // e1 (4), the pawn on d2 is 4 + 7 = 11 and the next square on the diagonal is c3 (18), where a
  // Black man can be taken along the pin.
  if (FileOf(k) > 0 && s == k + 7 && (FileOf(k) == 1 || (s + 7 < 64 && IsBlack(sq[s + 7])))) return true;
  if (FileOf(k) < 7 && s == k + 9 && (FileOf(k) == 6 || (s + 9 < 64 && IsBlack(sq[s + 9])))) return true;
  return false;
}

}  // namespace

// `moves` should have room for BLACK_THREAT_MOVES_CAPACITY entries, the limit given to the writer.
// A `from` without a Black man, or equal to the target, gives 0.
std::uint8_t GenerateBlackMovesThreateningSquare(TChessboard* board, int from, int target, TMove* moves) {
  TBoundedMoveWriter out(moves, BLACK_THREAT_MOVES_CAPACITY);
  if (IsBlack(board->m_ucSquares[from]) && from != target) TThreatMoves<TBlackSide>(board, target, out).AddMan(from);
  return static_cast<std::uint8_t>(out.Count());
}

// Same limits as above, but discoveries are switched off, so a man standing in front of a slider
// counts just for what it strikes itself.
std::uint8_t GenerateBlackMovesApproachingSquare(TChessboard* board, int from, int target, TMove* moves) {
  TBoundedMoveWriter out(moves, BLACK_THREAT_MOVES_CAPACITY);
  if (IsBlack(board->m_ucSquares[from]) && from != target)
    TThreatMoves<TBlackSide>(board, target, out).AddMan(from, false);
  return static_cast<std::uint8_t>(out.Count());
}

std::uint8_t GenerateWhiteMovesGuardingSquare(TChessboard* board, int file, int rank, TMove* moves) {
  const int target = SquareAt(file, rank);
  TBoundedMoveWriter out(moves, MAX_MOVES);
  TThreatMoves<TWhiteSide> threats(board, target, out);
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsWhite(code) || s == target) continue;
    // The king skips the frozen test, and so does a pawn with a move left along its pin. Passing
    // is no promise of a move, since pins are tested again for the landing squares.
    if (code != WHITE_KING && !(code == WHITE_PAWN && PawnKeepsMoveAlongPin(board, s)) &&
        IsWhiteFigureFrozenByPin(board, FileOf(s), RankOf(s)))
      continue;
    threats.AddMan(s);
  }
  return static_cast<std::uint8_t>(out.Count());
}
