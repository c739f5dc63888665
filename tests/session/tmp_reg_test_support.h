#pragma once
// Registers filled with known entries, their full contents as a map, and
// problems to save them with, for the tests of the register's files.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "problem/chess_problem.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_log_directory.h"
#include "register_test_support.h"
#include "session/tmp_reg_format.h"
#include "session/tmp_reg_reader.h"

namespace register_test {

// (table key, squares) -> (MovesMate, MovesNoMate); key 0 is the main table.
using TRegisterContents = std::map<std::pair<std::int64_t, std::vector<std::uint8_t>>, TEntry>;

template <int Doubtful>
void CollectTable(TTemporaryChessboardRegister<Doubtful>& table, std::int64_t key, TRegisterContents& out) {
  TRegisterCombinedMap& map = table.m_Table;
  for (std::uint32_t i = 0; i < map.m_uiSlotCount; ++i) {
    const std::uint64_t word = map.LockSlot(i);
    const auto take = [&](const TTemporaryRegisterItem& item) {
      out[{key, std::vector<std::uint8_t>(item.m_Board.m_ucSquares, item.m_Board.m_ucSquares + 64)}] =
          TEntry{item.MovesMate, item.MovesNoMate};
    };
    if (TRegisterCombinedMap::HasBucket(word)) {
      if (TRegisterCombinedMap::IsSorted(word)) {
        for (const auto& item : TRegisterCombinedMap::SortedBucketOf(word)->m_Items) take(item);
      } else {
        const TInlineBucket* bucket = TRegisterCombinedMap::InlineBucketOf(word);
        for (std::uint64_t k = 0; k < bucket->m_ullCount; ++k) take(bucket->m_Items[k]);
      }
    }
    map.UnlockSlot(i);
  }
}

inline TRegisterContents ContentsOf(TAggregatedTemporaryChessboardRegister& reg) {
  TRegisterContents contents;
  CollectTable(reg, 0, contents);
  for (auto& [key, sub] : reg.m_mapDoubtful) CollectTable(*sub, key, contents);
  return contents;
}

// A problem of the given number of moves whose register has slots and an
// entry quota of a million.
inline std::unique_ptr<TChessProblem> MakeRegisterProblem(std::uint16_t moves, std::uint32_t slots = 0x400) {
  auto problem = std::make_unique<TChessProblem>();
  SetDirectMateMoves(problem.get(), moves);
  GetTemporaryRegister(problem.get()).SetSlotCount(slots);
  SetEntryQuota(GetTemporaryRegister(problem.get()), 1000000);
  return problem;
}

// The register given the slots, then the file merged into it.
inline bool LoadIntoSized(TAggregatedTemporaryChessboardRegister& reg, const std::string& path, std::uint32_t slots,
                          TTmpRegLoadStatistics& statistics) {
  reg.SetSlotCount(slots);
  return LoadTempRegisterFile(reg, path, statistics);
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Raw .tmpReg pieces.
inline std::string MarkerBytes(std::int64_t key) {
  std::string bytes(TMPREG_MARKER_SIZE, '\0');
  EncodeTmpRegMarker(reinterpret_cast<std::uint8_t*>(bytes.data()), key);
  return bytes;
}

inline std::string RecordBytes(const TChessboard& board, std::uint16_t mate, std::uint16_t noMate) {
  TTemporaryRegisterItem item{};
  std::memcpy(item.m_Board.m_ucSquares, board.m_ucSquares, 64);
  item.MovesMate = mate;
  item.MovesNoMate = noMate;
  std::string bytes(TMPREG_RECORD_SIZE, '\0');
  EncodeTmpRegRecord(reinterpret_cast<std::uint8_t*>(bytes.data()), item);
  return bytes;
}

}  // namespace register_test
