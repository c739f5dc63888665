/*
 * Sorts sparse endgames into classes, counting men first and running the costlier attack, pin and
 * move tests on boards that pass. ClassifyEndgame runs the tests in order and stores their answers
 * in the filter call. The pawn race is the shared core: it rests on FindUnstoppableBlackPawn and
 * the Black king's free squares, its 255 opens the split-pawn test, and the capture test runs it
 * again on a child board after a trial capture. Piece counts, king fields and White piece lists
 * are read straight from the board, so they must agree with its squares.
 */
#include "heuristics/filter/endgame_classes.h"

#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/king_zone_counts.h"
#include "predicates/black_mobility.h"
#include "predicates/safe_white_captures.h"
#include "predicates/side_move_lists.h"

namespace {

int WhiteFigures(const std::uint8_t* fc) {
  return fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
}
int BlackFigures(const std::uint8_t* fc) {
  return fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
}

// Pawns count as well as figures, so the result runs from 0 to 8; squares off the board add
// nothing.
int BlackMenAroundKing(const TChessboard* b) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if ((df != 0 || dr != 0) && OnBoard(kf + df, kr + dr) && IsBlack(b->m_ucSquares[SquareAt(kf + df, kr + dr)])) ++n;
  return n;
}

bool IsBlackKingOnEdge(const TChessboard* b) { return b->EdgeDistanceOfBlackKing() == 0; }

int KingsDistance(const TChessboard* b) { return KingDistance(b->WhiteKingSquare(), b->BlackKingSquare()); }

bool HasWhitePawnOnSeventh(const TChessboard* b) {
  for (int s = 48; s < 56; ++s)
    if (b->m_ucSquares[s] == WHITE_PAWN) return true;
  return false;
}

// These counts belong to the search state, not to the board, so the same position can be classed
// differently as the search goes on.
bool AnyKeptBlockedCounts(const TChessboard* b) {
  const std::uint8_t* k = StateOf(b).m_HeuristicLine.m_KeptSelection.m_ucKeptBlockedCountByKind;
  return k[0] != 0 || k[1] != 0 || k[2] != 0 || k[3] != 0;
}

}  // namespace

// The pawn's own file counts too: from file 2, rank 3 the scan covers files 1 to 3 and ranks 4 to
// 6. From rank 6 upwards the inner loop is empty and the answer is false.
bool IsBlackPawnAheadOnNearFiles(const TChessboard* board, int file, int rank) {
  for (int f = std::max(file - 1, 0); f <= std::min(file + 1, 7); ++f)
    for (int r = rank + 1; r <= 6; ++r)
      if (board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN) return true;
  return false;
}

// The first hit is returned, and the first pawn above rank 3 ends the search, so both the answer
// and the early exit need kAllSquares to run upwards by rank.
std::uint8_t FindUnstoppableBlackPawn(TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    const int f = FileOf(s), r = RankOf(s);
    // Step 1: only the pawns of the first four ranks can run here.
    if (r > 3) return NO_SQUARE;
    // Step 2: a pawn pinned to its king stays.
    const bool onKingLine = r == kr || std::abs(f - kf) == std::abs(r - kr);
    // Only pins along a rank or diagonal are asked about, since a pin along the file still lets
    // the pawn push. Pawns on files 0 and 7 skip the test because no pinning man fits beyond them
    // on such a line.
    if (f >= 1 && f <= 6 && onKingLine && IsPinnedToBlackKing(board, f, r)) continue;
    // Step 3: nothing of White's below can stop it.
    if (AreWhiteFiguresBelowSquareFree(board, f, r - 1)) return static_cast<std::uint8_t>(s);
    // Otherwise the pawn may change files by taking an unprotected White pawn and run from there:
    // from square 26 it looks at 17 and 19. The square returned is where the pawn stands now, not
    // where it captures.
    for (const int df : {-1, 1}) {
      if (!OnBoard(f + df, r - 1)) continue;
      const int w = SquareAt(f + df, r - 1);
      if (board->m_ucSquares[w] == WHITE_PAWN && AreWhiteFiguresBelowSquareFree(board, f + df, r - 1) &&
          !IsSquareAttackedByWhite(board, f + df, r - 1))
        return static_cast<std::uint8_t>(s);
    }
  }
  return NO_SQUARE;
}

std::int8_t ClassifyLoneQueen(TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  // Step 1: White's queen alone among its figures.
  if (fc[FC_WHITE_QUEENS] != 1 || fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] != 0) return 0;
  // Step 2: Black keeps more than a minor piece.
  const int s = BlackFigures(fc);
  // Past this block Black has no figure or a single bishop or knight. With more than that the
  // answer can only be -1 or 0, and the stored counts are read first because the mobility and pawn
  // tests cost more.
  if (s != 0 && (s != 1 || fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] != 0)) {
    if (AnyKeptBlockedCounts(board) && CountMobileBlackFigures(board, false) <= 1 &&
        FindUnstoppableBlackPawn(board) != NO_SQUARE)
      return -1;
    return 0;
  }
  // Step 3: the Black king's cover.
  const int n = BlackMenAroundKing(board);
  const int bk = board->BlackKingSquare();
  const bool corner = (FileOf(bk) == 0 || FileOf(bk) == 7) && (RankOf(bk) == 0 || RankOf(bk) == 7);
  // The less room the king has, the fewer own men may stand around it: two away from the edge, one
  // on the edge outside a corner. A king off the edge with three men fails both tests and still
  // gives 1 if White has no pawns, or if the kings are over 3 apart with no White pawn near it or
  // on the seventh.
  if (n <= 2 && !IsBlackKingOnEdge(board)) return 1;
  if (n <= 1 && !corner) return 1;
  if (KingsDistance(board) > 3 && CountWhitePawnsWithinTwoOfBlackKing(board) == 0 && !HasWhitePawnOnSeventh(board))
    return 1;
  if (fc[FC_WHITE_PAWNS] == 0 && !IsBlackKingOnEdge(board) && n <= 3) return 1;
  return 0;
}

std::uint8_t ClassifyBlackPawnRace(TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  // Step 1: Black's pawns against at most two light White figures.
  const int white = WhiteFigures(fc);
  // A single White figure may be of any kind, even a queen; a pair must be two minor pieces.
  if (fc[FC_BLACK_PAWNS] == 0 || BlackFigures(fc) != 0 || white > 2 ||
      (white == 2 && fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS] != 0))
    return 0;
  // Step 2: a White pawn runs too.
  bool running = false;
  // Half the plies plus one is the number of White moves left when White is to move. With 5 plies
  // that is 5 / 2 + 1 = 3, so a pawn on rank 4, three pushes from rank 7, counts as running and
  // one on rank 3 does not.
  for (int s = 0; s < 64 && !running; ++s)
    if (board->m_ucSquares[s] == WHITE_PAWN && !IsBlackPawnAheadOnNearFiles(board, FileOf(s), RankOf(s)) &&
        board->m_usPliesLeft / 2 + 1 >= 7 - RankOf(s))
      running = true;
  // Step 3: how much room the Black king needs.
  int t = 0;
  // t is the number of free squares that is not yet enough: at 0 the king needs one, at 1 it needs
  // two. It rises against a queen, against three White pawns close by, or when two minor pieces, a
  // near king and a pawn just below work together and Black has more than one defender in the
  // zone.
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (fc[FC_WHITE_QUEENS] > 0 || (fc[FC_WHITE_PAWNS] >= 3 && CountWhitePawnsWithinTwoOfBlackKing(board) >= 3)) {
    t = 1;
  } else if (white == 2 && KingsDistance(board) == 2) {
    bool pawnBelow = false;
    for (int f = std::max(kf - 1, 0); f <= std::min(kf + 1, 7); ++f)
      for (int r = std::max(kr - 2, 0); r <= kr - 1; ++r)
        if (board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN) pawnBelow = true;
    if (pawnBelow && CollectBlackDefendersOfBlackKingZone(board, nullptr) > 1) t = 1;
  }
  // Step 4: the Black king's free squares, counted until they exceed t.
  int free = 0;
  // Only free > t is used later, so both loops stop at t + 1 and spare the remaining attack tests.
  // The count is therefore not the king's full number of flights.
  for (int df = -1; df <= 1 && free <= t; ++df)
    for (int dr = -1; dr <= 1 && free <= t; ++dr) {
      const int f = kf + df, r = kr + dr;
      // Black's own men block a square, while a White man does not: if no White man attacks its
      // square, the king could take it.
      if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlack(board->m_ucSquares[SquareAt(f, r)])) continue;
      if (!IsSquareAttackedByWhite(board, f, r)) ++free;
    }
  const std::uint8_t pawn = FindUnstoppableBlackPawn(board);
  const bool runner = pawn != NO_SQUARE && pawn >= 8;
  // Steps 5 and 6.
  if (running) return runner && free > t ? 255 : 0;
  // Without a White runner, lack of room is forgiven when White has one figure and no pawns and
  // the Black king is off the edge. With a White runner the line above makes no such exception.
  if (runner && (free > t || (fc[FC_WHITE_PAWNS] == 0 && white == 1 && !IsBlackKingOnEdge(board)))) return 1;
  return 0;
}

bool AreFreeBlackPawnsFarFromQueen(TChessboard* board) {
  if (HasMobileBlackNonPawnFigure(board)) return false;
  // The queen's square is read without a test of the White lists, so the caller must have checked
  // m_bWhiteListsValid, as IsQueenOnBlackKingDiagonal does.
  const int qf = FileOf(board->m_ucWhiteQueen);
  const int wkf = board->m_cWhiteKingFile;
  std::uint8_t accepted = 0;  // files, as bits
  std::uint8_t seen = 0;
  for (int s = 8; s < 56; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    const int f = FileOf(s), r = RankOf(s);
    // Squares are scanned upwards, so the first pawn met on a file is its lowest one and those
    // behind it are ignored.
    if (seen & (1 << f)) continue;
    seen = static_cast<std::uint8_t>(seen | (1 << f));
    // An accepted neighbour may lie on either side, because the scan goes rank by rank and not
    // file by file. This comes before the blocked test, so even a blocked pawn beside an accepted
    // file gives false.
    if ((f > 0 && (accepted & (1 << (f - 1)))) || (f < 7 && (accepted & (1 << (f + 1))))) return false;
    const TFigureCode below = board->m_ucSquares[s - 8];
    // A pawn stopped by a Black man or the White king is no runner: it is passed over and its file
    // is not marked as accepted.
    if (IsBlack(below) || below == WHITE_KING) continue;
    const int dq = std::abs(f - qf);
    // The nearer the queen's file, the higher the pawn must still stand: two files away it needs
    // rank 5 or more, five files away rank 2 is enough.
    if (dq <= 1 || std::abs(f - wkf) == 1 || r < 7 - dq) return false;
    accepted = static_cast<std::uint8_t>(accepted | (1 << f));
  }
  return true;
}

bool IsQueenOnBlackKingDiagonal(TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  // Step 1: king and queen against a side with a bishop.
  if (fc[FC_WHITE_QUEENS] != 1 ||
      fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] + fc[FC_WHITE_PAWNS] != 0 ||
      !board->m_bWhiteListsValid || board->m_cWhiteKingChecker != CHECKER_NONE || fc[FC_BLACK_BISHOPS] == 0)
    return false;
  // Step 2: the Black king on a rook file, the queen below it on that file.
  const int bk = board->BlackKingSquare(), q = board->m_ucWhiteQueen;
  const int kf = FileOf(bk);
  if ((kf != 0 && kf != 7) || FileOf(q) != kf || RankOf(q) < RankOf(bk) || KingsDistance(board) != 2) return false;
  // Step 3: only Black bishops between, the last next to the king.
  const int step = RankOf(q) > RankOf(bk) ? -8 : 8;
  int last = NO_SQUARE, between = 0;
  // The walk ends at the king, so last is the bishop nearest to it. With the king on 0, the queen
  // on 24, a bishop on 8 and 16 empty, between is 2, last is 8 and the distance test passes.
  for (int s = q + step; s != bk; s += step) {
    ++between;
    const TFigureCode c = board->m_ucSquares[s];
    if (c == BLACK_BISHOP)
      last = s;
    else if (c != EMPTY)
      return false;
  }
  if (between == 0 || last == NO_SQUARE || KingDistance(last, bk) != 1) return false;
  // Step 4: the free Black pawns stand far from the queen.
  return AreFreeBlackPawnsFarFromQueen(board);
}

bool CanWhiteCaptureIntoPawnRace(TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  // Step 1: one Black figure against one heavy or two minor White figures.
  const int heavy = fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS], minor = fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
  // Taking the one Black figure leaves Black with pawns alone, which the race test demands; the
  // White sides allowed here are ones it accepts too.
  if (BlackFigures(fc) != 1 || !((heavy == 1 && minor == 0) || (minor == 2 && heavy == 0))) return false;
  // Step 2: the Black figure and the White men that reach it.
  int p = NO_SQUARE;
  // This needs piece codes in which the Black king and pawn lie below BLACK_BISHOP; otherwise the
  // scan could stop at one of them.
  for (int s = 0; s < 64 && p == NO_SQUARE; ++s)
    if (board->m_ucSquares[s] >= BLACK_BISHOP) p = s;
  if (p == NO_SQUARE) return false;
  TAttackerList list;
  const int n = ListWhiteMenReachingSquare(board, FileOf(p), RankOf(p), list);
  // Steps 3 and 4: each capture made; the race after it.
  for (int i = 0; i < n; ++i) {
    // The low six bits of a list entry are the square; the mask drops whatever is stored above
    // them.
    const int s = list[i] & 63;
    const TFigureCode man = board->m_ucSquares[s];
    if (man == WHITE_PAWN && RankOf(s) == 7) continue;
    int promotion = 0, to = p;
    if (man == WHITE_PAWN && RankOf(s) == 6 && RankOf(p) == 7) promotion = KIND_QUEEN;
    if (man == WHITE_PAWN && RankOf(s) == RankOf(p)) to = p + 8;
    // The capture is made on a copy in the child slot, so the caller's board stays as it was. When
    // no slot is left the search gives up with false.
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = MakeMove(s, to, promotion);
    // Only class 1 counts: a capture after which a White pawn runs too gives 255 and is passed
    // over, as is a refused move.
    if (MakeWhiteMove(child, move) != MAKE_MOVE_REFUSED && ClassifyBlackPawnRace(child) == 1) return true;
  }
  return false;
}

bool IsRookFacingSplitBlackPawns(const TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  // Step 1: rook and pawn against pawns.
  if (fc[FC_WHITE_PAWNS] != 1 || fc[FC_WHITE_ROOKS] != 1 ||
      fc[FC_WHITE_QUEENS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] != 0 || BlackFigures(fc) != 0)
    return false;
  // Step 2: the rook on the first rank.
  int rook = board->m_bWhiteListsValid ? board->m_ucWhiteRooks[0] : NO_SQUARE;
  for (int s = 0; s < 64 && rook == NO_SQUARE; ++s)
    if (board->m_ucSquares[s] == WHITE_ROOK) rook = s;
  if (rook == NO_SQUARE || RankOf(rook) != 0) return false;
  // Step 3: pawns diagonally in front of the rook are pinned to their king.
  const int bk = board->BlackKingSquare();
  const int kf = FileOf(bk), kr = RankOf(bk);
  // Such a pawn could take the rook, so it must be held by a pin. On file 0 or 7 only a pin along
  // the file is possible, hence the king must stand on that same file.
  for (const int df : {-1, 1}) {
    const int f = FileOf(rook) + df;
    if (f < 0 || f > 7) continue;
    const int p = SquareAt(f, 1);
    if (board->m_ucSquares[p] != BLACK_PAWN) continue;
    const bool onLine = f == kf || kr == 1 || std::abs(f - kf) == std::abs(1 - kr);
    if (!onLine) return false;
    if ((f == 0 || f == 7) && !(board->EdgeDistanceOfBlackKing() == 0 && kf == f)) return false;
    // The king on the diagonal through the pawn and the rook.
    const int sf = df, sr = 1;
    // If the king stood on the ray from the rook through the pawn, taking the rook would stay on
    // the king's own line, and a pin there would not forbid it.
    bool onRookDiagonal = false;
    for (int ff = FileOf(rook) + sf, rr = sr; OnBoard(ff, rr); ff += sf, rr += sr)
      if (SquareAt(ff, rr) == bk) onRookDiagonal = true;
    if (onRookDiagonal || !IsPinnedToBlackKing(board, f, 1)) return false;
  }
  // Step 4: the rook away from the king.
  if (KingDistance(rook, bk) <= 1) return false;
  // Step 5: at least two pawns low and none on neighbouring files.
  int files[48];
  int count = 0, low = 0;
  for (int s = 8; s < 56; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    // Files that differ by exactly 1 are refused: pawns on files 2 and 4 pass, on 2 and 3 they do
    // not. Doubled pawns differ by 0 and pass.
    for (int i = 0; i < count; ++i)
      if (std::abs(files[i] - FileOf(s)) == 1) return false;
    files[count++] = FileOf(s);
    if (s <= 16) ++low;
  }
  return count >= 2 && low >= 2;
}

bool HasBlackKingConfinementHeuristic(const TChessboard* board, bool withSurrounded) {
  const std::uint32_t w = board->m_uiSpecialHeuristics;
  return (w & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) != 0 ||
         (withSurrounded && (w & SH_ASSERTBLACKKINGSURROUNDED) != 0);
}

void ClassifyEndgame(TFilterCall& call) {
  TChessboard* board = call.m_pBoard;
  call.m_cLoneQueenClass = ClassifyLoneQueen(board);
  call.m_cLockedPosition = -1;
  // The value 255 is split over three facts: the race is marked as seen, its class is stored as 0,
  // and the rook test is allowed to run. A plain 1 is stored as it is and leaves m_bSplitPawns
  // false.
  const std::uint8_t race = ClassifyBlackPawnRace(board);
  call.m_bPawnRaceSeen = race != 0;
  call.m_ucPawnRaceClass = race == 255 ? 0 : race;
  call.m_bQueenDiagonal = IsQueenOnBlackKingDiagonal(board);
  call.m_bCaptureIntoRace = CanWhiteCaptureIntoPawnRace(board);
  call.m_bSplitPawns = race == 255 && IsRookFacingSplitBlackPawns(board);
  call.m_bCatchBothPawns = false;
}
