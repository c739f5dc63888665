/*
 * Packs the men of a board into a string of bits, unpacks it again, and carries the same bits to
 * and from text six at a time. Building and reading a text both go through AppendBit, which keeps
 * the count and the bytes in step, while BitAt serves the two ways out. Bad squares or bits throw,
 * whereas unusable text only returns false.
 */
#include "board/position_id.h"

#include <array>

#include "board/figure_codes.h"
#include "board/text_helpers.h"

namespace {

constexpr int BOARD_SQUARES = 64;
constexpr int SHORT_CODE_BITS = 4;
constexpr int TEXT_GROUP_BITS = 6;
constexpr int CAPACITY_BITS = CHESSBOARD_ID_BYTES * 8;
constexpr std::uint8_t NO_SHORT_CODE = 0xFF;

// The index in this list is the short code written into an id, so reordering it would change the
// meaning of ids already stored.
constexpr std::array<TFigureCode, 12> FigureByShortCode = {WHITE_KING,   BLACK_KING,   WHITE_PAWN,   BLACK_PAWN,
                                                           WHITE_QUEEN,  BLACK_QUEEN,  WHITE_ROOK,   BLACK_ROOK,
                                                           WHITE_BISHOP, BLACK_BISHOP, WHITE_KNIGHT, BLACK_KNIGHT};

// Inverts the list above at compile time; codes not in it keep NO_SHORT_CODE, by which the
// constructor recognises and refuses them.
constexpr std::array<std::uint8_t, 256> MakeShortCodeByFigure() {
  std::array<std::uint8_t, 256> t{};
  for (auto& v : t) v = NO_SHORT_CODE;
  for (std::size_t i = 0; i < FigureByShortCode.size(); ++i) t[FigureByShortCode[i]] = static_cast<std::uint8_t>(i);
  return t;
}
constexpr std::array<std::uint8_t, 256> ShortCodeByFigure = MakeShortCodeByFigure();

constexpr char Alphanum6Digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ()";
static_assert(sizeof Alphanum6Digits == 64 + 1);

// The ranges must mirror Alphanum6Digits, or text written by ToAlphanum6 would read back as other
// bits.
int Alphanum6Value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 36;
  if (c == '(') return 62;
  if (c == ')') return 63;
  return -1;
}

// Bits beyond the 40 bytes read as 0, like every bit at or past the count.
int BitAt(const TChessboardId& id, int k) {
  if (k >= CAPACITY_BITS) return 0;
  return (id.m_ucBits[k / 8] >> (k % 8)) & 1;
}

}  // namespace

TChessboardId::TChessboardId(const std::uint8_t (&squares)[64]) {
  Clear();
  for (int square = 0; square < BOARD_SQUARES; ++square) {
    const TFigureCode code = squares[square];
    if (code == EMPTY) {
      // Clear has already zeroed the bytes, so counting the bit is enough. Even 64 men need only
      // 64 * 5 = 320 bits, exactly the capacity.
      ++m_shBitCount;
      continue;
    }
    const std::uint8_t shortCode = ShortCodeByFigure[code];
    if (shortCode == NO_SHORT_CODE) throw TPositionIdError("Unknown figure code");
    AppendBit(true);
    // A White pawn has short code 2, so after the leading 1 come the bits 0, 1, 0, 0.
    for (int b = 0; b < SHORT_CODE_BITS; ++b) AppendBit(((shortCode >> b) & 1) != 0);
  }
}

void TChessboardId::AppendBit(bool bit) {
  if (m_shBitCount / 8 >= CHESSBOARD_ID_BYTES) throw TPositionIdError("Exception in TChessboardId");
  const auto mask = static_cast<std::uint8_t>(1u << (m_shBitCount % 8));
  if (bit)
    m_ucBits[m_shBitCount / 8] |= mask;
  else
    m_ucBits[m_shBitCount / 8] &= static_cast<std::uint8_t>(~mask);
  ++m_shBitCount;
}

std::uint8_t* TChessboardId::ToChessboard(std::uint8_t (&squares)[64]) const {
  int cursor = 0;
  for (int square = 0; square < BOARD_SQUARES; ++square) {
    if (cursor >= m_shBitCount) throw TPositionIdError("Wrong chessboard id");
    if (BitAt(*this, cursor) == 0) {
      squares[square] = EMPTY;
      ++cursor;
      continue;
    }
    int shortCode = 0;
    for (int b = 0; b < SHORT_CODE_BITS; ++b) shortCode |= BitAt(*this, cursor + 1 + b) << b;
    // Four bits can also hold 12 to 15, which name no man.
    if (shortCode >= static_cast<int>(FigureByShortCode.size())) throw TPositionIdError("Unknown figure short code");
    squares[square] = FigureByShortCode[shortCode];
    cursor += 1 + SHORT_CODE_BITS;
  }
  return squares;
}

bool TChessboardId::FromAlphanum6(std::string_view text) {
  Clear();
  for (const char c : text) {
    const int value = Alphanum6Value(c);
    if (value < 0) return false;
    // At most 53 characters fit: they make 318 bits, and a 54th would need 324. After a false
    // return the id still holds the groups read so far.
    if (m_shBitCount + TEXT_GROUP_BITS > CAPACITY_BITS) return false;
    for (int b = 0; b < TEXT_GROUP_BITS; ++b) AppendBit(((value >> b) & 1) != 0);
  }
  return true;
}

std::string ToAlphanum6(const TChessboardId& id) {
  // Rounds up: three men give 76 bits and so 13 characters, the last padded with two zeros. Read
  // back, that id counts 78 bits and compares unequal to the original, though the placement is the
  // same.
  const int groups = (id.m_shBitCount + TEXT_GROUP_BITS - 1) / TEXT_GROUP_BITS;
  std::string text;
  text.reserve(groups);
  for (int g = 0; g < groups; ++g) {
    int value = 0;
    for (int b = 0; b < TEXT_GROUP_BITS; ++b) {
      const int k = g * TEXT_GROUP_BITS + b;
      if (k < id.m_shBitCount) value |= BitAt(id, k) << b;
    }
    text.push_back(Alphanum6Digits[value]);
  }
  return text;
}

std::string TablebaseCacheFileName(const TChessboardId& id) {
  const std::string text = ToAlphanum6(id);
  return "./SavedTmpSyzygyData/" + text + "." + CasePatternKey(text) + ".lichess";
}
