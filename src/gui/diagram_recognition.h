#pragma once
// Reading a chess diagram from a picture. A picture of our own board (a
// screenshot of the window, a copy of it at another size, the quick-start
// picture) is found by its two square colours and each cell is matched with
// our own picture of every man on either square colour, so it reads back
// exactly. Any other picture is read as a printed diagram: the board is found
// by columns and rows that cross eight squares, cut into 8 x 8 cells, and
// each cell is measured row by row and classified by hand-set rules for
// black-and-white diagrams with outlined figures. No Qt here.

#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures larger than this on a side are refused.
inline constexpr std::size_t DIAGRAM_SIDE_LIMIT = 8192;

// One square of our own board as the window draws it, a man (EMPTY for the
// bare square) on a light or a dark square: grey (the mean of red, green and
// blue), m_nSide x m_nSide pixels, row by row from the top.
struct TOwnSquarePicture {
  std::uint8_t m_ucCode = 0;
  std::size_t m_nSide = 0;
  std::vector<std::uint8_t> m_vGrey;
};

// What our own board looks like: its square colours (0xRRGGBB) and the
// picture of every man on both of them.
struct TOwnBoardLook {
  std::uint32_t m_uLightRgb = 0, m_uDarkRgb = 0;
  std::vector<TOwnSquarePicture> m_vSquares;
};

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
// filled. With our board's look, a picture of our board is read by it first.
// False for a picture larger than DIAGRAM_SIDE_LIMIT a side.
bool RecognizeDiagram(TDiagramRecognizer& recognizer, std::size_t width, std::size_t height,
                      const std::uint32_t* pixels, const TOwnBoardLook* ownBoard = nullptr);
