#pragma once
// Reading a printed chess diagram from a picture: the board is found by
// columns and rows that cross eight squares, cut into 8 x 8 cells, and each
// cell is measured row by row and classified by hand-set rules for
// black-and-white diagrams with outlined figures. No Qt here.

#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures larger than this on a side are refused.
inline constexpr std::size_t DIAGRAM_SIDE_LIMIT = 8192;

struct TDiagramRecognizer {
  std::size_t m_nWidth = 0, m_nHeight = 0;
  std::vector<std::uint8_t> m_vGrey;  // row by row from the top row
  std::uint8_t m_ucLight = 210;       // a pixel above it is light
  std::uint8_t m_ucDark = 96;         // a pixel below it is dark
  long m_nLeft = -1, m_nTop = -1, m_nRight = -1, m_nBottom = -1;
  std::uint8_t m_ucSquares[64] = {};  // a1 = 0
};

// Reads 32-bit pixels (blue, green, red, ignored; rows from the top) of a
// picture; true when all four board edges were found, the squares then
// filled. False for a picture larger than DIAGRAM_SIDE_LIMIT a side.
bool RecognizeDiagram(TDiagramRecognizer& recognizer, std::size_t width, std::size_t height,
                      const std::uint32_t* pixels);
