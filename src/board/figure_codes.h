#pragma once
// Figure codes, squares and the small tables of figure kinds.
//
// A square is a byte 0..63: file = square & 7 (0 = a), rank = square >> 3
// (0 = first rank). a1 = 0, h1 = 7, a8 = 56, h8 = 63.

#include <array>
#include <cstdint>

using TFigureCode = std::uint8_t;

// Kinds (code & 0x1f). The queen is the union of the rook and bishop bits,
// which the line walks rely on: (code & 0x48) == 0x48 is a White rook or queen.
inline constexpr std::uint8_t KIND_KING = 1;
inline constexpr std::uint8_t KIND_PAWN = 2;
inline constexpr std::uint8_t KIND_BISHOP = 4;
inline constexpr std::uint8_t KIND_ROOK = 8;
inline constexpr std::uint8_t KIND_QUEEN = 12;
inline constexpr std::uint8_t KIND_KNIGHT = 16;
inline constexpr std::uint8_t KIND_MASK = 0x1f;

inline constexpr TFigureCode WHITE = 0x40;
inline constexpr TFigureCode BLACK = 0x80;

inline constexpr TFigureCode EMPTY = 0;
inline constexpr TFigureCode WHITE_KING = 0x41;
inline constexpr TFigureCode WHITE_PAWN = 0x42;
inline constexpr TFigureCode WHITE_BISHOP = 0x44;
inline constexpr TFigureCode WHITE_ROOK = 0x48;
inline constexpr TFigureCode WHITE_QUEEN = 0x4C;
inline constexpr TFigureCode WHITE_KNIGHT = 0x50;
inline constexpr TFigureCode BLACK_KING = 0x81;
inline constexpr TFigureCode BLACK_PAWN = 0x82;
inline constexpr TFigureCode BLACK_BISHOP = 0x84;
inline constexpr TFigureCode BLACK_ROOK = 0x88;
inline constexpr TFigureCode BLACK_QUEEN = 0x8C;
inline constexpr TFigureCode BLACK_KNIGHT = 0x90;
// A Black pawn kept blocked on its file: it may only capture. Kind stays 2.
inline constexpr TFigureCode BLACK_CAPTURE_ONLY_PAWN = 0xA2;

// Masks for "slider of this line kind" tests.
inline constexpr TFigureCode WHITE_ROOK_OR_QUEEN = 0x48;
inline constexpr TFigureCode WHITE_BISHOP_OR_QUEEN = 0x44;
inline constexpr TFigureCode BLACK_ROOK_OR_QUEEN = 0x88;
inline constexpr TFigureCode BLACK_BISHOP_OR_QUEEN = 0x84;

inline constexpr std::uint8_t NO_SQUARE = 255;

constexpr bool IsWhite(TFigureCode c) { return (c & WHITE) != 0; }
constexpr bool IsBlack(TFigureCode c) { return (c & BLACK) != 0; }
constexpr std::uint8_t KindOf(TFigureCode c) { return c & KIND_MASK; }
// A Black pawn, the capture-only kind included.
constexpr bool IsBlackPawnCode(TFigureCode c) { return c == BLACK_PAWN || c == BLACK_CAPTURE_ONLY_PAWN; }

constexpr int FileOf(int square) { return square & 7; }
constexpr int RankOf(int square) { return square >> 3; }
// Named squares.
inline constexpr int A1 = 0, B1 = 1, C1 = 2, D1 = 3, E1 = 4, F1 = 5, G1 = 6, H1 = 7;
inline constexpr int A2 = 8, B2 = 9, C2 = 10, D2 = 11, E2 = 12, F2 = 13, G2 = 14, H2 = 15;
inline constexpr int A3 = 16, B3 = 17, C3 = 18, D3 = 19, E3 = 20, F3 = 21, G3 = 22, H3 = 23;
inline constexpr int A4 = 24, B4 = 25, C4 = 26, D4 = 27, E4 = 28, F4 = 29, G4 = 30, H4 = 31;
inline constexpr int A5 = 32, B5 = 33, C5 = 34, D5 = 35, E5 = 36, F5 = 37, G5 = 38, H5 = 39;
inline constexpr int A6 = 40, B6 = 41, C6 = 42, D6 = 43, E6 = 44, F6 = 45, G6 = 46, H6 = 47;
inline constexpr int A7 = 48, B7 = 49, C7 = 50, D7 = 51, E7 = 52, F7 = 53, G7 = 54, H7 = 55;
inline constexpr int A8 = 56, B8 = 57, C8 = 58, D8 = 59, E8 = 60, F8 = 61, G8 = 62, H8 = 63;

constexpr int SquareAt(int file, int rank) { return rank * 8 + file; }
constexpr bool OnBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }
// 0 for a1's colour, 1 for the other.
constexpr int SquareColor(int square) { return (FileOf(square) + RankOf(square)) & 1; }
// King distance: the larger of the file and rank differences.
constexpr int KingDistance(int a, int b) {
  const int df = FileOf(a) > FileOf(b) ? FileOf(a) - FileOf(b) : FileOf(b) - FileOf(a);
  const int dr = RankOf(a) > RankOf(b) ? RankOf(a) - RankOf(b) : RankOf(b) - RankOf(a);
  return df > dr ? df : dr;
}

namespace detail {
constexpr std::array<std::uint8_t, 17> MakeKindTable(std::uint8_t k, std::uint8_t p, std::uint8_t b, std::uint8_t r,
                                                     std::uint8_t q, std::uint8_t n) {
  std::array<std::uint8_t, 17> t{};
  t[KIND_KING] = k;
  t[KIND_PAWN] = p;
  t[KIND_BISHOP] = b;
  t[KIND_ROOK] = r;
  t[KIND_QUEEN] = q;
  t[KIND_KNIGHT] = n;
  return t;
}
}  // namespace detail

// Indexed by code & 0x1f.
inline constexpr std::array<std::uint8_t, 17> FigureValueByType = detail::MakeKindTable(10, 1, 3, 5, 9, 3);
inline constexpr std::array<std::uint8_t, 17> FigureRankByType = detail::MakeKindTable(5, 1, 2, 3, 4, 2);
inline constexpr std::array<std::uint8_t, 8> EdgeDistance = {0, 1, 2, 3, 3, 2, 1, 0};

// Promotion kinds in the order the generators emit them.
inline constexpr std::array<std::uint8_t, 4> PromotionKinds = {KIND_QUEEN, KIND_ROOK, KIND_BISHOP, KIND_KNIGHT};

// Figure letters by kind (code & 0x1f; larger indexes name no figure). The
// texts agree on the letters of the pieces but not on the pawn's, so each
// variant is named for the texts that use it; index 0 holds what a code
// naming no figure shows.
using TKindLetters = std::array<char, 64>;

namespace detail {
// `pieces` lists the king, queen, rook, bishop and knight.
constexpr TKindLetters MakeKindLetters(const char (&pieces)[6], char pawn, char none) {
  TKindLetters t{};
  for (char& letter : t) letter = none;
  t[KIND_KING] = pieces[0];
  t[KIND_QUEEN] = pieces[1];
  t[KIND_ROOK] = pieces[2];
  t[KIND_BISHOP] = pieces[3];
  t[KIND_KNIGHT] = pieces[4];
  t[KIND_PAWN] = pawn;
  return t;
}
}  // namespace detail

// FEN, the figure letters of the board record and of sort indications, a
// piece move in the engine's move text: the pawn is 'P'.
inline constexpr TKindLetters KindLettersWithPawn = detail::MakeKindLetters("KQRBN", 'P', 'E');
// The move list's texts and a promotion in the engine's move text: a blank
// where a pawn would be named.
inline constexpr TKindLetters KindLettersBlankPawn = detail::MakeKindLetters("KQRBN", ' ', 'E');
// Short algebraic notation: no letter (0) for the pawn.
inline constexpr TKindLetters KindLettersNoPawn = detail::MakeKindLetters("KQRBN", '\0', 'E');
// The German letters of the problem database's queries (Bauer also for a
// code naming no figure).
inline constexpr TKindLetters GermanKindLetters = detail::MakeKindLetters("KDTLS", 'B', 'B');

// The kind's letter in the variant; a kind beyond the table names no figure.
constexpr char KindLetter(const TKindLetters& letters, unsigned kind) {
  return kind < letters.size() ? letters[kind] : letters[0];
}

// Letter tables of whole codes, filled at compile time; BuildFigureCodeTables
// is kept as the start-up hook that the program calls and is a no-op.
namespace detail {
constexpr std::array<TFigureCode, 256> MakeFigureCodeByLetter() {
  std::array<TFigureCode, 256> t{};
  t['K'] = WHITE_KING;
  t['P'] = WHITE_PAWN;
  t['B'] = WHITE_BISHOP;
  t['R'] = WHITE_ROOK;
  t['Q'] = WHITE_QUEEN;
  t['N'] = WHITE_KNIGHT;
  t['k'] = BLACK_KING;
  t['p'] = BLACK_PAWN;
  t['b'] = BLACK_BISHOP;
  t['r'] = BLACK_ROOK;
  t['q'] = BLACK_QUEEN;
  t['n'] = BLACK_KNIGHT;
  return t;
}
constexpr std::array<char, 256> MakeLetterByFigureCode() {
  std::array<char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const char upper = KindLettersWithPawn[c & 0x3f];
    t[c] = c < 0x80 ? upper : static_cast<char>(upper - 'A' + 'a');
  }
  return t;
}
}  // namespace detail

inline constexpr std::array<TFigureCode, 256> FigureCodeByLetter = detail::MakeFigureCodeByLetter();
inline constexpr std::array<char, 256> LetterByFigureCode = detail::MakeLetterByFigureCode();

inline void BuildFigureCodeTables() {}
