#include "gui/register_verdicts.h"

#include <algorithm>

#include "board/board_summary.h"
#include "board/global_register_registry.h"
#include "board/move_generators.h"
#include "board/move_text.h"
#include "board/plain_make_moves.h"
#include "board/search_hooks.h"
#include "problem/position_edits.h"
#include "search/mate_in_one_special_rules.h"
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

// The board mirrored with the colours swapped and one ply more, so that
// the side to move on it is the other one: Black's mates become White's,
// which the data hold. Its rights are those of the board, tested before.
// False when the mirrored summary cannot be rebuilt.
bool SwapColours(const TChessboard* board, TChessboard& mirror) {
  mirror = *board;
  MirrorBoardSwapColours(&mirror);
  if (!RecomputeChessboardSummary(&mirror, true)) return false;
  mirror.m_usPliesLeft = static_cast<std::uint16_t>(board->m_usPliesLeft + 1);
  mirror.m_pParent = nullptr;
  mirror.m_LastMove = TMove{};
  return true;
}

// Black to move on `child`, White having no mate: the moves in which Black
// mates, 0 when Black does not mate either, -1 when that is not known.
int BlackMateAfterWhiteMove(const TChessboard* child) {
  TChessboard mirror;
  if (!IsFreeOfCastlingAndEnPassant(child) || !SwapColours(child, mirror)) return -1;
  std::uint16_t plies = 0;
  switch (ReadReply(&mirror, plies)) {
    case TReplyOutcome::Value:
      return (plies + 1) / 2;
    case TReplyOutcome::NoMate:
      return 0;
    case TReplyOutcome::NoVerdict:
      break;
  }
  return -1;
}

// White to move on `child` after a Black move, White having no mate: the
// plies in which Black mates counting White's replies (1: the Black move
// mated), 0 when some White reply escapes, -1 when that is not known.
int BlackMatePliesAfterBlackMove(const TChessboard* child) {
  TChessboard mirror;
  if (!IsFreeOfCastlingAndEnPassant(child) || !SwapColours(child, mirror)) return -1;
  TMove moves[kMoveRoom];
  const int count = GenerateAll(&mirror, moves);
  bool anyMove = false;
  int longest = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* after = MakeOnChild(&mirror, moves[i]);
    if (after == nullptr) continue;
    anyMove = true;
    std::uint16_t plies = 0;
    switch (ReadReply(after, plies)) {
      case TReplyOutcome::Value:
        longest = std::max<int>(longest, plies);
        break;
      case TReplyOutcome::NoMate:
        return 0;
      case TReplyOutcome::NoVerdict:
        return -1;
    }
  }
  if (!anyMove) return InCheck(&mirror, false) ? 1 : 0;
  return longest + 1;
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
      case TReplyOutcome::NoMate: {
        // White does not mate; whether Black does, the swapped colours tell.
        if (!BlackHasMen(child)) return REGISTER_NO_WHITE_MATE;
        const int blackMate = BlackMateAfterWhiteMove(child);
        if (blackMate > 0) return static_cast<std::int16_t>(-blackMate);
        if (blackMate < 0) complete = false;
        return REGISTER_NO_WHITE_MATE;
      }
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
    case TReplyOutcome::NoMate: {
      // White does not mate; whether Black does, the swapped colours tell.
      if (!BlackHasMen(child)) return REGISTER_NO_WHITE_MATE;
      const int blackMate = BlackMatePliesAfterBlackMove(child);
      if (blackMate > 0) return static_cast<std::int16_t>(-(blackMate / 2) - 1);
      if (blackMate < 0) complete = false;
      return REGISTER_NO_WHITE_MATE;
    }
    case TReplyOutcome::NoVerdict:
      break;
  }
  complete = false;
  return REGISTER_NO_VERDICT;
}

// Low material, by kind and side (men besides the king).
struct TSide {
  int m_iQueens, m_iRooks, m_iBishops, m_iKnights, m_iPawns;
  int Minors() const { return m_iBishops + m_iKnights; }
  bool HasMajorOrPawn() const { return m_iQueens + m_iRooks + m_iPawns != 0; }
};
struct TMaterial {
  TSide m_White, m_Black;
  static int Men(const TSide& s) { return s.m_iQueens + s.m_iRooks + s.Minors() + s.m_iPawns; }
  // White: two knights and nothing else besides the king.
  bool HasOnlyTwoKnights() const { return m_White.m_iKnights == 2 && Men(m_White) == 2; }
};

TMaterial MaterialOf(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return {{c[FC_WHITE_QUEENS], c[FC_WHITE_ROOKS], c[FC_WHITE_BISHOPS], c[FC_WHITE_KNIGHTS], c[FC_WHITE_PAWNS]},
          {c[FC_BLACK_QUEENS], c[FC_BLACK_ROOKS], c[FC_BLACK_BISHOPS], c[FC_BLACK_KNIGHTS], c[FC_BLACK_PAWNS]}};
}

// What chess says of a small material, or the test that decides.
enum class TLowMaterialTest : std::uint8_t { NoMate, MateInOne, ShortSearch, CannotTell };

// Four men, the White king counted and the Black king not.
TLowMaterialTest FourMenTest(const TChessboard* board, const TMaterial& m, int white) {
  const TSide& w = m.m_White;
  const TSide& b = m.m_Black;
  if (white == 1) {
    // A lone minor piece against two men: only on the edge, where Black's
    // own men may box the king in.
    if (w.Minors() != 1) return TLowMaterialTest::CannotTell;
    if (b.m_iPawns != 0) {
      if (w.m_iKnights == 1 || b.m_iQueens + b.m_iRooks == 0) return TLowMaterialTest::CannotTell;
      return TLowMaterialTest::ShortSearch;
    }
    return board->EdgeDistanceOfBlackKing() == 0 ? TLowMaterialTest::MateInOne : TLowMaterialTest::NoMate;
  }
  if (!m.HasOnlyTwoKnights()) return TLowMaterialTest::CannotTell;
  if (b.m_iQueens == 1) return TLowMaterialTest::MateInOne;
  if (b.m_iRooks == 1) return TLowMaterialTest::ShortSearch;
  return TLowMaterialTest::CannotTell;
}

// White mates within two moves, by the mate tests' own rules; a longer
// board is asked on a copy with three plies in its child slot.
bool MatesWithinTwoUnderSpecialRules(TChessboard* board) {
  if (board->m_usPliesLeft < 1) return false;
  if (board->m_usPliesLeft == 1) return FindMateInOneMoveSpecialRules<false>(board);
  if (board->m_usPliesLeft <= 3) return FindMateInTwoMovesSpecialRules(board);
  TChessboard* copy = ChildSlotForWindow(board);
  *copy = *board;
  copy->m_usPliesLeft = 3;
  return FindMateInTwoMovesSpecialRules(copy);
}

}  // namespace

std::uint16_t RegisterMateLookup(const TChessboard* board) {
  const TGlobalRegisterPin reg(GetGlobalRegister(board));
  if (!reg) return GLOBAL_REGISTER_NO_ENTRY;
  return reg->IsMateByIndex(board);
}

std::uint8_t EvaluateLowMaterialPosition(TChessboard* board) {
  const TMaterial m = MaterialOf(board);
  const int white = m.Men(m.m_White);  // besides the king
  const int black = m.Men(m.m_Black);
  const int men = white + black + 1;  // the White king counted, Black's not
  const TLowMaterialTest cannotTell = TLowMaterialTest::CannotTell;
  TLowMaterialTest test = cannotTell;
  if (white == 0) {
    test = TLowMaterialTest::NoMate;
  } else if (men == 2) {
    test = m.m_White.Minors() == 1 ? TLowMaterialTest::NoMate : cannotTell;
  } else if (men == 3) {
    const TSide& w = m.m_White;
    const TSide& b = m.m_Black;
    if (m.HasOnlyTwoKnights()) {
      test = black == 0 ? TLowMaterialTest::MateInOne : cannotTell;
    } else if (black == 0 || w.HasMajorOrPawn() || (w.m_iKnights == 1 && b.m_iPawns == 1)) {
      test = cannotTell;
    } else {
      test = b.m_iQueens == 1 ? TLowMaterialTest::NoMate : TLowMaterialTest::MateInOne;
    }
  } else if (men == 4) {
    test = FourMenTest(board, m, white);
  } else if (m.HasOnlyTwoKnights() && m.m_Black.m_iPawns + m.m_Black.Minors() == 0) {
    test = TLowMaterialTest::MateInOne;
  }
  switch (test) {
    case TLowMaterialTest::NoMate:
      return 0;
    case TLowMaterialTest::MateInOne:
      return MatesInOne(board) ? 1 : 0;
    case TLowMaterialTest::ShortSearch:
      return MatesWithinTwoUnderSpecialRules(board) ? 1 : 0;
    case TLowMaterialTest::CannotTell:
      break;
  }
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
