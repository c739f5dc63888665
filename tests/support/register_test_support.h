#pragma once
// Boards, settings and a headless window for the register tests.

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/chessboard.h"
#include "board/figure_codes.h"
#include "board/solve_control.h"
#include "recording_host.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_allocation.h"
#include "register/register_cleanup.h"
#include "register/register_log_directory.h"
#include "register/register_window.h"

namespace register_test {

// A heuristics word and key that the register tests store positions under.
inline constexpr std::uint32_t SH_A = 0x0005;
inline constexpr std::int32_t KEY_A = 7;

// A board with the given men; search mode 1 (special heuristics in use) as
// a new board has.
inline TChessboard MakeBoard(std::initializer_list<std::pair<int, TFigureCode>> men) {
  TChessboard board;
  for (const auto& [square, code] : men) board.m_ucSquares[square] = code;
  return board;
}

// Distinct positions numbered from 0: both kings and up to three more men
// spread by the number. The register only compares squares, so the boards
// need not be legal; they merely look like positions.
inline TChessboard NumberedBoard(std::uint32_t number) {
  static constexpr TFigureCode MEN[8] = {EMPTY,      WHITE_QUEEN, WHITE_ROOK, WHITE_KNIGHT,
                                         BLACK_PAWN, BLACK_ROOK,  WHITE_PAWN, BLACK_KNIGHT};
  TChessboard board;
  board.m_ucSquares[4] = WHITE_KING;
  board.m_ucSquares[60] = BLACK_KING;
  // Squares 16..47 carry the number, three bits per square.
  for (int i = 0; number != 0; ++i, number >>= 3) board.m_ucSquares[16 + i] = MEN[number & 7];
  return board;
}

// A solve whose host records what the register shows. Safe mode, so that
// the register treats its entries as it does without a solve.
struct TRecordingSolve {
  TRecordingSolve() {
    m_Control.m_pHost = &m_Host;
    m_Control.m_bSafeMode = 1;
  }
  TRecordingHost m_Host;
  TSolveControl m_Control;
};

// A fresh temporary folder for log files, removed at the end.
class TTemporaryFolder {
 public:
  TTemporaryFolder() {
    m_Path = std::filesystem::temp_directory_path() /
             ("tessarine_register_" + std::to_string(::getpid()) + "_" + std::to_string(s_iNext++));
    std::filesystem::create_directories(m_Path);
  }
  ~TTemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
  }
  const std::filesystem::path& Path() const { return m_Path; }

 private:
  static inline int s_iNext = 0;
  std::filesystem::path m_Path;
};

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Puts the process-wide state of the register back to its defaults.
inline void ResetRegisterGlobals() {
  SetRegisterLogDirectory("");
  ResetRegisterCleanupLevel();
  InjectRegisterAllocationFailures(0, 0);
}

// A solve control that owns the register while it lives, so that the
// register reads its settings; in safe mode, so that the register behaves
// as one without a problem. Declare it after the register.
class TOwnerControl : public TSolveControl {
 public:
  explicit TOwnerControl(TAggregatedTemporaryChessboardRegister& reg) : m_Reg(reg) {
    m_bSafeMode = 1;
    reg.m_pProblem = this;
  }
  ~TOwnerControl() { m_Reg.m_pProblem = nullptr; }

 private:
  TAggregatedTemporaryChessboardRegister& m_Reg;
};

// Gives the register an entry quota and room enough in bytes.
inline void SetEntryQuota(TAggregatedTemporaryChessboardRegister& reg, std::uint32_t capacity) {
  reg.m_Quota.m_uiCapacity = capacity;
  reg.m_Quota.m_ullUsableBytes = std::uint64_t{1} << 40;
  reg.m_Quota.m_ullMemoryLimit = std::uint64_t{1} << 40;
}

}  // namespace register_test

#include <optional>

#include "register/temporary_register_hash.h"

namespace register_test {

struct TEntry {
  std::uint16_t m_usMate;
  std::uint16_t m_usNoMate;
  bool operator==(const TEntry&) const = default;
};

// The two counts of the board's entry in one table, if it has one.
template <int Doubtful>
std::optional<TEntry> EntryOf(TTemporaryChessboardRegister<Doubtful>& table, const TChessboard& board) {
  if (!table.m_Table.HasSlots()) return std::nullopt;
  const std::uint32_t index = table.m_Table.SlotIndexOf(TemporaryRegisterHash(board.m_ucSquares));
  const std::uint64_t word = table.m_Table.LockSlot(index);
  const TTemporaryRegisterItem* item = TRegisterCombinedMap::FindItem(word, board.m_ucSquares);
  std::optional<TEntry> entry;
  if (item != nullptr) entry = TEntry{item->MovesMate, item->MovesNoMate};
  table.m_Table.UnlockSlot(index);
  return entry;
}

}  // namespace register_test
