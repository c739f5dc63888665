#pragma once
// TChessboard: one position as the search sees it, copied by value into a
// child slot for every move tried. Nothing is ever unmade.

#include <cstdint>
#include <type_traits>

#include "board/figure_codes.h"
#include "board/move.h"
#include "platform/progress_source.h"

struct TSearchContext;

// The problem a board belongs to, as the kernel knows it: only its address.
// The problem layer derives its problem from it and reads it through
// ProblemOf (problem/chess_problem.h).
struct TBoardProblem {};

// The board's two flag words, one table for every module. Where two
// descriptions of the program name or read a bit differently, the module
// that sets the bit fixes its meaning and the other readers follow it.
//
// Node flags (m_usNodeFlags): travel down the line by copying.
//   0x0002  NF_DEPTH_VARIANT        few-men mode: the candidate filter sets it; the generic node's
//                                   filtering choice and the scheduler depth limit (17, not 15) read it
//   0x0004  NF_FILTER_PAWN_RUN      set and cleared by the candidate filter; its pawn-run test reads it
//   0x0008  NF_LIGHT_MATERIAL       make-move: the light-material pattern holds
//   0x0010  NF_SCORER_FLAG          the Black-reply scorer's mark
//   0x0020  NF_PARALLEL_THRESHOLD   the parallel threshold is 11 plies instead of 13
//   0x0400  NF_BLACK_BARE_KING      make-move: Black has a bare king
//   0x0800  NF_GLOBAL_REGISTER      make-move's probe: the global register covers the position
//   0x1000  NF_SEA_SNAKE_TRACKING   SH_SEASNAKE: the freed-men list is in use
//   0x2000  NF_SEA_SNAKE_RETURN_CHOSEN  SH_SEASNAKE: a returning or capturing move was chosen
//   0x0200  NF_QUEEN_LINE_MARK      the queen-line test recorded its queen square and plies; the
//                                   filter's lone-rook quick-mode rule sets it too
//   0x0001, 0x0040, 0x0100, 0x4000, 0x8000: kept by the root preparation and the
//   candidate filter for their own readers.
inline constexpr std::uint16_t NF_DEPTH_VARIANT = 0x0002;
inline constexpr std::uint16_t NF_FILTER_PAWN_RUN = 0x0004;
inline constexpr std::uint16_t NF_LIGHT_MATERIAL = 0x0008;
inline constexpr std::uint16_t NF_SCORER_FLAG = 0x0010;
inline constexpr std::uint16_t NF_PARALLEL_THRESHOLD = 0x0020;
inline constexpr std::uint16_t NF_BLACK_BARE_KING = 0x0400;
inline constexpr std::uint16_t NF_QUEEN_LINE_MARK = 0x0200;
inline constexpr std::uint16_t NF_GLOBAL_REGISTER = 0x0800;
inline constexpr std::uint16_t NF_SEA_SNAKE_TRACKING = 0x1000;
inline constexpr std::uint16_t NF_SEA_SNAKE_RETURN_CHOSEN = 0x2000;

// State flags (m_usStateFlags, the second flag word).
//   0x0003  SF_BLACK_PROMOTIONS       Black promotions in the line, 0 to 3
//   0x0004  SF_ROOT_UNFILTERED        set by the board's constructor; a White move without the
//                                     filter's 0x80 mark clears it
//   0x0018  SF_EDGE_DISTANCE          the Black king's distance from the edge, 0 on the edge
//   0x0020  SF_SAVED_ROOK_CAPTURED    SH_SAVEQUEEN/ROOK deadline pending
//   0x0040  SF_SAVED_QUEEN_CAPTURED   SH_SAVEQUEEN/ROOK loss without deadline
//   0x0080  SF_WHITE_QUEEN_PROMOTED   White has promoted to a queen in the line
//   0x0100  SF_EDGE_DEFERRED          a deferred edge check runs in the line
//   0x0400  SF_MATERIAL_WATCH
//   0x0800  SF_WRONG_BISHOP
//   0x1000  SF_SINGLE_QUEEN_LIFTED    the single-queen mate switch cleared SH_SINGLEQUEENMATE again
//   0x2000  SF_BLACK_TOOK_OFFICER     the generic node under SH_DONTLOSEANYFIGURES: Black's last
//                                     move took a White officer
//   0x4000  SF_KEYSQUARE_BOOKKEEPING  SH_KEYSQUARE bookkeeping (make-move clears it with the bit)
//   0x8000  SF_SEA_SNAKE_RETURN       SH_SEASNAKE: a returning move under the strict edge
//                                     heuristic (set with a key recomputation; the sign bit)
inline constexpr std::uint16_t SF_BLACK_PROMOTIONS = 0x0003;
inline constexpr std::uint16_t SF_ROOT_UNFILTERED = 0x0004;
inline constexpr std::uint16_t SF_EDGE_DISTANCE = 0x0018;
inline constexpr int SF_EDGE_DISTANCE_SHIFT = 3;
inline constexpr std::uint16_t SF_SAVED_ROOK_CAPTURED = 0x0020;
inline constexpr std::uint16_t SF_SAVED_QUEEN_CAPTURED = 0x0040;
inline constexpr std::uint16_t SF_WHITE_QUEEN_PROMOTED = 0x0080;
inline constexpr std::uint16_t SF_EDGE_DEFERRED = 0x0100;
inline constexpr std::uint16_t SF_MATERIAL_WATCH = 0x0400;
inline constexpr std::uint16_t SF_WRONG_BISHOP = 0x0800;
inline constexpr std::uint16_t SF_SINGLE_QUEEN_LIFTED = 0x1000;
inline constexpr std::uint16_t SF_BLACK_TOOK_OFFICER = 0x2000;
inline constexpr std::uint16_t SF_KEYSQUARE_BOOKKEEPING = 0x4000;
inline constexpr std::uint16_t SF_SEA_SNAKE_RETURN = 0x8000;

// Play flags (m_ucPlayFlags).
inline constexpr std::uint8_t PF_SPECIAL_RULES = 0x03;
inline constexpr std::uint8_t PF_BLACK_CAPTURES = 0x0C;  // White men captured by Black
inline constexpr int PF_BLACK_CAPTURES_SHIFT = 2;
inline constexpr std::uint8_t PF_WHITE_CAPTURES = 0x30;  // Black men captured by White
inline constexpr int PF_WHITE_CAPTURES_SHIFT = 4;

// Indexes into m_ucFigureCounts.
enum TFigureCountIndex : int {
  FC_WHITE_QUEENS = 0,
  FC_BLACK_QUEENS,
  FC_WHITE_ROOKS,
  FC_BLACK_ROOKS,
  FC_WHITE_BISHOPS,
  FC_BLACK_BISHOPS,
  FC_WHITE_KNIGHTS,
  FC_BLACK_KNIGHTS,
  FC_WHITE_PAWNS,
  FC_BLACK_PAWNS,
};

// Checker value for "two or more".
inline constexpr std::int8_t CHECKER_DOUBLE = 64;
inline constexpr std::int8_t CHECKER_NONE = -1;

// A board is what the engine reports its progress on: the host receives it
// as a TProgressSource, an empty base that costs no byte.
struct TChessboard : TProgressSource {
  std::uint8_t m_ucSquares[64];
  TBoardProblem* m_pProblem;
  std::uint8_t m_ucKeptBlockedSquares[8];  // 0xFF = free slot
  TChessboard* m_pParent;
  TSearchContext* m_pSearchContext;
  TMove m_LastMove;
  std::uint16_t m_usPliesLeft;
  std::uint16_t m_usRootPlies;
  std::uint32_t m_uiSpecialHeuristics;
  std::int32_t m_iHeuristicsKey;
  std::uint16_t m_usNodeFlags;
  std::uint16_t m_usStateFlags;
  std::uint8_t m_ucPlayFlags;
  std::uint8_t m_ucSearchMode;
  std::int8_t m_cWhiteKingFile, m_cWhiteKingRank;
  std::int8_t m_cBlackKingFile, m_cBlackKingRank;
  std::int8_t m_cWhiteKingChecker;
  std::int8_t m_cBlackKingChecker;
  std::uint8_t m_ucFigureCounts[10];
  std::uint8_t m_ucWhiteRooks[2];
  std::uint8_t m_ucWhiteBishops[2];
  std::uint8_t m_ucWhiteKnights[2];
  std::uint8_t m_ucWhiteQueen;
  bool m_bWhiteListsValid;

  // All squares empty, kings unset, no parent; every other field zero except
  // those the constructor names (state flags 0x0004, search mode 1, kept-blocked
  // slots free). With createContext a new search context is owned by the board.
  explicit TChessboard(bool createContext = false);
  TChessboard(const TChessboard&) = default;
  TChessboard& operator=(const TChessboard&) = default;

  int WhiteKingSquare() const { return SquareAt(m_cWhiteKingFile, m_cWhiteKingRank); }
  int BlackKingSquare() const { return SquareAt(m_cBlackKingFile, m_cBlackKingRank); }
  bool IsWhiteToMove() const { return (m_usPliesLeft & 1) != 0; }
  std::uint8_t EdgeDistanceOfBlackKing() const {
    return static_cast<std::uint8_t>((m_usStateFlags & SF_EDGE_DISTANCE) >> SF_EDGE_DISTANCE_SHIFT);
  }
};

static_assert(sizeof(TChessboard) == 144, "TChessboard is copied by value on every move: keep it 144 bytes");
static_assert(std::is_trivially_copyable_v<TChessboard>);

// The board a progress report is about: every progress source is a board.
inline TChessboard* ReportedBoard(TProgressSource* source) { return static_cast<TChessboard*>(source); }
inline const TChessboard* ReportedBoard(const TProgressSource* source) {
  return static_cast<const TChessboard*>(source);
}

// Copies every field, then gives the destination its own clone of the
// source's search context (none when the source has none). Used when a
// board leaves its thread.
void CopyChessboard(TChessboard* destination, const TChessboard* source);

// Frees the board's own context and clears the pointer.
void FreeSearchContext(TChessboard* board);
