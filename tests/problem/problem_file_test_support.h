/*
 * Most helpers here turn one part of a problem into plain text, so that a whole group of fields is
 * compared with a single string equality and a failure prints both sides. ExpectSameCollection
 * walks two collections in step and passes each pair to ExpectSameProblem, which runs the text
 * builders on both problems. The functions are inline because several test sources include this
 * header. The build has to define TESSARINE_TEST_DATA_DIR as a string.
 */
#pragma once
// Shared pieces of the collection tests: a private temporary folder, whole
// files as bytes, and a field-by-field comparison of two problems that names
// the first field that differs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "board/move_text.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/sort_indication_text.h"
#include "problem/variant_operations.h"

namespace cptest {

// Ties the folder's life to the object: the constructor makes it and the destructor removes it
// with its content. Copying is deleted because the first copy destroyed would remove the folder
// under the other.
class TTempFolder {
 public:
  TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarine-cp-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer. An empty path
    // marks a folder that could not be made, and the destructor then removes nothing.
    m_sPath = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TTempFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!m_sPath.empty()) std::filesystem::remove_all(m_sPath, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  std::string File(const std::string& name) const { return m_sPath + "/" + name; }
  const std::string& Path() const { return m_sPath; }

 private:
  std::string m_sPath;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  // Binary mode keeps line ends exactly as given, which tests of CR and CR LF rely on.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline std::string SampleFile(const std::string& name) { return std::string(TESSARINE_TEST_DATA_DIR) + "/" + name; }

// Each move becomes from-to/promotion and a blank, with squares as numbers: White castling short
// from e1 to g1 gives "4-6/0 ". An empty list gives an empty string.
inline std::string MovesText(const TMoveList& list) {
  std::string text;
  for (const TMove& move : list.m_vMoves)
    text += std::to_string(move.m_ucFrom) + "-" + std::to_string(move.m_ucTo) + "/" +
            std::to_string(move.PromotionKind()) + " ";
  return text;
}

// The line of boards from the current board back to the start board.
inline std::string LineText(const TChessProblem* problem) {
  std::string text;
  // The walk runs backwards through the parents, so each move is put in front of the text to get
  // playing order. The start board is left out, as its last move is not part of the line.
  for (const TChessboard* b = problem->m_pCurrentBoard; b && b != problem->m_pStartBoard; b = b->m_pParent) {
    char move[MOVE_TEXT_SIZE];
    Move2String(b->m_LastMove, move, WHITE_PAWN, false);
    text = std::string(move) + "@" + std::to_string(b->m_usPliesLeft) + " " + text;
  }
  return text;
}

inline std::string SquaresText(const TChessboard* board) {
  std::string text;
  // to_string widens the byte to a number; the comma keeps neighbours apart, so 1,12 and 11,2
  // differ.
  for (const std::uint8_t square : board->m_ucSquares) text += std::to_string(square) + ",";
  return text;
}

inline std::string VariantsText(const TChessProblem* problem) {
  std::ostringstream text;
  // Both the map key and the variant's own name are written, so a mismatch between them shows. The
  // casts below make the stream print numbers instead of characters.
  for (const auto& [name, variant] : problem->m_mapVariants) {
    text << "[" << name << "|" << variant.m_wsName << "]";
    for (const TVariantMove& move : variant.m_vMoves)
      text << " " << int(move.m_Move.m_ucFrom) << "-" << int(move.m_Move.m_ucTo) << "/"
           << int(move.m_Move.PromotionKind()) << "'" << move.m_sText << "'(" << move.m_wsComment << ")";
  }
  return text.str();
}

inline std::string OptionsText(const TChessProblem* problem) {
  std::ostringstream text;
  for (const auto& [bit, option] : problem->m_mapHeuristicOptions) text << bit << "=" << option << ";";
  // The bars keep the groups apart: with nothing else set, a word "a" in m_setRequires gives
  // "|a;||", but as a tag "|||a;".
  text << "|";
  for (const auto& word : problem->m_setRequires) text << word << ";";
  text << "|";
  for (const auto& word : problem->m_setAllSolutionsRequires) text << word << ";";
  text << "|";
  for (const auto& tag : problem->m_setTags) text << tag << ";";
  return text.str();
}

// Everything a .cp file carries, compared field by field.
inline void ExpectSameProblem(const TChessProblem* a, const TChessProblem* b) {
  // Puts the problem's number into every failure below, which matters when a whole collection is
  // compared.
  SCOPED_TRACE("problem " + std::to_string(a->m_nId));
  EXPECT_EQ(a->m_nId, b->m_nId);
  EXPECT_EQ(a->m_nType, b->m_nType);
  EXPECT_EQ(a->m_nPlies, b->m_nPlies);
  EXPECT_EQ(a->m_nCurrentPlies, b->m_nCurrentPlies);
  EXPECT_EQ(a->m_nRunOptions, b->m_nRunOptions);
  EXPECT_EQ(a->m_nThreadsOption, b->m_nThreadsOption);
  EXPECT_EQ(a->m_nLevelsOption, b->m_nLevelsOption);
  EXPECT_EQ(a->m_shSchedulerLevelsOption, b->m_shSchedulerLevelsOption);
  EXPECT_EQ(a->m_shLichessLevelsOption, b->m_shLichessLevelsOption);
  EXPECT_EQ(a->m_nGlobRegMBOption, b->m_nGlobRegMBOption);
  EXPECT_EQ(a->m_bStopRelaxOnFirstSolution, b->m_bStopRelaxOnFirstSolution);
  EXPECT_EQ(a->m_shGuiCheckDepth, b->m_shGuiCheckDepth);
  EXPECT_EQ(a->m_nMainVariantAsSortIndications, b->m_nMainVariantAsSortIndications);
  EXPECT_EQ(a->m_wsDescription, b->m_wsDescription);
  EXPECT_EQ(a->m_sLeadingComments, b->m_sLeadingComments);
  EXPECT_EQ(OptionsText(a), OptionsText(b));
  EXPECT_EQ(VariantsText(a), VariantsText(b));
  EXPECT_FALSE(SortIndicationSetsDiffer(a->m_SortIndications, b->m_SortIndications))
      << JoinSortIndications(a->m_SortIndications) << " / " << JoinSortIndications(b->m_SortIndications);
  EXPECT_EQ(a->m_SortIndications.m_bUnnumbered, b->m_SortIndications.m_bUnnumbered);
  EXPECT_EQ(MovesText(a->m_lExpectedAnswers), MovesText(b->m_lExpectedAnswers));
  EXPECT_EQ(MovesText(a->m_lExpectedSortWhiteMoves), MovesText(b->m_lExpectedSortWhiteMoves));
  // Both problems need a start board and a current board, since SquaresText reads them without a
  // null check.
  EXPECT_EQ(SquaresText(a->m_pStartBoard), SquaresText(b->m_pStartBoard));
  EXPECT_EQ(a->m_pStartBoard->m_usPliesLeft, b->m_pStartBoard->m_usPliesLeft);
  EXPECT_EQ(a->m_pStartBoard->m_usRootPlies, b->m_pStartBoard->m_usRootPlies);
  EXPECT_EQ(LineText(a), LineText(b));
  // LineText holds only moves and plies left, so the position reached is compared separately.
  EXPECT_EQ(SquaresText(a->m_pCurrentBoard), SquaresText(b->m_pCurrentBoard));
}

inline void ExpectSameCollection(const TChessProblemFile& a, const TChessProblemFile& b) {
  EXPECT_EQ(a.m_sTrailingComments, b.m_sTrailingComments);
  // A fatal check: with unequal sizes the loop below could run j past the end of b.
  ASSERT_EQ(a.m_mapProblems.size(), b.m_mapProblems.size());
  auto j = b.m_mapProblems.begin();
  for (auto i = a.m_mapProblems.begin(); i != a.m_mapProblems.end(); ++i, ++j) {
    EXPECT_EQ(i->first, j->first);
    ExpectSameProblem(i->second, j->second);
  }
}

}  // namespace cptest
