/*
 * Finds what White threatens after a move by letting Black pass and looking for White's quickest
 * mates from there. A White move is made on a copy of the board, the pass on a further copy, and
 * the lengths 1, 3, 5 and so on are then tried in turn. A White move counts at a length when every
 * Black reply that can be made still allows mate in the plies left. The threats land in the
 * caller's map under their length in plies, and the return value is their number, 0 when there is
 * none.
 */
#include "search/threats.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/child_slot_copy.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/move_text.h"
#include "board/search_context.h"
#include "board/side_move_generation.h"
#include "predicates/side_move_lists.h"
#include "problem/check_state.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"

namespace {

constexpr int kMoveRoom = 256;

// The position after Black's reply mates within the moves that are left of i.
bool MatesAfterReply(TChessboard* reached, int plies) {
  // White's move and the reply use two plies, so 3 leaves a mate in one, 5 a mate in two and 7 a
  // mate in three.
  if (plies == 3) return IsWhiteMateInOne(reached);
  if (plies == 5) return reached->m_usPliesLeft <= 1 ? IsWhiteMateInOne(reached) : IsWhiteMateInTwo(reached);
  return IsWhiteMateInThree(reached);
}

// White's move W, made on `afterWhite`, mates within `plies` plies.
bool MatesWithin(TChessboard* afterWhite, int plies) {
  const bool checked = afterWhite->m_cBlackKingChecker != CHECKER_NONE;
  if (plies == 1) return checked && !BlackHasLegalMove(afterWhite);
  TMove replies[kMoveRoom];
  // Black's legal replies, the pass among them in one-colour play.
  const int count = ListLegalBlackMovesWithPass(afterWhite, replies);
  // No reply at all: a mate (counted at one ply) or a stalemate.
  if (count == 0) return false;
  bool replyMade = false;
  for (int r = 0; r < count; ++r) {
    TChessboard* reached = CopyToChildSlot(afterWhite);
    const std::uint8_t made = MakeBlackMove(reached, replies[r], true);
    // One doubtful reply is enough to drop White's move as a threat.
    if (made == MAKE_MOVE_DOUBTFUL) return false;
    // A reply the legal filter kept but make-move refuses is no reply.
    if (made == MAKE_MOVE_REFUSED) continue;
    if (!MatesAfterReply(reached, plies)) return false;
    replyMade = true;
  }
  // When every listed reply was refused, only a check makes this a mate; otherwise it is
  // stalemate.
  return replyMade || checked;
}

std::string ThreatText(const TChessboard* board, TMove move) {
  const TFigureCode mover = board->m_ucSquares[move.m_ucFrom];
  // A pawn that changes file onto an empty square captures en passant.
  const bool capture = board->m_ucSquares[move.m_ucTo] != EMPTY ||
                       (KindOf(mover) == KIND_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo));
  char text[MOVE_TEXT_SIZE];
  Move2String(move, text, mover, capture);
  return text;
}

}  // namespace

// Black may not pass while in check, so that case yields no threats.
std::uint8_t MakeBlackPassMove(TChessboard* board, int maxPlies, TThreatMap& threats) {
  const int plies = board->m_usPliesLeft;
  if (plies == 0 || board->m_cBlackKingChecker != CHECKER_NONE || !board->m_pSearchContext) return 0;
  if (plies < maxPlies)
    while (maxPlies >= plies) maxPlies -= 2;
  if (maxPlies <= 0) return 0;
  TChessboard* passed = CopyToChildSlot(board);
  passed->m_usPliesLeft = static_cast<std::uint16_t>(plies - 1);
  const std::uint8_t kingSquare = static_cast<std::uint8_t>(SquareAt(board->m_cBlackKingFile, board->m_cBlackKingRank));
  // The pass is recorded as a king move onto its own square.
  passed->m_LastMove = MakeMove(kingSquare, kingSquare, 0);
  passed->m_cWhiteKingChecker = board->m_cWhiteKingChecker;
  return FindShortestWhiteMates(passed, maxPlies, threats);
}

std::uint8_t FindShortestWhiteMates(TChessboard* board, int maxPlies, TThreatMap& threats) {
  if (!board->m_pSearchContext) return 0;
  const int limit = std::min<int>(board->m_usPliesLeft, maxPlies);
  TMove moves[kMoveRoom];
  const int count = GenerateWhiteSideMoves(board, moves);
  // Stops at the first length with a mate, so longer threats are not listed beside shorter ones.
  for (int plies = 1; plies <= limit; plies += 2) {
    std::uint8_t found = 0;
    for (int w = 0; w < count; ++w) {
      TChessboard* afterWhite = CopyToChildSlot(board);
      TMove move = moves[w];
      if (MakeWhiteMove(afterWhite, move) == MAKE_MOVE_REFUSED) continue;
      if (!MatesWithin(afterWhite, plies)) continue;
      ++found;
      // The text needs the board before the move, where the mover still stands on its starting
      // square.
      threats[static_cast<std::int16_t>(plies)].push_back({moves[w], ThreatText(board, moves[w])});
    }
    if (found > 0) return found;
  }
  return 0;
}

std::uint8_t FindThreatsAfterMove(TChessboard* board, TMove move, TThreatMap& threats) {
  if (board->m_usPliesLeft == 1 || !board->m_pSearchContext) return 0;
  TChessboard* after = CopyToChildSlot(board);
  if (MakeWhiteMove(after, move) == MAKE_MOVE_REFUSED) return 0;
  // A move that already mates leaves nothing to threaten.
  if (IsCheckmate(after, false)) return 0;
  return MakeBlackPassMove(after, 7, threats);
}
