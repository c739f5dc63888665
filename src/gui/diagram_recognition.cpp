#include "gui/diagram_recognition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "board/figure_codes.h"

namespace {

using TRecognizer = TDiagramRecognizer;

std::uint8_t Grey(const TRecognizer& r, long x, long y) {
  return r.m_vGrey[static_cast<std::size_t>(y) * r.m_nWidth + static_cast<std::size_t>(x)];
}

// Runs of light and not-light pixels along a line; true with at least 8
// long runs, 4 of each.
template <typename TPixelAt>
bool CrossesEightSquares(std::size_t length, std::size_t other, TPixelAt pixelAt, std::uint8_t light) {
  const std::size_t minimum = std::max(std::min<std::size_t>(other / 8, 12), other / 16);
  int lightRuns = 0, darkRuns = 0;
  std::size_t run = 0;
  bool state = false;
  for (std::size_t i = 0; i <= length; ++i) {
    const bool isLight = i < length && pixelAt(i) > light;
    if (i < length && (i == 0 || isLight == state)) {
      state = isLight;
      ++run;
      continue;
    }
    if (run >= minimum && minimum > 0) (state ? lightRuns : darkRuns)++;
    state = isLight;
    run = 1;
  }
  return lightRuns + darkRuns >= 8 && lightRuns >= 4 && darkRuns >= 4;
}

bool IsBoardColumn(const TRecognizer& r, long x) {
  return CrossesEightSquares(
      r.m_nHeight, r.m_nHeight, [&](std::size_t y) { return Grey(r, x, static_cast<long>(y)); }, r.m_ucLight);
}

bool IsBoardRow(const TRecognizer& r, long y) {
  return CrossesEightSquares(
      r.m_nWidth, r.m_nWidth, [&](std::size_t x) { return Grey(r, static_cast<long>(x), y); }, r.m_ucLight);
}

void ComputeLightThreshold(TRecognizer& r) {
  std::size_t bins[16] = {};
  std::size_t sampled = 0;
  for (std::size_t i = 0; i < r.m_vGrey.size(); i += 4, ++sampled) ++bins[r.m_vGrey[i] / 16];
  const std::size_t quarter = sampled / 4;
  if (bins[15] > quarter) {
    r.m_ucLight = 240;
    return;
  }
  std::size_t above = bins[15];
  for (int n = 14; n >= 0; --n) {
    if (above > quarter && bins[n] > bins[n + 1] && bins[n] - bins[n + 1] > sampled / 100) {
      int t = (n + 1) * 16;
      if (t < 180 && bins[n] > quarter) t += 16;
      r.m_ucLight = static_cast<std::uint8_t>(std::min(t, 255));
      return;
    }
    above += bins[n];
  }
}

struct TCellFeatures {
  long C = 0, R = 0, t = -1, b = -1, n = 0;
  long maxWidth = 0, minWidth = 0, sumWidth = 0;
  long baseRows = 0, middleWidth = 0;
  bool wideTop = false;
  long thinQuarter = 0, thin4 = 0, offCentre = 0, multiLine = 0;
  long scanned = 0, lightPixels = 0, greyPixels = 0;
};

struct TScan {
  long result = -1, stop = -1;
};

// The row's pixels from position 0 to C - 1.
struct TRow {
  const TRecognizer& r;
  long x0, y;
  std::uint8_t at(long i) const { return Grey(r, x0 + i, y); }
  bool light(long i) const { return at(i) >= r.m_ucLight; }
  bool dark(long i) const { return at(i) < r.m_ucDark; }
};

TScan LeftScan(const TRow& row, long C) {
  bool previousLight = true;
  for (long i = 0; i < C; ++i) {
    if (row.dark(i)) {
      const long result = (i < C - 2 && !row.light(i + 1) && row.light(i + 2)) ? i + 2 : i + 1;
      return {result, i};
    }
    const bool light = row.light(i);
    if (light && !previousLight) return {i, i};
    previousLight = light;
  }
  return {};
}

TScan RightScan(const TRow& row, long C) {
  bool previousLight = true;
  for (long j = C - 1; j >= 0; --j) {
    if (row.dark(j)) {
      const long result = (j >= 2 && !row.light(j - 1) && row.light(j - 2)) ? j - 2 : j - 1;
      return {result, j};
    }
    const bool light = row.light(j);
    if (light && !previousLight) return {j, j};
    previousLight = light;
  }
  return {};
}

TCellFeatures MeasureCell(const TRecognizer& r, long x0, long y0, long x1, long y1) {
  TCellFeatures f;
  f.C = x1 - x0 - 1;
  f.R = y1 - y0 - 1;
  f.minWidth = f.C + 1;
  if (f.C < 3 || f.R < 3) return f;
  auto row = [&](long i) { return TRow{r, x0 + 1, y0 + 1 + i}; };
  for (long i = 0; i < f.R; ++i)
    if (LeftScan(row(i), f.C).stop >= 0) {
      if (f.t < 0) f.t = i;
      f.b = i;
    }
  if (f.t < 0) return f;
  // Base rows and the reference column K.
  long K = 0;
  for (long i = f.b; i >= f.t; --i) {
    const TScan left = LeftScan(row(i), f.C);
    if (left.stop < 0) break;
    const TScan right = RightScan(row(i), f.C);
    K = right.stop < 0 ? 0 : right.stop;
    if (right.result - left.result + 1 < 2 * f.C / 3) break;
    ++f.baseRows;
  }
  if (f.t < f.b) {
    const long middle = (f.t + f.b) / 2;
    for (long i = std::max(f.t, middle - f.R / 12); i <= std::min(f.b, middle + f.R / 12); ++i) {
      const TScan left = LeftScan(row(i), f.C);
      if (left.stop >= 0) f.middleWidth = std::max(f.middleWidth, K - left.stop + 1);
    }
    const long boardCell = (r.m_nRight - r.m_nLeft + 1) / 8;
    const long topRows = (r.m_nBottom - r.m_nTop + 1) / 8 * 16 / 100;
    for (long i = f.t; i <= std::min(f.t + topRows, f.b); ++i) {
      const TScan left = LeftScan(row(i), f.C);
      if (left.stop >= 0 && K - left.stop + 1 >= boardCell * 3 / 4) f.wideTop = true;
    }
  }
  bool offPass = true;
  for (long i = f.t; i <= f.b; ++i) {
    const TRow rw = row(i);
    const TScan left = LeftScan(rw, f.C);
    if (left.stop < 0) continue;
    const TScan right = RightScan(rw, f.C);
    if (offPass) {
      if (std::labs(right.result + left.result - f.C) > 5)
        ++f.offCentre;
      else if (right.result >= left.result && left.stop < right.stop)
        offPass = false;
    }
    long width = 1;
    if (left.result < right.result) width = right.stop - left.stop + 1;
    f.maxWidth = std::max(f.maxWidth, width);
    f.minWidth = std::min(f.minWidth, width);
    f.sumWidth += width;
    if (f.thinQuarter == f.n && width <= f.C / 4) ++f.thinQuarter;
    if (f.C > 34 && f.thin4 == f.n && width <= 4) ++f.thin4;
    ++f.n;
    if (left.result < right.result && i > f.t + 1 && i < f.b - 1) {
      int transitions = 0, last = 0;  // 1 light, -1 dark, 0 grey
      for (long p = left.result; p <= right.result; ++p) {
        ++f.scanned;
        const std::uint8_t g = rw.at(p);
        const int kind = g >= r.m_ucLight ? 1 : g < r.m_ucDark ? -1 : 0;
        if (kind == 1) ++f.lightPixels;
        if (kind == 0) ++f.greyPixels;
        if (p != left.result && p != right.result && kind != 0 && last != 0 && kind != last) ++transitions;
        last = kind;
      }
      if (transitions >= 2) ++f.multiLine;
    }
  }
  return f;
}

std::uint8_t ClassifyCell(const TRecognizer& r, long x0, long y0, long x1, long y1, int file, int rank) {
  const TCellFeatures f = MeasureCell(r, x0, y0, x1, y1);
  if (f.n < 3) return EMPTY;
  const long dark = f.scanned - f.greyPixels - f.lightPixels;
  std::uint8_t colour = f.lightPixels < dark ? BLACK : WHITE;
  const long span = f.b - f.t + 1;
  const long M = std::min(f.lightPixels, dark) + f.greyPixels;
  const long P = f.scanned / (2 * span);
  const bool middleWide = f.middleWidth > f.C / 2;
  const bool inner = rank >= 1 && rank <= 6;
  if (f.offCentre > 1 && middleWide) return colour | KIND_KNIGHT;
  if (f.thinQuarter > 2 && f.baseRows > 1 && !(f.multiLine < 3 && M <= P)) return colour | KIND_BISHOP;
  if (inner && f.thinQuarter >= 3 && f.multiLine < 3 && M <= P) return colour | KIND_PAWN;
  if ((f.multiLine > 2 || M > P) && middleWide && (f.thin4 > 2 || (f.thinQuarter > 2 && f.middleWidth >= 3 * f.C / 4)))
    return colour | KIND_KING;
  if (middleWide && (f.wideTop || f.sumWidth / f.n >= 6 * f.C / 10)) {
    if ((file + rank) % 2 == 0)
      colour = (f.lightPixels * 10 / 6 <= dark && f.lightPixels + f.greyPixels <= dark) ? BLACK : WHITE;
    return colour | KIND_QUEEN;
  }
  if (f.thinQuarter < 3 && !middleWide) return colour | KIND_ROOK;
  return colour | (inner ? KIND_PAWN : KIND_BISHOP);
}

// Our own board. A copy that went through colour handling or rounding may
// drift a little from the colours the window paints.
constexpr int OWN_COLOUR_TOLERANCE = 12;
// Cells smaller than this are too coarse to match man by man.
constexpr double OWN_MIN_CELL = 20;
// Square borders of a scaled copy may be off their even spacing by this
// many pixels.
constexpr double OWN_BORDER_SLACK = 1.5;
// Cells are compared on a grid of blocks over their inner part, so that a
// frame drawn along the board's edge or around a selected square stays out.
constexpr int MATCH_GRID = 20;
constexpr double MATCH_MARGIN = 1.0 / 16;
// The mean grey difference per block above which a cell is not one of ours.
constexpr int OWN_MATCH_LIMIT = 24;
// Blocks whose grey differs by at least this much between two pictures are
// where those two are told apart.
constexpr int MATCH_DIFFERENCE = 32;
constexpr int INNER_BORDERS = 7;

enum TSquareColour : std::uint8_t { NOT_SQUARE, LIGHT_SQUARE, DARK_SQUARE };

using TMatchGrid = std::array<int, MATCH_GRID * MATCH_GRID>;

bool IsColour(std::uint32_t pixel, std::uint32_t rgb) {
  for (const int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) >
        OWN_COLOUR_TOLERANCE)
      return false;
  return true;
}

TSquareColour SquareColourOf(std::uint32_t pixel, const TOwnBoardLook& look) {
  if (IsColour(pixel, look.m_uLightRgb)) return LIGHT_SQUARE;
  if (IsColour(pixel, look.m_uDarkRgb)) return DARK_SQUARE;
  return NOT_SQUARE;
}

// For each border position along one axis, in half pixels (2i is the edge
// before pixel i), how many lines across it change from one square colour
// to the other there, straight or through one blended pixel.
template <typename TColourAt>
std::vector<long> SquareBorderCounts(std::size_t length, std::size_t lines, TColourAt colourAt) {
  std::vector<long> counts(2 * length + 1, 0);
  for (std::size_t line = 0; line < lines; ++line) {
    TSquareColour before = NOT_SQUARE, previous = NOT_SQUARE;
    for (std::size_t i = 0; i < length; ++i) {
      const TSquareColour colour = colourAt(i, line);
      if (colour != NOT_SQUARE) {
        if (previous != NOT_SQUARE && previous != colour)
          ++counts[2 * i];
        else if (previous == NOT_SQUARE && before != NOT_SQUARE && before != colour)
          ++counts[2 * i - 1];
      }
      before = previous;
      previous = colour;
    }
  }
  return counts;
}

// The first and last of seven evenly spaced borders between the board's
// squares along one axis (in pixels); false when there are none such.
bool FindInnerBorders(const std::vector<long>& counts, double& first, double& last) {
  const long most = *std::max_element(counts.begin(), counts.end());
  if (most < static_cast<long>(4 * OWN_MIN_CELL)) return false;
  // Peaks of at least half the strongest border; strong positions at most
  // a pixel apart are one border, at their weighted middle.
  std::vector<double> borders;
  double weighted = 0, weight = 0;
  std::size_t lastStrong = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (2 * counts[i] < most) continue;
    if (weight > 0 && i > lastStrong + 2) {
      borders.push_back(weighted / weight / 2);
      weighted = weight = 0;
    }
    weighted += static_cast<double>(i) * static_cast<double>(counts[i]);
    weight += static_cast<double>(counts[i]);
    lastStrong = i;
  }
  if (weight > 0) borders.push_back(weighted / weight / 2);
  for (std::size_t start = 0; start + INNER_BORDERS <= borders.size(); ++start) {
    const double cell = (borders[start + INNER_BORDERS - 1] - borders[start]) / (INNER_BORDERS - 1);
    if (cell < OWN_MIN_CELL) continue;
    bool even = true;
    for (int k = 1; k < INNER_BORDERS - 1; ++k)
      if (std::fabs(borders[start + k] - borders[start] - k * cell) > OWN_BORDER_SLACK) even = false;
    if (!even) continue;
    first = borders[start];
    last = borders[start + INNER_BORDERS - 1];
    return true;
  }
  return false;
}

// The grey of the inner part of a box on the match grid. Each pixel is
// shared between the four nearest block centres by its distance to them, so
// that a line moved by a pixel in a scaled copy moves the blocks' values a
// little instead of jumping to the next block.
template <typename TGreyAt>
TMatchGrid InnerGrid(double left, double top, double width, double height, TGreyAt greyAt) {
  std::array<double, MATCH_GRID * MATCH_GRID> sums{}, weights{};
  // The pixel's place in blocks, block centres at whole numbers.
  auto place = [](double offset, double side) {
    return (offset / side - MATCH_MARGIN) / (1 - 2 * MATCH_MARGIN) * MATCH_GRID - 0.5;
  };
  const long x0 = static_cast<long>(std::floor(left)), x1 = static_cast<long>(std::ceil(left + width));
  const long y0 = static_cast<long>(std::floor(top)), y1 = static_cast<long>(std::ceil(top + height));
  for (long y = y0; y < y1; ++y) {
    const double v = place(static_cast<double>(y) + 0.5 - top, height);
    if (v <= -1 || v >= MATCH_GRID) continue;
    const int row = static_cast<int>(std::floor(v));
    const double down = v - row;
    for (long x = x0; x < x1; ++x) {
      const double u = place(static_cast<double>(x) + 0.5 - left, width);
      if (u <= -1 || u >= MATCH_GRID) continue;
      const int column = static_cast<int>(std::floor(u));
      const double across = u - column;
      const double grey = greyAt(x, y);
      for (const int dy : {0, 1})
        for (const int dx : {0, 1}) {
          const int r = row + dy, c = column + dx;
          if (r < 0 || r >= MATCH_GRID || c < 0 || c >= MATCH_GRID) continue;
          const double weight = (dy ? down : 1 - down) * (dx ? across : 1 - across);
          sums[static_cast<std::size_t>(r * MATCH_GRID + c)] += weight * grey;
          weights[static_cast<std::size_t>(r * MATCH_GRID + c)] += weight;
        }
    }
  }
  TMatchGrid grid{};
  for (std::size_t k = 0; k < grid.size(); ++k)
    grid[k] = weights[k] > 0 ? static_cast<int>(std::lround(sums[k] / weights[k])) : 0;
  return grid;
}

int GridDistance(const TMatchGrid& a, const TMatchGrid& b) {
  long sum = 0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += std::abs(a[k] - b[k]);
  return static_cast<int>(sum / static_cast<long>(a.size()));
}

// Whether the cell is nearer to b than to a where the two differ: thin men
// (a hollow queen) differ from the bare square in few blocks, which the
// blur of a scaled copy would drown in a sum over the whole cell.
bool IsNearerWhereTheyDiffer(const TMatchGrid& cell, const TMatchGrid& a, const TMatchGrid& b) {
  long toA = 0, toB = 0;
  for (std::size_t k = 0; k < cell.size(); ++k)
    if (std::abs(a[k] - b[k]) >= MATCH_DIFFERENCE) {
      toA += std::abs(cell[k] - a[k]);
      toB += std::abs(cell[k] - b[k]);
    }
  return toB < toA;
}

// The reference nearest to the cell: nearest over the whole cell, then
// challenged by every other one where the two differ.
std::size_t NearestPicture(const TMatchGrid& cell, const std::vector<TMatchGrid>& references) {
  std::size_t best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t k = 0; k < references.size(); ++k)
    if (const int distance = GridDistance(cell, references[k]); distance < bestDistance) {
      bestDistance = distance;
      best = k;
    }
  // A challenger that wins is challenged in turn. Challenges over different
  // blocks need not agree with each other, so the passes are bounded.
  for (std::size_t pass = 0; pass < references.size(); ++pass) {
    bool changed = false;
    for (std::size_t k = 0; k < references.size(); ++k)
      if (k != best && IsNearerWhereTheyDiffer(cell, references[best], references[k])) {
        best = k;
        changed = true;
      }
    if (!changed) break;
  }
  return best;
}

// A picture of our own board: its square colours make a board of 8 x 8
// evenly spaced cells, and every cell is nearly one of our square pictures.
bool ReadOwnBoard(TRecognizer& r, const std::uint32_t* pixels, const TOwnBoardLook& look) {
  const std::size_t width = r.m_nWidth, height = r.m_nHeight;
  auto colourAt = [&](std::size_t x, std::size_t y) { return SquareColourOf(pixels[y * width + x], look); };
  double left = 0, right = 0, top = 0, bottom = 0;
  if (!FindInnerBorders(SquareBorderCounts(width, height, colourAt), left, right) ||
      !FindInnerBorders(SquareBorderCounts(height, width, [&](std::size_t y, std::size_t x) { return colourAt(x, y); }),
                        top, bottom))
    return false;
  const double cellWidth = (right - left) / (INNER_BORDERS - 1), cellHeight = (bottom - top) / (INNER_BORDERS - 1);
  if (std::fabs(cellWidth - cellHeight) > std::max(cellWidth, cellHeight) / 10) return false;
  left -= cellWidth;
  top -= cellHeight;
  const double slack = OWN_BORDER_SLACK;
  if (left < -slack || top < -slack || left + 8 * cellWidth > static_cast<double>(width) + slack ||
      top + 8 * cellHeight > static_cast<double>(height) + slack)
    return false;
  std::vector<TMatchGrid> references;
  for (const TOwnSquarePicture& square : look.m_vSquares) {
    if (square.m_nSide == 0 || square.m_vGrey.size() != square.m_nSide * square.m_nSide) return false;
    const double side = static_cast<double>(square.m_nSide);
    references.push_back(InnerGrid(0, 0, side, side, [&](long x, long y) {
      return square.m_vGrey[static_cast<std::size_t>(y) * square.m_nSide + static_cast<std::size_t>(x)];
    }));
  }
  if (references.empty()) return false;
  const long w = static_cast<long>(width), h = static_cast<long>(height);
  auto greyAt = [&](long x, long y) { return Grey(r, std::clamp(x, 0L, w - 1), std::clamp(y, 0L, h - 1)); };
  std::uint8_t squares[64];
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file) {
      const TMatchGrid cell =
          InnerGrid(left + file * cellWidth, top + (7 - rank) * cellHeight, cellWidth, cellHeight, greyAt);
      const std::size_t match = NearestPicture(cell, references);
      if (GridDistance(cell, references[match]) > OWN_MATCH_LIMIT) return false;
      squares[rank * 8 + file] = look.m_vSquares[match].m_ucCode;
    }
  std::copy(std::begin(squares), std::end(squares), r.m_ucSquares);
  r.m_nLeft = std::lround(left);
  r.m_nTop = std::lround(top);
  r.m_nRight = std::lround(left + 8 * cellWidth) - 1;
  r.m_nBottom = std::lround(top + 8 * cellHeight) - 1;
  return true;
}

}  // namespace

bool RecognizeDiagram(TDiagramRecognizer& r, std::size_t width, std::size_t height, const std::uint32_t* pixels,
                      const TOwnBoardLook* ownBoard) {
  if (!pixels || width == 0 || height == 0 || width > DIAGRAM_SIDE_LIMIT || height > DIAGRAM_SIDE_LIMIT) return false;
  r.m_nWidth = width;
  r.m_nHeight = height;
  r.m_vGrey.resize(width * height);
  for (std::size_t i = 0; i < width * height; ++i) {
    const std::uint32_t p = pixels[i];
    r.m_vGrey[i] = static_cast<std::uint8_t>(((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3);
  }
  if (ownBoard && ReadOwnBoard(r, pixels, *ownBoard)) return true;
  ComputeLightThreshold(r);
  const long w = static_cast<long>(width), h = static_cast<long>(height);
  r.m_nLeft = r.m_nRight = r.m_nTop = r.m_nBottom = -1;
  for (long x = 0; x < w && r.m_nLeft < 0; ++x)
    if (IsBoardColumn(r, x)) r.m_nLeft = x;
  for (long x = w - 1; x >= 0 && r.m_nRight < 0; --x)
    if (IsBoardColumn(r, x)) r.m_nRight = x;
  for (long y = 0; y < h && r.m_nTop < 0; ++y)
    if (IsBoardRow(r, y)) r.m_nTop = y;
  for (long y = h - 1; y >= 0 && r.m_nBottom < 0; --y)
    if (IsBoardRow(r, y)) r.m_nBottom = y;
  if (r.m_nLeft < 0 || r.m_nRight < 0 || r.m_nTop < 0 || r.m_nBottom < 0) return false;
  const double boardWidth = static_cast<double>(r.m_nRight - r.m_nLeft + 1);
  const double boardHeight = static_cast<double>(r.m_nBottom - r.m_nTop + 1);
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file) {
      const long x0 = r.m_nLeft + static_cast<long>(file * boardWidth / 8);
      const long x1 = r.m_nLeft + static_cast<long>((file + 1) * boardWidth / 8) - 1;
      const long y0 = r.m_nTop + static_cast<long>((7 - rank) * boardHeight / 8);
      const long y1 = r.m_nTop + static_cast<long>((8 - rank) * boardHeight / 8) - 1;
      r.m_ucSquares[rank * 8 + file] = ClassifyCell(r, x0, y0, x1, y1, file, rank);
    }
  return true;
}
