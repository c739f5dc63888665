// The variable given back its value when the scope ends.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/value_restore.h"

namespace {

TEST(ValueRestore, GivesBackTheValueItFoundWhateverWasSetMeanwhileAndHoldsTheValueGivenWhileItLives) {
  int plain = 7;
  {
    // Given no second argument, it only remembers 7 and leaves the variable as it is.
    const TValueRestore kept(plain);
    plain = 9;
  }
  EXPECT_EQ(plain, 7);

  std::vector<int> list{1, 2, 3};
  {
    // The empty braces are the value to hold meanwhile, so the list is emptied at once.
    const TValueRestore<std::vector<int>> kept(list, {});
    EXPECT_TRUE(list.empty());
    list.push_back(4);
  }
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

TEST(ValueRestore, GivesTheValueBackWhenTheScopeEndsByAThrow) {
  std::string mode = "key";
  // Unwinding destroys kept before the exception is caught, so mode is already restored
  // afterwards.
  EXPECT_THROW(
      {
        const TValueRestore<std::string> kept(mode, "all");
        EXPECT_EQ(mode, "all");
        throw std::runtime_error("stopped");
      },
      std::runtime_error);
  EXPECT_EQ(mode, "key");
}

}  // namespace
