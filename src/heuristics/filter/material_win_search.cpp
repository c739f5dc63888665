/*
 * Searches a few plies deep for a forced White material win, with White and Black steps calling
 * each other through CanWhiteForceMaterialWin. The depth a falls by one per ply and its parity
 * tells whose turn it is, while b carries the material balance from White's side. WhiteStep needs
 * one candidate that works, and BlackStep needs every reply to fail. Children are made on the
 * child slot of their parent, so siblings overwrite one another and nothing may be kept from an
 * earlier child.
 */
#include "heuristics/filter/material_win_search.h"

#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "candidates/material_gain_search.h"
#include "heuristics/scorer/scorer_services.h"
#include "predicates/check_answer_predicates.h"
#include "predicates/promotion_chances.h"
#include "predicates/safe_white_captures.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_guarding.h"
#include "predicates/square_threat_moves.h"
#include "predicates/white_moves_to_square.h"
#include "search/mate_in_one.h"

namespace {

// A bounded move list: moves beyond MAX_MOVES are dropped, never written.
struct TCandidateList {
  TMove m_Moves[MAX_MOVES];
  int m_nCount = 0;
  void Add(TMove move) {
    if (m_nCount < MAX_MOVES) m_Moves[m_nCount++] = move;
  }
  void AddAll(const TMove* moves, int n) {
    for (int i = 0; i < n; ++i) Add(moves[i]);
  }
};

int PromotionGain(TMove move) {
  const int kind = move.PromotionKind();
  // The pawn given up is deducted, so a figure valued 9 in the table gains 8.
  return kind == 0 ? 0 : FigureValueByType[kind] - 1;
}

int CapturedValue(const TChessboard* board, TMove move) {
  return FigureValueByType[KindOf(board->m_ucSquares[move.m_ucTo])];
}

bool PassesMaterialTest(TChessboard* board, int balance) {
  // f is what White still lacks to a balance of 4. Balance 0 gives f = 4, which calls for a single
  // Black officer that is a rook or queen; balance -2 gives 6, which calls for a queen; balance -6
  // gives 10 and fails at once. With f at 0 or below, the gain search alone decides.
  const int f = 4 - balance;
  if (f >= 10) return false;
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const int figures = CountBlackOfficers(board);
  if (f == 1 && !(figures == 1 || (figures == 0 && fc[FC_BLACK_PAWNS] > 0))) return false;
  if (f >= 2) {
    if (figures != 1) return false;
    if ((f == 4 || f == 5) && fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] == 0) return false;
    if (f >= 6 && fc[FC_BLACK_QUEENS] == 0) return false;
  }
  return CanWhiteGainMaterialWithin(board, 3, f, 0);
}

// The moves that take on the square, or, when none can, those that guard it.
void AddMovesReachingOrGuarding(TChessboard* board, int target, TCandidateList& out) {
  TMove scratch[MAX_MOVES];
  int n = ListLegalWhiteMovesToSquare(board, target, scratch);
  if (n == 0) n = GenerateWhiteMovesGuardingSquare(board, FileOf(target), RankOf(target), scratch);
  out.AddAll(scratch, n);
}

void AddPromotionMoves(TChessboard* board, TCandidateList& out) {
  for (int p = 48; p < 56; ++p) {
    if (board->m_ucSquares[p] != WHITE_PAWN) continue;
    const int q = p + 8;
    TAttackerList attackers;
    const int k = ListUnpinnedBlackAttackersWithXRays(board, FileOf(q), RankOf(q), attackers);
    // Two or more attackers of the promotion square rule the pawn out. A single one is worth
    // capturing, or its square worth guarding.
    if (k > 1) continue;
    if (k == 1) AddMovesReachingOrGuarding(board, attackers[0] & 63, out);
    const TFigureCode on = board->m_ucSquares[q];
    // A White man blocking the pawn contributes all its moves, since any of them may clear the
    // square. On an empty square nothing more is added: WhiteStep has already tested for a safe
    // promotion.
    if (IsWhite(on)) {
      TMove scratch[FIGURE_MOVE_ROOM];
      out.AddAll(scratch, GenerateWhiteFigureMoves(board, q, scratch));
    } else if (IsBlack(on)) {
      AddMovesReachingOrGuarding(board, q, out);
    }
  }
}

void AddFigureCaptures(TChessboard* board, TCandidateList& out) {
  std::uint8_t pairs[MATERIAL_WIN_PAIR_CAPACITY][2];
  int pairCount = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] <= BLACK_PAWN) continue;
    TAttackerList takers;
    const int n = ListWhiteMenReachingSquare(board, FileOf(s), RankOf(s), takers);
    // When the pair array is full, captures on later squares are left out.
    for (int i = 0; i < n && pairCount < MATERIAL_WIN_PAIR_CAPACITY; ++i) {
      pairs[pairCount][0] = takers[i];
      pairs[pairCount][1] = static_cast<std::uint8_t>(s);
      ++pairCount;
    }
  }
  for (int i = 0; i < pairCount; ++i) {
    const int from = pairs[i][0], to = pairs[i][1];
    // A capture by a pawn from the seventh rank promotes, so it is entered once for each of the
    // four kinds.
    if (board->m_ucSquares[from] == WHITE_PAWN && RankOf(from) == 6) {
      for (const int kind : {KIND_QUEEN, KIND_ROOK, KIND_BISHOP, KIND_KNIGHT}) out.Add(MakeMove(from, to, kind));
    } else {
      out.Add(MakeMove(from, to));
    }
  }
}

bool HasWhitePawnOnSeventh(const TChessboard* board) {
  for (int p = 48; p < 64; ++p)
    if (board->m_ucSquares[p] == WHITE_PAWN) return true;
  return false;
}

int WhiteStep(TChessboard* board, int a, TMove* list, int b) {
  const bool noFigure = CountBlackOfficers(board) == 0;
  // Without a list the answer is yes or no and a static verdict will do. With a list the winning
  // moves themselves are wanted, so the shortcuts are skipped.
  if (list == nullptr && board->m_usPliesLeft > 1) {
    if (b >= 4 && noFigure) return 1;
    if (PassesMaterialTest(board, b)) return 1;
  }
  TCandidateList candidateList;
  TCandidateList* candidates = &candidateList;
  if (board->m_cWhiteKingChecker != CHECKER_NONE) {
    // In check, the search goes on only with depth left and a White pawn on the seventh rank; then
    // all evasions become candidates.
    if (a == 1 || !HasWhitePawnOnSeventh(board)) return 0;
    candidates->m_nCount = GenerateWhiteEvasions(board, candidates->m_Moves);
  } else {
    // A safe promotion proves the win but is not entered in the list, so a caller that asked for
    // moves gets 0.
    if (CanWhitePawnPromoteSafely(board)) return list == nullptr ? 1 : 0;
    if (list == nullptr && b >= 4 && noFigure) return 1;
    // At depth 1 White's turn is judged by the static tests alone, because a child at depth 0
    // would fail anyway.
    if (a == 1) return 0;
    AddPromotionMoves(board, *candidates);
    AddFigureCaptures(board, *candidates);
  }
  int found = 0;
  for (int i = 0; i < candidates->m_nCount; ++i) {
    TMove move = candidates->m_Moves[i];
    // The gain is read from the parent board; on the child the mover already stands on the
    // destination.
    const int gain = CapturedValue(board, move) + PromotionGain(move);
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return 0;
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (!CanWhiteForceMaterialWin(child, a - 1, nullptr, b + gain)) continue;
    if (list == nullptr) return 1;
    if (found < MAX_MOVES) list[found++] = candidates->m_Moves[i];
  }
  return list == nullptr ? 0 : found;
}

bool IsCheckingReplyHarmless(TChessboard* child, TMove reply, bool capture) {
  const std::uint8_t* fc = child->m_ucFigureCounts;
  // A check may be passed over if it captures nothing, Black has no rook or queen, the White king
  // has four flights, and the man that moved can neither take a seventh-rank pawn nor come to
  // guard a promotion square.
  return !capture && fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] == 0 && CountWhiteKingFlightSquares(child) >= 4 &&
         !CanBlackManTakeWhitePawnOnSeventh(child, reply.m_ucTo) &&
         !CanBlackManGuardWhitePromotionSquare(child, reply.m_ucTo);
}

int BlackStep(TChessboard* board, int a, int b) {
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  for (int i = 0; i < n; ++i) {
    const TFigureCode taken = board->m_ucSquares[replies[i].m_ucTo];
    // A null reply is not a capture, whatever its destination square holds.
    const bool capture = IsWhite(taken) && !replies[i].IsNull();
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return 0;
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    // A doubtful reply counts as a defence, so the win is denied rather than assumed.
    if (made == MAKE_MOVE_DOUBTFUL) return 0;
    // Black's gains lower the balance: with b = 5, losing a man valued 3 leaves e = 2, and the
    // material test then asks for f = 2.
    const int e = b - (capture ? FigureValueByType[KindOf(taken)] : 0) - PromotionGain(reply);
    if (capture && KindOf(taken) >= KIND_BISHOP && (e < 4 || CountBlackOfficers(child) > 0)) {
      // After losing such a man White goes on searching only with depth above 2 and a passed
      // material test. Otherwise just a mate in one rescues the line, and the reply is then done
      // with.
      if (!(a > 2 && PassesMaterialTest(child, e))) {
        if (!IsWhiteMateInOne(child)) return 0;
        continue;
      }
    }
    if (child->m_cWhiteKingChecker != CHECKER_NONE && IsCheckingReplyHarmless(child, reply, capture)) continue;
    if (!CanWhiteForceMaterialWin(child, a - 1, nullptr, e)) return 0;
  }
  // Reached when no reply held, which includes an empty list and one whose replies were all
  // refused.
  return 1;
}

}  // namespace

int CanWhiteForceMaterialWin(TChessboard* board, int a, TMove* list, int b) {
  // An exhausted depth means no win. Odd depths belong to White, so a = 3 runs White, Black, and a
  // last static White verdict; the caller must pass an odd a when White is to move.
  if (a <= 0) return 0;
  return (a & 1) != 0 ? WhiteStep(board, a, list, b) : BlackStep(board, a, b);
}

bool CanBlackManTakeWhitePawnOnSeventh(TChessboard* board, int s) {
  const TFigureCode man = board->m_ucSquares[s];
  if (man == BLACK_PAWN) return false;
  for (int p = 48; p < 56; ++p) {
    if (board->m_ucSquares[p] != WHITE_PAWN) continue;
    bool takes = false;
    if (man == BLACK_KING) {
      if (KingDistance(s, p) == 1) {
        // The king is lifted so that White lines through its square count as protecting the pawn.
        const TSquareLift lift(board, s);
        takes = !IsSquareAttackedByWhiteScanning(board, FileOf(p), RankOf(p));
      }
    } else if (man == BLACK_KNIGHT) {
      // A pinned knight cannot move along its pin line, so any pin freezes it. The line figures
      // below are tested against the actual destination instead.
      takes = board_geometry::IsKnightJump(s, p) && !IsBlackFigureFrozenByPin(board, FileOf(s), RankOf(s));
    } else if (man == BLACK_BISHOP || man == BLACK_ROOK || man == BLACK_QUEEN) {
      const std::uint8_t line = board_geometry::LineKind(s, p);
      // The kind code serves as a mask on the line joining the two squares; without overlap the
      // path and the pin are not examined.
      takes =
          (line & KindOf(man)) != 0 && board_geometry::IsWalkClear(board, s, p) && PinRuleAllowsBlackMove(board, s, p);
    } else {
      return false;
    }
    if (takes) return true;
  }
  return false;
}

bool CanBlackManGuardWhitePromotionSquare(TChessboard* board, int s) {
  if (board->m_ucSquares[s] == BLACK_PAWN) return false;
  for (int p = 48; p < 56; ++p) {
    if (board->m_ucSquares[p] != WHITE_PAWN || board->m_ucSquares[p + 8] != EMPTY) continue;
    const int q = p + 8;
    // Lifting the pawn opens the file behind it, as its advance would. It stays lifted until the
    // end of this pass.
    const TSquareLift pawn(board, p);
    // If another Black man already guards the square, the man on s adds nothing new for this pawn.
    if (IsSquareAttackedByBlackWithoutKing(board, FileOf(q), RankOf(q))) continue;
    if (KingDistance(board->BlackKingSquare(), q) == 1) {
      const TSquareLift king(board, board->BlackKingSquare());
      // A Black king beside an unprotected promotion square guards it already, so the pawn is
      // skipped. The king's lift ends with this block, before the man on s is tested.
      if (!IsSquareAttackedByWhiteScanning(board, FileOf(q), RankOf(q))) continue;
    }
    if (CanBlackFigureComeToGuardSquare(board, s, q)) return true;
  }
  return false;
}
