// The check of the data files of every class: the order in which classes
// are visited, the classes for which no file is expected, and the lists of
// missing data for a folder that holds only king and queen and king and
// rook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated_classes.h"
#include "precalc/precalc_file_check.h"
#include "temp_folder.h"

namespace {

TEST(PrecalcFileCheck, VisitsTheClassesInOrder) {
  std::string letters = "QQ";
  std::vector<std::string> seen = {letters};
  while (NextMaterialCombination(letters, false)) seen.push_back(letters);
  const std::vector<std::string> start = {"QQ", "QR", "QB", "QN", "Qq", "Qr", "Qb", "Qn", "RR"};
  ASSERT_GE(seen.size(), start.size());
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 9), start);
  EXPECT_EQ(seen.back(), "Nn");
  letters = "Q";
  std::vector<std::string> withPawns = {letters};
  while (NextMaterialCombination(letters, true)) withPawns.push_back(letters);
  EXPECT_EQ(withPawns, (std::vector<std::string>{"Q", "R", "B", "N", "P"}));
  struct TRow {
    const char* letters;
    bool without;
  };
  for (const TRow row : {TRow{"NN", true}, TRow{"Bp", true}, TRow{"Nrp", true}, TRow{"Bqn", true}, TRow{"Q", false},
                         TRow{"BN", false}, TRow{"NP", false}, TRow{"Bpq", false}})
    EXPECT_EQ(IsMaterialWithoutPrecalcData(row.letters), row.without) << row.letters;
}

TEST(PrecalcFileCheck, ListsTheMissingClasses) {
  TTempFolder folder;
  ASSERT_TRUE(WriteGenerated("Q", folder.Path().string()));
  ASSERT_TRUE(WriteGenerated("R", folder.Path().string()));
  std::vector<std::string> present;
  const std::vector<TMissingPrecalcData> missing =
      FindMissingPrecalcData(folder.Path().string(), 4, [&](const std::string& l) { present.push_back(l); });
  EXPECT_EQ(present, (std::vector<std::string>{"Q", "R"}));
  ASSERT_EQ(missing.size(), 4u);
  EXPECT_TRUE(missing[0].m_aLetters.empty());  // B and N need no file
  EXPECT_EQ(missing[1].m_aLetters, std::vector<std::string>{"P"});
  EXPECT_EQ(MissingPrecalcDataText(missing[1]),
            "List of missing precalculated data for positions with 3 pieces with pawns:\nP");
  const std::vector<std::string>& four = missing[2].m_aLetters;
  EXPECT_EQ(four.front(), "QQ");
  EXPECT_EQ(std::count(four.begin(), four.end(), "NN"), 0);
  EXPECT_EQ(std::count(four.begin(), four.end(), "QR"), 1);
  EXPECT_EQ(missing[3].m_nMen, 4);
  EXPECT_TRUE(missing[3].m_bPawns);
}

}  // namespace
