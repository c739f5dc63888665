#include "predicates/mate_threat_services.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/evasions.h"
#include "board/figure_counts.h"
#include "board/global_register_answer.h"
#include "board/global_register_registry.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "predicates/black_checking_move_list.h"
#include "predicates/black_checking_moves.h"
#include "predicates/black_man_sound_moves.h"
#include "predicates/capture_safety.h"
#include "predicates/en_prise.h"
#include "predicates/position_predicate_services.h"
#include "predicates/short_mate_questions.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"
#include "problem/chess_problem.h"
#include "register/temporary_register_hash.h"

namespace {

constexpr int kMateInTwoPlies = 3;

// Black can take the White man on the square: the king next to it with the
// square unguarded, or an unpinned Black man.
bool CanBlackTakeOn(const TChessboard* board, int square) {
  if (KingDistance(board->BlackKingSquare(), square) == 1 &&
      !IsSquareAttackedByWhite(board, FileOf(square), RankOf(square)))
    return true;
  std::uint8_t attacker;
  return FindUnpinnedBlackAttacker(board, FileOf(square), RankOf(square), &attacker);
}

// What a register says of a White-to-move position within a ply limit.
enum class TStoredOutcome : std::uint8_t { Mated, Holds, NotKnown };

// The registers hold positions by their squares alone: a castling or
// en-passant right in play, or castling men on their home squares (the
// temporary register's items stand for the rights they show), make another
// position of the same squares.
bool SquaresTellEveryRight(const TChessboard* b) {
  if (!HasNoCastlingOrEnPassantRights(b)) return false;
  const TFigureCode* sq = b->m_ucSquares;
  const bool white = sq[E1] == WHITE_KING && (sq[A1] == WHITE_ROOK || sq[H1] == WHITE_ROOK);
  const bool black = sq[E8] == BLACK_KING && (sq[A8] == BLACK_ROOK || sq[H8] == BLACK_ROOK);
  return !white && !black;
}

// The temporary register's main table, which holds certain results only
// (those of searches under special heuristics live in its sub-registers).
TStoredOutcome FromTemporaryRegister(const TChessboard* b, int plyLimit) {
  const TChessProblem* problem = ProblemOf(b);
  TAggregatedTemporaryChessboardRegister* reg = problem != nullptr ? FindTemporaryRegister(problem) : nullptr;
  if (reg == nullptr || !SquaresTellEveryRight(b)) return TStoredOutcome::NotKnown;
  const std::uint8_t answer =
      reg->Probe(static_cast<std::uint16_t>(plyLimit), b->m_ucSquares, TemporaryRegisterHash(b->m_ucSquares));
  if (answer == REGISTER_MATE) return TStoredOutcome::Mated;
  if (answer == REGISTER_NO_MATE) return TStoredOutcome::Holds;
  return TStoredOutcome::NotKnown;
}

// The precalculated data of the position's material, where make-move
// marked it for them; "no data" tells nothing.
TStoredOutcome FromGlobalRegister(const TChessboard* b, int plyLimit) {
  if ((b->m_usNodeFlags & NF_GLOBAL_REGISTER) == 0 || !HasNoCastlingOrEnPassantRights(b))
    return TStoredOutcome::NotKnown;
  const TGlobalRegisterPin reg(GetGlobalRegisterForNode(b));
  if (!reg) return TStoredOutcome::NotKnown;
  const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg->IsMateByIndex(b));
  if (answer.MatesWithin(plyLimit)) return TStoredOutcome::Mated;
  if (answer.RefutesWithin(plyLimit)) return TStoredOutcome::Holds;
  return TStoredOutcome::NotKnown;
}

// White to move on reply, made from before: White mates within the limit,
// as the registers know it or a mate in one or two finds it.
bool IsReplyLostWithin(TChessboard* before, TChessboard* reply, int plyLimit) {
  if (plyLimit < 1 || reply->m_usPliesLeft < 1) return false;
  for (const TStoredOutcome known : {FromTemporaryRegister(reply, plyLimit), FromGlobalRegister(reply, plyLimit)}) {
    if (known == TStoredOutcome::Mated) return true;
    if (known == TStoredOutcome::Holds) return false;
  }
  if (plyLimit < kMateInTwoPlies || reply->m_usPliesLeft < kMateInTwoPlies)
    return ShortMateHooks(reply).IsWhiteMateInOne(reply);
  return IsWhiteMateWithinTwoAfter(before, reply);
}

}  // namespace

bool FigureHasMoveAvoidingMateInOne(TChessboard* board, int square, bool skipPawnPushes) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  int n = GenerateBlackFigureMoves(board, square, moves);
  n = DropIllegalBlackMoves(board, moves, static_cast<std::uint8_t>(n));
  const bool pawn = KindOf(board->m_ucSquares[square]) == KIND_PAWN;
  for (int i = 0; i < n; ++i) {
    TMove m = moves[i];
    if (skipPawnPushes && pawn && FileOf(m.m_ucFrom) == FileOf(m.m_ucTo)) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    const std::uint8_t made = MakeBlackMove(child, m, false);
    if (made == MAKE_MOVE_DOUBTFUL) return true;
    if (made == MAKE_MOVE_MADE && !ShortMateHooks(child).IsWhiteMateInOne(child)) return true;
  }
  return false;
}

bool HasBlackManSafeMove(TChessboard* board, int square) {
  if (board->IsWhiteToMove()) return HoldsWhateverWhitePlays(board, square, HasBlackManSafeMove);
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = GenerateBlackFigureMoves(board, square, moves);
  const bool pawn = KindOf(board->m_ucSquares[square]) == KIND_PAWN;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    if (MakeBlackMove(child, moves[i], false) != MAKE_MOVE_MADE) continue;
    if (ShortMateHooks(child).IsWhiteMateInOne(child) || IsBlackQueenLineOpenedByLastMove(child)) continue;
    if (!pawn && (IsLastMovedFigureCapturableForFree(child) || IsMovedFigureEnPrise(child))) continue;
    return true;
  }
  return false;
}

bool AllBlackRepliesAllowMateInFour(TChessboard* board) {
  return EveryBlackReplyPasses(board,
                               [](TChessboard* child) { return ShortMateHooks(child).IsWhiteMateInFour(child); });
}

std::int8_t AreAllBlackRepliesLostByRegisters(TChessboard* board, int plyLimit) {
  const bool lost = EveryBlackReplyPasses(
      board, [board, plyLimit](TChessboard* reply) { return IsReplyLostWithin(board, reply, plyLimit); });
  return lost ? 1 : 0;
}

bool DoesCaptureKeepSquareCovered(TChessboard* board, int target, TMove capture) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr || MakeWhiteMove(child, capture) == MAKE_MOVE_REFUSED) return false;
  const int at = capture.m_ucTo;
  const TFigureCode capturer = child->m_ucSquares[at];
  const auto coveredAndSafe = [&](const TChessboard* b) {
    if (b->m_ucSquares[at] != capturer) return false;
    if (!IsSquareAttackedByWhite(b, FileOf(target), RankOf(target))) return false;
    if (IsSquareAttackedByBlackWithoutKing(b, FileOf(at), RankOf(at))) return false;
    return KingDistance(b->BlackKingSquare(), at) != 1 || IsSquareAttackedByWhite(b, FileOf(at), RankOf(at));
  };
  if (!coveredAndSafe(child)) return false;
  if (child->m_cBlackKingChecker < 0) return true;
  TMove evasions[MAX_MOVES];
  const int n = GenerateBlackEvasions(child, evasions);
  for (int i = 0; i < n; ++i) {
    TChessboard* reply = CopyIntoChildSlot(child);
    if (reply == nullptr) return true;
    const std::uint8_t made = MakeBlackMove(reply, evasions[i], false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL || !coveredAndSafe(reply)) return false;
  }
  return true;
}

bool HasFlaggedBlackReply(TChessboard* board) {
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  // Only a reply the make-move calls doubtful escapes.
  return SomeListedBlackMoveEscapes(board, replies, n, [](TChessboard*) { return false; });
}

namespace {

// After a Black check: White can neither take the checking man with an
// unpinned man other than its king (not asked in a double check, where only
// the king may move) nor with the king, the man standing away from it or
// guarded by Black.
bool IsBlackCheckSafe(const TChessboard* child, int movedTo) {
  const std::int8_t checker = child->m_cWhiteKingChecker;
  const bool doubleCheck = checker == CHECKER_DOUBLE;
  const int at = doubleCheck ? movedTo : checker;
  std::uint8_t found;
  if (!doubleCheck && FindUnpinnedWhiteAttacker(child, FileOf(at), RankOf(at), &found)) return false;
  return KingDistance(child->WhiteKingSquare(), at) > 1 ||
         FindBlackDefenderOfSquare(child, FileOf(at), RankOf(at), &found) != 0;
}

// Black to move.
bool HasSafeBlackCheck(TChessboard* board) {
  // The list below holds only checks; without any there is nothing to make.
  if (!HasBlackCheckingMove(board)) return false;
  TMove checks[MAX_MOVES];
  const std::uint8_t n = GenerateBlackCheckingMoves(board, checks);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return true;  // no room to play it out: the check stands
    const std::uint8_t made = MakeBlackMove(child, checks[i], false);
    if (made == MAKE_MOVE_DOUBTFUL) return true;
    if (made == MAKE_MOVE_REFUSED || child->m_cWhiteKingChecker == CHECKER_NONE) continue;
    if (IsBlackCheckSafe(child, checks[i].m_ucTo)) return true;
  }
  return false;
}

}  // namespace

bool CanBlackGiveCheck(TChessboard* board) {
  if (!board->IsWhiteToMove()) return HasSafeBlackCheck(board);
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return true;
  TChessboard* pass = MakeWhitePassOnChildSlot(board);
  return pass != nullptr && HasSafeBlackCheck(pass);
}

bool IsLastMovedWhiteFigureCapturable(TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr) return false;
  const TMove last = board->m_LastMove;
  // A pass, or a last move that is not a White figure's (read before any
  // square of it is looked up), has no moved figure to take.
  if (last.IsNull() || last.m_ucFrom >= 64 || last.m_ucTo >= 64 || !IsWhite(board->m_ucSquares[last.m_ucTo]))
    return false;
  const std::uint8_t movedKind = KindOf(parent->m_ucSquares[last.m_ucFrom]);
  if (movedKind == KIND_KING || movedKind == KIND_PAWN) return false;
  if (FigureValueByType[KindOf(parent->m_ucSquares[last.m_ucTo])] >= FigureValueByType[KIND_BISHOP]) return false;
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] > 1) return false;
  if (CountWhiteOfficers(board) > 3) return false;
  const int at = last.m_ucTo;
  const std::int8_t checker = board->m_cBlackKingChecker;
  if (checker >= 0 && checker != at) {
    // In check from elsewhere only the king may take, off the line of check.
    if (KingDistance(board->BlackKingSquare(), at) != 1) return false;
    TChessboard kingless = *board;
    kingless.m_ucSquares[board->BlackKingSquare()] = EMPTY;
    return !IsSquareAttackedByWhiteScanning(&kingless, FileOf(at), RankOf(at));
  }
  return CanBlackTakeOn(board, at);
}
