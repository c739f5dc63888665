/*
 * Looks up how long Black can last after White's candidate, using mate data for a smaller material
 * reached by lifting one White rook and Black's pawns. ProbeNoMovePrecalc strips the board in
 * place, ProbeReducedBoard goes through Black's replies, and AskReply plays each on the child slot
 * and reads its stored length. One failing reply makes the whole result 0, a skipped one leaves it
 * as it was, and otherwise the longest length counts. Blocked-position and register gates come
 * before the lookup. HasWhitePassedPawnBelowSquare is separate and only reads the board.
 */
#include "heuristics/filter/no_move_precalc_probe.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/global_register_answer.h"
#include "board/global_register_registry.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_scans.h"
#include "heuristics/filter/no_move_register.h"
#include "predicates/blocked_positions.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"

namespace {

int MenBesideKings(const TChessboard* b) {
  int men = 0;
  for (const std::uint8_t c : b->m_ucFigureCounts) men += c;
  return men;
}

bool ListHolds(const std::uint8_t* squares, int count, int square) {
  for (int i = 0; i < count; ++i)
    if (squares[i] == square) return true;
  return false;
}

// The lone White queen lifted, Black's men and White's are locked for good.
bool IsLockedWithoutQueen(TChessboard* child) {
  const std::uint8_t* fc = child->m_ucFigureCounts;
  const int blackFigures = fc[FC_BLACK_KNIGHTS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS];
  // The queen is lifted only in this narrow case; when it does not apply, or the men are not
  // locked, the broader test at the end decides.
  if (child->m_usPliesLeft > 7 && blackFigures >= 2 && fc[FC_WHITE_QUEENS] == 1) {
    const int queen = FirstSquareHolding(child, WHITE_QUEEN);
    if (queen != NO_SQUARE) {
      // Square and count change together and are both put back before any return, since the caller
      // goes on to look up this same child.
      child->m_ucSquares[queen] = EMPTY;
      --child->m_ucFigureCounts[FC_WHITE_QUEENS];
      const bool locked = AllBlackPiecesBlockedIncludingPawns(child) && AreWhiteMenBlockedByBlackPawns(child);
      child->m_ucSquares[queen] = WHITE_QUEEN;
      ++child->m_ucFigureCounts[FC_WHITE_QUEENS];
      if (locked) return true;
    }
  }
  return AreBlackPiecesBlockedWithoutWhiteQueen(child, true);
}

// The gates a child of six or more men must pass before its smaller type
// may stand for it.
bool PassesBlockedPositionGate(TChessboard* child, const TChessboard* reduced, TMove reply) {
  const bool belowRoot = child->m_usPliesLeft != child->m_usRootPlies;
  // The reduced board still shows what stood on the target before the reply, which the child no
  // longer does.
  const bool capture = !reply.IsNull() && reduced->m_ucSquares[reply.m_ucTo] != EMPTY;
  if ((child->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) == 0) {
    // Below the root a quiet reply fails at once, without the lock test; captures and promotions
    // go on to it.
    if (belowRoot && !capture && reply.PromotionKind() == 0) return false;
    if (!IsLockedWithoutQueen(child)) return false;
  }
  if (!belowRoot) return true;
  if (child->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) return false;
  if (capture) {
    const TRootState& root = child->m_pSearchContext->m_State->m_Root;
    // Taking one of the root's listed type men fails the gate, unless that man is also among the
    // blocked pawns.
    if (ListHolds(root.m_ucPosTypeMenSquares, root.m_ucPosTypeMenCount, reply.m_ucTo) &&
        !ListHolds(root.m_ucBlockedPawnSquares, root.m_ucBlockedPawnCount, reply.m_ucTo))
      return false;
  }
  return true;
}

// The register gate: the registry knows the child's material; the node is
// marked as one the global register answers.
bool PassesRegisterGate(TChessboard* child) {
  TGlobalRegister* reg = GetGlobalRegister(child);
  if (reg == nullptr) return false;
  // The mark stays on the child even if a later step of AskReply skips or fails the reply.
  child->m_usNodeFlags |= NF_GLOBAL_REGISTER;
  TouchGlobalRegister(reg, false);
  return true;
}

// Fails ends the whole probe, Skipped leaves the reply out of the maximum, and Plies means the
// length was written to the output argument.
enum class TReplyAnswer : std::uint8_t { Fails, Skipped, Plies };

TReplyAnswer AskReply(TChessboard* reduced, TMove reply, int limit, std::uint16_t& plies) {
  TChessboard* child = CopyIntoChildSlot(reduced);
  if (child == nullptr) return TReplyAnswer::Fails;
  TMove made = reply;
  const std::uint8_t result = MakeBlackMove(child, made, false);
  // A refused move is no reply at all, so it must not spoil the answer, whereas a doubtful one
  // could be legal and has to fail.
  if (result == MAKE_MOVE_REFUSED) return TReplyAnswer::Skipped;
  if (result == MAKE_MOVE_DOUBTFUL) return TReplyAnswer::Fails;
  const int men = MenBesideKings(child);
  if (men == 0) return TReplyAnswer::Fails;
  // The gate gets the reply as listed, not the copy handed to the move maker.
  if (men >= 6 && !PassesBlockedPositionGate(child, reduced, reply)) return TReplyAnswer::Fails;
  if (!PassesRegisterGate(child)) return TReplyAnswer::Fails;
  if (!HasNoCastlingOrEnPassantRights(child)) return TReplyAnswer::Skipped;
  const TGlobalRegister* data = GetNoMoveRegister(child);
  if (data == nullptr) return TReplyAnswer::Fails;
  const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(data->IsMateByIndex(child));
  if (answer.m_Verdict == TGlobalRegisterVerdict::NoData) return TReplyAnswer::Skipped;
  if (answer.m_Verdict == TGlobalRegisterVerdict::NoMate || answer.m_usPlies > limit) return TReplyAnswer::Fails;
  plies = answer.m_usPlies;
  return TReplyAnswer::Plies;
}

std::uint16_t ProbeReducedBoard(TChessboard* reduced, int limit) {
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(reduced, replies);
  // Starting at 1 keeps success apart from the failure value 0, even with no replies or only
  // skipped ones. Lengths 5 and 9 with a skipped reply between them give 9.
  std::uint16_t result = 1;
  for (int i = 0; i < n; ++i) {
    std::uint16_t plies = 0;
    const TReplyAnswer answer = AskReply(reduced, replies[i], limit, plies);
    if (answer == TReplyAnswer::Fails) return 0;
    if (answer == TReplyAnswer::Plies && plies > result) result = plies;
  }
  return result;
}

}  // namespace

std::uint16_t ProbeNoMovePrecalc(TChessboard* board) {
  // Squares 8 to 55 are 48 in number, so the array cannot overflow. The pawns are noted before
  // anything is lifted.
  std::uint8_t pawns[48];
  int pawnCount = 0;
  for (int s = 8; s < 56; ++s)
    if (board->m_ucSquares[s] == BLACK_PAWN) pawns[pawnCount++] = static_cast<std::uint8_t>(s);
  // The caller's board comes back byte for byte however the probe ends.
  struct TRestore {
    TChessboard* m_pBoard;
    TChessboard m_Saved;
    // Runs after the return value has been computed, so the probe still sees the reduced board
    // while the caller gets the old one back.
    ~TRestore() { *m_pBoard = m_Saved; }
  } const restore{board, *board};
  // The rook list is read only while it is marked valid; otherwise the squares are scanned.
  // Without a rook only the pawns are lifted.
  const int rook = !board->m_bWhiteListsValid                    ? FirstSquareHolding(board, WHITE_ROOK)
                   : board->m_ucFigureCounts[FC_WHITE_ROOKS] > 0 ? board->m_ucWhiteRooks[0]
                                                                 : NO_SQUARE;
  if (rook != NO_SQUARE) LiftFigureFromSquare(board, rook);
  for (int i = 0; i < pawnCount; ++i) LiftFigureFromSquare(board, pawns[i]);
  // A lifted man may have given or blocked a check: the record follows the
  // board as it now stands (no attacker reads as CHECKER_NONE).
  board->m_cBlackKingChecker = static_cast<std::int8_t>(
      ListWhiteAttackers(board, board->m_cBlackKingFile, board->m_cBlackKingRank, nullptr, nullptr));
  // Mates up to two plies beyond the saved depth are accepted: with 9 plies left, a stored 11
  // passes and 13 fails.
  return ProbeReducedBoard(board, restore.m_Saved.m_usPliesLeft + 2);
}

bool HasWhitePassedPawnBelowSquare(const TChessboard* board, int square) {
  const int file = FileOf(square);
  // From a square on the two lowest ranks the loop has no steps and the answer is false.
  for (int rank = RankOf(square) - 1; rank >= 1; --rank) {
    const TFigureCode on = board->m_ucSquares[SquareAt(file, rank)];
    if (on == BLACK_PAWN) return false;
    if (on != WHITE_PAWN) continue;
    bool blocked = false;
    // Checks the pawn's own and neighbouring files from the rank above it up to the seventh, so
    // also beyond the given square. For file 4, rank 3 that is files 3 to 5, ranks 4 to 6; the
    // limits keep edge files on the board.
    for (int f = std::max(0, file - 1); f <= std::min(7, file + 1) && !blocked; ++f)
      for (int r = rank + 1; r <= 6 && !blocked; ++r) blocked = board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN;
    if (!blocked) return true;
  }
  return false;
}
