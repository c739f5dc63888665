#include "board/board_summary.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"

namespace {

constexpr int WHITE_LIST_ROOKS = 2;
constexpr int WHITE_LIST_BISHOPS = 2;
constexpr int WHITE_LIST_KNIGHTS = 2;
constexpr int WHITE_LIST_QUEENS = 1;

// Count index of a kind of the given colour; -1 for kings and unknown kinds.
constexpr int CountIndexOfKind(int kind, bool white) {
  const int side = white ? 0 : 1;
  switch (kind) {
    case KIND_QUEEN:
      return FC_WHITE_QUEENS + side;
    case KIND_ROOK:
      return FC_WHITE_ROOKS + side;
    case KIND_BISHOP:
      return FC_WHITE_BISHOPS + side;
    case KIND_KNIGHT:
      return FC_WHITE_KNIGHTS + side;
    case KIND_PAWN:
      return FC_WHITE_PAWNS + side;
    default:
      return -1;
  }
}

// The square written into slot index of a list when it fits there, else
// the lists marked invalid.
void ListInSlot(TChessboard* board, std::uint8_t* slots, int index, bool fits, std::uint8_t square) {
  if (fits)
    slots[index] = square;
  else
    board->m_bWhiteListsValid = false;
}

// Adds a White bishop, rook, knight or queen on square to the lists, or
// marks them invalid when the lists cannot hold it. countBefore is the
// count of that kind without the new man.
void ListWhiteMan(TChessboard* board, int kind, int square, int countBefore) {
  if (!board->m_bWhiteListsValid) return;
  const auto sq = static_cast<std::uint8_t>(square);
  switch (kind) {
    case KIND_QUEEN:
      ListInSlot(board, &board->m_ucWhiteQueen, 0, countBefore < WHITE_LIST_QUEENS, sq);
      break;
    case KIND_ROOK:
      ListInSlot(board, board->m_ucWhiteRooks, countBefore, countBefore < WHITE_LIST_ROOKS, sq);
      break;
    case KIND_KNIGHT:
      ListInSlot(board, board->m_ucWhiteKnights, countBefore, countBefore < WHITE_LIST_KNIGHTS, sq);
      break;
    case KIND_BISHOP:
      // Two listed bishops must stand on different colours.
      ListInSlot(
          board, board->m_ucWhiteBishops, countBefore,
          countBefore == 0 || (countBefore == 1 && SquareColor(board->m_ucWhiteBishops[0]) != SquareColor(square)), sq);
      break;
    default:
      break;
  }
}

void IncrementCount(TChessboard* board, int index) {
  if (board->m_ucFigureCounts[index] != 0xFF) ++board->m_ucFigureCounts[index];
}

void DecrementCount(TChessboard* board, int index) {
  if (board->m_ucFigureCounts[index] != 0) --board->m_ucFigureCounts[index];
}

// First square from `from` up that holds code; 0xFF when none.
std::uint8_t FindCode(const TChessboard* board, TFigureCode code, int from) {
  for (int s = from; s < 64; ++s)
    if (board->m_ucSquares[s] == code) return static_cast<std::uint8_t>(s);
  return NO_SQUARE;
}

}  // namespace

void PutFigure(TChessboard* board, int square, TFigureCode code) {
  board->m_ucSquares[square] = code;
  switch (code) {
    case WHITE_KING:
      board->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(square));
      board->m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(square));
      break;
    case BLACK_KING:
      board->m_cBlackKingFile = static_cast<std::int8_t>(FileOf(square));
      board->m_cBlackKingRank = static_cast<std::int8_t>(RankOf(square));
      StoreBlackKingEdgeDistance(board);
      break;
    case WHITE_PAWN:
    case BLACK_PAWN:
    case BLACK_BISHOP:
    case BLACK_ROOK:
    case BLACK_QUEEN:
    case BLACK_KNIGHT:
      IncrementCount(board, CountIndexOfKind(KindOf(code), IsWhite(code)));
      break;
    case WHITE_BISHOP:
    case WHITE_ROOK:
    case WHITE_KNIGHT:
    case WHITE_QUEEN: {
      const int index = CountIndexOfKind(KindOf(code), true);
      ListWhiteMan(board, KindOf(code), square, board->m_ucFigureCounts[index]);
      IncrementCount(board, index);
      break;
    }
    default:
      break;  // empty, 0xA2 (never counted) and unknown codes
  }
}

void LiftFigureFromSquare(TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  board->m_ucSquares[square] = EMPTY;
  switch (code) {
    case WHITE_PAWN:
    case BLACK_PAWN:
    case BLACK_BISHOP:
    case BLACK_ROOK:
    case BLACK_QUEEN:
    case BLACK_KNIGHT:
      DecrementCount(board, CountIndexOfKind(KindOf(code), IsWhite(code)));
      break;
    case WHITE_BISHOP:
    case WHITE_ROOK:
    case WHITE_KNIGHT: {
      const int index = CountIndexOfKind(KindOf(code), true);
      if (board->m_bWhiteListsValid) {
        std::uint8_t* entries = code == WHITE_BISHOP ? board->m_ucWhiteBishops
                                : code == WHITE_ROOK ? board->m_ucWhiteRooks
                                                     : board->m_ucWhiteKnights;
        if (board->m_ucFigureCounts[index] > 1 && entries[0] == square) entries[0] = entries[1];
      }
      DecrementCount(board, index);
      break;
    }
    case WHITE_QUEEN:
      DecrementCount(board, FC_WHITE_QUEENS);
      break;
    default:
      break;  // kings, 0xA2 and unknown codes are not counted
  }
}

bool RecomputeChessboardSummary(TChessboard* board, bool clear) {
  // Step 1: clear the counts and the king squares
  for (auto& count : board->m_ucFigureCounts) count = 0;
  board->m_bWhiteListsValid = true;
  board->m_cWhiteKingFile = board->m_cWhiteKingRank = -1;
  board->m_cBlackKingFile = board->m_cBlackKingRank = -1;
  int whiteKings = 0;
  int blackKings = 0;

  // Step 2: count the men and find the kings
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    const int rank = RankOf(s);
    switch (code) {
      case WHITE_KING:
        board->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(s));
        board->m_cWhiteKingRank = static_cast<std::int8_t>(rank);
        ++whiteKings;
        break;
      case BLACK_KING:
        board->m_cBlackKingFile = static_cast<std::int8_t>(FileOf(s));
        board->m_cBlackKingRank = static_cast<std::int8_t>(rank);
        ++blackKings;
        break;
      case WHITE_PAWN:
      case BLACK_PAWN:
        if (rank == 0 || rank == 7) return false;
        IncrementCount(board, CountIndexOfKind(KIND_PAWN, code == WHITE_PAWN));
        break;
      case WHITE_BISHOP:
      case WHITE_ROOK:
      case WHITE_KNIGHT:
      case WHITE_QUEEN: {
        const int index = CountIndexOfKind(KindOf(code), true);
        ListWhiteMan(board, KindOf(code), s, board->m_ucFigureCounts[index]);
        IncrementCount(board, index);
        break;
      }
      case BLACK_BISHOP:
      case BLACK_ROOK:
      case BLACK_KNIGHT:
      case BLACK_QUEEN:
        IncrementCount(board, CountIndexOfKind(KindOf(code), false));
        break;
      default:
        break;  // empty, 0xA2 and unknown codes
    }
  }

  // Step 3: exactly one king a side
  if (whiteKings != 1 || blackKings != 1) return false;

  // Step 4: the man checking each king
  board->m_cWhiteKingChecker = static_cast<std::int8_t>(
      ListBlackAttackers(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, nullptr, nullptr));
  board->m_cBlackKingChecker = static_cast<std::int8_t>(
      ListWhiteAttackers(board, board->m_cBlackKingFile, board->m_cBlackKingRank, nullptr, nullptr));

  // Step 5: the Black king's distance to the edge; no captures recorded yet
  StoreBlackKingEdgeDistance(board);
  board->m_ucPlayFlags = static_cast<std::uint8_t>(board->m_ucPlayFlags & ~(PF_BLACK_CAPTURES | PF_WHITE_CAPTURES));

  // Step 6: both kings in check is no position
  if (board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cBlackKingChecker != CHECKER_NONE) return false;

  // Step 7: a cleared board starts without node flags and heuristics
  if (clear) {
    board->m_usNodeFlags = 0;
    board->m_uiSpecialHeuristics = 0;
  }
  return true;
}

void RebuildWhitePieceLists(TChessboard* board) {
  const std::uint8_t* counts = board->m_ucFigureCounts;
  bool valid = counts[FC_WHITE_QUEENS] <= WHITE_LIST_QUEENS && counts[FC_WHITE_ROOKS] <= WHITE_LIST_ROOKS &&
               counts[FC_WHITE_BISHOPS] <= WHITE_LIST_BISHOPS && counts[FC_WHITE_KNIGHTS] <= WHITE_LIST_KNIGHTS;

  if (counts[FC_WHITE_QUEENS] != 0) {
    board->m_ucWhiteQueen = FindCode(board, WHITE_QUEEN, 0);
    valid = valid && board->m_ucWhiteQueen != NO_SQUARE;
  }
  struct {
    std::uint8_t* entries;
    TFigureCode code;
    int count;
  } const kinds[] = {{board->m_ucWhiteRooks, WHITE_ROOK, counts[FC_WHITE_ROOKS]},
                     {board->m_ucWhiteBishops, WHITE_BISHOP, counts[FC_WHITE_BISHOPS]},
                     {board->m_ucWhiteKnights, WHITE_KNIGHT, counts[FC_WHITE_KNIGHTS]}};
  for (const auto& kind : kinds) {
    if (kind.count == 0) continue;
    kind.entries[0] = FindCode(board, kind.code, 0);
    valid = valid && kind.entries[0] != NO_SQUARE;
    if (kind.count > 1) {
      kind.entries[1] = kind.entries[0] == NO_SQUARE ? NO_SQUARE : FindCode(board, kind.code, kind.entries[0] + 1);
      valid = valid && kind.entries[1] != NO_SQUARE;
    }
  }
  // A list may only be trusted when it names every man of its kind.
  if (valid && counts[FC_WHITE_BISHOPS] == 2 &&
      SquareColor(board->m_ucWhiteBishops[0]) == SquareColor(board->m_ucWhiteBishops[1]))
    valid = false;
  board->m_bWhiteListsValid = valid;
}

bool AreWhiteBishopsOnSameColor(const TChessboard* board) {
  if (board->m_ucFigureCounts[FC_WHITE_BISHOPS] < 2) return false;
  const std::uint8_t first = FindCode(board, WHITE_BISHOP, 0);
  if (first == NO_SQUARE) return false;
  const std::uint8_t second = FindCode(board, WHITE_BISHOP, first + 1);
  if (second == NO_SQUARE) return false;
  return SquareColor(first) == SquareColor(second);
}

void UpdateCountsAfterWhitePromotion(TChessboard* board, TMove move) {
  DecrementCount(board, FC_WHITE_PAWNS);
  const int kind = move.PromotionKind();
  const int index = CountIndexOfKind(kind, true);
  if (index < 0 || kind == KIND_PAWN) return;
  ListWhiteMan(board, kind, move.m_ucTo, board->m_ucFigureCounts[index]);
  IncrementCount(board, index);
}

void UpdateCountsAfterBlackPromotion(TChessboard* board, TMove move) {
  // A capture-only pawn was never counted, so it takes nothing from the count.
  if (board->m_ucSquares[move.m_ucFrom & 63] != BLACK_CAPTURE_ONLY_PAWN) DecrementCount(board, FC_BLACK_PAWNS);
  const int kind = move.PromotionKind();
  const int index = CountIndexOfKind(kind, false);
  if (index < 0 || kind == KIND_PAWN) return;
  IncrementCount(board, index);
}
