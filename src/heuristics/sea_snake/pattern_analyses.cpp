/*
 * Works out how tightly Black is confined: which figures can't move without losing at once, which
 * one piece may still shuttle between two squares, and whether each White man is tied to a task.
 * AnalyseBlackConfinement runs first and fills the holders and paralysed pieces, returning the
 * shuttling piece's record. FindEscortAndDuties takes such a record, reads those holders and looks
 * for the one White bishop that may be free to escort its king. Trial moves go to child slots,
 * while several helpers edit the given board in place and put it back before returning.
 */
#include "heuristics/sea_snake/pattern_analyses.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/kept_figure_ray_scans.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "heuristics/common/line_escape_probes.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/five_ply_searches.h"
#include "heuristics/reply_checks/nine_ply_searches.h"
#include "heuristics/sea_snake/bishop_region_scan.h"
#include "heuristics/sea_snake/capture_mate_search.h"
#include "heuristics/sea_snake/pattern_board_walks.h"
#include "predicates/blocked_figures.h"
#include "predicates/king_route_search.h"
#include "predicates/pawn_race_analyses.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_attacker_lists.h"
#include "predicates/white_captures.h"
#include "predicates/white_checking_moves.h"
#include "predicates/white_pawn_before_promotion.h"
#include "problem/shown_board_moves.h"
#include "search/candidate_services.h"
#include "search/heuristic_choice_services.h"
#include "search/mate_in_one.h"
#include "search/mate_in_one_special_rules.h"
#include "search/two_move_mate_searches.h"

namespace sea_snake {

namespace {

// A short mate after a Black move, by the plies left (the probe capped at 5).
bool ShortMateAfterBlackMove(TChessboard* child) {
  // With 2 or 3 plies left the mate-in-two search is used, and with 7 left the probe runs on a
  // copy capped at 5. Zero plies leave White no move, so no mate is claimed.
  const std::uint16_t q = child->m_usPliesLeft;
  if (q == 0) return false;
  if (q == 1) return IsWhiteMateInOne(child);
  if (q <= 3) return IsWhiteMateInTwoFullWidth(child);
  return OnCappedCopy(child, 5, MateUpTo5);
}

// Step 3 of the paralysis test: a White capture after which every Black
// reply allows a short mate.
bool SomeCaptureWins(TChessboard* child) {
  TMove captures[MAX_MOVES];
  int count = 0;
  // Listing stops as soon as one more figure's captures might not fit, so the buffer can't
  // overflow, at the price of leaving later squares out.
  for (int s = 0; s < 64 && count + FIGURE_CAPTURES_CAPACITY <= MAX_MOVES; ++s)
    if (IsWhite(child->m_ucSquares[s])) count += GenerateWhiteCaptures(child, s, captures + count);
  const int blackKing = child->BlackKingSquare();
  for (int i = 0; i < count; ++i) {
    TMove capture = captures[i];
    const TFigureCode taken = child->m_ucSquares[capture.m_ucTo];
    // Only captures of figures are tried. An en passant capture lands on an empty square, so it is
    // dropped here together with the ordinary pawn captures.
    if (taken == EMPTY || KindOf(taken) == KIND_PAWN) continue;
    TChessboard* grandchild = CopyIntoChildSlot(child);
    if (grandchild == nullptr) return false;
    if (MakeWhiteMove(grandchild, capture) == MAKE_MOVE_REFUSED) continue;
    const int to = capture.m_ucTo;
    // A capturing man next to the Black king needs White protection after the move, or the king
    // simply takes it back.
    if (KingDistance(to, blackKing) == 1 && !IsSquareAttackedByWhite(grandchild, FileOf(to), RankOf(to))) continue;
    std::uint8_t attacker = NO_SQUARE;
    // The captured square must also be out of reach of every unpinned Black man, so the capture
    // can't be answered by a plain recapture.
    if (FindUnpinnedBlackAttacker(grandchild, FileOf(to), RankOf(to), &attacker)) continue;
    TMove replies[MAX_MOVES];
    const int n = ListBlackRepliesOfSide(grandchild, replies);
    bool answered = true, anyReply = false;
    for (int k = 0; k < n && answered; ++k) {
      TChessboard* after = CopyIntoChildSlot(grandchild);
      if (after == nullptr) return false;
      TMove reply = replies[k];
      // A refused reply is ignored, but any other result than a made move leaves answered false
      // and ends the loop, so an unclear line never counts in White's favour.
      const std::uint8_t made = MakeBlackMove(after, reply, false);
      if (made == MAKE_MOVE_REFUSED) continue;
      anyReply = true;
      answered = made == MAKE_MOVE_MADE && ShortMateAfterCaptureReply(after);
    }
    if (!anyReply && grandchild->m_cBlackKingChecker != CHECKER_NONE) continue;
    if (answered) return true;
  }
  return false;
}

// The first White line piece beyond the man on the square, on its line
// with the Black king, when nothing stands between the two.
void AddPinnerOfImmobileMan(const TChessboard* b, int square, TShortSquareList* holders) {
  const int king = b->BlackKingSquare();
  const int df = FileOf(square) - FileOf(king), dr = RankOf(square) - RankOf(king);
  // The walk below ends only on reaching the man's square, so a man off the king's lines must be
  // turned away here. With the king on 60 and the man on 44 the step is one rank down, and only 52
  // lies between.
  if (!(df == 0 || dr == 0 || df == dr || df == -dr)) return;
  const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
  for (int f = FileOf(king) + sf, r = RankOf(king) + sr; SquareAt(f, r) != square; f += sf, r += sr)
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return;
  const bool diagonal = sf != 0 && sr != 0;
  for (int f = FileOf(square) + sf, r = RankOf(square) + sr; OnBoard(f, r); f += sf, r += sr) {
    const TFigureCode c = b->m_ucSquares[SquareAt(f, r)];
    if (c == EMPTY) continue;
    const std::uint8_t kind = KindOf(c);
    // A queen pins on either kind of line, a bishop only on a diagonal and a rook only on a file
    // or rank. The first man met decides, since anything behind it is screened.
    if (IsWhite(c) && (kind == KIND_QUEEN || kind == (diagonal ? KIND_BISHOP : KIND_ROOK)))
      AddSquareOnce(holders, static_cast<std::uint8_t>(SquareAt(f, r)));
    return;
  }
}

}  // namespace

// Tries each move of the man and demands a punishment for all that can be made: mate in one, a
// short mate, or a winning capture. One unpunished move gives false. holders is written only on
// success, whereas punish and pawnPunish may already have grown when false comes back. A man with
// no playable move counts as paralysed.
bool IsBlackManParalysed(TChessboard* board, int square, TShortSquareList* holders, TShortSquareList* punish,
                         TShortSquareList* pawnPunish) {
  TChessboard* b = board;
  // Black has to be on move for the trial, so White passes first when needed. The trial moves then
  // use the slot below the passed board and leave the caller's squares alone.
  if (b->IsWhiteToMove()) b = MakeWhitePassOnChildSlot(board);
  if (b == nullptr) return false;
  TMove moves[FIGURE_MOVES_CAPACITY * 2];
  const int count = GenerateBlackFigureMoves(b, square, moves);
  TShortSquareList mating{};
  int made = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) return false;
    TMove move = moves[i];
    // Moves that are refused or not plainly made are skipped and not counted, so a man having only
    // such moves is treated below as immobile.
    if (MakeBlackMove(child, move, false) != MAKE_MOVE_MADE) continue;
    ++made;
    if (FindMateInOneMoveSpecialRules<true>(child)) {
      // The mating move is left in the search state by the finder, so it is copied out before
      // another search can replace it.
      const TMove mate = StateOf(child).m_Line.m_MatingMove;
      AddSquareOnce(punish, mate.m_ucTo);
      // A pawn one or two ranks under the mating square on the same file marks the square as a
      // pawn's concern. For mate on 36 these are 28 and 20, and on the lowest ranks the negative
      // indexes are skipped.
      const int below = mate.m_ucTo - 8, twoBelow = mate.m_ucTo - 16;
      if ((below >= 0 && child->m_ucSquares[below] == WHITE_PAWN) ||
          (twoBelow >= 0 && child->m_ucSquares[twoBelow] == WHITE_PAWN))
        AddSquareOnce(pawnPunish, mate.m_ucTo);
      // Mate by the White king taking the moved man on its arrival square doesn't count as holding
      // it, so the man is not paralysed.
      if (child->m_ucSquares[mate.m_ucFrom] == WHITE_KING && mate.m_ucTo == move.m_ucTo) return false;
      AddSquareOnce(&mating, mate.m_ucFrom);
      continue;
    }
    // These slower punishments are enough to keep the man paralysed, but they name no holder,
    // because only mates in one supply a mating man's square.
    if (ShortMateAfterBlackMove(child) || SomeCaptureWins(child)) continue;
    return false;
  }
  // Without any playable move no mate was found either, so the man that pins it, if there is one,
  // is recorded as its holder.
  if (made == 0) AddPinnerOfImmobileMan(b, square, holders);
  for (const std::uint8_t s : mating) AddSquareOnce(holders, s);
  return true;
}

// Looks one step away only, which is enough for a slider: if its first square is blocked, the rest
// of that line is too. It tests occupancy, not legality, so a pinned figure can still have a free
// step. Pawns and kings get false.
bool HasBlackFigureFreeStep(const TChessboard* board, int square) {
  const std::uint8_t kind = KindOf(board->m_ucSquares[square]);
  const auto free = [&](int df, int dr) {
    const int f = FileOf(square) + df, r = RankOf(square) + dr;
    if (!OnBoard(f, r)) return false;
    const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
    return c == EMPTY || IsWhite(c);
  };
  if (kind == KIND_KNIGHT) {
    static constexpr int kJumps[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};
    for (const auto& j : kJumps)
      if (free(j[0], j[1])) return true;
    return false;
  }
  if (kind == KIND_BISHOP || kind == KIND_QUEEN)
    for (const int df : {-1, 1})
      for (const int dr : {-1, 1})
        if (free(df, dr)) return true;
  if (kind == KIND_ROOK || kind == KIND_QUEEN)
    for (const auto& d : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
      if (free(d.first, d.second)) return true;
  return false;
}

bool IsBlackStalematedWithoutMan(TChessboard* board, int square) {
  // White can't pass while in check, so this case is refused before anything is lifted.
  if (board->IsWhiteToMove() && board->m_cWhiteKingChecker != CHECKER_NONE) return false;
  const TFigureCode man = board->m_ucSquares[square];
  // The man is lifted before the pass is made, so the passed copy lacks it as well. Both branches
  // then meet at the restoring line.
  LiftFigureFromSquare(board, square);
  bool stalemated = false;
  if (!board->IsWhiteToMove()) {
    stalemated = IsBlackStalemated(board);
  } else if (TChessboard* pass = MakeWhitePassOnChildSlot(board)) {
    stalemated = IsBlackStalemated(pass);
  }
  PutFigure(board, square, man);
  return stalemated;
}

// Compares what the White man controls with what each Black figure controls. True with empty
// duties means a Black figure controls the man's own square. Otherwise duties maps each Black
// figure's square to the shared squares the man guards alone.
bool FindGuardDuty(const TChessboard* board, int square, const TShortSquareList& figures, TGuardDuties* duties) {
  if (figures.m_ucCount == 0) return false;
  TControlledSquares own;
  ListSquaresControlledByMan(board, square, &own);
  bool found = false;
  for (const std::uint8_t t : figures) {
    TControlledSquares theirs;
    ListSquaresControlledByMan(board, t, &theirs);
    if (theirs.Contains(static_cast<std::uint8_t>(square))) {
      // Duties found for earlier figures are dropped, since being under attack decides the answer
      // by itself.
      duties->clear();
      return true;
    }
    for (const std::uint8_t u : own) {
      if (!theirs.Contains(u)) continue;
      TAttackerList attackers;
      // A count other than one means the square doesn't hang on a single White man, so leaving it
      // is no breach of duty.
      if (ListWhiteAttackersForExchange(board, FileOf(u), RankOf(u), attackers) != 1) continue;
      AddSquareOnce(&(*duties)[t], u);
      found = true;
    }
  }
  return found;
}

// A pawn is active when it has something to capture or no Black pawn ahead on its file. For a pawn
// on 28 the capture squares are 35 and 37, and the file scan covers 36, 44, 52 and 60. nearKing
// becomes 1 only together with a false result, which lets the caller tell this case from a blocked
// pawn.
bool IsWhitePawnActive(const TChessboard* board, int square, std::uint8_t* nearKing) {
  *nearKing = 0;
  const int f = FileOf(square), r = RankOf(square);
  if (r >= 7) return false;
  bool target = false;
  for (const int df : {-1, 1}) {
    if (!OnBoard(f + df, r + 1)) continue;
    const int t = SquareAt(f + df, r + 1);
    if (!IsBlack(board->m_ucSquares[t])) continue;
    target = true;
    std::uint8_t capturer = 0;
    // A target beside the Black king that White has no capturer for ends the test at once, even if
    // the other side offers a good target.
    if (KingDistance(t, board->BlackKingSquare()) == 1 &&
        FindWhiteCapturerOfSquare(board, FileOf(t), RankOf(t), &capturer) == 0) {
      *nearKing = 1;
      return false;
    }
  }
  if (target) return true;
  // Only Black pawns stop the pawn here; figures of either side on the file are passed over
  // because they may move away.
  for (int s = square + 8; s < 64; s += 8)
    if (IsBlackPawnCode(board->m_ucSquares[s])) return false;
  return true;
}

namespace {

// The tracked piece's square now: A or B when it holds the code, else
// relocated; NO_SQUARE when lost.
std::uint8_t TrackedSquareNow(const TChessboard* b, const TTrackedPiece& record) {
  // The bound test keeps an unset square from being used as a board index, and comparing codes
  // rejects a square now empty or held by another kind of man.
  if (record.m_ucSquareA < 64 && b->m_ucSquares[record.m_ucSquareA] == record.m_ucCode) return record.m_ucSquareA;
  if (record.m_ucSquareB < 64 && b->m_ucSquares[record.m_ucSquareB] == record.m_ucCode) return record.m_ucSquareB;
  const std::uint8_t found = RelocateTrackedPiece(b, record.Bytes().data());
  return found < 64 ? found : NO_SQUARE;
}

// The squares the man on `from` controls when it stands on `at` instead.
void ListSquaresControlledFrom(TChessboard* b, int from, int at, TControlledSquares* out) {
  if (at == from) {
    ListSquaresControlledByMan(b, from, out);
    return;
  }
  // The old square is emptied so that lines can run through it, and whatever stood on the new
  // square is kept aside and put back. Only the squares array changes, so the board's other fields
  // still describe the real position.
  const TFigureCode man = b->m_ucSquares[from], onAt = b->m_ucSquares[at];
  b->m_ucSquares[at] = man;
  b->m_ucSquares[from] = EMPTY;
  ListSquaresControlledByMan(b, at, out);
  b->m_ucSquares[from] = man;
  b->m_ucSquares[at] = onAt;
}

// The man on `from` would control square i from x and from y alike: the
// shuttle keeps i whichever of its two squares it stands on.
bool AttacksFromBothSquares(TChessboard* b, int from, int x, int y, int i) {
  TControlledSquares fromX, fromY;
  ListSquaresControlledFrom(b, from, x, &fromX);
  ListSquaresControlledFrom(b, from, y, &fromY);
  return fromX.Contains(static_cast<std::uint8_t>(i)) && fromY.Contains(static_cast<std::uint8_t>(i));
}

// The squares the White king may use on the way to the tracked piece.
void FillUsableSquares(TChessboard* b, int d, int c, std::uint8_t* usable) {
  for (const int i : board_geometry::kAllSquares) {
    // Squares already open stay open, which lets a second call build on the first one's result.
    // Squares under White men are closed, except the king's own.
    if (usable[i] != 0) continue;
    if (IsWhite(b->m_ucSquares[i]) && b->m_ucSquares[i] != WHITE_KING) continue;
    if (c < 0) {
      usable[i] = !IsSquareAttackedByBlack(b, FileOf(i), RankOf(i));
      continue;
    }
    const TFigureCode man = b->m_ucSquares[d];
    // The tracked piece is lifted so that it neither defends the square nor blocks the line of
    // another Black man that does.
    b->m_ucSquares[d] = EMPTY;
    std::uint8_t defender = NO_SQUARE;
    const bool defended = FindBlackDefenderOfSquare(b, FileOf(i), RankOf(i), &defender) != 0;
    b->m_ucSquares[d] = man;
    if (defended) continue;
    // The piece's own two squares are open once no other man defends them, because the king would
    // be capturing the piece there.
    if (i == d || i == c) {
      usable[i] = 1;
      continue;
    }
    // A square hit from only one of the two squares stays usable, since the king can enter while
    // the piece stands on the other.
    usable[i] = !AttacksFromBothSquares(b, d, d, c, i);
  }
}

// The start is taken from the king's file and rank fields, not from the squares array, so both
// have to agree when this is called.
bool KingReaches(TChessboard* b, int target, const std::uint8_t* usable) {
  std::uint8_t route[ROUTE_CAPACITY];
  return FindKingRoute(b, b->m_cWhiteKingFile, b->m_cWhiteKingRank, FileOf(target), RankOf(target), usable, route, 0,
                       nullptr, NO_ROUTE_LIMIT) >= 0;
}

// Compares two searches: the king must fail to reach the piece with the rook on the board and
// succeed once it is gone. The same array serves both, as lifting the rook can only add squares.
bool IsRookLastGuardOfTrackedPiece(TChessboard* b, int rook, int d, int c) {
  std::uint8_t usable[64] = {};
  FillUsableSquares(b, d, c, usable);
  if (KingReaches(b, d, usable)) return false;
  const TFigureCode r = b->m_ucSquares[rook];
  b->m_ucSquares[rook] = EMPTY;
  FillUsableSquares(b, d, c, usable);
  const bool reaches = KingReaches(b, d, usable);
  b->m_ucSquares[rook] = r;
  return reaches;
}

// The first man beyond the square on the line from the Black king; -1.
int FirstManBeyond(const TChessboard* b, int square) {
  // Expects a square on a line with the Black king, as a pinned man's is. With the king on 60 and
  // the square 52 it looks at 44, 36, 28 and so on to the edge.
  const int king = b->BlackKingSquare();
  const int df = FileOf(square) - FileOf(king), dr = RankOf(square) - RankOf(king);
  const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
  for (int f = FileOf(square) + sf, r = RankOf(square) + sr; OnBoard(f, r); f += sf, r += sr)
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return SquareAt(f, r);
  return -1;
}

bool BlackKingHasFlightLifted(TChessboard* b) {
  const int king = b->BlackKingSquare();
  // The king is lifted so that a line piece attacking through its square also covers the squares
  // behind it. An unprotected White man next to the king counts as a flight, since he could take
  // it.
  b->m_ucSquares[king] = EMPTY;
  bool flight = false;
  ForEachNeighbour(king, [&](int n) {
    const TFigureCode c = b->m_ucSquares[n];
    if (!IsBlack(c) && !IsSquareAttackedByWhite(b, FileOf(n), RankOf(n))) flight = true;
  });
  b->m_ucSquares[king] = BLACK_KING;
  return flight;
}

}  // namespace

// Finds a pinned Black rook that is the last obstacle between the White king and the tracked
// piece, provided its pinner can't be removed and the Black king has no flight. The result is the
// rook's square, with 0 for none.
std::uint8_t FindPinnedRookGuard(TChessboard* board, const TTrackedPiece& record) {
  if (record.m_ucSquareA == NO_SQUARE || record.m_ucSquareB == NO_SQUARE) return 0;
  if (board->m_ucFigureCounts[FC_BLACK_ROOKS] == 0 || BlackKingHasFlightLifted(board)) return 0;
  const std::uint8_t d = TrackedSquareNow(board, record);
  if (d == NO_SQUARE) return 0;
  // A piece found on neither recorded square is paired with square A as its other square.
  const int c = d == record.m_ucSquareA ? record.m_ucSquareB : record.m_ucSquareA;
  const int blackKing = board->BlackKingSquare();
  for (const int r : board_geometry::kAllSquares) {
    if (board->m_ucSquares[r] != BLACK_ROOK || !IsBlackFigureFrozenByPin(board, FileOf(r), RankOf(r))) continue;
    const int m = FirstManBeyond(board, r);
    if (m < 0) continue;
    // True means that the man pinning the rook keeps its place, in spite of what the name
    // suggests.
    bool taken;
    if (board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cWhiteKingChecker != m) {
      const int wk = board->WhiteKingSquare();
      // With White in check from another man only the Black king's capture of the pinner is
      // tested, and the White king is lifted so that its own protection doesn't count.
      board->m_ucSquares[wk] = EMPTY;
      const bool defended = IsSquareAttackedByWhiteScanning(board, FileOf(m), RankOf(m));
      board->m_ucSquares[wk] = WHITE_KING;
      taken = !(KingDistance(m, blackKing) == 1 && !defended);
    } else {
      std::uint8_t attacker = NO_SQUARE;
      taken = (KingDistance(m, blackKing) != 1 || IsSquareAttackedByWhite(board, FileOf(m), RankOf(m))) &&
              !FindUnpinnedBlackAttacker(board, FileOf(m), RankOf(m), &attacker);
    }
    if (taken && IsRookLastGuardOfTrackedPiece(board, r, d, c)) return static_cast<std::uint8_t>(r);
  }
  return 0;
}

// Seeks a king route to square A on which, at every step, some bishop square keeps the rook pinned
// and the Black king without flight. Each entry of the route carries the bishop squares that fit
// it. On false the route is not written here.
bool FindBishopEscortRoute(TChessboard* board, int s, int rook, const TTrackedPiece& record,
                           std::vector<TRouteEntry>* route) {
  if (board->m_ucSquares[s] != WHITE_BISHOP) return false;
  TChessboard* b = board;
  if (!b->IsWhiteToMove()) {
    // Black can't pass while in check, so no White turn can be built from such a position.
    if (b->m_cBlackKingChecker != CHECKER_NONE) return false;
    b = MakeBlackPassOnChildSlot(board);
    if (b == nullptr) return false;
  }
  const std::uint8_t e = TrackedSquareNow(b, record);
  if (e == NO_SQUARE || record.m_ucSquareA == NO_SQUARE) return false;
  TMove moves[FIGURE_MOVES_CAPACITY];
  int count = GenerateWhiteFigureMoves(b, s, moves);
  int kept = 0;
  // Captures are dropped, and a move from s to s is added after them so that standing still is
  // tried as well.
  for (int i = 0; i < count; ++i)
    if (b->m_ucSquares[moves[i].m_ucTo] == EMPTY) moves[kept++] = moves[i];
  moves[kept++] = MakeMove(s, s);
  std::uint8_t reachable[64] = {};
  TShortSquareList bishopSquares[64]{};
  const int king = b->WhiteKingSquare();
  for (int k = 0; k < kept; ++k) {
    // The whole board is saved because each trial alters squares and king fields together; the
    // copy back at the end of the round undoes them all.
    const TChessboard saved = *b;
    b->m_ucSquares[s] = EMPTY;
    b->m_ucSquares[moves[k].m_ucTo] = WHITE_BISHOP;
    // A bishop placement that lets Black attack the king on its present square is passed over.
    if (!IsSquareAttackedByBlack(b, FileOf(king), RankOf(king))) {
      // With the king lifted, attacks along a line through its old square also reach the squares
      // behind, where it could otherwise seem to escape.
      b->m_ucSquares[king] = EMPTY;
      for (const int i : board_geometry::kAllSquares) {
        if (IsWhite(b->m_ucSquares[i])) continue;
        const TFigureCode tracked = b->m_ucSquares[e];
        b->m_ucSquares[e] = EMPTY;
        const bool attacked = IsSquareAttackedByBlack(b, FileOf(i), RankOf(i));
        b->m_ucSquares[e] = tracked;
        if (attacked) continue;
        if (record.m_ucSquareB < 64 && AttacksFromBothSquares(b, e, record.m_ucSquareA, record.m_ucSquareB, i))
          continue;
        const TFigureCode onI = b->m_ucSquares[i];
        b->m_ucSquares[i] = WHITE_KING;
        // The king fields move with the king because the pin and flight tests run with it on i,
        // where it might cut the pinning line or cover a flight square itself.
        b->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(i));
        b->m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(i));
        if (IsBlackFigureFrozenByPin(b, FileOf(rook), RankOf(rook)) && !BlackKingHasFlightLifted(b)) {
          reachable[i] = 1;
          AddSquareOnce(&bishopSquares[i], moves[k].m_ucTo);
        }
        b->m_ucSquares[i] = onI;
        b->m_cWhiteKingFile = saved.m_cWhiteKingFile;
        b->m_cWhiteKingRank = saved.m_cWhiteKingRank;
      }
    }
    *b = saved;
  }
  std::uint8_t squares[ROUTE_CAPACITY];
  const int n = FindKingRoute(b, b->m_cWhiteKingFile, b->m_cWhiteKingRank, FileOf(record.m_ucSquareA),
                              RankOf(record.m_ucSquareA), reachable, squares, 0, nullptr, NO_ROUTE_LIMIT);
  // A length below 1 covers both no route and no step to make, and neither gives an escort.
  if (n < 1) return false;
  route->clear();
  for (int i = 0; i < n; ++i) {
    TRouteEntry entry{squares[i], bishopSquares[squares[i]]};
    // An empty list means that any bishop square will do. With five quiet moves plus standing
    // still, six fitting squares are cleared to none, while five are kept as a real restriction.
    if (entry.m_EscortSquares.m_ucCount >= kept) entry.m_EscortSquares.Clear();
    route->push_back(entry);
  }
  return true;
}

namespace {

bool IsKnightNearBlackKing(const TChessboard* b, int s) {
  const int king = b->BlackKingSquare();
  const int df = std::abs(FileOf(s) - FileOf(king)), dr = std::abs(RankOf(s) - RankOf(king));
  // Takes in everything within three files and ranks except the far corner: offsets 3 and 2 are
  // near, 3 and 3 are not.
  return KingDistance(s, king) <= 3 && !(df == 3 && dr == 3);
}

void AddDuties(TGuardDuties* to, const TGuardDuties& duties) {
  for (const auto& [t, squares] : duties)
    for (const std::uint8_t u : squares) AddSquareOnce(&(*to)[t], u);
}

}  // namespace

// Every White man except the king must be accounted for as a holder, a blocker, a guard or one
// free escort bishop; the first that isn't gives false. Duties and blocked pawns noted before a
// failure stay in the analysis, but the record changes only when exactly one escort is found.
bool FindEscortAndDuties(TChessboard* board, TTrackedPiece* record, TSeaSnakeAnalysis* analysis) {
  const std::uint8_t a = FindPinnedRookGuard(board, *record);
  analysis->m_Route.clear();
  TShortSquareList figures{};
  for (const int s : board_geometry::kAllSquares)
    if (IsBlack(board->m_ucSquares[s]) && IsFigure(board->m_ucSquares[s])) AddSquareOnce(&figures, s);
  int freeMen = 0;
  int escort = -1;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (!IsWhite(c) || c == WHITE_KING) continue;
    // A man directly in front of a Black pawn, such as one on 28 facing a pawn on 36, has its task
    // in stopping that pawn.
    if (s + 8 < 64 && IsBlackPawnCode(board->m_ucSquares[s + 8])) continue;
    if (analysis->m_Holders.Contains(static_cast<std::uint8_t>(s)) ||
        analysis->m_EscortDuties.Contains(static_cast<std::uint8_t>(s)))
      continue;
    if (c == WHITE_KNIGHT && IsKnightNearBlackKing(board, s)) continue;
    if (IsWhiteFigureBlocked(board, s)) continue;
    TGuardDuties duties;
    if (c == WHITE_PAWN) {
      std::uint8_t nearKing = 0;
      if (IsWhitePawnActive(board, s, &nearKing)) {
        // An active pawn could spoil the lock by moving, so it must have a guard duty that ties it
        // down.
        if (!FindGuardDuty(board, s, figures, &duties)) return false;
        AddDuties(&analysis->m_Duties[static_cast<std::uint8_t>(s)], duties);
      } else if (nearKing == 0) {
        AddSquareOnce(&analysis->m_BlockedPawns, static_cast<std::uint8_t>(s));
      }
      continue;
    }
    if (FindGuardDuty(board, s, figures, &duties)) {
      AddDuties(&analysis->m_Duties[static_cast<std::uint8_t>(s)], duties);
      continue;
    }
    // A man without any duty passes only as the escort bishop, which needs both a pinned rook and
    // a route. Any other kind of man fails inside the route search.
    if (a == 0 || !FindBishopEscortRoute(board, s, a, *record, &analysis->m_Route)) return false;
    escort = s;
    ++freeMen;
  }
  // The escort fields hold one bishop, so a second free one rejects the whole pattern.
  if (freeMen > 1) {
    analysis->m_Route.clear();
    return false;
  }
  if (freeMen == 1) {
    record->m_cEscortRook = static_cast<std::int8_t>(a);
    record->m_ucEscortBishop = static_cast<std::uint8_t>(escort);
  } else {
    analysis->m_Route.clear();
  }
  return true;
}

namespace {

// A tracked piece's squares: its own and the one its list adds.
bool TakeTrackedPiece(TTrackedPiece* record, int square, const TShortSquareList& reach) {
  // One record serves all of Black, so a second piece with room to shuttle makes the confinement
  // fail.
  if (record->Found()) return false;
  record->m_ucSquareA = static_cast<std::uint8_t>(square);
  // The partner is whichever of the first two entries isn't the piece's own square. For a piece on
  // 10, both 10, 19 and 19, 10 give 19 as square B.
  record->m_ucSquareB =
      reach.m_ucCount > 1 && reach.m_ucSquares[1] != square ? reach.m_ucSquares[1] : reach.m_ucSquares[0];
  return true;
}

// AnalyseBlackConfinement stops at Fails and goes on after the other verdicts; a tracked piece's
// squares travel in the record, not in the verdict.
enum class TManVerdict : std::uint8_t { Stuck, Free, Tracked, Fails };

// The one- and two-square rules shared by the slider kinds (a paralysed
// piece never comes here: the paralysed are taken out before). The second
// scan with the White king lent to the holders is not run: neither the
// bishop's region scan nor the rook's neighbour probes read the holders, and
// nothing reads what a second scan would find.
TManVerdict JudgeReach(TChessboard* b, int s, TShortSquareList* reach, bool paralysed, int trackedSize,
                       TSeaSnakeAnalysis* analysis, TTrackedPiece* record) {
  if (reach->m_ucCount == 2 && paralysed) {
    reach->m_ucSquares[0] = reach->m_ucSquares[1];
    reach->m_ucCount = 1;
  }
  // A single square means the piece has nowhere useful to go. If a neighbouring step is still open
  // to it, it is also noted as able to move.
  if (reach->m_ucCount == 1) {
    if (HasBlackFigureFreeStep(b, s)) AddSquareOnce(&analysis->m_FreeBlackMen, static_cast<std::uint8_t>(s));
    return TManVerdict::Stuck;
  }
  // For a limit of 2 only a count of two is tracked; for 3, two or three. Anything above the limit
  // fails in the last line, while an empty list counts as stuck.
  if (reach->m_ucCount >= 2 && reach->m_ucCount <= trackedSize)
    return TakeTrackedPiece(record, s, *reach) ? TManVerdict::Tracked : TManVerdict::Fails;
  return reach->m_ucCount == 0 ? TManVerdict::Stuck : TManVerdict::Fails;
}

// Stuck means the pawn can be left aside for now, either because it is held or because it has been
// put on the running list for a second look. That look has to wait until the tracked piece is
// known.
TManVerdict AnalysePawn(TChessboard* b, int s, TSeaSnakeAnalysis* analysis, TShortSquareList* running) {
  TShortSquareList known{}, stoppers{};
  std::uint8_t rook = NO_SQUARE;
  if (AnalyseBlackPawnBreakthrough(b, FileOf(s), RankOf(s), &known, &stoppers, &rook, 0, 0)) return TManVerdict::Stuck;
  const int wk = b->WhiteKingSquare();
  // The White king is near enough when the pawn is level with it or higher and at most one file
  // away. It then deals with a pawn that is undefended or defended only by holders, which are
  // themselves tied.
  if (RankOf(s) >= RankOf(wk) && std::abs(FileOf(s) - FileOf(wk)) <= 1) {
    TAttackerList defenders;
    const int n = ListUnpinnedBlackAttackers(b, FileOf(s), RankOf(s), defenders);
    bool allHeld = analysis->m_Holders.m_ucCount > 0;
    for (int i = 0; i < n && allHeld; ++i) allHeld = analysis->m_Holders.Contains(defenders[i] & ATTACKER_SQUARE_MASK);
    if (n == 0 || allHeld) return TManVerdict::Stuck;
  }
  // The way down may hold Black pawns but nothing else. From 51 this checks 43, 35, 27, 19 and 11,
  // and leaves the last square, 3, to the next test.
  for (int t = s - 8; t >= 8; t -= 8)
    if (b->m_ucSquares[t] != EMPTY && !IsBlackPawnCode(b->m_ucSquares[t])) return TManVerdict::Fails;
  const int first = FileOf(s);
  // The promotion square has to be empty, covered by White and not covered by Black, so that a new
  // piece could be taken there.
  if (b->m_ucSquares[first] != EMPTY || !IsSquareAttackedByWhite(b, first, 0) || IsSquareAttackedByBlack(b, first, 0))
    return TManVerdict::Fails;
  AddSquareOnce(running, static_cast<std::uint8_t>(s));
  return TManVerdict::Stuck;
}

TManVerdict AnalyseRook(TChessboard* b, int s, TSeaSnakeAnalysis* analysis, TTrackedPiece* record) {
  TShortSquareList reach{};
  AddSquareOnce(&reach, static_cast<std::uint8_t>(s));
  bool simple = false;
  for (const auto& d : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
    const int f = FileOf(s) + d.first, r = RankOf(s) + d.second;
    if (!OnBoard(f, r) || IsBlack(b->m_ucSquares[SquareAt(f, r)])) continue;
    TShortSquareList excluded{}, recorded{}, further{};
    // The fuller probe is asked first. Where only the simple one succeeds the direction still
    // passes, but the limit on reachable squares rises from 2 to 3.
    if (ProbeLineAttack(b, s, &reach, &excluded, &recorded, &further)) continue;
    if (ProbeLineAttackSimple(b, s, &reach, &excluded)) {
      simple = true;
      continue;
    }
    return TManVerdict::Fails;  // it would have to be paralysed, and the paralysed are taken out before
  }
  const int limit = simple ? 3 : 2;
  if (reach.m_ucCount > limit) return TManVerdict::Fails;
  return JudgeReach(b, s, &reach, false, limit, analysis, record);
}

TManVerdict AnalyseQueen(TChessboard* b, int s, TSeaSnakeAnalysis* analysis, TTrackedPiece* record) {
  TShortSquareList reach{}, second{};
  AddSquareOnce(&reach, static_cast<std::uint8_t>(s));
  bool scanned = true;
  ForEachNeighbour(s, [&](int n) {
    // The neighbour walk can't be broken off, so after a failed scan the remaining calls return at
    // once and leave the failure standing.
    if (!scanned || IsBlack(b->m_ucSquares[n])) return;
    scanned = MarkSquareAndScanRays(b, FileOf(n), RankOf(n), &reach, &second);
  });
  if (!scanned || reach.m_ucCount >= 3) return TManVerdict::Fails;
  return JudgeReach(b, s, &reach, false, 2, analysis, record);
}

TManVerdict AnalyseBishop(TChessboard* b, int s, TSeaSnakeAnalysis* analysis, TTrackedPiece* record) {
  TShortSquareList reach{};
  const bool scanned = ScanBishopRegion(b, s, &reach);
  if (!scanned || reach.m_ucCount > 2) {
    // A bishop with too much room is still held if it must watch a White pawn's promotion square.
    // Only squares on that square's diagonals remain: for a promotion on 60, 33 stays (three files
    // and three ranks away) and 34 goes.
    const std::uint8_t pawn = FindWhitePawnBeforePromotion(b);
    if (pawn == NO_SQUARE) return TManVerdict::Fails;
    const int promotion = pawn + 8;
    TShortSquareList kept{};
    for (const std::uint8_t q : reach) {
      const int df = FileOf(q) - FileOf(promotion), dr = RankOf(q) - RankOf(promotion);
      if (q == promotion || df == dr || df == -dr) AddSquareOnce(&kept, q);
    }
    reach = kept;
  }
  return JudgeReach(b, s, &reach, false, 2, analysis, record);
}

// Each jump must lead off the board, onto a Black man or onto a square covered by a White pawn;
// one other landing square fails the analysis.
TManVerdict AnalyseKnight(TChessboard* b, int s, TSeaSnakeAnalysis* analysis) {
  static constexpr int kJumps[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};
  for (const auto& j : kJumps) {
    const int f = FileOf(s) + j[0], r = RankOf(s) + j[1];
    if (!OnBoard(f, r) || IsBlack(b->m_ucSquares[SquareAt(f, r)]) || IsSquareCoveredByWhitePawn(b, f, r)) continue;
    return TManVerdict::Fails;  // a paralysed knight was taken out before
  }
  if (!IsSquareSurroundedByBlackMen(b, FileOf(s), RankOf(s), true))
    AddSquareOnce(&analysis->m_FreeBlackMen, static_cast<std::uint8_t>(s));
  return TManVerdict::Stuck;
}

}  // namespace

// Every run starts afresh: nothing keeps a record for a later run to start
// from, so the free-list branches of a stored record never arise.
TTrackedPiece AnalyseBlackConfinement(TChessboard* board, TSeaSnakeAnalysis* analysis) {
  // An unfound record comes back both when a condition fails and when no piece needs tracking, and
  // the analysis keeps whatever was written by then.
  TChessboard* b = board;
  if (!b->IsWhiteToMove()) {
    if (b->m_cBlackKingChecker != CHECKER_NONE) return {};
    b = MakeBlackPassOnChildSlot(board);
    if (b == nullptr) return {};
  }
  // A flight for the Black king ends the analysis unless pawns cage him in.
  if (BlackKingHasFlightLifted(b) && !IsBlackKingCagedByPawns(b)) return {};
  // Paralysed figures are gathered before anything else because the rules for each kind take them
  // as removed, and the pawn rule reads the holders found here.
  for (const int s : board_geometry::kAllSquares)
    if (IsBlack(b->m_ucSquares[s]) && IsFigure(b->m_ucSquares[s]) &&
        IsBlackManParalysed(b, s, &analysis->m_Holders, nullptr, nullptr))
      analysis->m_ParalysedPieces.Add(static_cast<std::uint8_t>(s));
  TTrackedPiece record;
  TShortSquareList running{};
  // Bishops come in a second round, so a rook, queen or knight is judged first and a rook or queen
  // takes the single tracked record ahead of them.
  for (const bool bishops : {false, true})
    for (const int s : board_geometry::kAllSquares) {
      const TFigureCode c = b->m_ucSquares[s];
      if (!IsBlack(c) || c == BLACK_KING || (KindOf(c) == KIND_BISHOP) != bishops) continue;
      if (analysis->m_ParalysedPieces.Contains(static_cast<std::uint8_t>(s))) continue;
      TManVerdict verdict = TManVerdict::Stuck;
      switch (KindOf(c)) {
        case KIND_PAWN:
          verdict = AnalysePawn(b, s, analysis, &running);
          break;
        case KIND_BISHOP:
          verdict = AnalyseBishop(b, s, analysis, &record);
          break;
        case KIND_ROOK:
          verdict = AnalyseRook(b, s, analysis, &record);
          break;
        case KIND_QUEEN:
          verdict = AnalyseQueen(b, s, analysis, &record);
          break;
        default:
          verdict = AnalyseKnight(b, s, analysis);
          break;
      }
      if (verdict == TManVerdict::Fails) return {};
    }
  // Step 5: a defender of the tracked piece that would be free with the piece on its other square.
  if (record.Found()) {
    TAttackerList defenders;
    const int a = record.m_ucSquareA, second = record.m_ucSquareB;
    const int n = ListUnpinnedBlackAttackers(b, FileOf(a), RankOf(a), defenders);
    // The test makes sense only if the piece has a different second square that is empty, so
    // otherwise the loop doesn't run at all.
    for (int i = 0; i < n && second != a && b->m_ucSquares[second] == EMPTY; ++i) {
      const int d = defenders[i] & ATTACKER_SQUARE_MASK;
      if (!IsFigure(b->m_ucSquares[d])) continue;
      TChessboard* copy = CopyIntoChildSlot(b);
      if (copy == nullptr) break;
      // The piece is shifted directly in the squares array, not by a move, so the summary must be
      // rebuilt before checks and moves can be judged.
      copy->m_ucSquares[second] = copy->m_ucSquares[a];
      copy->m_ucSquares[a] = EMPTY;
      if (!RecomputeChessboardSummary(copy, false)) continue;
      if (copy->m_cWhiteKingChecker == CHECKER_NONE && copy->m_cBlackKingChecker == CHECKER_NONE &&
          !IsBlackManParalysed(copy, d, &analysis->m_Holders, nullptr, nullptr)) {
        // Both squares are wiped because the shuttle would free this defender, and the caller then
        // sees no tracked piece.
        record.m_ucSquareA = record.m_ucSquareB = NO_SQUARE;
        return record;
      }
    }
  }
  // Step 6: the running pawns against the tracked piece.
  for (const std::uint8_t p : running) {
    // The tracked piece's square counts as already seen; the walk compares
    // only White pawns' squares with it, so it changes no answer today.
    TShortSquareList known{}, stoppers{};
    if (record.Found()) AddSquareOnce(&known, record.m_ucSquareA);
    std::uint8_t rook = NO_SQUARE;
    if (!AnalyseBlackPawnBreakthrough(b, FileOf(p), RankOf(p), &known, &stoppers, &rook, 0, 0)) return {};
    // Each further running pawn overwrites the target fields, so the record ends with the last
    // pawn's answer. When the walk names no square the code stays 0.
    record.m_bPawnTarget = 1;
    record.m_ucPawnTargetSquare = rook;
    record.m_ucPawnTargetCode = rook < 64 ? b->m_ucSquares[rook] : 0;
  }
  return record;
}

}  // namespace sea_snake
