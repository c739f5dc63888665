#pragma once
// White candidate generation by level. A forced-mate node does not try every
// White move: it asks for the candidates of a level (0 checks only; each
// higher level adds wider classes of quiet moves, each kept only when it
// passes a mate-threat test of growing reach) in the plain or the
// VerifyHeuristics series (they differ only in the threat-move collectors).
//
// Three families share one step list per level:
//   GenerateWhiteCandidates       the node's list (19 instances);
//   GenerateRootWhiteCandidates   the forced-mate root's list: the node's
//                                 list with the root threat moves and the
//                                 root move inserted before the queen-or-
//                                 checker captures (19 instances);
//   GenerateFirstWhiteCandidates  the first-hit series: stops at the first
//                                 leading step that yields a move and uses
//                                 the first-hit forms of the threat classes;
//                                 0 exactly when the node's list is empty.
// Level 0 has one instance for both series. Every list is filled from index
// 0 and holds only legal moves; the board is left as it was (trial moves go
// to its child slots).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

inline constexpr int CANDIDATE_LEVELS = 10;      // 0 to 9
inline constexpr int HIGHEST_FOLDED_LEVEL = 12;  // 10 to 12 mean 9

template <int Level, bool VerifyHeuristics>
std::uint8_t GenerateWhiteCandidates(TChessboard* board, TMove* list, bool repetition);

// rootMove: the move the root driver handed to the forced-mate root, or
// null. Listed when no class listed it, when it is
// legal and its threat test holds (mate in four for a king walking from
// three or more squares off the Black king to two, else mate in one); all
// four of its bytes are written as handed in.
template <int Level, bool VerifyHeuristics>
std::uint8_t GenerateRootWhiteCandidates(TChessboard* board, TMove* list, const TMove* rootMove, bool repetition);

template <int Level, bool VerifyHeuristics>
std::uint8_t GenerateFirstWhiteCandidates(TChessboard* board, TMove* list, bool repetition);

// The dispatcher of a series: levels 0 to 8 call that level's instance, 9 to
// 12 the level-9 one; any other level returns 0 and leaves the list alone.
template <bool VerifyHeuristics>
std::uint8_t GenerateWhiteCandidatesForLevel(TChessboard* board, std::uint8_t level, TMove* list, bool repetition);

// The first-hit dispatcher of the Black-reply scorers: the level is the
// context's m_cForcedMateLevel (folded as above), the series VerifyHeuristics
// when m_cForcedMateWithOtherHeuristics is 1 or m_bForcedMateCycleTwice is
// set. The repetition flag is read at levels 1 and 2 only.
std::uint8_t GenerateFirstWhiteCandidatesForLevel(TChessboard* board, TMove* list, bool repetition);

// White's move number of the board in its line: 1 at the root.
int MoveNumberOfBoard(const TChessboard* board);

// The sort-indication hint, the last step of every instance: the move of
// the first active sort indication that applies to the board's line,
// appended when it is a legal White move not yet listed. Nothing inside a
// quicker-mate probe.
std::uint8_t AppendSortIndicationHint(TChessboard* board, std::uint8_t count, TMove* list);

// The move is playable as far as the man on its from-square goes (kind,
// geometry, empty squares between; a pawn's direction by its colour; the
// castling squares). Colours of other men, castling rights and the own
// king's safety are not looked at. A null move only in one-colour play.
bool IsMovePseudoLegal(const TChessboard* board, const TMove& move);

#define TESSARINE_CANDIDATE_INSTANCES(X) \
  X(0, false)                            \
  X(1, false)                            \
  X(1, true)                             \
  X(2, false)                            \
  X(2, true)                             \
  X(3, false)                            \
  X(3, true)                             \
  X(4, false)                            \
  X(4, true)                             \
  X(5, false)                            \
  X(5, true)                             \
  X(6, false)                            \
  X(6, true)                             \
  X(7, false)                            \
  X(7, true)                             \
  X(8, false)                            \
  X(8, true)                             \
  X(9, false)                            \
  X(9, true)

#define TESSARINE_DECLARE_CANDIDATE_INSTANCE(L, VH)                                                          \
  extern template std::uint8_t GenerateWhiteCandidates<L, VH>(TChessboard*, TMove*, bool);                   \
  extern template std::uint8_t GenerateRootWhiteCandidates<L, VH>(TChessboard*, TMove*, const TMove*, bool); \
  extern template std::uint8_t GenerateFirstWhiteCandidates<L, VH>(TChessboard*, TMove*, bool);
TESSARINE_CANDIDATE_INSTANCES(TESSARINE_DECLARE_CANDIDATE_INSTANCE)
#undef TESSARINE_DECLARE_CANDIDATE_INSTANCE
