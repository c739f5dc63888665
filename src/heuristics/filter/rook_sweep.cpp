/*
 * Finds a Black pawn that White's first listed rook can win, either straight away or after one
 * sideways move to the pawn's file. FindRookSweepMove collects the lowest pawn of each file, and
 * PawnTestAccepts decides whether taking one is worthwhile, falling back on a mate or mate-threat
 * test with the rook placed on the pawn's square. A sideways move must also survive
 * IsBlackRookSweepRefutable. The sign of the result tells the two cases apart: minus the pawn's
 * square for a direct capture, the plain square after a sideways move, 0 for none. Rook slot 0
 * must be filled before the pawn tests run, because they read and temporarily change it.
 */
#include "heuristics/filter/rook_sweep.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/heuristics_entry_calls.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/filter/reply_check_stand_ins.h"
#include "predicates/capture_safety.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_reach_services.h"
#include "predicates/threat_moves.h"
#include "predicates/white_checking_moves.h"
#include "search/mate_in_one.h"
#include "search/mate_in_one_special_rules.h"
#include "search/mate_in_two_by_checks.h"

namespace {

using board_geometry::Sign;

bool IsBlackPawnOn(const TChessboard* b, int f, int r) {
  return OnBoard(f, r) && IsBlackPawnCode(b->m_ucSquares[SquareAt(f, r)]);
}
bool IsAttackedByBlack(const TChessboard* b, int s) { return IsSquareAttackedByBlack(b, FileOf(s), RankOf(s)); }

// The Black pawn of the lowest square after `after` (square order), 255 none.
int NextBlackPawn(const TChessboard* b, int after) {
  for (int s = after + 1; s < 64; ++s)
    if (IsBlackPawnCode(b->m_ucSquares[s])) return s;
  return NO_SQUARE;
}

// Both end squares are left out: from 0 to 24 it looks at 8 and 16. The squares must share a rank,
// file or diagonal, or the walk never meets c.
bool OpenBetween(const TChessboard* b, int a, int c) {
  const int sf = Sign(FileOf(c) - FileOf(a)), sr = Sign(RankOf(c) - RankOf(a));
  for (int f = FileOf(a) + sf, r = RankOf(a) + sr; SquareAt(f, r) != c; f += sf, r += sr)
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  return true;
}

// The rook stands on the pawn's square for the threat test.
class TRookOnPawn {
 public:
  // Expects rook to be the square held in rook slot 0, since that slot is redirected to the pawn's
  // square. Figure counts and the checker fields are not touched, so code using the edited board
  // must set a check itself.
  TRookOnPawn(TChessboard* b, int rook, int pawn)
      : m_pBoard(b),
        m_iRook(rook),
        m_iPawn(pawn),
        m_Pawn(b->m_ucSquares[pawn]),
        m_Rook(b->m_ucSquares[rook]),
        m_ucSlot(b->m_ucWhiteRooks[0]) {
    b->m_ucSquares[pawn] = WHITE_ROOK;
    b->m_ucSquares[rook] = EMPTY;
    b->m_ucWhiteRooks[0] = static_cast<std::uint8_t>(pawn);
  }
  ~TRookOnPawn() {
    m_pBoard->m_ucSquares[m_iPawn] = m_Pawn;
    m_pBoard->m_ucSquares[m_iRook] = m_Rook;
    m_pBoard->m_ucWhiteRooks[0] = m_ucSlot;
  }
  // A copy would restore the board a second time, possibly over later changes.
  TRookOnPawn(const TRookOnPawn&) = delete;
  TRookOnPawn& operator=(const TRookOnPawn&) = delete;

 private:
  TChessboard* m_pBoard;
  int m_iRook, m_iPawn;
  TFigureCode m_Pawn, m_Rook;
  std::uint8_t m_ucSlot;
};

// Steps 5 to 10 of the pawn test.
bool ThreatPartAccepts(TChessboard* b, int p, int rook) {
  const int king = b->BlackKingSquare();
  // With Black to move and already in check the capture is accepted at once; a White king in check
  // refuses it.
  if (!b->IsWhiteToMove() && b->m_cBlackKingChecker != CHECKER_NONE) return true;
  if (b->m_cWhiteKingChecker != CHECKER_NONE) return false;
  // Stays in force until the function returns, so the child boards below are made from the
  // position with the rook on the pawn's square, and each return path puts the board back.
  const TRookOnPawn edit(b, rook, p);
  // Step 8: the capture checks.
  if ((FileOf(p) == FileOf(king) || RankOf(p) == RankOf(king)) && OpenBetween(b, p, king)) {
    TChessboard* pass = CopyIntoChildSlot(b);
    if (pass == nullptr) return false;
    if (b->IsWhiteToMove()) MakeWhiteNullMove(pass);
    // Has to follow the null move, which overwrites this field with the parent's checker.
    pass->m_cBlackKingChecker = static_cast<std::int8_t>(p);
    // A checking capture is settled here: it counts only as mate, and the threat search below is
    // not tried.
    return !BlackHasLegalMove(pass);
  }
  // Step 9: a threat of mate that holds.
  TChessboard* white = b;
  // The threat list needs White to move, so with Black to move a Black pass is made first.
  if (!b->IsWhiteToMove()) {
    white = MakeBlackPassOnChildSlot(b);
    if (white == nullptr) return false;
  }
  TMove threats[MAX_MOVES];
  const int n = ListThreatMoves(white, threats);
  for (int i = 0; i < n; ++i) {
    const int t = threats[i].m_ucTo;
    // A threat move is dropped when Black can safely move to its target square.
    if (CanBlackMoveToSquareSafely(white, FileOf(t), RankOf(t))) continue;
    TChessboard* after = CopyIntoChildSlot(white);
    if (after == nullptr) return false;
    TMove move = threats[i];
    if (MakeWhiteMove(after, move) == MAKE_MOVE_REFUSED) continue;
    // Every Black reply must allow a mate in one, and no Black move to the threat's square may
    // avoid it.
    if (!AllBlackRepliesAllowMateInOne(after) || CanBlackEscapeMateInOneOnSquare(after, t)) continue;
    // A threat without check must also mate if Black simply passes.
    if (after->m_cBlackKingChecker == CHECKER_NONE && !IsWhiteMateInOneAfterBlackPass(after)) continue;
    // The mating square comes from the shared search line, not from a return value, so this read
    // has to stay behind the mate tests.
    const int mate = StateOf(after).m_Line.m_MatingMove.m_ucTo;
    if (!CanBlackCoverSquareAfterMove(after, mate, t)) return true;
  }
  return false;
}

// The pawn test of a target pawn p for the rook on `rook`.
bool PawnTestAccepts(TChessboard* b, int p, int rook) {
  const int pf = FileOf(p), pr = RankOf(p);
  const int kf = b->m_cBlackKingFile;
  // Step 1: the lowest other pawn near promotion.
  int lowest = NextBlackPawn(b, -1);
  // The target pawn itself does not count, so the next one in square order is taken.
  if (lowest == p) lowest = NextBlackPawn(b, p);
  // Squares below 16 include the second rank: another pawn that close to promotion makes White
  // prove a mate or a threat.
  if (lowest != NO_SQUARE && lowest < 16) return ThreatPartAccepts(b, p, rook);
  // Steps 2 and 3: a neighbour pawn on the second rank.
  for (const int df : {-1, 1}) {
    const int f = pf + df;
    if (f < 0 || f > 7 || !IsBlackPawnOn(b, f, 1) || IsWhite(b->m_ucSquares[SquareAt(f, 0)])) continue;
    if (IsSquareAttackedByBlack(b, f, 2)) return ThreatPartAccepts(b, p, rook);
    const int next = lowest != NO_SQUARE ? NextBlackPawn(b, lowest) : NO_SQUARE;
    if (next != NO_SQUARE && next < 24) return ThreatPartAccepts(b, p, rook);
  }
  // Step 4: the pawn's rank towards the king's file.
  if (pf == kf) return true;
  // Walks the pawn's rank up to, but not onto, the king's file: a pawn on file 2 and a king on
  // file 6 means files 3, 4 and 5 are examined.
  const int s = Sign(kf - pf);
  int men = 0, man = NO_SQUARE;
  for (int f = pf + s; f != kf; f += s)
    if (b->m_ucSquares[SquareAt(f, pr)] != EMPTY) {
      ++men;
      man = SquareAt(f, pr);
    }
  // An empty stretch is accepted, and so is one holding a single Black man that Black does not
  // guard.
  if (men == 0 || (men == 1 && IsBlack(b->m_ucSquares[man]) && !IsAttackedByBlack(b, man))) return true;
  if (!HasBlackPromotionCaptureThreat(b, pf)) return true;
  return ThreatPartAccepts(b, p, rook);
}

// Step 2 of the refutation: the man's move brings it to bear on a.
bool BearsOnPawn(const TChessboard* b, TMove m, int a) {
  // The move has not been made yet, so the mover is read from its origin square.
  const TFigureCode c = b->m_ucSquares[m.m_ucFrom];
  const int t = m.m_ucTo;
  const int df = std::abs(FileOf(t) - FileOf(a)), dr = std::abs(RankOf(t) - RankOf(a));
  // Both are false when t equals a, and one of them must hold before OpenBetween may be called.
  const bool diagonal = df == dr && df != 0, straight = (df == 0) != (dr == 0);
  switch (c) {
    case BLACK_KING:
      return KingDistance(t, a) == 1;
    case BLACK_PAWN:
    case BLACK_CAPTURE_ONLY_PAWN:
      // Black pawns capture downwards, so the pawn must land one rank above a on a neighbouring
      // file: for a = 27 that is 34 or 36.
      return RankOf(t) == RankOf(a) + 1 && df == 1;
    case BLACK_BISHOP:
      return diagonal && OpenBetween(b, t, a);
    case BLACK_ROOK:
      return straight && OpenBetween(b, t, a);
    case BLACK_QUEEN:
      return (diagonal || straight) && OpenBetween(b, t, a);
    case BLACK_KNIGHT:
      return df * df + dr * dr == 5;
    default:
      return false;
  }
}

// The discovery test: the man's leaving its square opens a Black slider's
// line onto a.
bool OpensLineOnPawn(const TChessboard* b, TMove m, int a) {
  const int from = m.m_ucFrom;
  const int df = FileOf(from) - FileOf(a), dr = RankOf(from) - RankOf(a);
  // The man must stand on an open line from a, or its leaving cannot uncover anything.
  if (!(df == 0 || dr == 0 || std::abs(df) == std::abs(dr)) || from == a || !OpenBetween(b, a, from)) return false;
  const int sf = Sign(df), sr = Sign(dr);
  // Goes on past the man, away from a, to the first figure behind it. With a on d4 and the man on
  // d6, a Black rook on d8 is found.
  for (int f = FileOf(from) + sf, r = RankOf(from) + sr; OnBoard(f, r); f += sf, r += sr) {
    const TFigureCode c = b->m_ucSquares[SquareAt(f, r)];
    if (c == EMPTY) continue;
    if (!IsBlack(c) || KindOf(c) == KIND_KING || KindOf(c) == KIND_PAWN) return false;
    // The kind bit asked for follows the direction: bishop on a diagonal, rook on a rank or file.
    return (c & (sf != 0 && sr != 0 ? KIND_BISHOP : KIND_ROOK)) != 0;
  }
  return false;
}

}  // namespace

// Passes for White by recording a king move onto its own square. At least one ply must be left,
// because the count is lowered without a test and then used as an index.
bool MakeWhiteNullMove(TChessboard* copy) {
  const int king = copy->WhiteKingSquare();
  copy->m_LastMove = MakeMove(king, king);
  --copy->m_usPliesLeft;
  StateOf(copy).m_Line.m_usPlyMaxValues[copy->m_usPliesLeft] = 0;
  // A pass cannot change whether Black is in check, so the parent's checker is carried over.
  if (copy->m_pParent != nullptr) copy->m_cBlackKingChecker = copy->m_pParent->m_cBlackKingChecker;
  return true;
}

bool IsWhiteMateInOneAfterBlackPass(TChessboard* board) {
  TChessboard* pass = MakeBlackPassOnChildSlot(board);
  return pass != nullptr && FindMateInOneMoveSpecialRules<true>(pass);
}

bool CanBlackEscapeMateInOneOnSquare(TChessboard* board, int square) {
  TMove moves[MAX_MOVES];
  const int n = ListBlackMenReachingSquare(board, FileOf(square), RankOf(square), moves, NO_SQUARE);
  // Black escapes when, after one of these moves, White no longer has a mate in one.
  return SomeListedBlackMoveEscapes(board, moves, n, [](TChessboard* child) { return !IsWhiteMateInOne(child); });
}

// Asks whether a Black reply guards the mating square, at once or with the same man's next move.
// True makes ThreatPartAccepts drop the threat.
bool CanBlackCoverSquareAfterMove(TChessboard* board, int mateSquare, int threatSquare) {
  TMove moves[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, moves);
  for (int i = 0; i < n; ++i) {
    if (moves[i].m_ucTo == threatSquare) return false;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    const std::uint8_t made = MakeBlackMove(child, move, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    // A doubtful move counts as a defence, so doubt goes against White.
    if (made == MAKE_MOVE_DOUBTFUL) return true;
    std::uint8_t guard;
    if (mateSquare < 64 && FindUnpinnedBlackAttacker(child, FileOf(mateSquare), RankOf(mateSquare), &guard))
      return true;
    TChessboard* pass = CopyIntoChildSlot(child);
    if (pass == nullptr || mateSquare > 63) continue;
    // White passes so that the man just moved can be tested for a second move, onto the mating
    // square.
    MakeWhiteNullMove(pass);
    TMove reach[MAX_MOVES];
    if (CanManReachSquare(pass, moves[i].m_ucTo, mateSquare, reach) != 0) return true;
  }
  return false;
}

// The lowest pawn, or the next one if the lowest stands on the given file, must be below square
// 24, so on the third rank or lower.
bool HasBlackPromotionCaptureThreat(const TChessboard* board, int file) {
  int lowest = NextBlackPawn(board, -1);
  if (lowest != NO_SQUARE && FileOf(lowest) == file) lowest = NextBlackPawn(board, lowest);
  if (lowest == NO_SQUARE || lowest >= 24) return false;
  for (int i = 0; i < 8; ++i) {
    // Square i on the first rank matters only with a Black pawn on a neighbouring file of the
    // second rank: a pawn on c2 brings in b1 and d1. Files -1 and 8 are turned away inside
    // IsBlackPawnOn.
    if (!IsBlackPawnOn(board, i - 1, 1) && !IsBlackPawnOn(board, i + 1, 1)) continue;
    std::uint8_t capturer;
    if (FindUnpinnedBlackAttacker(board, i, 0, &capturer)) return true;
  }
  return false;
}

bool IsBlackRookSweepRefutable(TChessboard* board, int pawnSquare) {
  for (const int s : board_geometry::kAllSquares) {
    if (s == pawnSquare || !IsBlack(board->m_ucSquares[s])) continue;
    TMove moves[FIGURE_MOVE_ROOM];
    const int n = GenerateBlackFigureMoves(board, s, moves);
    // Queen moves are kept only when they bear on the pawn directly; the discovery test is for the
    // other men.
    const bool queen = board->m_ucSquares[s] == BLACK_QUEEN;
    // Only the moves that bear on the pawn, or open a line onto it, are tried.
    int bearing = 0;
    // Packs the kept moves to the front of the same array; bearing never passes i, so no unread
    // move is overwritten.
    for (int i = 0; i < n; ++i)
      if (BearsOnPawn(board, moves[i], pawnSquare) || (!queen && OpensLineOnPawn(board, moves[i], pawnSquare)))
        moves[bearing++] = moves[i];
    // The geometric filter only proposes moves. A refutation must really attack the pawn once
    // made, not lose the moved man for free, and leave White no mate in two by checks.
    if (SomeListedBlackMoveEscapes(board, moves, bearing, [pawnSquare](TChessboard* child) {
          return IsAttackedByBlack(child, pawnSquare) && !IsLastMovedFigureCapturableForFree(child) &&
                 !IsWhiteMateInTwoByChecks(child);
        }))
      return true;
  }
  return false;
}

std::uint8_t FindRookPawnCaptureSquare(TChessboard* board, int q) {
  if (board->m_ucFigureCounts[FC_WHITE_ROOKS] == 0) return 0;
  // Climbs the file from the square above q to the seventh rank, and the first man met decides.
  // Results start at 8, which leaves 0 free to mean none.
  for (int s = q + 8; s <= 55; s += 8) {
    const TFigureCode c = board->m_ucSquares[s];
    if (c == EMPTY) continue;
    // Must be a plain BLACK_PAWN that Black does not guard; a capture-only pawn ends the scan like
    // another blocker.
    if (c != BLACK_PAWN || IsAttackedByBlack(board, s)) return 0;
    return PawnTestAccepts(board, s, board->m_ucWhiteRooks[0]) ? static_cast<std::uint8_t>(s) : 0;
  }
  return 0;
}

std::int8_t FindRookSweepMove(TChessboard* board) {
  // Step 1: the first rook.
  if (board->m_ucFigureCounts[FC_WHITE_ROOKS] == 0) return 0;
  // Without valid lists slot 0 may be stale, so it is refilled from the board; NO_SQUARE remains
  // when no rook is found and ends the search below.
  if (!board->m_bWhiteListsValid) {
    board->m_ucWhiteRooks[0] = NO_SQUARE;
    for (const int s : board_geometry::kAllSquares)
      if (board->m_ucSquares[s] == WHITE_ROOK) {
        board->m_ucWhiteRooks[0] = static_cast<std::uint8_t>(s);
        break;
      }
  }
  const int rook = board->m_ucWhiteRooks[0];
  if (rook > 63) return 0;
  // Step 2: the lowest Black pawn of each file, in square order.
  int pawns[8];
  int n = 0;
  std::uint8_t files = 0;
  // Going up in square order keeps the lowest pawn of each file: pawns on 17, 28 and 33 give 17
  // and 28, as 33 shares file 1 with 17.
  for (int s = 8; s <= 55; ++s)
    if (board->m_ucSquares[s] == BLACK_PAWN && !(files & (1 << FileOf(s)))) {
      files = static_cast<std::uint8_t>(files | (1 << FileOf(s)));
      pawns[n++] = s;
    }
  // Gives up without a pawn, or when two files have pawns on the second rank.
  if (n == 0 || (n >= 2 && pawns[1] <= 15)) return 0;
  // The list ascends, so a first pawn above 15 means no listed pawn is on the second rank.
  const bool firstHigh = pawns[0] > 15;
  // Step 3: straight up the rook's own file.
  for (int i = 1; i < n; ++i) {
    // Each file has at most one entry, so a failure on the rook's file leaves the loop and step 4
    // takes over.
    const int p = pawns[i];
    if (FileOf(p) != FileOf(rook)) continue;
    if (!firstHigh || IsAttackedByBlack(board, p) || !PawnTestAccepts(board, p, rook)) break;
    if (board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
      TChessboard* child = CopyIntoChildSlot(board);
      if (child == nullptr) break;
      TMove move = MakeMove(rook, p);
      if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) break;
      TMove replies[MAX_MOVES];
      const int k = ListBlackRepliesOfSide(child, replies);
      // Under this heuristic the capture is made on a child board and stands only if scoring
      // Black's replies gives the verdict Kept.
      if (ScoreBlackReplies<TReplyScorerForm::Full, false>(child, k, replies).m_Verdict != TReplyVerdict::Kept) break;
    }
    return static_cast<std::int8_t>(-p);
  }
  // Step 4: by one sideways move.
  for (int i = 0; i < n; ++i) {
    // With a pawn on the second rank only that first pawn is tried.
    if (i > 0 && !firstHigh) return 0;
    const int m = pawns[i];
    if (IsAttackedByBlack(board, m) || !PawnTestAccepts(board, m, rook)) continue;
    if (FileOf(rook) == FileOf(m) || RankOf(rook) == RankOf(m)) {
      // No sideways move is needed here, so a pawn found up the rook's own file is returned with
      // the minus sign.
      const std::uint8_t r = FindRookPawnCaptureSquare(board, rook);
      if (r != 0) return static_cast<std::int8_t>(-r);
      continue;
    }
    // The corner square joins the rook's rank to the pawn's file: a rook on 0 and a pawn on 36
    // give c = 4, from which the upward scan reaches 36.
    const int c = SquareAt(FileOf(m), RankOf(rook));
    // The way from the rook to c and on to the pawn must be empty, and c itself unguarded.
    // OpenBetween skips c, hence the separate test for a White man there.
    if (!OpenBetween(board, c, m) || !OpenBetween(board, c, rook) || IsAttackedByBlack(board, c) ||
        IsWhite(board->m_ucSquares[c]))
      continue;
    const std::uint8_t r = FindRookPawnCaptureSquare(board, c);
    if (r == 0) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return 0;
    TMove move = MakeMove(rook, c);
    // The refutation test needs the position after the sideways move, so the move is made on the
    // child first.
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED || IsBlackRookSweepRefutable(child, m)) continue;
    return static_cast<std::int8_t>(r);
  }
  return 0;
}
