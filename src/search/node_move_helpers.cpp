#include "search/node_move_helpers.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/knight_tables.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/capture_safety.h"
#include "predicates/move_weighing.h"
#include "predicates/side_move_lists.h"
#include "search/black_defence_probes.h"
#include "search/candidate_services.h"
#include "search/heuristic_choice_services.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"
#include "search/pass_on_child_slot.h"
#include "search/predicate_services.h"
#include "search/quicker_mate_further_tests.h"
#include "search/quicker_mate_probes.h"
#include "search/short_mate_register.h"

namespace {

using board_geometry::IsWalkClear;

constexpr int kTrackedCode = 4;

void Append(TMove* out, int& n, int from, int to, int promotion = 0) { out[n++] = MakeMove(from, to, promotion); }

void AppendPawnMove(TMove* out, int& n, int from, int to) {
  if (RankOf(to) == 7) {
    for (const std::uint8_t kind : PromotionKinds) Append(out, n, from, to, kind);
  } else {
    Append(out, n, from, to);
  }
}

// White passes on the board's child slot, its king no longer in check.
TChessboard* MakeWhitePass(TChessboard* board) {
  TChessboard* pass = MakeSearchPassOnChildSlot(board, board->WhiteKingSquare());
  if (pass != nullptr) pass->m_cWhiteKingChecker = CHECKER_NONE;
  return pass;
}

// The square where the tracked piece stands, or -1.
int TrackedSquare(const TChessboard* b, const std::uint8_t* tracked) {
  if (tracked == nullptr || tracked[0] == NO_SQUARE) return -1;
  for (int i = 0; i < 2; ++i)
    if (tracked[i] < 64 && b->m_ucSquares[tracked[i]] == tracked[kTrackedCode]) return tracked[i];
  const std::uint8_t found = RelocateTrackedPiece(b, tracked);
  return found < 64 ? found : -1;
}

// The man on t (after its move) can be taken: unguarded next to the Black
// king, by a Black man, or a pawn just past a Black pawn by en passant.
bool CanBeTaken(TChessboard* c, int t) {
  if (KingDistance(t, c->BlackKingSquare()) <= 1 && !IsSquareAttackedByWhite(c, FileOf(t), RankOf(t))) return true;
  std::uint8_t taker;
  if (FindUnpinnedBlackAttacker(c, FileOf(t), RankOf(t), &taker)) return true;
  const TMove last = c->m_LastMove;
  if (c->m_ucSquares[t] != WHITE_PAWN || RankOf(t) != 3 || last.m_ucFrom != t - 16) return false;
  for (int side = -1; side <= 1; side += 2) {
    const int f = FileOf(t) + side;
    if (f < 0 || f > 7 || c->m_ucSquares[t + side] != BLACK_PAWN) continue;
    if (!DoesBlackMoveExposeKing(c, MakeMove(t + side, t - 8))) return true;
  }
  return false;
}

}  // namespace

std::uint8_t ListWhiteMovesToSquare(TChessboard* board, int s, TMove* out) {
  int n = 0;
  const int king = board->WhiteKingSquare();
  const int checker = board->m_cWhiteKingChecker;
  // Step 1: in check only the moves that take the checker or block it.
  if (checker >= 0 && checker != s) {
    const bool blocks = checker != CHECKER_DOUBLE && IsSquareBetween(s, king, checker);
    if (!blocks) {
      if (KingDistance(s, king) == 1 && !IsWhite(board->m_ucSquares[s])) Append(out, n, king, s);
      return static_cast<std::uint8_t>(n);
    }
  }
  const auto* c = board->m_ucFigureCounts;
  const TFigureCode* sq = board->m_ucSquares;
  // Step 2: knights.
  if (c[FC_WHITE_KNIGHTS] > 0) {
    const int cls = KnightMoveClassBySquare[s];
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
      const int from = s + KnightMoveOffsetsByClass[cls][i];
      if (sq[from] == WHITE_KNIGHT) Append(out, n, from, s);
    }
  }
  // Step 3: sliders.
  if (board->m_bWhiteListsValid) {
    const auto slides = [&](int from, bool diagonal) {
      const int df = FileOf(s) - FileOf(from), dr = RankOf(s) - RankOf(from);
      const bool line = diagonal ? (df != 0 && (df == dr || df == -dr)) : ((df == 0) != (dr == 0));
      return line && IsWalkClear(board, from, s);
    };
    if (c[FC_WHITE_QUEENS] > 0) {
      const int q = board->m_ucWhiteQueen;
      if (q < 64 && sq[q] == WHITE_QUEEN && (slides(q, true) || slides(q, false))) Append(out, n, q, s);
    }
    for (int i = 0; i < c[FC_WHITE_BISHOPS] && i < 2; ++i)
      if (slides(board->m_ucWhiteBishops[i], true)) Append(out, n, board->m_ucWhiteBishops[i], s);
    for (int i = 0; i < c[FC_WHITE_ROOKS] && i < 2; ++i)
      if (slides(board->m_ucWhiteRooks[i], false)) Append(out, n, board->m_ucWhiteRooks[i], s);
  } else {
    const auto scan = [&](int df, int dr, TFigureCode mask) {
      const int first = board_geometry::FirstManOnRay(board, FileOf(s), RankOf(s), df, dr);
      if (first >= 0 && IsWhite(sq[first]) && (sq[first] & mask) == mask) Append(out, n, first, s);
    };
    if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] > 0)
      for (int df = -1; df <= 1; df += 2)
        for (int dr = -1; dr <= 1; dr += 2) scan(df, dr, WHITE_BISHOP_OR_QUEEN);
    if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] > 0) {
      scan(1, 0, WHITE_ROOK_OR_QUEEN);
      scan(-1, 0, WHITE_ROOK_OR_QUEEN);
      scan(0, 1, WHITE_ROOK_OR_QUEEN);
      scan(0, -1, WHITE_ROOK_OR_QUEEN);
    }
  }
  // Step 4: pawns.
  if (s > 15 && c[FC_WHITE_PAWNS] > 0) {
    const int f = FileOf(s);
    if (sq[s] == EMPTY) {
      if (sq[s - 8] == WHITE_PAWN) AppendPawnMove(out, n, s - 8, s);
      if (RankOf(s) == 3 && sq[s - 8] == EMPTY && sq[s - 16] == WHITE_PAWN) Append(out, n, s - 16, s);
      const TMove last = board->m_LastMove;
      if (RankOf(s) == 5 && board->m_pParent != nullptr && last.m_ucFrom == s + 8 && last.m_ucTo == s - 8 &&
          sq[s - 8] == BLACK_PAWN) {
        if (f > 0 && sq[s - 9] == WHITE_PAWN) Append(out, n, s - 9, s);
        if (f < 7 && sq[s - 7] == WHITE_PAWN) Append(out, n, s - 7, s);
      }
    } else if (IsBlack(sq[s])) {
      if (f > 0 && sq[s - 9] == WHITE_PAWN) AppendPawnMove(out, n, s - 9, s);
      if (f < 7 && sq[s - 7] == WHITE_PAWN) AppendPawnMove(out, n, s - 7, s);
    }
  }
  // Step 5: the king.
  if (KingDistance(s, king) == 1 && !IsWhite(sq[s])) Append(out, n, king, s);
  return static_cast<std::uint8_t>(n);
}

std::uint8_t CanWhiteKingGoToSquare(TChessboard* board, int file, int rank, const std::uint8_t* tracked,
                                    std::uint8_t* scratch, std::uint8_t* afterCaptures) {
  // Step 1: with White to move, a White pass hands the move to Black.
  TChessboard* b = board;
  if (b->IsWhiteToMove()) {
    b = MakeWhitePass(board);
    if (b == nullptr) return 0;
  }
  // Step 2: nothing learned after captures yet.
  if (afterCaptures != nullptr) *afterCaptures = 0;
  // Step 3: the square must be empty or hold the White king, a Black pawn or the tracked man.
  const int target = SquareAt(file, rank);
  const TFigureCode there = b->m_ucSquares[target];
  if (there != EMPTY && there != WHITE_KING && there != BLACK_PAWN &&
      !(tracked != nullptr && target == tracked[1] && there == tracked[kTrackedCode]))
    return 0;
  // Step 4: a square safe for the king (its own square emptied) is reached when the
  // king there forces the mate.
  const int king = b->WhiteKingSquare();
  b->m_ucSquares[king] = EMPTY;
  const bool attacked = IsSquareAttackedByBlack(b, file, rank);
  b->m_ucSquares[king] = WHITE_KING;
  if (!attacked) return WhiteKingOnSquareForcesMate(b, file, rank, tracked, scratch, afterCaptures) ? 1 : 0;
  // Step 5: only Black pawns from above, which White could take first.
  if (afterCaptures == nullptr || b->m_ucFigureCounts[FC_BLACK_PAWNS] == 0 || rank >= 6) return 0;
  int pawns[2], count = 0;
  for (int side = -1; side <= 1; side += 2) {
    const int f = file + side;
    if (f < 0 || f > 7) continue;
    const int p = SquareAt(f, rank + 1);
    if (b->m_ucSquares[p] != BLACK_PAWN) continue;
    const bool aligned = board_geometry::AreAligned(p, b->BlackKingSquare());
    if (aligned && IsPinnedToBlackKing(b, f, rank + 1)) continue;
    pawns[count++] = p;
  }
  if (count == 0) return 0;
  // Step 6: with those pawns gone the square must be safe.
  for (int i = 0; i < count; ++i) b->m_ucSquares[pawns[i]] = EMPTY;
  b->m_ucSquares[king] = EMPTY;
  const bool stillAttacked = IsSquareAttackedByBlack(b, file, rank);
  b->m_ucSquares[king] = WHITE_KING;
  for (int i = 0; i < count; ++i) b->m_ucSquares[pawns[i]] = BLACK_PAWN;
  if (stillAttacked) return 0;
  // Step 7: the king takes each pawn on the way.
  for (int i = 0; i < count; ++i) {
    if (IsSquareAttackedByBlack(b, FileOf(pawns[i]), RankOf(pawns[i]))) return 0;
    std::uint8_t fresh = 0;
    if (CanWhiteKingGoToSquare(b, FileOf(pawns[i]), RankOf(pawns[i]), tracked, scratch, &fresh) != 1) return 0;
  }
  // Step 8: what the king could do with the pawns taken goes to afterCaptures; the
  // square itself is refused.
  for (int i = 0; i < count; ++i) b->m_ucSquares[pawns[i]] = EMPTY;
  std::uint8_t fresh = 0;
  *afterCaptures = CanWhiteKingGoToSquare(b, file, rank, tracked, scratch, &fresh);
  for (int i = 0; i < count; ++i) b->m_ucSquares[pawns[i]] = BLACK_PAWN;
  return 0;
}

void PutWhiteKingOnSquareForProbe(TChessboard* b, int file, int rank) {
  // Lifting a kept blocked square's man ends the no-unblock heuristic.
  const int target = SquareAt(file, rank);
  if (b->m_ucSquares[target] != EMPTY && b->m_ucSquares[target] != WHITE_KING) {
    LiftFigureFromSquare(b, target);
    if (b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
      for (const std::uint8_t kept : b->m_ucKeptBlockedSquares)
        if (kept == target) {
          b->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
          b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
          break;
        }
    }
  }
  b->m_ucSquares[b->WhiteKingSquare()] = EMPTY;
  b->m_ucSquares[target] = WHITE_KING;
  b->m_cWhiteKingFile = static_cast<std::int8_t>(file);
  b->m_cWhiteKingRank = static_cast<std::int8_t>(rank);
  std::uint8_t pairs[2 * ATTACKER_PAIR_CAPACITY];
  std::uint64_t pairCount = 0;
  const int bk = b->BlackKingSquare();
  const std::uint8_t attackers = ListWhiteAttackers(b, FileOf(bk), RankOf(bk), pairs, &pairCount);
  b->m_cBlackKingChecker = attackers == 255 ? CHECKER_NONE
                           : pairCount > 0  ? static_cast<std::int8_t>(SquareAt(pairs[0], pairs[1]))
                                            : static_cast<std::int8_t>(attackers);
}

bool WhiteKingOnSquareForcesMate(TChessboard* board, int file, int rank, const std::uint8_t* tracked,
                                 std::uint8_t* scratch, std::uint8_t* /*out*/) {
  // Step 1: with White to move, a White pass hands the move to Black.
  TChessboard* b = board;
  if (b->IsWhiteToMove()) {
    b = MakeWhitePass(board);
    if (b == nullptr) return false;
  }
  // Step 2: keep the board to restore it; note whether pawns cage the Black king.
  const TChessboard saved = *b;
  const bool caged = IsBlackKingCagedByPawns(b);
  // Steps 3 and 4: the White king onto the square, the man there lifted.
  PutWhiteKingOnSquareForProbe(b, file, rank);
  const int bk = b->BlackKingSquare();
  // Step 5: the tracked man's replies are left out.
  const int excluded = TrackedSquare(b, tracked);
  // Step 6: every other reply must allow a mate in one or a short mate (a caged
  // king's and harmless pawn steps skipped); a special square's man ends it.
  const TShortSquareList& special = b->m_pSearchContext->m_State->m_HeuristicLine.m_Unwritten.m_SpecialSquares;
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(b, replies);
  bool result = true;
  for (int i = 0; i < count && result; ++i) {
    const TMove reply = replies[i];
    const int f = reply.m_ucFrom;
    if (f == excluded) continue;
    if (caged && f == bk) continue;
    if (b->m_ucSquares[f] == BLACK_PAWN &&
        (!CanBlackPawnTakeDiagonallyBelow(b, reply.m_ucTo) || BlackPieceTargetsWhiteKing(b) ||
         !DoesBlackPawnMoveFreeFigureCheck(b, reply)))
      continue;
    if (special.Contains(static_cast<std::uint8_t>(f))) break;
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) {
      result = false;
      break;
    }
    TMove made = reply;
    const std::uint8_t r = MakeBlackMove(child, made, false);
    if (r == MAKE_MOVE_REFUSED) continue;
    if (r == MAKE_MOVE_DOUBTFUL) {
      result = false;
      break;
    }
    if (!IsWhiteMateInOne(child) && !FindShortMateOrMateAfterCapture(child, reply, scratch, tracked)) result = false;
  }
  // Step 7: restore the board.
  *b = saved;
  return result;
}

int CountMobileSecondRankBlackPawns(const std::uint8_t* squares) {
  int count = 0;
  for (int b = 8; b < 16; ++b) {
    if (squares[b] != BLACK_PAWN) continue;
    const bool push = squares[b - 8] == EMPTY;
    const bool left = FileOf(b) > 0 && IsWhite(squares[b - 9]);
    const bool right = FileOf(b) < 7 && IsWhite(squares[b - 7]);
    if (push || left || right) ++count;
  }
  return count;
}

bool WhiteKingMoveForcesQuickerMate(TChessboard* board) {
  const std::uint32_t sh = board->m_uiSpecialHeuristics;
  board->m_uiSpecialHeuristics &= ~SH_SEASNAKE;
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = GenerateWhiteKingMoves(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, moves);
  bool found = false;
  for (int i = 0; i < n && !found; ++i)
    found = RankOf(moves[i].m_ucTo) != 0 && WhiteMoveForcesQuickerMate(board, moves[i]);
  board->m_uiSpecialHeuristics = sh;
  return found;
}

bool FindMateOrTrackedPieceOnSquare(TChessboard* board, int /*ignored*/, int a, int goal) {
  // Step 1: a mate in one; with one ply or less left, nothing more.
  if (IsWhiteMateInOne(board)) return true;
  if (board->m_usPliesLeft <= 1) return false;
  // Step 2: deep enough, the register may know the mate.
  const TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  const bool deepEnough = board->m_usPliesLeft >= 3 || (st.m_Counters.m_ucQuickerMateNesting != 0 &&
                                                        st.m_Counters.m_usQuickerMateRegisterMoves != 0);
  if (deepEnough && short_mate_register::MayLookUp(board) &&
      short_mate_register::LookupWithHeuristics(board, board->m_usPliesLeft) == 1)
    return true;
  // Step 3: the cap-7 quicker mate.
  if (LookForQuickerMate<7>(board)) return true;
  // Step 4: White's moves, weighed and sorted.
  TMove moves[MAX_MOVES];
  std::uint8_t count = ListWhiteMovesOfSide(board, moves);
  count = WeighAndSortWhiteMoves(board, count, moves);
  const TMove last = board->m_LastMove;
  const bool promotionCase = board->m_pParent != nullptr && last.PromotionKind() != 0 && board->m_usPliesLeft > 7;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    // Step 5: the budget of the move.
    int bonus = 0;
    if (promotionCase && move.m_ucTo == last.m_ucTo) {
      bonus = 10;
      const int t = move.m_ucTo, bk = child->BlackKingSquare();
      if (child->m_cBlackKingChecker >= 0 && child->m_cBlackKingChecker != t) {
        if (KingDistance(t, bk) <= 1) {
          const TFigureCode code = child->m_ucSquares[bk];
          child->m_ucSquares[bk] = EMPTY;
          if (!IsSquareAttackedByWhiteScanning(child, FileOf(t), RankOf(t))) bonus = 0;
          child->m_ucSquares[bk] = code;
        }
      } else if (CanBeTaken(child, t)) {
        bonus = 0;
      }
    }
    int budget = 7 + bonus - (IsLastMovedFigureCapturableForFree(child) ? 4 : 0);
    if (budget < 3) budget = 3;
    // Step 6: Black's replies, filtered and ordered; a filter that gives up skips the move.
    TMove replies[MAX_MOVES];
    int kept = ListBlackRepliesOfSide(child, replies);
    const TReplyScore scored = ScoreBlackReplies<TReplyScorerForm::Reduced, false>(child, kept, replies);
    if (scored.m_Verdict != TReplyVerdict::Kept) continue;
    kept = scored.m_iKept;
    // Step 7: every reply must allow a mate, or let the followed man reach the goal,
    // within the budget.
    bool made = false, fails = false;
    for (int j = 0; j < kept && !fails; ++j) {
      TChessboard* after = CopyIntoChildSlot(child);
      if (after == nullptr) return false;
      TMove reply = replies[j];
      const std::uint8_t r = MakeBlackMove(after, reply, false);
      if (r == MAKE_MOVE_REFUSED) continue;
      made = true;
      if (r == MAKE_MOVE_DOUBTFUL ||
          (budget >= 7 && CheckBlackReply<false>(after, nullptr) != TReplyCheck::NoObjection)) {
        fails = true;
        break;
      }
      int followed = a;
      if (a == NO_SQUARE || move.m_ucTo == a)
        followed = NO_SQUARE;
      else if (reply.m_ucFrom == a)
        followed = reply.m_ucTo;
      if (goal != NO_SQUARE && followed == goal) continue;
      fails = !FindMateOrTrackedPieceDeeper(after, budget - 2, followed, goal);
    }
    // Step 8: a move that beats every legal reply (or leaves none with the king in
    // check) is found.
    if (!fails && (made || child->m_cBlackKingChecker >= 0)) return true;
  }
  return false;
}

std::uint8_t AppendQuietThreatMoves(TChessboard* board, int square, std::uint8_t count, TMove* list) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = GenerateWhiteFigureMoves(board, square, moves);
  for (int i = 0; i < n && count < MAX_MOVES; ++i) {
    // Step 1: make the move; a check is not a quiet threat.
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED || child->m_cBlackKingChecker >= 0) continue;
    // Step 2: the moved man must be safe.
    if (CanBeTaken(child, move.m_ucTo)) continue;
    // Step 3: Black passing, White must mate within two.
    TChessboard* pass = ChildSlotOf(child);
    if (child->m_usPliesLeft == 0) continue;
    *pass = *child;
    pass->m_pParent = child;
    const int bk = child->BlackKingSquare();
    pass->m_LastMove = MakeMove(bk, bk);
    pass->m_usPliesLeft = static_cast<std::uint16_t>(child->m_usPliesLeft - 1);
    if (!IsWhiteMateInOne(pass) && !IsWhiteMateWithinTwoMoves(pass)) continue;
    // Step 4: list the move once.
    bool listed = false;
    for (int k = 0; k < count && !listed; ++k) listed = MovesEqual(list[k], move);
    if (!listed) list[count++] = move;
  }
  return count;
}
