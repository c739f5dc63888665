// The suite's searches (make-moves, perft, predicates) run without the
// search layer: the program-wide hook tables answer "not known", as a
// program entry would install its own before any search.

#include <gtest/gtest.h>

#include "not_known_hooks.h"

namespace {

class TNotKnownHooks : public ::testing::Environment {
 public:
  void SetUp() override {
    m_Pointers = m_Tables.Pointers();
    InstallSearchHooks(&m_Pointers);
  }
  void TearDown() override { InstallSearchHooks(nullptr); }

 private:
  TSearchHookTables m_Tables = matehooks::NotKnownHooks();
  TSearchHooks m_Pointers;
};

[[maybe_unused]] ::testing::Environment* const g_pNotKnownHooks =
    ::testing::AddGlobalTestEnvironment(new TNotKnownHooks);

}  // namespace
