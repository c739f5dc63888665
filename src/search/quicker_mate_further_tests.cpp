/*
 * Control enters through the last function, which picks the tests by the plies left and by how far
 * the earlier runs went. Each test narrows the White moves with cheap board judgements, makes the
 * survivors on a child board and asks a probe about the position after each Black reply. The
 * judgements only choose what to search; a true answer needs all of the replies to pass or a mate
 * on the board. Helpers that lift a king put it back before returning or work on a copy, because
 * callers go on using the same board.
 */
#include "search/quicker_mate_further_tests.h"

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_counts.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/black_mobility.h"
#include "predicates/black_promotion_tests.h"
#include "predicates/mate_threat_tests.h"
#include "predicates/material_judgements.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/stuck_white_figures.h"
#include "search/quicker_mate_depth.h"
#include "search/quicker_mate_probes.h"

using board_geometry::IsCorner;

namespace {

using board_geometry::SquareEdgeDistance;

// An empty square gives 0. The king's 10 never enters a material sum, since Material skips kings,
// but it keeps a king above the limit of 3 used when captures are compared.
int Value(TFigureCode code) {
  switch (KindOf(code)) {
    case KIND_PAWN:
      return 1;
    case KIND_BISHOP:
    case KIND_KNIGHT:
      return 3;
    case KIND_ROOK:
      return 5;
    case KIND_QUEEN:
      return 9;
    case KIND_KING:
      return 10;
    default:
      return 0;
  }
}

// Pawns and kings are left out on purpose by the callers' recapture checks: a capture made by a
// pawn is still pursued when Black can take back.
bool IsPiece(TFigureCode code) {
  const std::uint8_t kind = KindOf(code);
  return kind == KIND_BISHOP || kind == KIND_ROOK || kind == KIND_QUEEN || kind == KIND_KNIGHT;
}

// Material without the kings, pawn 1, minor 3, rook 5, queen 9.
int Material(const TChessboard* b, bool white) {
  int sum = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = b->m_ucSquares[s];
    if (code != EMPTY && IsWhite(code) == white && KindOf(code) != KIND_KING) sum += Value(code);
  }
  return sum;
}

// The Black king's flight squares counted with the king lifted.
int FlightSquaresKingLifted(TChessboard* b) {
  const int king = b->BlackKingSquare();
  // With the king off its square, line attacks run through it: a rook on a8 checking a king on e8
  // then also covers f8, which must not count as a flight.
  const TFigureCode code = b->m_ucSquares[king];
  b->m_ucSquares[king] = EMPTY;
  const int count = CountBlackKingFlightSquares(b);
  b->m_ucSquares[king] = code;
  return count;
}

// The smaller of the numbers of files and ranks that the Black king's
// region covers: the squares it reaches by king steps (lifted from its
// square) over squares without a Black man that White does not attack.
int BlackKingRegionWidth(const TChessboard* board) {
  TChessboard b = *board;
  const int king = b.BlackKingSquare();
  b.m_ucSquares[king] = EMPTY;
  bool reached[64] = {};
  // A square is marked reached before it is queued, so it enters at most once and 64 places
  // suffice.
  int queue[64];
  int head = 0, tail = 0;
  reached[king] = true;
  queue[tail++] = king;
  std::uint8_t files = 0, ranks = 0;
  while (head < tail) {
    const int s = queue[head++];
    // One bit per file and per rank. A region of e8, f8 and g8 sets three file bits and one rank
    // bit, so the width is 1. The king's own square is included, so the result is at least 1.
    files = static_cast<std::uint8_t>(files | (1u << FileOf(s)));
    ranks = static_cast<std::uint8_t>(ranks | (1u << RankOf(s)));
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int f = FileOf(s) + df, r = RankOf(s) + dr;
        if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
        const int t = SquareAt(f, r);
        // A White man does not close a square by itself; the square is closed only when White
        // attacks it, that is, when the man is protected.
        if (reached[t] || IsBlack(b.m_ucSquares[t]) || IsSquareAttackedByWhiteScanning(&b, f, r)) continue;
        reached[t] = true;
        queue[tail++] = t;
      }
  }
  const int fileCount = __builtin_popcount(files), rankCount = __builtin_popcount(ranks);
  return fileCount < rankCount ? fileCount : rankCount;
}

// The same after the Black king's move from-to, made on a copy.
int BlackKingRegionWidthAfterMove(const TChessboard* board, int from, int to) {
  // Only the squares and the king's coordinates are updated. Figure counts, checker fields and
  // plies stay those of the source, so this copy serves for the region count and not for a search.
  TChessboard b = *board;
  b.m_ucSquares[to] = b.m_ucSquares[from];
  b.m_ucSquares[from] = EMPTY;
  b.m_cBlackKingFile = static_cast<std::int8_t>(FileOf(to));
  b.m_cBlackKingRank = static_cast<std::int8_t>(RankOf(to));
  return BlackKingRegionWidth(&b);
}

// The White move made on a fresh child; null when it is refused.
TChessboard* MakeOnChild(TChessboard* board, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return nullptr;
  return child;
}

// The list is reduced in place: after the call the first entries of replies, as many as the
// returned count, are the legal moves. A count of 0 means mate or stalemate, which the caller must
// tell apart.
std::uint8_t LegalBlackMoves(TChessboard* child, TMove* replies) {
  const std::uint8_t n = ListBlackRepliesOfSide(child, replies);
  return DropIllegalBlackMoves(child, replies, n);
}

using TProbe = bool (*)(TChessboard*);

// Black to move on the child: every playable reply leaves a position the
// probe settles, and some reply is playable or Black is mated.
bool EveryReplyAllows(TChessboard* child, TProbe probe) {
  TMove replies[MAX_MOVES];
  std::uint8_t n = ListBlackRepliesOfSide(child, replies);
  // No ply left for a reply: only a mate on the board counts.
  if (child->m_usPliesLeft == 0)
    return child->m_cBlackKingChecker >= 0 && DropIllegalBlackMoves(child, replies, n) == 0;
  return EveryListedBlackReplyPasses(child, replies, n, probe);
}

// Searches to 13 plies or to the plies left on the board, whichever is less, in the plain function
// form that TProbe takes.
bool QuickerMateCap13(TChessboard* b) { return LookForQuickerMate<13>(b); }

// White (to move on the board) could take a Black queen instead.
bool CouldTakeBlackQueen(TChessboard* board) {
  const int wk = board->WhiteKingSquare();
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != BLACK_QUEEN) continue;
    const int checker = board->m_cWhiteKingChecker;
    bool byKing = false;
    if (KingDistance(wk, s) == 1) {
      const TFigureCode king = board->m_ucSquares[wk];
      // The king would otherwise shield the queen's square from a line attacker standing behind
      // it, and a capture that steps along that line would look legal.
      board->m_ucSquares[wk] = EMPTY;
      byKing = !IsSquareAttackedByBlack(board, FileOf(s), RankOf(s));
      board->m_ucSquares[wk] = king;
    }
    if (byKing) return true;
    // In check from another man, no capture by a man other than the king answers the check, so
    // only the king's capture above could count.
    if (checker != CHECKER_NONE && checker != s) continue;
    std::uint8_t taker;
    if (FindUnpinnedWhiteAttacker(board, FileOf(s), RankOf(s), &taker)) return true;
  }
  return false;
}

// Step 4 of the opposition test, for a White move m that is not the queen's
// move between the kings.
bool KingOnlyRepliesLoseGround(TChessboard* board, TMove move, int edge, int width) {
  TChessboard* child = MakeOnChild(board, move);
  if (child == nullptr) return false;
  TMove replies[MAX_MOVES];
  const std::uint8_t n = LegalBlackMoves(child, replies);
  // No legal reply is either mate or stalemate; the full test accepts only the mate.
  if (n == 0) return WhiteMoveForcesQuickerMate(board, move);
  const int king = child->BlackKingSquare();
  bool lower = true, narrower = true;
  for (std::uint8_t i = 0; i < n; ++i) {
    if (replies[i].m_ucFrom != king) return false;
    // Each flag must hold for all replies by itself. With edge 2, replies to squares at distances
    // 1 and 1 keep lower true; distances 1 and 2 clear it, and then every reply must leave a
    // region no wider than before. The costly search runs only after one of the two holds.
    lower &= SquareEdgeDistance(replies[i].m_ucTo) < edge;
    narrower &= BlackKingRegionWidthAfterMove(child, king, replies[i].m_ucTo) <= width;
  }
  return (lower || narrower) && WhiteMoveForcesQuickerMate(board, move);
}

// The queen checks from the square between the kings and every reply lets
// the White king take the opposition.
bool QueenCheckBetweenKingsWins(TChessboard* board, TMove move, int between) {
  TChessboard* child = MakeOnChild(board, move);
  // The checker must be the queen on the square between the kings, so a discovered check by
  // another man fails. This also makes an empty reply list below a mate and not a stalemate.
  if (child == nullptr || child->m_cBlackKingChecker != between) return false;
  TMove replies[MAX_MOVES];
  const std::uint8_t n = LegalBlackMoves(child, replies);
  if (n == 0) return true;
  for (std::uint8_t i = 0; i < n; ++i) {
    TChessboard* after = CopyIntoChildSlot(child);
    const std::uint8_t made = MakeBlackMove(after, replies[i], false);
    if (made == MAKE_MOVE_REFUSED) continue;
    // A doubtful reply counts against White, because the test may claim only what it has proved.
    if (made == MAKE_MOVE_DOUBTFUL || !CanWhiteKingTakeOpposition(after)) return false;
  }
  return true;
}

// Cheap gate before every White move is tried: the queen is White's only officer, the kings stand
// two apart, White is not in check, and Black has at most one officer, a minor piece.
bool OppositionTestApplies(const TChessboard* board) {
  const auto* c = board->m_ucFigureCounts;
  if (board->m_usPliesLeft <= 15 || KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) != 2 ||
      board->m_cWhiteKingChecker != CHECKER_NONE || c[FC_WHITE_QUEENS] != 1 || CountWhiteOfficers(board) != 1)
    return false;
  const int black = CountBlackOfficers(board);
  if (black == 0 || (black == 1 && (c[FC_BLACK_BISHOPS] == 1 || c[FC_BLACK_KNIGHTS] == 1))) {
    const int king = board->BlackKingSquare();
    int u = 0;
    for (const int s : board_geometry::kAllSquares)
      u += s != king && KingDistance(s, king) == 1 && IsBlack(board->m_ucSquares[s]);
    // Here u counts the Black men next to their king. With two such men, a king on e7 passes
    // because it is off the edge, while a king on e8 fails since the edge case allows only one. A
    // king in the corner never passes.
    return (board->EdgeDistanceOfBlackKing() != 0 && (u <= 2 || (u == 3 && c[FC_WHITE_PAWNS] == 0))) ||
           (u <= 1 && !IsCorner(king));
  }
  // With other Black pieces the test needs the candidate filter's
  // FindBlackPawnPastStuckWhiteMen and the Black pieces the per-reply
  // checks leave free at the root (heuristics/filter/, heuristics/reply_checks/);
  // not tried.
  return false;
}

bool OppositionTest(TChessboard* board) {
  // Edge distance and region width are taken before any trial move and are the yardstick for all
  // of them.
  const int edge = board->EdgeDistanceOfBlackKing();
  const int between = OppositionSquareBetweenKings(board);
  const int width = BlackKingRegionWidth(board);
  const int queen = board->m_ucWhiteQueen;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    const std::uint8_t n = GenerateWhiteFigureMoves(board, s, moves);
    for (std::uint8_t i = 0; i < n; ++i) {
      const TMove m = moves[i];
      // 0 can mean "no such square" because square 0 is a corner and never lies between two kings.
      // Kings on e6 and f8 are also two apart but have no square between them, so all queen moves
      // then take the other branch.
      if (between != 0 && m.m_ucFrom == queen && m.m_ucTo == between) {
        if (WhiteMoveForcesQuickerMate(board, m)) return true;
        // This longer line spends four plies, check, reply, king step and reply, before a cap-13
        // probe: 4 + 13 = 17, which the plies left must exceed.
        if (board->m_usPliesLeft > 17 && QueenCheckBetweenKingsWins(board, m, between)) return true;
      } else if (KingOnlyRepliesLoseGround(board, m, edge, width)) {
        return true;
      }
    }
  }
  return false;
}

// One of White's last three moves took a queen.
bool WhiteTookQueenLately(const TChessboard* board) {
  // With White to move, the parent is the position just after White's last move. Each pass
  // compares that move's target with the position before it and then steps back two plies; a line
  // that starts sooner ends the loop early.
  const TChessboard* b = board->m_pParent;
  for (int k = 0; k < 3 && b != nullptr && b->m_pParent != nullptr; ++k) {
    if (b->m_pParent->m_ucSquares[b->m_LastMove.m_ucTo] == BLACK_QUEEN) return true;
    b = b->m_pParent->m_pParent;
  }
  return false;
}

// The man on the target and the capturer's square stood so since the root,
// untouched by the line.
bool UntouchedSinceRoot(const TChessboard* board, const TChessboard* root, TMove m) {
  if (root == nullptr || board->m_ucSquares[m.m_ucTo] != root->m_ucSquares[m.m_ucTo] ||
      board->m_ucSquares[m.m_ucFrom] != root->m_ucSquares[m.m_ucFrom])
    return false;
  // Equal figures alone do not prove that nothing happened, since a man may have left and returned
  // or a like one replaced it. Either would show as a move ending on one of the squares.
  for (const TChessboard* b = board; b != root && b->m_pParent != nullptr; b = b->m_pParent)
    if (b->m_LastMove.m_ucTo == m.m_ucTo || b->m_LastMove.m_ucTo == m.m_ucFrom) return false;
  return true;
}

// Lets the depth rules choose how far to search where QuickerMateCap13 would stop at a fixed cap.
bool DepthSettingProbe(TChessboard* b) { return LookForQuickerMateWithDepthSetting(b); }

// Step 6.4.1: Black has a single legal reply to m, after which the cap-15
// probe mates.
bool SingleReplyAllowsMate(TChessboard* board, TMove m) {
  TChessboard* child = MakeOnChild(board, m);
  if (child == nullptr) return false;
  TMove replies[MAX_MOVES];
  // No reply at all fails here too; mates on the board are left to the other tests.
  if (LegalBlackMoves(child, replies) != 1) return false;
  TChessboard* after = CopyIntoChildSlot(child);
  return MakeBlackMove(after, replies[0], true) == MAKE_MOVE_MADE && LookForQuickerMate<15>(after);
}

bool CaptureTest(TChessboard* board) {
  TMove list[MAX_MOVES + 64];
  int count = CollectQuickerMateCandidates(board, list);
  const std::uint16_t p = board->m_usPliesLeft;
  const auto* c = board->m_ucFigureCounts;
  const bool blackPromoted = board->m_pParent != nullptr && board->m_LastMove.PromotionKind() != 0;
  // Captures of a lone Black queen, or of a man Black has just promoted to something else, join
  // the list even when the candidate filter passed them over. With two or more queens nothing is
  // added.
  if (p > 21) {
    if (c[FC_BLACK_QUEENS] == 1) {
      for (const int s : board_geometry::kAllSquares)
        if (board->m_ucSquares[s] == BLACK_QUEEN) count = AppendMovesOntoSquare(board, s, count, list);
    } else if (c[FC_BLACK_QUEENS] == 0 && blackPromoted) {
      count = AppendMovesOntoSquare(board, board->m_LastMove.m_ucTo, count, list);
    }
  }
  const bool g = WhiteTookQueenLately(board);
  const int w = CountWhiteOfficers(board);
  // With three White officers, one blocked figure or one Black pawn about to promote is enough: 3
  // - 1 = 2 passes, 3 - 0 = 3 does not.
  const bool h =
      g && (w <= 2 || (w == 3 && 3 - CountBlockedWhiteFigures(board) - IsBlackPawnAboutToPromote(board) <= 2));
  const bool cornered =
      CountBlackOfficers(board) == 0 && IsCorner(board->BlackKingSquare()) && FlightSquaresKingLifted(board) == 0;
  TChessboard* root = board->m_pSearchContext->m_State->m_Line.m_pRootNode;
  for (int k = 0; k < count; ++k) {
    const TMove m = list[k];
    // Tried before the capture filters below, so quiet candidates get this chance as well.
    if (h && p > 23 && !cornered && SingleReplyAllowsMate(board, m)) return true;
    const TFigureCode captured = board->m_ucSquares[m.m_ucTo];
    // From here on only captures count. An en passant capture lands on an empty square and so
    // stops here too.
    if (captured == EMPTY) continue;
    const bool v = captured == BLACK_QUEEN && c[FC_BLACK_QUEENS] == 1;
    TChessboard* child = MakeOnChild(board, m);
    if (child == nullptr) continue;
    if (IsPiece(board->m_ucSquares[m.m_ucFrom]) && CanBlackCaptureOnSquare(child, FileOf(m.m_ucTo), RankOf(m.m_ucTo)))
      continue;
    // A man that stood unprotected since the root, both squares untouched by
    // the line, was left hanging on purpose: not worth pursuing.
    if (UntouchedSinceRoot(board, root, m) && !CanBlackCaptureOnSquare(root, FileOf(m.m_ucTo), RankOf(m.m_ucTo)))
      continue;
    bool deep = false;
    if (p > 21 && w <= 3) {
      // The deeper probe is kept for a nearly immobile Black king: one flight square is tolerated
      // when a queen fell lately or this move takes the lone queen or the freshly promoted man,
      // otherwise none.
      const int n = g || v || (blackPromoted && m.m_ucTo == board->m_LastMove.m_ucTo) ? 1 : 0;
      deep = FlightSquaresKingLifted(child) <= n;
    }
    if (EveryReplyAllows(child, deep ? DepthSettingProbe : QuickerMateCap13)) return true;
  }
  return false;
}

}  // namespace

// The move and the reply use two plies, so with cap 13 this proves mates of up to 15 plies counted
// from the board.
bool WhiteMoveForcesQuickerMate(TChessboard* board, TMove move) {
  TChessboard* child = MakeOnChild(board, move);
  return child != nullptr && EveryReplyAllows(child, QuickerMateCap13);
}

int OppositionSquareBetweenKings(const TChessboard* board) {
  const int wf = board->m_cWhiteKingFile, wr = board->m_cWhiteKingRank;
  const int bf = board->m_cBlackKingFile, br = board->m_cBlackKingRank;
  // The midpoint is exact because the difference is 2: kings on e6 and e8 have ranks 5 and 7,
  // counted from 0, and (5 + 7) / 2 = 6 gives e7.
  if (wf == bf && (wr - br == 2 || br - wr == 2)) return SquareAt(wf, (wr + br) / 2);
  if (wr == br && (wf - bf == 2 || bf - wf == 2)) return SquareAt((wf + bf) / 2, wr);
  return 0;
}

bool CanWhiteKingTakeOpposition(TChessboard* board) {
  const int king = board->WhiteKingSquare();
  const int bf = board->m_cBlackKingFile, br = board->m_cBlackKingRank;
  // One king step shortens the distance by at most one, so from more than 3 no move reaches
  // distance 2.
  if (KingDistance(king, board->BlackKingSquare()) > 3) return false;
  TMove moves[FIGURE_MOVES_CAPACITY];
  const std::uint8_t n = GenerateWhiteFigureMoves(board, king, moves);
  for (std::uint8_t i = 0; i < n; ++i) {
    const int f = FileOf(moves[i].m_ucTo), r = RankOf(moves[i].m_ucTo);
    const bool opposite = (f == bf && (r - br == 2 || br - r == 2)) || (r == br && (f - bf == 2 || bf - f == 2));
    if (opposite && WhiteMoveForcesQuickerMate(board, moves[i])) return true;
  }
  return false;
}

// The buffer must hold MAX_MOVES entries, since every generated move may be listed.
int CollectQuickerMateCandidates(TChessboard* board, TMove* out) {
  TMove moves[MAX_MOVES];
  const std::uint8_t n = ListWhiteMovesOfSide(board, moves);
  const bool heavy = board->m_ucFigureCounts[FC_WHITE_QUEENS] + board->m_ucFigureCounts[FC_WHITE_ROOKS] > 0;
  const bool fewBlack = CountBlackOfficers(board) <= 4;
  const bool blackQueen = board->m_ucFigureCounts[FC_BLACK_QUEENS] > 0;
  int count = 0;
  for (std::uint8_t i = 0; i < n; ++i) {
    const TMove m = moves[i];
    const TFigureCode captured = board->m_ucSquares[m.m_ucTo];
    TChessboard* child = MakeOnChild(board, m);
    if (child == nullptr) continue;
    bool listed = child->m_cBlackKingChecker != CHECKER_NONE;
    if (!listed) {
      bool e;
      if (captured != EMPTY && !m.IsNull() && heavy && fewBlack) {
        // The broader two-move threat is granted only to a capture that Black cannot take back.
        // Taking a pawn or minor piece when the queen could be had must threaten mate at once.
        if (Value(captured) <= 3 && blackQueen && CouldTakeBlackQueen(board))
          e = ThreatensMateInOne(child);
        else if (CanBlackCaptureOnSquare(child, FileOf(m.m_ucTo), RankOf(m.m_ucTo)))
          e = ThreatensMateInOne(child);
        else
          e = ThreatensMateInTwo(child);
      } else {
        e = ThreatensMateInOne(child);
      }
      listed = e;
      if (!e && child->m_usPliesLeft > 2 && Material(child, true) > Material(child, false)) {
        // Winning a piece, or a pawn that could have promoted, excuses one flight square;
        // otherwise the Black king must have none.
        const bool won = IsPiece(captured) || (KindOf(captured) == KIND_PAWN && CanBlackPawnPromote(child, m.m_ucTo));
        const int flights = FlightSquaresKingLifted(child);
        // The last condition ties Black's mobility to the king: with no flight square Black must
        // have no move at all after a White pass, and with one he must have some.
        listed = flights <= (won ? 1 : 0) && FindEnPriseWhitePiece(child) == NO_SQUARE &&
                 CanBlackMoveAfterWhitePass(child) == (flights != 0);
      }
    }
    if (listed) out[count++] = m;
  }
  return count;
}

int AppendMovesOntoSquare(TChessboard* board, int square, int count, TMove* list) {
  const int checker = board->m_cWhiteKingChecker;
  // A check from another square rules out the whole square, king captures included.
  if (checker != CHECKER_NONE && checker != square) return count;
  TAttackerList attackers;
  const std::uint8_t n = ListUnpinnedWhiteAttackersWithKing(board, FileOf(square), RankOf(square), attackers);
  const int listed = count;
  // The limit keeps the list within CaptureTest's array of MAX_MOVES + 64; any other caller needs
  // at least MAX_MOVES + 63 places.
  for (std::uint8_t i = 0; i < n && count < MAX_MOVES + 63; ++i) {
    const int from = attackers[i] & ATTACKER_SQUARE_MASK;
    const TFigureCode man = board->m_ucSquares[from];
    const int promotion = man == WHITE_PAWN && RankOf(square) == 7 ? KIND_QUEEN : 0;
    const TMove m = MakeMove(from, square, promotion);
    bool known = false;
    // Only the entries present on arrival are compared, because the moves added here start from
    // different squares and cannot repeat each other.
    for (int k = 0; k < listed && !known; ++k) known = MovesEqual(list[k], m);
    if (known) continue;
    TChessboard* child = MakeOnChild(board, m);
    if (child == nullptr) continue;
    if (IsPiece(man) && CanBlackCaptureOnSquare(child, FileOf(square), RankOf(square))) continue;
    if (ThreatensMateInTwo(child)) list[count++] = m;
  }
  return count;
}

// The square must lie on the seventh rank, 48 to 55, since the push target is used without a range
// check, and out needs room for three moves.
int AppendWhitePawnQueenPromotions(TChessboard* board, TMove* out, int square) {
  const int f = FileOf(square), r = RankOf(square);
  const int checker = board->m_cWhiteKingChecker;
  const int king = board->WhiteKingSquare();
  const bool pinned = IsPinnedToWhiteKing(board, f, r);
  int n = 0;
  const int push = square + 8;
  // In check, the push must block the line between checker and king, which cannot answer a double
  // check. A pinned pawn may push only when its king is on the same file.
  if (board->m_ucSquares[push] == EMPTY && checker != CHECKER_DOUBLE &&
      (checker == CHECKER_NONE || IsSquareBetween(push, king, checker)) && (!pinned || FileOf(king) == f))
    out[n++] = MakeMove(square, push, KIND_QUEEN);
  for (const int df : {-1, 1}) {
    if (f + df < 0 || f + df > 7) continue;
    const int to = square + 8 + df;
    if (!IsBlack(board->m_ucSquares[to]) || (checker != CHECKER_NONE && checker != to)) continue;
    // A pin along the capture's own diagonal lets the pawn take the pinner.
    const bool kingOnDiagonal = FileOf(king) - f == (RankOf(king) - r) * df;
    // With a pawn on f7 and the king on d5 both differences are -2, so the capture on g8 (df 1)
    // stays on the pin line, while the one on e8 (df -1) leaves it and is dropped.
    if (pinned && !kingOnDiagonal) continue;
    out[n++] = MakeMove(square, to, KIND_QUEEN);
  }
  return n;
}

bool RunFurtherQuickerMateTests(TChessboard* board, std::uint16_t count) {
  // Runs that went past 13 plies skip everything. A count below 13, say 11, allows the promotion
  // test alone, and exactly 13 allows all three.
  if (count > 13) return false;
  const std::uint16_t p = board->m_usPliesLeft;
  // The promotion test.
  if (p >= 23 && CountWhiteOfficers(board) <= 2) {
    // Kings and pawns count among the men, so the promotion test is left out of positions with
    // fewer than eight men in all.
    int men = 0;
    for (const int s : board_geometry::kAllSquares) men += board->m_ucSquares[s] != EMPTY;
    if (men >= 8) {
      for (int s = 48; s < 56; ++s) {
        if (board->m_ucSquares[s] != WHITE_PAWN) continue;
        TMove promotions[3];
        const int n = AppendWhitePawnQueenPromotions(board, promotions, s);
        for (int i = 0; i < n; ++i)
          if (WhiteMoveForcesQuickerMate(board, promotions[i])) return true;
      }
    }
  }
  if (count != 13) return false;
  if (OppositionTestApplies(board) && OppositionTest(board)) return true;
  // With 17 plies left the opposition test can still run, as it needs only more than 15, but the
  // capture test cannot.
  if (p <= 17) return false;
  return CaptureTest(board);
}
