#include "predicates/candidate_reply_refutations.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_summary.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "predicates/black_checking_moves.h"
#include "predicates/candidate_filter_services.h"
#include "predicates/check_geometry.h"
#include "predicates/cut_off_moves.h"
#include "predicates/en_prise.h"
#include "predicates/passed_pawns.h"
#include "predicates/promotion_chances.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/square_guarding.h"
#include "predicates/white_checking_moves.h"
#include "predicates/white_promotion_fact.h"

namespace {

// Room for every pseudo-legal Black move a position can have (27 per man at
// most, plus a pass), so that no generator writes past the end.
constexpr int REPLY_CAPACITY = 16 * 27 + 1;

constexpr int SEVENTH_RANK = 6;
// Black's gain for a White pawn taken on the seventh rank: it was about to
// promote.
constexpr int GAIN_SEVENTH_RANK_PAWN = 3;
constexpr int MATERIAL_MARGIN = 2;
constexpr int EXTRA_PLIES_FOR_EN_PRISE_MOVER = 4;
constexpr int PLIES_FOR_PAWN_RACE = 3;

constexpr std::int8_t NO_EDGE_LIMIT = -1;

bool IsBlackInCheck(const TChessboard* board) { return board->m_cBlackKingChecker != CHECKER_NONE; }

int ListReplies(const TChessboard* board, TMove* out) {
  if (IsBlackInCheck(board)) return GenerateBlackEvasions(board, out);
  int count = 0;
  for (int s = 0; s < 64 && count + 27 < REPLY_CAPACITY; ++s)
    if (IsBlack(board->m_ucSquares[s])) count += GenerateBlackFigureMoves(board, s, out + count);
  if ((board->m_ucPlayFlags & PF_SPECIAL_RULES) != 0) {
    const int king = board->BlackKingSquare();
    out[count++] = MakeMove(king, king);
  }
  return count;
}

TChessboard* CopyToChild(TChessboard* board) {
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  return child;
}

// Black can take a man on the square (the rule of the reply tests).
bool CanBlackTakeOn(TChessboard* board, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  const int king = board->BlackKingSquare();
  const int checker = board->m_cBlackKingChecker;
  if (checker == CHECKER_NONE || checker == square) {
    if (KingDistance(king, square) == 1 && !IsSquareAttackedByWhite(board, file, rank)) return true;
    std::uint8_t attacker;
    if (FindUnpinnedBlackAttacker(board, file, rank, &attacker)) return true;
  } else if (KingDistance(king, square) == 1 && !IsSquareAttackedByWhiteVacating(board, file, rank, king)) {
    return true;
  }
  // A White pawn that has just made its double step.
  if (rank == 3 && board->m_ucSquares[square] == WHITE_PAWN && board->m_pParent != nullptr &&
      board->m_LastMove.m_ucTo == square && board->m_LastMove.m_ucFrom == square - 16) {
    for (const int side : {-1, 1}) {
      if (file + side < 0 || file + side > 7 || board->m_ucSquares[square + side] != BLACK_PAWN) continue;
      if (!DoesBlackMoveExposeKing(board, MakeMove(square + side, square - 8))) return true;
    }
  }
  return false;
}

bool IsOnLineThrough(int target, int a, int b) {
  const int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
  const int tf = FileOf(target) - FileOf(a), tr = RankOf(target) - RankOf(a);
  return df * tr - dr * tf == 0;
}

// The pawn-race rule of AllBlackRepliesLoseFigureOrPawnRace: 1 answered,
// 0 not answered, 2 the whole test holds at once.
int PawnRaceAnswer(TChessboard* board, TChessboard* child, TMove reply) {
  if (child->m_usPliesLeft < PLIES_FOR_PAWN_RACE || board->m_pParent == nullptr) return 0;
  const TMove white = board->m_LastMove;
  if (board->m_pParent->m_ucSquares[white.m_ucTo] != BLACK_PAWN) return 0;
  int pawn = -1;
  for (int s = reply.m_ucTo - 8; s >= 0 && pawn < 0; s -= 8) {
    if (child->m_ucSquares[s] == EMPTY) continue;
    if (child->m_ucSquares[s] != WHITE_PAWN) return 0;
    pawn = s;
  }
  if (pawn < 0) return 0;
  const int file = FileOf(white.m_ucTo);
  if (file - child->m_cBlackKingFile >= -1 && file - child->m_cBlackKingFile <= 1) return 0;
  TMove cutOffs[MAX_MOVES];
  const std::uint8_t n = ListWhiteCutOffMoves(child, file, cutOffs);
  for (int i = 0; i < n; ++i) {
    const int from = cutOffs[i].m_ucFrom, to = cutOffs[i].m_ucTo;
    const TFigureCode mover = child->m_ucSquares[from], taken = child->m_ucSquares[to];
    if (taken != EMPTY) LiftFigureFromSquare(child, to);
    LiftFigureFromSquare(child, from);
    PutFigure(child, to, mover);
    const bool runs = CandidateFilterHooks(child).IsWhitePawnRunUnstoppable(child, FileOf(pawn), RankOf(pawn));
    LiftFigureFromSquare(child, to);
    PutFigure(child, from, mover);
    if (taken != EMPTY) PutFigure(child, to, taken);
    if (runs) return 2;
  }
  return 1;
}

}  // namespace

bool AllBlackRepliesLoseMaterial(TChessboard* board, std::uint8_t plies, std::int8_t edgeLimit) {
  TMove replies[REPLY_CAPACITY];
  const int n = ListReplies(board, replies);
  if (n == 0) return IsBlackInCheck(board);
  bool legal = false;
  for (int i = 0; i < n; ++i) {
    const int to = replies[i].m_ucTo;
    const TFigureCode captured = board->m_ucSquares[to];
    TChessboard* child = CopyToChild(board);
    TMove reply = replies[i];
    const std::uint8_t result = MakeBlackMove(child, reply, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return false;
    legal = true;
    int gain = 0;
    if (captured == WHITE_PAWN && RankOf(to) == SEVENTH_RANK)
      gain = GAIN_SEVENTH_RANK_PAWN;
    else if (IsWhite(captured))
      gain = FigureValueByType[KindOf(captured)];
    else if (reply.m_ucExtra == 1)
      gain = FigureValueByType[KIND_PAWN];  // en passant
    const int promotion = reply.PromotionKind() != 0 ? FigureValueByType[reply.PromotionKind()] - 1 : 0;
    const std::int16_t threshold = static_cast<std::int16_t>(gain + promotion + MATERIAL_MARGIN);
    bool refuted =
        CandidateGenerationHooks(child).CanWhiteWinMaterialWithCapture(child, plies, threshold, 0, edgeLimit);
    if (!refuted && plies + EXTRA_PLIES_FOR_EN_PRISE_MOVER < board->m_usPliesLeft && IsMovedFigureEnPrise(child) &&
        (child->m_cWhiteKingChecker != CHECKER_NONE || CanBlackFigureCaptureWhitePiece(child, to)))
      refuted = CandidateGenerationHooks(child).CanWhiteWinMaterialWithCapture(
          child, static_cast<std::uint8_t>(plies + 2), threshold, 0, NO_EDGE_LIMIT);
    if (!refuted) return false;
  }
  return legal || IsBlackInCheck(board);
}

bool AllBlackRepliesLoseFigureOrPawnRace(TChessboard* board) {
  TMove replies[REPLY_CAPACITY];
  const int n = ListReplies(board, replies);
  if (n == 0) return IsBlackInCheck(board);
  bool legal = false;
  for (int i = 0; i < n; ++i) {
    const TFigureCode captured = board->m_ucSquares[replies[i].m_ucTo];
    TChessboard* child = CopyToChild(board);
    TMove reply = replies[i];
    const std::uint8_t result = MakeBlackMove(child, reply, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return false;
    legal = true;
    if (IsWhite(captured) && KindOf(captured) >= KIND_BISHOP) return false;
    if (child->m_ucSquares[reply.m_ucTo] >= BLACK_BISHOP && IsMovedFigureEnPrise(child)) continue;
    if (CanWhitePawnRunToPromotion(child)) continue;
    const int race = PawnRaceAnswer(board, child, reply);
    if (race == 0) return false;
    if (race == 2) return true;
  }
  return legal || IsBlackInCheck(board);
}

bool AllBlackRepliesToSquareAllowPromotion(TChessboard* board, std::int8_t square) {
  TMove replies[REPLY_CAPACITY];
  const int n = ListReplies(board, replies);
  if (n == 0) return true;
  for (int i = 0; i < n; ++i) {
    if (replies[i].m_ucTo != static_cast<std::uint8_t>(square)) continue;
    TChessboard* child = CopyToChild(board);
    TMove reply = replies[i];
    const std::uint8_t result = MakeBlackMove(child, reply, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return false;
    const bool answered = HasWhitePromotionFact(child);
    // Fallback.
    if (!answered && !CanWhitePawnRunToPromotion(child)) return false;
  }
  return true;
}

bool AllBlackKingEscapesAllowMateInFour(TChessboard* board) {
  // Step 1: only a Black king in check is looked at.
  if (!IsBlackInCheck(board)) return false;
  const int king = board->BlackKingSquare();
  // Step 2: a check Black answers by taking the checking man fails.
  const int checker = board->m_cBlackKingChecker;
  if (checker != CHECKER_DOUBLE && CanBlackTakeOn(board, checker)) return false;
  // Step 3: every legal evasion must be a king move.
  TMove evasions[MAX_MOVES];
  std::uint8_t n = GenerateBlackEvasions(board, evasions);
  n = DropIllegalBlackMoves(board, evasions, n);
  for (int i = 0; i < n; ++i)
    if (evasions[i].m_ucFrom != king) return false;
  // Step 4: each king move that does not go nearer the edge must allow a mate in four.
  const int edge = std::min(EdgeDistance[FileOf(king)], EdgeDistance[RankOf(king)]);
  for (int i = 0; i < n; ++i) {
    const int to = evasions[i].m_ucTo;
    if (std::min(EdgeDistance[FileOf(to)], EdgeDistance[RankOf(to)]) < edge) continue;
    TChessboard* child = CopyToChild(board);
    TMove move = evasions[i];
    const std::uint8_t result = MakeBlackMove(child, move, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL || !ShortMateHooks(child).IsWhiteMateInFour(child)) return false;
  }
  // Step 5: every such escape allows the mate.
  return true;
}

namespace {

bool HasUncapturableCheckAmong(TChessboard* board, const TChessboard* owner) {
  // Step 1: on Black's move, ask after a Black pass. In check Black has no pass, and the same board must not be asked
  // again: no answer.
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    if (pass == nullptr) return false;
    board->m_pSearchContext->m_State->m_Line.m_usPlyMaxValues[pass->m_usPliesLeft] = 0;
    return HasUncapturableCheckAmong(pass, owner);
  }
  // Step 2: the stored White candidates of this node, when there are some and plies are left.
  int count = 0;
  const TMove* stored = StoredWhiteMovesOf(board->m_pSearchContext->m_State->m_HeuristicLine, owner, &count);
  if (count == 0 || board->m_usPliesLeft == 0) return false;
  const int whiteKing = board->WhiteKingSquare();
  const int blackKing = board->BlackKingSquare();
  for (int i = 0; i < count; ++i) {
    const TMove candidate = stored[i];
    const int from = candidate.m_ucFrom, to = candidate.m_ucTo;
    // Step 3: a king step counts only when it uncovers a check.
    if (from == whiteKing && KingDistance(from, to) == 1 &&
        !(DoesFigureCheckBlackKingOnLine(board, from) && !IsOnLineThrough(to, from, blackKing)))
      continue;
    // Step 4: the move must be legal and give check.
    TChessboard* child = CopyToChild(board);
    TMove move = candidate;
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED || child->m_cBlackKingChecker == CHECKER_NONE) continue;
    // Step 5: the check holds when Black cannot take the checking man; on a discovered check, when the mover is not
    // next to the Black king or stays guarded.
    if (child->m_cBlackKingChecker == to) {
      if (!CanBlackTakeOn(child, to)) return true;
    } else {
      const int king = child->BlackKingSquare();
      if (KingDistance(to, king) != 1 || IsSquareAttackedByWhiteVacating(child, FileOf(to), RankOf(to), king))
        return true;
    }
  }
  // Step 6: no stored move gives such a check.
  return false;
}

}  // namespace

bool HasUncapturableCheckAmongStoredMoves(TChessboard* board) { return HasUncapturableCheckAmong(board, board); }
