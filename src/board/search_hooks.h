#pragma once
// TSearchHooks: the one way the kernel and the position predicates ask the
// modules above them (the short-mate solvers, candidate generation, the
// candidate filter, the per-reply checks and the heuristic choice). The
// defaults are honest "not known" answers: no mate found, no candidate,
// nothing claimed. A caller must read them as "not known", never as a proof.
// The search installs its real routines; tests install fakes. A board finds
// the table through its search context; a board without one uses the
// defaults.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"
#include "board/short_square_list.h"

struct TSearchHooks {
  // Short-mate solvers. White to move.
  // A move that mates at once. The board is not changed.
  bool (*IsWhiteMateInOne)(TChessboard* board);
  // A mate within two moves (three plies); boards with 2 or 3 plies, or a
  // copy whose plies are set to 3.
  bool (*IsWhiteMateInTwo)(TChessboard* board);
  // A mate within three moves (five plies).
  bool (*IsWhiteMateInThree)(TChessboard* board);
  // A mate within three moves whose second White move checks.
  bool (*IsWhiteMateInThreeByCheckOnSecondMove)(TChessboard* board);
  // A mate in one, or in two moves whose first move checks.
  bool (*IsWhiteMateInTwoByChecks)(TChessboard* board);
  // A mate within four moves (7 plies), at most within the plies remaining.
  bool (*IsWhiteMateInFour)(TChessboard* board);
  // The small mate search within the ply limit; 0 when no mate is found,
  // else a small verdict code.
  int (*FindMateLightWhite)(TChessboard* board, std::uint16_t plyLimit);
  // One run of the generic search node at min(plies remaining, 9) plies.
  bool (*LookForQuickerMateSingleRun)(TChessboard* board);
  // Black to move (with White to move, after a White pass): 1 when some
  // Black man other than the king and the pawns has a legal move after
  // which White has no mate in one (InTwo: no mate within two moves); 0 or
  // less when there is none.
  std::int8_t (*BlackPieceHasMoveAvoidingMateInOne)(TChessboard* board);
  std::int8_t (*BlackPieceHasMoveAvoidingMateInTwo)(TChessboard* board);

  // White candidate generation.
  // X as make-move prepares it (White to move, Black's move just made): a
  // White check after which Black can only take its last move back without
  // repeating, or land on the square it left and then have no piece move
  // escaping a quick mate. True with that check in *out.
  bool (*FindCheckForcingBlackReturn)(TChessboard* board, TMove* out);
  // CanWhiteWinMaterial, except that a White move's immediate success also
  // needs that move's own gain to exceed 1 point.
  bool (*CanWhiteWinMaterialWithRealGain)(TChessboard* board, std::uint8_t plies, std::int16_t threshold,
                                          std::int16_t gainSoFar, std::int8_t edgeLimit);
  // The White rook's move from rookSquare to target holds against every
  // Black reply (depth bounds the look-ahead).
  bool (*DoesWhiteRookMoveStopPawn)(TChessboard* board, int rookSquare, int target, std::int8_t depth);
  // The blockade pattern of the variant.
  bool (*EvaluateBlockedPosition)(TChessboard* board, int variant);

  // White candidate filter.
  // The White pawn on (file, rank) reaches promotion (square rule, path free).
  bool (*IsWhitePawnRunUnstoppable)(const TChessboard* board, int file, int rank);
  // Prunes and orders White's candidates; returns the count kept. *found and
  // *outByte report a mate found and the filter's byte.
  std::uint8_t (*ApplySpecialHeuristicsToWhiteMoves)(TChessboard* board, std::uint8_t count, TMove* moves,
                                                     std::uint32_t* found, std::uint8_t* outByte);

  // Per-reply special-heuristic checks: the line after the Black move is doubtful.
  bool (*IsMateDoubtfulAfterBlackMove)(TChessboard* board, const void* log);

  // Special-heuristic choice.
  // Key squares of the single-queen-mate pattern; 255 none.
  std::uint32_t (*PackKeySquareCandidates)(const TChessboard* board);
  // Square of the key White figure: out[0] (255 none) and its flag out[1].
  void (*FindKeyWhiteFigure)(const TChessboard* board, std::uint8_t* out);
  // White to move: a White pawn can promote safely; Black to move: after every reply.
  bool (*CanWhitePawnPromoteByForce)(TChessboard* board);
  // Boxing tests of the kept-blocked counters: true while the figure on the
  // square stays walled in.
  bool (*MarkSquareAndScanRays)(TChessboard* board, int file, int rank, TShortSquareList* routes,
                                TShortSquareList* second);
  bool (*ScanRaysForBlackKingLine)(TChessboard* board, int file, int rank);
  bool (*ScanRaysForBlackKingLine2)(TChessboard* board, int file, int rank);
  // White moves (byte 3 a weight 0, 1 or 2) that keep the Black man on the
  // from-square from going to the to-square; returns their count.
  std::uint8_t (*ListWhiteMovesStoppingBlackMove)(TChessboard* board, int fromFile, int fromRank, int toFile,
                                                  int toRank, TMove* out);
  // Every Black man stays blocked once the single White queen is lifted
  // (variant 0 the quick test, 1 the permanent one): the material gate of
  // make-move's global-register probe.
  bool (*AreBlackPiecesBlockedWithoutWhiteQueen)(TChessboard* board, int variant);

  // Root solve.
  // The root's preparation alone (White to move, the board a start board
  // with its problem): leaves the chosen heuristics in the SH_ word.
  void (*ChooseRootSpecialHeuristics)(TChessboard* board);
};

// The "not known" answers.
const TSearchHooks& DefaultSearchHooks();

// The table that new search contexts take: the defaults until the program
// installs its own at start-up. Install before any solve starts.
void InstallSearchHooks(const TSearchHooks* hooks);
const TSearchHooks& InstalledSearchHooks();

// The table of the board's context, or the installed one for a board
// without a context.
inline const TSearchHooks& SearchHooks(const TChessboard* board) {
  const TSearchContext* context = board->m_pSearchContext;
  return context != nullptr && context->m_pHooks != nullptr ? *context->m_pHooks : InstalledSearchHooks();
}
