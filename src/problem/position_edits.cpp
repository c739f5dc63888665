/*
 * Changes a problem's start position as a whole: colours, orientation, place on the board and
 * number of moves. Turns and shifts share one path: MoveMen tries a square-to-square mapping on a
 * scratch array, and only a result without refusal is copied to the board. Every change of the men
 * then goes through AfterPositionEdit, which checks the position and hands it to the
 * solved-positions store. The refusal functions make the same trial and leave the board alone.
 */
#include "problem/position_edits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "problem/chess_problem.h"
#include "problem/position_legality.h"
#include "problem/problem_file_lexer.h"
#include "register/solved_positions_store.h"

namespace {

constexpr std::string_view SWAPPED_PREFIX = "B&Wh.swapped: ";
constexpr std::string_view ROTATED_PREFIX = "Rotated ";
constexpr std::string_view DEGREE_SIGN = "\xC2\xB0";  // U+00B0 in UTF-8
constexpr int QUARTER_TURN = 90;
constexpr int FULL_TURN_LESS_QUARTER = 270;
// Rank steps lie outside the range of file shifts, so one signed number can carry both kinds.
constexpr int SHIFT_RANK_UP = 8;
constexpr int SHIFT_RANK_DOWN = -8;
constexpr int MAX_FILE_SHIFT = 7;
constexpr std::int64_t MIN_PLIES = 1;
constexpr std::int64_t MAX_PLIES = MAX_SEARCH_PLIES;

// Common end of the edits of the men.
void AfterPositionEdit(TChessProblem* problem) {
  TChessboard* board = problem->m_pStartBoard;
  // An edited position may be illegal; the next solve's start test says so.
  try {
    // This has a try block of its own so that a position judged illegal still reaches the store
    // below.
    CheckPositionLegality(board, true);
  } catch (const std::exception&) {
  }
  try {
    SetStartPosition(SolvedPositionsOf(problem), board, nullptr);
  } catch (const std::exception&) {
    // A damaged store file must not undo the edit; the store stays empty.
  }
}

std::string RotationAngleText(int angle) { return std::string(ROTATED_PREFIX) + std::to_string(angle); }

// The description after one more quarter turn.
std::string RotatedDescription(const std::string& description) {
  // -1 is no multiple of 90, so a description whose angle was not read gets a fresh prefix.
  int angle = -1;
  if (description.starts_with(ROTATED_PREFIX)) {
    const std::size_t degree = description.find(DEGREE_SIGN, ROTATED_PREFIX.size());
    if (degree != std::string::npos) {
      std::string_view number(description);
      number = number.substr(ROTATED_PREFIX.size(), degree - ROTATED_PREFIX.size());
      bool negative = false;
      if (!number.empty() && (number[0] == '-' || number[0] == '+')) {
        negative = number[0] == '-';
        number.remove_prefix(1);
      }
      // The cap leaves room to negate the value and to add 90 without overflow.
      const auto value = static_cast<int>(std::min<std::int64_t>(LeadingNumber(number), INT32_MAX / 2));
      angle = negative ? -value : value;
    }
  }
  if (!description.starts_with(ROTATED_PREFIX) || angle % QUARTER_TURN != 0)
    return RotationAngleText(QUARTER_TURN) + std::string(DEGREE_SIGN) + ": " + description;
  // The angle is a multiple of 90 here, so the old prefix is replaced instead of stacked: "Rotated
  // 90°: Mate" becomes "Rotated 180°: Mate", while "Rotated 270°: Mate" goes back to "Mate".
  const std::size_t colon = description.find(": ");
  if (colon == std::string::npos) return description;
  const std::string rest = description.substr(colon + 2);
  if (angle == FULL_TURN_LESS_QUARTER) return rest;
  return RotationAngleText(angle + QUARTER_TURN) + std::string(DEGREE_SIGN) + ": " + rest;
}

constexpr int OFF_BOARD = -1;

// The old rank becomes the file and the old file, counted from the h side, becomes the rank: b1
// (file 1, rank 0) lands on file 0, rank 6, which is a7. The target is on the board for every
// square.
int RotatedSquare(int square) { return SquareAt(RankOf(square), 7 - FileOf(square)); }

// One shift of every man by whole files or ranks.
struct TSquareShift {
  int m_iFiles = 0;
  int m_iRanks = 0;
  int operator()(int square) const {
    // File and rank are shifted separately so that a man leaving the h file counts as off the
    // board instead of wrapping to the a file of another rank.
    const int file = FileOf(square) + m_iFiles, rank = RankOf(square) + m_iRanks;
    return OnBoard(file, rank) ? SquareAt(file, rank) : OFF_BOARD;
  }
};

// Step 0 is accepted as a shift that moves nothing; steps such as 9 return false.
bool DecodeShift(int step, TSquareShift& shift) {
  shift = {};
  if (step == SHIFT_RANK_UP)
    shift.m_iRanks = 1;
  else if (step == SHIFT_RANK_DOWN)
    shift.m_iRanks = -1;
  else if (step >= -MAX_FILE_SHIFT && step <= MAX_FILE_SHIFT)
    shift.m_iFiles = step;
  else
    return false;
  return true;
}

// Puts every man of `from` on its target square in `to`; the refusal, if
// any, says what the move would break (`to` is then of no use).
template <typename TTarget>
TPositionEditRefusal MoveMen(const std::uint8_t* from, std::uint8_t* to, const TTarget& target) {
  std::memset(to, EMPTY, 64);
  TPositionEditRefusal refusal = TPositionEditRefusal::NONE;
  for (const int square : board_geometry::kAllSquares) {
    const std::uint8_t code = from[square];
    if (code == EMPTY) continue;
    const int next = target(square);
    // A lost man ends the trial at once, whereas a pawn refusal lets the loop run on, so
    // MAN_OFF_BOARD wins when both apply.
    if (next == OFF_BOARD) return TPositionEditRefusal::MAN_OFF_BOARD;
    if (IsPawnOnEdgeRank(code, next) && !IsPawnOnEdgeRank(code, square))
      refusal = TPositionEditRefusal::PAWN_ON_EDGE_RANK;
    to[next] = code;
  }
  return refusal;
}

// The problem's men moved to their target squares, unless a refusal says
// what that would break.
template <typename TTarget>
TPositionEditRefusal MoveProblemMen(TChessProblem* problem, const TTarget& target) {
  TChessboard* board = problem->m_pStartBoard;
  std::uint8_t squares[64];
  const TPositionEditRefusal refusal = MoveMen(board->m_ucSquares, squares, target);
  if (refusal != TPositionEditRefusal::NONE) return refusal;
  // The board is written only here, after the whole trial has passed, so a refusal leaves it as it
  // was.
  std::memcpy(board->m_ucSquares, squares, sizeof squares);
  AfterPositionEdit(problem);
  return refusal;
}

}  // namespace

void MirrorBoardSwapColours(TChessboard* board) {
  std::uint8_t squares[64];
  for (const int square : board_geometry::kAllSquares) {
    // Reading from the board and writing to a separate array keeps the first ranks from being
    // overwritten before their mirror ranks are read.
    std::uint8_t code = board->m_ucSquares[SquareAt(FileOf(square), 7 - RankOf(square))];
    if (code != EMPTY) code = static_cast<std::uint8_t>((code & ~(WHITE | BLACK)) | (IsWhite(code) ? BLACK : WHITE));
    squares[square] = code;
  }
  std::memcpy(board->m_ucSquares, squares, sizeof squares);
}

void SwapProblemColours(TChessProblem* problem) {
  // No refusal is needed: each man stays on the board, and a pawn reaches an edge rank only from
  // the opposite edge rank.
  MirrorBoardSwapColours(problem->m_pStartBoard);
  AfterPositionEdit(problem);
  problem->m_wsDescription = std::string(SWAPPED_PREFIX) + problem->m_wsDescription;
}

TPositionEditRefusal RotationRefusal(const TChessboard* board) {
  std::uint8_t squares[64];
  // Only a pawn can stop a turn: one on a4 would land on d8.
  return MoveMen(board->m_ucSquares, squares, RotatedSquare);
}

TPositionEditRefusal RotateProblemPosition(TChessProblem* problem) {
  const TPositionEditRefusal refusal = MoveProblemMen(problem, RotatedSquare);
  if (refusal != TPositionEditRefusal::NONE) return refusal;
  problem->m_wsDescription = RotatedDescription(problem->m_wsDescription);
  return refusal;
}

TPositionEditRefusal ShiftRefusal(const TChessboard* board, int step) {
  TSquareShift shift;
  // An unknown step also gives NONE, so that answer alone does not prove that a shift would move
  // anything.
  if (!DecodeShift(step, shift)) return TPositionEditRefusal::NONE;
  std::uint8_t squares[64];
  return MoveMen(board->m_ucSquares, squares, shift);
}

TPositionEditRefusal ShiftProblemPosition(TChessProblem* problem, int step) {
  TSquareShift shift;
  if (!DecodeShift(step, shift)) return TPositionEditRefusal::NONE;
  // Unlike a swap or a turn, a shift leaves the description unchanged.
  return MoveProblemMen(problem, shift);
}

void ChangeStipulation(TChessProblem* problem, int moves) {
  const auto plies =
      std::clamp<std::int64_t>(problem->m_nPlies + 2 * static_cast<std::int64_t>(moves), MIN_PLIES, MAX_PLIES);
  problem->m_nPlies = problem->m_nCurrentPlies = static_cast<std::uint16_t>(plies);
  if (TChessboard* board = problem->m_pStartBoard)
    board->m_usRootPlies = board->m_usPliesLeft = static_cast<std::uint16_t>(plies);
}
