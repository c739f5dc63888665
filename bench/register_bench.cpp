// Throughput of the temporary register: stores and lookups from one thread
// and from several threads sharing one register, as the threads of a solve
// do. Rates are totals over the threads per second of wall time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "board/chessboard.h"
#include "register/aggregated_temporary_register.h"

namespace {

constexpr std::uint32_t kSlots = 0x80000;
constexpr std::uint32_t kBoardsPerThread = 1 << 16;
constexpr std::uint32_t kKnownBoards = 1 << 18;

// Positions spread over the board as a search meets them: the kings and up
// to ten men on squares drawn from the number. (Men on a few fixed squares
// give the register's hash, a weighted sum of the squares, only a few
// thousand values, and the look-ups would measure a handful of crowded
// slots rather than the locks.)
TChessboard NumberedBoard(std::uint32_t number) {
  static constexpr TFigureCode kMen[8] = {WHITE_QUEEN, WHITE_ROOK, WHITE_KNIGHT, BLACK_PAWN,
                                          BLACK_ROOK,  WHITE_PAWN, BLACK_KNIGHT, WHITE_BISHOP};
  TChessboard board;
  board.m_ucSquares[4] = WHITE_KING;
  board.m_ucSquares[60] = BLACK_KING;
  // The number itself decides two men, so that distinct numbers give
  // distinct positions; eight more come from a mix of its bits.
  board.m_ucSquares[8 + number % 48] = kMen[(number / 48) % 8];
  board.m_ucSquares[8 + (number / 384) % 48] = kMen[(number / 18432) % 8];
  std::uint64_t bits = 0x9E3779B97F4A7C15ull * (number + 1ull);
  bits ^= bits >> 31;
  bits *= 0xBF58476D1CE4E5B9ull;
  bits ^= bits >> 29;
  for (int i = 0; i < 8; ++i, bits >>= 8) {
    const auto square = static_cast<std::size_t>(8 + (bits & 63) % 48);
    if (board.m_ucSquares[square] == EMPTY) board.m_ucSquares[square] = kMen[(bits >> 5) & 7];
  }
  board.m_ucSearchMode = 2;
  return board;
}

std::unique_ptr<TAggregatedTemporaryChessboardRegister> g_pRegister;

void BM_RegisterInsert(benchmark::State& state) {
  if (state.thread_index() == 0) {
    g_pRegister = std::make_unique<TAggregatedTemporaryChessboardRegister>();
    g_pRegister->SetSlotCount(kSlots);
  }
  // Each thread its own boards; after the first round the stores update.
  std::vector<TChessboard> boards;
  boards.reserve(kBoardsPerThread);
  const std::uint32_t first = static_cast<std::uint32_t>(state.thread_index()) * kBoardsPerThread;
  for (std::uint32_t i = 0; i < kBoardsPerThread; ++i) boards.push_back(NumberedBoard(first + i));
  std::uint32_t i = 0;
  for (auto _ : state) {
    const TChessboard& board = boards[i % kBoardsPerThread];
    g_pRegister->Insert(static_cast<std::uint16_t>(3 + 2 * (i % 5)), &board, (i & 1) != 0);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) g_pRegister.reset();
}
BENCHMARK(BM_RegisterInsert)->Threads(1)->Threads(8)->UseRealTime();

void BM_RegisterLookup(benchmark::State& state) {
  if (state.thread_index() == 0) {
    g_pRegister = std::make_unique<TAggregatedTemporaryChessboardRegister>();
    g_pRegister->SetSlotCount(kSlots);
    for (std::uint32_t n = 0; n < kKnownBoards; ++n) {
      const TChessboard board = NumberedBoard(n);
      g_pRegister->Insert(static_cast<std::uint16_t>(3 + 2 * (n % 5)), &board, (n & 1) != 0);
    }
  }
  // Half the boards asked are known (a hit in the main table), half are not
  // (a miss that goes on to the sub-register map).
  std::mt19937 random(static_cast<std::uint32_t>(state.thread_index()));
  std::vector<TChessboard> boards;
  boards.reserve(4096);
  for (int k = 0; k < 4096; ++k) boards.push_back(NumberedBoard(random() % (2 * kKnownBoards)));
  std::uint32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g_pRegister->Lookup(9, &boards[i % boards.size()], 0, 0));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) g_pRegister.reset();
}
BENCHMARK(BM_RegisterLookup)->ThreadRange(1, 8)->UseRealTime();

}  // namespace
