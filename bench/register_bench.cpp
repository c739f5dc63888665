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

// Distinct positions: the kings and men spread by the number.
TChessboard NumberedBoard(std::uint32_t number) {
  static constexpr TFigureCode kMen[8] = {EMPTY,      WHITE_QUEEN, WHITE_ROOK, WHITE_KNIGHT,
                                          BLACK_PAWN, BLACK_ROOK,  WHITE_PAWN, BLACK_KNIGHT};
  TChessboard board;
  board.m_ucSquares[4] = WHITE_KING;
  board.m_ucSquares[60] = BLACK_KING;
  for (int i = 0; number != 0; ++i, number >>= 3) board.m_ucSquares[16 + i] = kMen[number & 7];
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
