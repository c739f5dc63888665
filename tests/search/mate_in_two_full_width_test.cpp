#include <gtest/gtest.h>

#include "mate_reference.h"
#include "reference_check.h"
#include "search/mate_in_two_full_width.h"

namespace {

bool ReferenceMateInTwo(TChessboard* b) { return materef::WhiteMatesWithin(b, 3); }

// Every White first move and every Black reply: exactly the mates in two.
TEST(IsWhiteMateInTwoFullWidth, AgreesWithTheReferenceOnRandomPositions) {
  const int mates = refcheck::Run({IsWhiteMateInTwoFullWidth, ReferenceMateInTwo, {3, 5, 7}, 1500, 2718, {}});
  EXPECT_GT(mates, 1500 / refcheck::kScale / 3);
}

}  // namespace
