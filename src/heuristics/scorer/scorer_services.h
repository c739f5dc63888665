#pragma once
// The questions of other modules that the Black-reply scorer's rules ask,
// in the forms the rules rely on. Where the module is not built the answer
// is the neutral one, which changes an order but decides nothing.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"
#include "board/move.h"
#include "heuristics/scorer/last_move_line_tests.h"

// TODO(scorer predicates): built from the short contract. The White king is
// in check from a man not beside it, not a double check, and some White
// man can legally move onto a square between them.
bool CanWhiteBlockCheck(TChessboard* board);

// TODO(scorer predicates): built from the short contract. With the White
// king lifted, its neighbours that hold no White man and Black does not
// attack.
std::uint8_t CountWhiteKingFlightSquares(TChessboard* board);

// TODO(scorer predicates): built from the short contract. Under
// SH_DONTLETFIGUREUNBLOCK the first counted slot of the board's list of
// figures kept blocked that holds the square; 255 none.
std::uint8_t FindFigureNotToUnblockSlot(const TChessboard* board, int square);

// TODO(scorer predicates): built from the short contract. Under
// SH_DONTLETFIGUREUNBLOCK the square is in the board's list.
bool IsFigureNotToUnblockSquare(const TChessboard* board, int square);

// TODO(scorer predicates): built from the short contract. White's only
// queen, else only rook, else only bishop or knight; 255 otherwise.
std::uint8_t FindSoleWhitePieceSquare(const TChessboard* board);

// TODO(scorer predicates): built from the short contract. With the square
// emptied, the Black men other than the king that can legally take on
// (file, 7) / that attack it with x-rays; the square's man put back.
std::uint8_t ListBlackAttackersVacating(TChessboard* board, int file, TAttackerList& list, int square);
std::uint8_t ListBlackAttackersWithXRaysVacating(TChessboard* board, int file, TAttackerList& list, int square);

// TODO(scorer predicates): built from the short contract. The child's list
// of figures kept blocked follows the moved man; whether a listed figure
// gains a way out is not judged yet (0).
std::int8_t UpdateFiguresNotToUnblock(TChessboard* child, int from, int to);

// TODO(special-heuristic choice): built from the short contract. The first
// White bishop, rook, queen or knight from a1 up; 255 none.
std::uint8_t FindFirstWhiteFigure(const TChessboard* board);

// TODO(special-heuristic choice): built from the short contract. The White
// king has a step onto a square Black does not cover (with Black to move,
// after a Black pass).
bool WhiteKingHasLegalMove(TChessboard* board);

// A White man other than the king attacks the square (ray scans).
bool IsSquareAttackedByWhiteWithoutKing(const TChessboard* board, int file, int rank);

// The scorer's predicates not built yet, answering neutrally:
// TODO(scorer predicates): CountBlackKingStepsToCentre and its capped form
// (6, the cap: no centre gain is booked), CountKnightTargetsFromSquare (0), CountUnblockedListedFigures
// (false), CountWhitePiecesTouchingBlackKing (0), EvaluateStoredWhiteMoves and
// EvaluateGeneratedWhiteMoves (2: some answer, none claimed), GetBestStoredWhiteCaptureValue
// (0), HasBlackPawnNearKingLostProtection (false), HasWhiteCheckingContinuation
// (true unless one ply is left: none is denied), IsBlackKingSurroundedCheckFailing
// (false: nothing is cut), IsListedFigureUnblocked (0), ScoreWhiteKingNeighbours
// (false) and its wide form (0), SumSafeBlackMaterial (0), TestBlackDefenceOfPawnSquare
// (false), TestLoneWhiteQueenAttack (true), TestWithManRemoved (false),
// FindWhiteAnswerToCheck (255).
std::int8_t CountBlackKingStepsToCentre(TChessboard* board);
std::int8_t CountBlackKingStepsToCentreCapped(TChessboard* board);
std::uint8_t CountKnightTargetsFromSquare(TChessboard* board, int square);
bool CountUnblockedListedFigures(TChessboard* child, int from, int to);
std::uint16_t CountWhitePiecesTouchingBlackKing(TChessboard* board);
std::uint8_t EvaluateStoredWhiteMoves(TChessboard* board, const TMove* list);
std::uint8_t EvaluateGeneratedWhiteMoves(TChessboard* board);
std::uint8_t GetBestStoredWhiteCaptureValue(TChessboard* board, bool promotingPawn);
bool HasBlackPawnNearKingLostProtection(TChessboard* board, int distance);
bool HasWhiteCheckingContinuation(TChessboard* board);
bool IsBlackKingSurroundedCheckFailing(TChessboard* child, TMove reply);
std::uint8_t IsListedFigureUnblocked(TChessboard* board, int from, int to);
bool ScoreWhiteKingNeighbours(TChessboard* board);
std::uint8_t ScoreWhiteKingNeighboursWide(TChessboard* board);
std::int16_t SumSafeBlackMaterial(TChessboard* board);
bool TestBlackDefenceOfPawnSquare(TChessboard* board, int square, int flag);
bool TestLoneWhiteQueenAttack(TChessboard* board, int file, int rank);
bool TestWithManRemoved(TChessboard* board, int square, int kingSquare, int target);
std::uint8_t FindWhiteAnswerToCheck(TChessboard* board);

// The per-reply special-heuristic check of a Black reply: 0 no finding; 1,
// 2 or 3 decide the node (doubtful, no mate, repetition); negative makes the
// reply's score parts start at -2. The logged form also stores the deciding
// reason for the moves log.
// The checks themselves are the heuristics' reply checks
// (reply_checks/per_reply_checks.h).
std::int8_t CheckBlackReply(TChessboard* child, TMove reply);
std::int8_t CheckBlackReplyLogged(TChessboard* child, TMove reply);

// The global register knows the board's material class.
bool FindGlobalRegisterEntry(const TChessboard* board);
