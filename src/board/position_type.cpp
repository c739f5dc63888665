/*
 * Translates between the men counts of a board, a numeric class code and its letters. The digits 1
 * to 10 index the count table, the code table and the letter string alike, so all three must keep
 * the same order.
 */
#include "board/position_type.h"

namespace {

// The counts in the order of the man digits 1..10.
constexpr int kCountOfDigit[10] = {FC_WHITE_QUEENS, FC_WHITE_ROOKS, FC_WHITE_BISHOPS, FC_WHITE_KNIGHTS, FC_WHITE_PAWNS,
                                   FC_BLACK_QUEENS, FC_BLACK_ROOKS, FC_BLACK_BISHOPS, FC_BLACK_KNIGHTS, FC_BLACK_PAWNS};
constexpr TFigureCode kCodeOfDigit[10] = {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT, WHITE_PAWN,
                                          BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT, BLACK_PAWN};
constexpr int kMaxDecodedDigits = 7;

int MenBesidesKings(const TChessboard* board) {
  int men = 0;
  for (int i = 0; i < 10; ++i) men += board->m_ucFigureCounts[i];
  return men;
}

}  // namespace

std::uint64_t GetPosType(const TChessboard* board) {
  if (MenBesidesKings(board) > MAX_MATERIAL_CLASS_MEN) return 0;
  std::uint64_t code = 0;
  // Men of one kind repeat their digit. Rook, pawn and Black queen build 2, then 0x25, then 0x256,
  // doubled to 0x4AC.
  for (int digit = 1; digit <= 10; ++digit)
    for (int n = 0; n < board->m_ucFigureCounts[kCountOfDigit[digit - 1]]; ++n) code = code * 16 + digit;
  return code * 2;
}

std::uint64_t GetPosTypeForRegister(const TChessboard* board) { return GetPosType(board); }

std::string DecodePosTypeLetters(std::uint64_t code) {
  std::string letters;
  std::uint64_t rest = code / 2;
  // The last man comes off first, hence the insertion at the front. Digits left over after the
  // seventh make the result empty.
  for (int i = 0; rest != 0 && i < kMaxDecodedDigits; ++i, rest /= 16) {
    const auto digit = static_cast<std::size_t>(rest % 16);
    if (digit == 0 || digit > POS_TYPE_LETTERS.size()) return {};
    letters.insert(letters.begin(), POS_TYPE_LETTERS[digit - 1]);
  }
  return rest == 0 ? letters : std::string{};
}

std::uint64_t PosTypeFromLetters(std::string_view letters) {
  if (letters.empty() || letters.size() > MAX_MATERIAL_CLASS_MEN) return 0;
  std::uint64_t code = 0;
  std::size_t last = 0;
  for (const char c : letters) {
    // For an unknown letter find gives npos, and adding 1 wraps it to 0, which the next line
    // refuses. That line also demands non-falling digits: "RR" passes, "PR" does not.
    const std::size_t digit = POS_TYPE_LETTERS.find(c) + 1;
    if (digit == 0 || digit > 10 || digit < last) return 0;
    last = digit;
    code = code * 16 + digit;
  }
  // The first man is White's: a class of Black men alone has no mate.
  return POS_TYPE_LETTERS.find(letters[0]) < 5 ? code * 2 : 0;
}

TFigureCode FigureCodeOfPosTypeLetter(char letter) {
  const std::size_t i = POS_TYPE_LETTERS.find(letter);
  // An unknown letter yields npos and fails the same bound as "X" and "x".
  return i < 10 ? kCodeOfDigit[i] : EMPTY;
}
