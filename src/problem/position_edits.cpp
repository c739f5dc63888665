#include "problem/position_edits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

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
    CheckPositionLegality(board, true);
  } catch (const std::exception&) {
  }
  try {
    SetStartPosition(problem->m_SolvedPositions, board, nullptr);
  } catch (const std::exception&) {
    // A damaged store file must not undo the edit; the store stays empty.
  }
}

std::string RotationAngleText(int angle) { return std::string(ROTATED_PREFIX) + std::to_string(angle); }

// The description after one more quarter turn.
std::string RotatedDescription(const std::string& description) {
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
      const auto value = static_cast<int>(std::min<std::int64_t>(LeadingNumber(number), INT32_MAX / 2));
      angle = negative ? -value : value;
    }
  }
  if (!description.starts_with(ROTATED_PREFIX) || angle % QUARTER_TURN != 0)
    return RotationAngleText(QUARTER_TURN) + std::string(DEGREE_SIGN) + ": " + description;
  const std::size_t colon = description.find(": ");
  if (colon == std::string::npos) return description;
  const std::string rest = description.substr(colon + 2);
  if (angle == FULL_TURN_LESS_QUARTER) return rest;
  return RotationAngleText(angle + QUARTER_TURN) + std::string(DEGREE_SIGN) + ": " + rest;
}

}  // namespace

void MirrorBoardSwapColours(TChessboard* board) {
  std::uint8_t squares[64];
  for (int square = 0; square < 64; ++square) {
    std::uint8_t code = board->m_ucSquares[SquareAt(FileOf(square), 7 - RankOf(square))];
    if (code != EMPTY) code = static_cast<std::uint8_t>((code & ~(WHITE | BLACK)) | (IsWhite(code) ? BLACK : WHITE));
    squares[square] = code;
  }
  std::memcpy(board->m_ucSquares, squares, sizeof squares);
}

void SwapProblemColours(TChessProblem* problem) {
  MirrorBoardSwapColours(problem->m_pStartBoard);
  AfterPositionEdit(problem);
  problem->m_wsDescription = std::string(SWAPPED_PREFIX) + problem->m_wsDescription;
}

void RotateProblemPosition(TChessProblem* problem) {
  TChessboard* board = problem->m_pStartBoard;
  std::uint8_t squares[64];
  for (int square = 0; square < 64; ++square)
    squares[SquareAt(RankOf(square), 7 - FileOf(square))] = board->m_ucSquares[square];
  std::memcpy(board->m_ucSquares, squares, sizeof squares);
  AfterPositionEdit(problem);
  problem->m_wsDescription = RotatedDescription(problem->m_wsDescription);
}

void ShiftProblemPosition(TChessProblem* problem, int step) {
  int fileStep = 0, rankStep = 0;
  if (step == SHIFT_RANK_UP)
    rankStep = 1;
  else if (step == SHIFT_RANK_DOWN)
    rankStep = -1;
  else if (step >= -MAX_FILE_SHIFT && step <= MAX_FILE_SHIFT)
    fileStep = step;
  else
    return;
  TChessboard* board = problem->m_pStartBoard;
  std::uint8_t squares[64];
  std::memset(squares, EMPTY, sizeof squares);
  for (int square = 0; square < 64; ++square) {
    const int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
    if (OnBoard(file, rank)) squares[SquareAt(file, rank)] = board->m_ucSquares[square];
  }
  std::memcpy(board->m_ucSquares, squares, sizeof squares);
  AfterPositionEdit(problem);
}

void ChangeStipulation(TChessProblem* problem, int moves) {
  const auto plies =
      std::clamp<std::int64_t>(problem->m_nPlies + 2 * static_cast<std::int64_t>(moves), MIN_PLIES, MAX_PLIES);
  problem->m_nPlies = problem->m_nCurrentPlies = static_cast<std::uint16_t>(plies);
  if (TChessboard* board = problem->m_pStartBoard)
    board->m_usRootPlies = board->m_usPliesLeft = static_cast<std::uint16_t>(plies);
}
