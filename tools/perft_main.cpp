// perft "<FEN>" <depth>: the leaf count below each root move, then the total,
// counted through the engine's generators and make-move.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "board/perft.h"
#include "board/search_hooks.h"
#include "search/search_layer_hooks.h"

// Checks the depth, sets the board up from the FEN and adds up the root moves' counts while
// printing them. The hooks are installed before the board is set up. Bad arguments and a refused
// FEN exit 2, an exception 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: perft \"<FEN>\" <depth>\n");
    return 2;
  }
  char* end = nullptr;
  const long depth = std::strtol(argv[2], &end, 10);
  // "5x" leaves end at the x and is refused; a number too large for long is clamped by strtol and
  // fails the upper bound.
  if (*end != '\0' || depth < 1 || depth > 20) {
    std::fprintf(stderr, "perft: depth must be a number from 1 to 20\n");
    return 2;
  }
  try {
    InstallSearchHooks(&SearchLayerHooks());
    TPerftRoot root;
    const std::string error = root.SetUp(argv[1]);
    if (!error.empty()) {
      std::fprintf(stderr, "perft: %s\n", error.c_str());
      return 2;
    }
    std::uint64_t total = 0;
    for (const auto& entry : PerftDivide(root.Board(), static_cast<int>(depth))) {
      std::printf("%s: %llu\n", PerftMoveText(entry.m_Move).c_str(), static_cast<unsigned long long>(entry.m_uNodes));
      total += entry.m_uNodes;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(total));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "perft: %s\n", e.what());
    return 1;
  }
  return 0;
}
