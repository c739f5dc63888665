/*
 * Finds White moves that may check the Black king by working from the king's square, and tries
 * them on the child slot when a definite answer is needed. For one man, a routine chosen by its
 * kind writes the direct candidates through a TCandidateWriter; AppendDiscoveredCandidates then
 * adds moves that uncover a slider behind it, and moves found both ways are kept once. The
 * geometry relies on the Black king not being in check already. Candidates need not be legal:
 * AnyWhiteFigureCheck makes each on a fresh copy and lets MakeWhiteMove and the checker field
 * decide. With Black to move, that trial runs on the board after a Black pass.
 */
#include "predicates/white_checking_moves.h"

#include <cassert>

#include "board/board_geometry.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/move_list_writer.h"
#include "board/search_context.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// Every square strictly between a and b (on one file, rank or diagonal) is
// empty, the square `ignored` counting as empty.
bool IsOpenBetween(const TChessboard* board, int a, int b, int ignored = -1) {
  // a and b must share a file, rank or diagonal; otherwise the walk may miss b and run off the
  // board. From a1 (0) to d4 (27) the step is 9, and squares 9 and 18 are read. Neighbouring
  // squares give true, as nothing lies between them.
  const int fileStep = Sign(FileOf(b) - FileOf(a));
  const int rankStep = Sign(RankOf(b) - RankOf(a));
  const int step = 8 * rankStep + fileStep;
  for (int s = a + step; s != b; s += step)
    if (s != ignored && board->m_ucSquares[s] != EMPTY) return false;
  return true;
}

using board_geometry::OnOneDiagonal;

using board_geometry::OnOneFileOrRank;

// The first man met from `from` in the direction away from `towards`; -1 at the edge.
int FirstManBehind(const TChessboard* board, int from, int towards) {
  return board_geometry::FirstManOnRay(board, FileOf(from), RankOf(from), Sign(FileOf(from) - FileOf(towards)),
                                       Sign(RankOf(from) - RankOf(towards)));
}

// The square t sees the king from a queen, rook or bishop standing there.
bool SeesKingAs(const TChessboard* board, int t, int k, bool line, bool diagonal, int ignored = -1) {
  if ((line && OnOneFileOrRank(t, k)) || (diagonal && OnOneDiagonal(t, k))) return IsOpenBetween(board, t, k, ignored);
  return false;
}

// Fills a caller's array from index 0; the array needs room for FIGURE_CHECKING_MOVES_CAPACITY
// entries.
class TCandidateWriter {
 public:
  explicit TCandidateWriter(TMove* out) : m_pOut(out) {}
  void Add(int from, int to, int promotion = 0) {
    // One candidate too many stops a build with asserts; without them it is dropped, so the array
    // is not overrun.
    assert(m_iCount < FIGURE_CHECKING_MOVES_CAPACITY);
    if (m_iCount < FIGURE_CHECKING_MOVES_CAPACITY) WriteGeneratedMove(m_pOut, m_iCount, from, to, promotion);
  }
  int Count() const { return m_iCount; }
  TMove* Out() const { return m_pOut; }

 private:
  TMove* m_pOut;
  int m_iCount = 0;
};

// Step 1: castlings whose rook lands on the Black king's file.
void AddKingCandidates(const TChessboard* board, int s, int k, TCandidateWriter& w) {
  // Ordinary king steps can check only by uncovering a slider, so they are left to
  // AppendDiscoveredCandidates. A king in check may not castle; that settles E1, and the tests
  // below need only the squares the king crosses and lands on.
  if (s != E1 || board->m_cWhiteKingChecker >= 0) return;
  const TFigureCode* sq = board->m_ucSquares;
  const int kf = FileOf(k);
  if (kf == FileOf(F1) && sq[F1] == EMPTY && sq[G1] == EMPTY && sq[H1] == WHITE_ROOK && IsOpenBetween(board, F1, k) &&
      AreCastlingMenUnmoved(board, E1, H1) && !IsSquareAttackedByBlack(board, FileOf(G1), 0) &&
      !IsSquareAttackedByBlack(board, FileOf(F1), 0))
    w.Add(E1, G1);
  // B1 must be empty for the rook to pass but may be attacked, since the king does not cross it.
  if (kf == FileOf(D1) && sq[D1] == EMPTY && sq[C1] == EMPTY && sq[B1] == EMPTY && sq[A1] == WHITE_ROOK &&
      IsOpenBetween(board, D1, k) && AreCastlingMenUnmoved(board, E1, A1) &&
      !IsSquareAttackedByBlack(board, FileOf(D1), 0) && !IsSquareAttackedByBlack(board, FileOf(C1), 0))
    w.Add(E1, C1);
}

// The square of the Black pawn that has just made its double step beside
// the pawn on s (rank index 4), or -1.
int DoubleStepBeside(const TChessboard* board, int s) {
  if (RankOf(s) != 4 || board->m_pParent == nullptr) return -1;
  const TMove last = board->m_LastMove;
  const int e = last.m_ucTo;
  // A Black double step lowers the index by 16, as from d7 (51) to d5 (35). The pawn test on e
  // rules out other men that moved the same way.
  if (last.m_ucFrom != e + 16 || board->m_ucSquares[e] != BLACK_PAWN || RankOf(e) != 4) return -1;
  return Abs(FileOf(e) - FileOf(s)) == 1 ? e : -1;
}

// Step 2.4: the promotions on t that check.
void AddPromotionCandidates(const TChessboard* board, int s, int t, int k, TCandidateWriter& w) {
  const int kf = FileOf(k), kr = RankOf(k), tf = FileOf(t);
  const bool push = t == s + 8;
  bool rookLine = false;
  // A king on the last rank is met along that rank, any other king along t's file, where a pushed
  // pawn's old square counts as empty. Pawn e7 to e8 with the king on e5: e7 is ignored and only
  // e6 must be empty.
  if (kr == 7)
    rookLine = IsOpenBetween(board, k, t);
  else if (kf == tf)
    rookLine = IsOpenBetween(board, k, t, push ? s : -1);
  bool bishopLine = false;
  if (Abs(kf - tf) == 7 - kr && kr != 7) {
    // A capture's diagonal through s: the pawn's square is left empty.
    const bool throughS = (t == s + 9 && kf < FileOf(s)) || (t == s + 7 && kf > FileOf(s));
    // Pawn d7 takes on e8 with the king on b5: three files and three ranks apart, so one diagonal.
    // The pawn vacates d7, which leaves only c6 to be empty.
    bishopLine = IsOpenBetween(board, k, t, throughS ? s : -1);
  }
  if (rookLine || bishopLine) w.Add(s, t, KIND_QUEEN);
  if (rookLine) w.Add(s, t, KIND_ROOK);
  if (bishopLine) w.Add(s, t, KIND_BISHOP);
  // A product of 2 means one file and two ranks or two files and one rank, a knight's leap from t.
  if (Abs(kf - tf) * (7 - kr) == 2) w.Add(s, t, KIND_KNIGHT);
}

// The rank gap selects the branch: two ranks for a single step or capture, three from the second
// rank for a double step. A seventh-rank pawn has no rank two above it, so promotions never
// compete with the first branch. Moves that merely uncover a slider behind the pawn are left to
// AppendDiscoveredCandidates.
void AddPawnCandidates(const TChessboard* board, int s, int k, TCandidateWriter& w) {
  const TFigureCode* sq = board->m_ucSquares;
  const int f = FileOf(s), r = RankOf(s), kf = FileOf(k), kr = RankOf(k);
  const int e = DoubleStepBeside(board, s);

  // Step 2.1: en passant that opens a rank or a diagonal through the taken pawn.
  if (e >= 0 && (kr == RankOf(e) || OnOneDiagonal(k, e))) {
    // The file through e is left out because the capturing pawn lands on e + 8 and closes it
    // again. The walk starts at the king and passes over e and s, as both pawns leave their
    // squares. King h5, White pawn e5, Black pawn d5, rook a5: the walk reaches a5 and lists e5 to
    // d6.
    const int fileStep = Sign(FileOf(e) - kf), rankStep = Sign(RankOf(e) - kr);
    for (int cf = kf + fileStep, cr = kr + rankStep; OnBoard(cf, cr); cf += fileStep, cr += rankStep) {
      const int c = SquareAt(cf, cr);
      if (c == e || c == s || sq[c] == EMPTY) continue;
      const TFigureCode mask = rankStep == 0 ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
      if ((sq[c] & mask) == mask) w.Add(s, e + 8);
      break;
    }
  }

  if (kr == r + 2) {
    // Step 2.2: a pawn two ranks below the king: a push or a capture (en passant too) onto a square that attacks it.
    if (Abs(kf - f) == 1 && sq[s + 8] == EMPTY) {
      // No capture needs a look after this: with the king one file aside, a capture lands either
      // directly below it or two files away, and attacks it from neither.
      w.Add(s, s + 8);
      return;
    }
    if (kf == f) {
      // The file tests stop the index from wrapping: from the a-file, s + 7 is the h-file square
      // of the same rank.
      if (f > 0 && IsBlack(sq[s + 7])) w.Add(s, s + 7);
      if (f < 7 && IsBlack(sq[s + 9])) w.Add(s, s + 9);
    } else if (Abs(kf - f) == 2) {
      // The pawn must land on the file between them: pawn c4 and king e6 give d5.
      const int t = SquareAt((f + kf) / 2, r + 1);
      if (IsBlack(sq[t])) w.Add(s, t);
    }
    // The landing square of an en passant capture is empty, so the IsBlack tests above miss it.
    // Landing on file f + 1 attacks files f and f + 2.
    if (e == s + 1 && (kf == f || kf == f + 2)) w.Add(s, s + 9);
    if (e == s - 1 && (kf == f || kf == f - 2)) w.Add(s, s + 7);
  } else if (r == 1 && kr == 4) {
    // Step 2.3: a double step that lands attacking the king.
    if (Abs(kf - f) == 1 && sq[s + 8] == EMPTY && sq[s + 16] == EMPTY) w.Add(s, s + 16);
  } else if (r == 6) {
    // Step 2.4: the promotions of a seventh-rank pawn.
    if (sq[s + 8] == EMPTY) AddPromotionCandidates(board, s, s + 8, k, w);
    if (f < 7 && IsBlack(sq[s + 9])) AddPromotionCandidates(board, s, s + 9, k, w);
    if (f > 0 && IsBlack(sq[s + 7])) AddPromotionCandidates(board, s, s + 7, k, w);
  }
}

// Step 3 (diagonal) and step 4 (line): a slider on the king's line takes the
// first man when it is Black and the rest of the line is open.
bool AddCaptureOnKingLine(const TChessboard* board, int s, int k, TCandidateWriter& w) {
  // s and k must share a line. Only taking the first man can open it: bishop b2, Black pawn d4 and
  // king g7 give b2 takes d4 when e5 and f6 are empty. If the first man is the king itself,
  // nothing is added.
  const int c = board_geometry::FirstManOnRay(board, FileOf(s), RankOf(s), Sign(FileOf(k) - FileOf(s)),
                                              Sign(RankOf(k) - RankOf(s)));
  if (c >= 0 && c != k && IsBlack(board->m_ucSquares[c]) && IsOpenBetween(board, c, k)) w.Add(s, c);
  return true;
}

// Each of the bishop's two diagonals crosses a diagonal of the king at one point, so there are at
// most two candidates, and both lie towards the king along the longer distance. Bishop c1 and king
// e7 are two files and six ranks apart, so both walks go up the board and find a3 and g5.
void AddBishopCandidates(const TChessboard* board, int s, int k, TCandidateWriter& w) {
  if (SquareColor(s) != SquareColor(k)) return;
  if (OnOneDiagonal(s, k)) {
    AddCaptureOnKingLine(board, s, k, w);
    return;
  }
  const int f = FileOf(s), r = RankOf(s);
  const int dx = FileOf(k) - f, dy = RankOf(k) - r;
  int steps[2][2];
  if (Abs(dx) > Abs(dy)) {
    steps[0][0] = steps[1][0] = Sign(dx);
    steps[0][1] = -1;
    steps[1][1] = 1;
  } else {
    steps[0][1] = steps[1][1] = Sign(dy);
    steps[0][0] = -1;
    steps[1][0] = 1;
  }
  for (const auto& step : steps) {
    for (int cf = f + step[0], cr = r + step[1]; OnBoard(cf, cr); cf += step[0], cr += step[1]) {
      const int t = SquareAt(cf, cr);
      const TFigureCode code = board->m_ucSquares[t];
      if (IsWhite(code)) break;
      if (OnOneDiagonal(t, k)) {
        if (IsOpenBetween(board, t, k)) w.Add(s, t);
        // A ray meets the king's diagonals only once, so the walk ends here even when the way on
        // to the king is blocked.
        break;
      }
      if (code != EMPTY) break;
    }
  }
}

// Off the king's lines, only two squares serve: the other corners of the rectangle between rook
// and king. Rook a1 and king h8 give a8 and h1. A corner may hold a Black man, which is captured,
// but both legs must be empty.
void AddRookCandidates(const TChessboard* board, int s, int k, TCandidateWriter& w) {
  if (OnOneFileOrRank(s, k)) {
    AddCaptureOnKingLine(board, s, k, w);
    return;
  }
  for (const int corner : {SquareAt(FileOf(s), RankOf(k)), SquareAt(FileOf(k), RankOf(s))})
    if (!IsWhite(board->m_ucSquares[corner]) && IsOpenBetween(board, s, corner) && IsOpenBetween(board, corner, k))
      w.Add(s, corner);
}

void AddQueenCandidates(const TChessboard* board, int s, int k, TCandidateWriter& w) {
  static constexpr int kDirections[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
  for (const auto& d : kDirections) {
    for (int cf = FileOf(s) + d[0], cr = RankOf(s) + d[1]; OnBoard(cf, cr); cf += d[0], cr += d[1]) {
      const int t = SquareAt(cf, cr);
      const TFigureCode code = board->m_ucSquares[t];
      if (IsWhite(code)) break;
      // The queen's old square needs no ignoring: if it lay between t and the king, the queen
      // would already be on the king's line, and that line is blocked by another man.
      if (SeesKingAs(board, t, k, true, true)) w.Add(s, t);
      if (code != EMPTY) break;
    }
  }
}

// The distance to the king selects the squares a knight's move from both. Knight d4 and king e7
// are one file and three ranks apart, which gives f5 and c6. Distances without a branch have no
// such square and leave n at 0.
void AddKnightCandidates(const TChessboard* board, int s, int k, TCandidateWriter& w) {
  const int f = FileOf(s), r = RankOf(s);
  const int dx = FileOf(k) - f, dy = RankOf(k) - r;
  const int sx = Sign(dx), sy = Sign(dy), ax = Abs(dx), ay = Abs(dy);
  int squares[2][2];
  int n = 0;
  const auto put = [&](int ff, int rr) {
    squares[n][0] = ff;
    squares[n][1] = rr;
    ++n;
  };
  if (ax == 0 && ay == 2) {
    put(f + 2, r + sy), put(f - 2, r + sy);
  } else if (ax == 2 && ay == 0) {
    put(f + sx, r + 2), put(f + sx, r - 2);
  } else if (ax == 1 && ay == 1) {
    put(f + 2 * sx, r - sy), put(f - sx, r + 2 * sy);
  } else if (ax == 0 && ay == 4) {
    put(f + 1, r + 2 * sy), put(f - 1, r + 2 * sy);
  } else if (ax == 4 && ay == 0) {
    put(f + 2 * sx, r + 1), put(f + 2 * sx, r - 1);
  } else if (ax == 1 && ay == 3) {
    put(f + 2 * sx, r + sy), put(f - sx, r + 2 * sy);
  } else if (ax == 3 && ay == 1) {
    put(f + 2 * sx, r - sy), put(f + sx, r + 2 * sy);
  } else if (ax == 3 && ay == 3) {
    put(f + sx, r + 2 * sy), put(f + 2 * sx, r + sy);
  } else if (ax == 2 && ay == 4) {
    put(f + sx, r + 2 * sy);
  } else if (ax == 4 && ay == 2) {
    put(f + 2 * sx, r + sy);
  }
  for (int i = 0; i < n; ++i) {
    // A branch can name squares off the board, so the coordinates are tested before SquareAt joins
    // them.
    if (!OnBoard(squares[i][0], squares[i][1])) continue;
    const int t = SquareAt(squares[i][0], squares[i][1]);
    if (!IsWhite(board->m_ucSquares[t])) w.Add(s, t);
  }
}

// Whether the move keeps its man on the line through s and k.
bool StaysOnLine(int s, int k, int to) {
  if (FileOf(s) == FileOf(k)) return FileOf(to) == FileOf(k);
  if (RankOf(s) == RankOf(k)) return RankOf(to) == RankOf(k);
  // Both tests are needed: a square may share a diagonal with k that is not the one through s.
  return OnOneDiagonal(to, k) && OnOneDiagonal(to, s);
}

// Step 8: the man's moves off its line to the king, when a White slider of
// the line's kind stands behind it. Returns the number appended at out.
int AppendDiscoveredCandidates(const TChessboard* board, int s, int k, TFigureCode code, TMove* out) {
  const bool diagonal = OnOneDiagonal(s, k);
  if (!diagonal && !OnOneFileOrRank(s, k)) return 0;
  const std::uint8_t kind = KindOf(code);
  // On an open line such a man would be giving check itself, so it hides nothing.
  if (kind == KIND_QUEEN || kind == (diagonal ? KIND_BISHOP : KIND_ROOK)) return 0;
  // King e8, knight e5 and rook e1 qualify when the squares between them are empty: the man sees
  // the king, and the slider is the first man behind him.
  if (!IsOpenBetween(board, s, k)) return 0;
  const int behind = FirstManBehind(board, s, k);
  const TFigureCode mask = diagonal ? WHITE_BISHOP_OR_QUEEN : WHITE_ROOK_OR_QUEEN;
  if (behind < 0 || (board->m_ucSquares[behind] & mask) != mask) return 0;
  const int f = FileOf(s), r = RankOf(s);
  switch (kind) {
    case KIND_KING:
      return AppendWhiteKingMovesOffKingLine(board, f, r, out);
    case KIND_PAWN: {
      // In check the pawn generator gives its evasions, which may keep the
      // pawn on the line; such a move uncovers nothing.
      TMove moves[16];
      const int n = AppendWhitePawnMovesOffKingLine(board, f, r, moves);
      int kept = 0;
      for (int i = 0; i < n; ++i)
        if (!StaysOnLine(s, k, moves[i].m_ucTo)) out[kept++] = moves[i];
      return kept;
    }
    // Here a rook stands on a diagonal and a bishop on a file or rank; neither they nor a knight
    // can land on that line again, so their moves need no StaysOnLine filter.
    case KIND_ROOK:
      return AppendWhiteRookMoves(board, s, out);
    case KIND_BISHOP:
      return AppendWhiteBishopMoves(board, s, out);
    case KIND_KNIGHT:
      return AppendWhiteKnightMoves(board, f, r, out);
    default:
      return 0;
  }
}

}  // namespace

std::uint8_t AppendWhiteFigureCheckingMoves(const TChessboard* board, int square, TMove* out) {
  const TFigureCode code = board->m_ucSquares[square];
  if (!IsWhite(code)) return 0;
  const int k = board->BlackKingSquare();
  TCandidateWriter w(out);
  switch (code) {
    case WHITE_KING:
      AddKingCandidates(board, square, k, w);
      break;
    case WHITE_PAWN:
      AddPawnCandidates(board, square, k, w);
      break;
    case WHITE_BISHOP:
      AddBishopCandidates(board, square, k, w);
      break;
    case WHITE_ROOK:
      AddRookCandidates(board, square, k, w);
      break;
    case WHITE_QUEEN:
      AddQueenCandidates(board, square, k, w);
      break;
    case WHITE_KNIGHT:
      AddKnightCandidates(board, square, k, w);
      break;
    default:
      break;
  }
  // Fixed before anything is appended, so the duplicate search below covers the direct candidates
  // alone.
  const int direct = w.Count();

  // Step 9: discovered candidates not already listed as direct ones.
  TMove discovered[32];
  const int n = AppendDiscoveredCandidates(board, square, k, code, discovered);
  int count = direct;
  for (int i = 0; i < n; ++i) {
    bool listed = false;
    // A move can be in both lists, as when a knight lands attacking the king and also uncovers a
    // rook.
    for (int j = 0; j < direct && !listed; ++j) listed = MovesEqual(out[j], discovered[i]);
    if (listed) continue;
    assert(count < FIGURE_CHECKING_MOVES_CAPACITY);
    if (count >= FIGURE_CHECKING_MOVES_CAPACITY) break;
    out[count].m_ucFrom = discovered[i].m_ucFrom;
    out[count].m_ucTo = discovered[i].m_ucTo;
    out[count].m_ucPromotion = discovered[i].m_ucPromotion;
    ++count;
  }
  return static_cast<std::uint8_t>(count);
}

std::uint8_t GenerateWhiteCheckingMoves(const TChessboard* board, TMove* out) {
  int count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    // Each man gets its own buffer because AppendWhiteFigureCheckingMoves writes from index 0 and
    // would overwrite the moves of earlier men.
    TMove moves[FIGURE_CHECKING_MOVES_CAPACITY];
    const int n = AppendWhiteFigureCheckingMoves(board, s, moves);
    for (int i = 0; i < n; ++i) {
      assert(count < MAX_MOVES);
      if (count >= MAX_MOVES) return static_cast<std::uint8_t>(count);
      WriteGeneratedMove(out, count, moves[i].m_ucFrom, moves[i].m_ucTo, moves[i].m_ucPromotion);
    }
  }
  return static_cast<std::uint8_t>(count);
}

TChessboard* MakeBlackPassOnChildSlot(TChessboard* board) {
  // Tested before the child slot is touched, so these two refusals leave its contents alone.
  if (board->m_cBlackKingChecker >= 0 || board->m_usPliesLeft == 0) return nullptr;
  TChessboard* pass = ChildSlotOf(board);
  *pass = *board;
  // Has to follow the copy, which brings along the board's own parent.
  pass->m_pParent = board;
  const auto king = static_cast<std::uint8_t>(board->BlackKingSquare());
  // A pass is written as the king moving to the square it stands on.
  TMove null = MakeMove(king, king);
  if (MakeBlackMove(pass, null, true) != MAKE_MOVE_MADE) return nullptr;
  return pass;
}

bool CanFigureGiveCheck(TChessboard* node, int square) {
  TChessboard* const board = BoardWithWhiteToMove(node);
  return board != nullptr && AnyWhiteFigureCheck(board, square);
}

bool AnyWhiteFigureCheck(TChessboard* board, int square, bool (*holds)(TChessboard* child, TMove move)) {
  TMove moves[FIGURE_CHECKING_MOVES_CAPACITY];
  const int n = AppendWhiteFigureCheckingMoves(board, square, moves);
  for (int i = 0; i < n; ++i) {
    // Each trial starts from a new copy, as the one before may have left its move on the slot.
    // When the answer is true and holds is nullptr, the slot keeps the checking position.
    TChessboard* child = ChildSlotOf(board);
    *child = *board;
    child->m_pParent = board;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED || child->m_cBlackKingChecker < 0) continue;
    // holds receives the candidate as listed, not the copy that was handed to make-move.
    if (holds == nullptr || holds(child, moves[i])) return true;
  }
  return false;
}
