#include "gui/register_verdicts.h"

#include <algorithm>

#include "board/board_summary.h"
#include "board/global_register_registry.h"
#include "board/move_generators.h"
#include "board/move_text.h"
#include "board/plain_make_moves.h"
#include "board/search_hooks.h"
#include "search/progress_snapshot.h"

namespace {

constexpr int kMoveRoom = 256;

int GenerateAll(const TChessboard* board, TMove* out) { return GenerateAllMoves(board, out, kMoveRoom); }

// The move made on the board's child slot; null when it is refused.
TChessboard* MakeOnChild(TChessboard* board, TMove move) {
  TChessboard* child = ChildSlotForWindow(board);
  *child = *board;
  child->m_pParent = board;
  const bool made = board->IsWhiteToMove() ? MakeWhiteMovePlain(child, move) : MakeBlackMovePlain(child, move);
  return made ? child : nullptr;
}

bool InCheck(const TChessboard* board, bool white) {
  return (white ? board->m_cWhiteKingChecker : board->m_cBlackKingChecker) != CHECKER_NONE;
}

// Black has a man that might mate: "no White mate" is then no draw.
bool BlackHasMen(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] + c[FC_BLACK_PAWNS] != 0;
}

bool MatesInOne(TChessboard* board) {
  return board->m_usPliesLeft > 0 && ShortMateHooks(board).IsWhiteMateInOne(board);
}

std::string MoveText(const TChessboard* board, const TMove& move) {
  char text[MOVE_TEXT_SIZE] = {};
  const TFigureCode figure = board->m_ucSquares[move.m_ucFrom];
  const bool pawn = figure == WHITE_PAWN || figure == BLACK_PAWN;
  const bool capture =
      board->m_ucSquares[move.m_ucTo] != EMPTY || (pawn && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo));
  Move2String(move, text, figure, capture);
  return text;
}

// White to move after a reply: the value the data give; where they hold
// nothing, a mate in one found here, or no mate from chess knowledge, or
// no verdict.
enum class TReplyOutcome : std::uint8_t { Value, NoMate, NoVerdict };
TReplyOutcome ReadReply(TChessboard* grandchild, std::uint16_t& plies) {
  if (!IsFreeOfCastlingAndEnPassant(grandchild)) return TReplyOutcome::NoVerdict;
  const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(RegisterMateLookup(grandchild));
  if (answer.m_Verdict == TGlobalRegisterVerdict::NoMate) return TReplyOutcome::NoMate;
  if (answer.m_Verdict == TGlobalRegisterVerdict::Mate) {
    plies = answer.m_usPlies;
    return TReplyOutcome::Value;
  }
  if (MatesInOne(grandchild)) {
    plies = 1;
    return TReplyOutcome::Value;
  }
  return EvaluateLowMaterialPosition(grandchild) == 0 ? TReplyOutcome::NoMate : TReplyOutcome::NoVerdict;
}

// The key of a White move made on `child` (Black to move).
std::int16_t WhiteMoveKey(TChessboard* child, bool& complete) {
  TMove replies[kMoveRoom];
  const int count = GenerateAll(child, replies);
  std::uint16_t longest = 0;
  bool anyReply = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* grandchild = MakeOnChild(child, replies[i]);
    if (grandchild == nullptr) continue;
    anyReply = true;
    std::uint16_t plies = 0;
    switch (ReadReply(grandchild, plies)) {
      case TReplyOutcome::NoMate:
        // TODO(colour-swapped register look-up): whether Black mates after
        // the move; without it the verdict is only that White does not.
        if (BlackHasMen(child)) complete = false;
        return REGISTER_NO_WHITE_MATE;
      case TReplyOutcome::NoVerdict:
        complete = false;
        return REGISTER_NO_VERDICT;
      case TReplyOutcome::Value:
        longest = std::max(longest, plies);
        break;
    }
  }
  if (!anyReply) return InCheck(child, false) ? 1 : REGISTER_NO_WHITE_MATE;
  return static_cast<std::int16_t>(longest / 2 + 2);
}

// The key of a Black move made on `child` (White to move).
std::int16_t BlackMoveKey(TChessboard* child, bool& complete) {
  std::uint16_t plies = 0;
  switch (ReadReply(child, plies)) {
    case TReplyOutcome::Value:
      return static_cast<std::int16_t>((plies + 1) / 2);
    case TReplyOutcome::NoMate:
      // TODO(colour-swapped register look-up): Black's own mate.
      if (BlackHasMen(child)) complete = false;
      return REGISTER_NO_WHITE_MATE;
    case TReplyOutcome::NoVerdict:
      break;
  }
  complete = false;
  return REGISTER_NO_VERDICT;
}

}  // namespace

std::uint16_t RegisterMateLookup(const TChessboard* board) {
  const TGlobalRegisterPin reg(GetGlobalRegister(board));
  if (!reg) return GLOBAL_REGISTER_NO_ENTRY;
  return reg->IsMateByIndex(board);
}

std::uint8_t EvaluateLowMaterialPosition(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int white =
      c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] + c[FC_WHITE_PAWNS];
  const int black =
      c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] + c[FC_BLACK_PAWNS];
  // A bare White king, or one minor piece against the bare king.
  if (white == 0) return 0;
  if (white == 1 && black == 0 && (c[FC_WHITE_BISHOPS] == 1 || c[FC_WHITE_KNIGHTS] == 1)) return 0;
  // TODO(low-material knowledge): the cases of three and more men with
  // their short mate tests; until then they cannot tell.
  return 255;
}

bool IsFreeOfCastlingAndEnPassant(const TChessboard* board) {
  // Castling rights follow from kings and rooks on their home squares.
  const std::uint8_t* s = board->m_ucSquares;
  const auto homeKingWithRook = [&](int e, int d, int a, int h, TFigureCode king, TFigureCode rook) {
    return (s[e] == king || s[d] == king) && (s[a] == rook || s[h] == rook);
  };
  if (homeKingWithRook(4, 3, 0, 7, WHITE_KING, WHITE_ROOK)) return false;
  if (homeKingWithRook(60, 59, 56, 63, BLACK_KING, BLACK_ROOK)) return false;
  // A pawn's double step just made may be taken en passant.
  const TMove last = board->m_LastMove;
  if (board->m_pParent != nullptr && last.m_ucFrom < 64 && last.m_ucTo < 64) {
    const TFigureCode moved = s[last.m_ucTo];
    const bool pawn = moved == WHITE_PAWN || moved == BLACK_PAWN;
    if (pawn && std::abs(RankOf(last.m_ucTo) - RankOf(last.m_ucFrom)) == 2) return false;
  }
  return true;
}

bool EvaluateMovesWithGlobalRegister(TChessboard* board, TGlobalRegister* reg,
                                     std::map<std::int16_t, std::vector<TGroupedMove>>& verdicts) {
  (void)reg;  // each position reached is looked up by its own type
  if (board->m_usPliesLeft < 2) return false;
  bool complete = true;
  TMove moves[kMoveRoom];
  const int count = GenerateAll(board, moves);
  const bool white = board->IsWhiteToMove();
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    TChessboard* child = MakeOnChild(board, move);
    if (child == nullptr) continue;
    // The child slot is reused below the child: the text comes first.
    const std::string text = MoveText(board, move);
    const std::int16_t key = white ? WhiteMoveKey(child, complete) : BlackMoveKey(child, complete);
    verdicts[key].push_back(TGroupedMove{move, text, 0});
  }
  return complete;
}
