/*
 * Maps positions to the entries of a mate table and reads or writes those entries. A constructor
 * derives the men from a class code or from an extended type's text; EnableCombinations may then
 * shrink the index of a material class, and as it changes the layout it has to run before an index
 * is taken. GetIndexOfSquares turns a board into an index and SquaresOfIndex undoes this for
 * material classes, so the two and GetEntryCount must agree on each factor. Mate values come from
 * an array, a packed buffer or a file and pass through one conversion from moves to plies.
 */
#include "board/global_register.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "board/board_geometry.h"
#include "board/position_type.h"

namespace {

constexpr std::uint8_t kNoDigit = 255;
// Pieces range over 64 squares, pawns over a2..h7.
constexpr int kPieceSquares = 64;
constexpr int kPawnSquares = 48;
constexpr int kFirstPawnSquare = 8;
// White-king part of the index: files a-d with pawns (4 x 8), the triangle
// a1-d1-d4 without (10).
constexpr int kKingAreaWithPawns = 32;
constexpr int kKingAreaWithoutPawns = 10;

// Man digit - 1 of each figure code (kNoDigit for kings, empty squares and
// codes that are no man).
constexpr std::array<std::uint8_t, 256> MakeDigitOfCode() {
  std::array<std::uint8_t, 256> t{};
  for (auto& d : t) d = kNoDigit;
  // The numbers must follow the order of POS_TYPE_LETTERS, because GetIndexOfSquares compares
  // POS_TYPE_LETTERS[digit] with the class's letter. Both Black pawn codes share 9, so a
  // capture-only pawn gets the index of an ordinary one.
  t[WHITE_QUEEN] = 0, t[WHITE_ROOK] = 1, t[WHITE_BISHOP] = 2, t[WHITE_KNIGHT] = 3, t[WHITE_PAWN] = 4;
  t[BLACK_QUEEN] = 5, t[BLACK_ROOK] = 6, t[BLACK_BISHOP] = 7, t[BLACK_KNIGHT] = 8, t[BLACK_PAWN] = 9;
  t[BLACK_CAPTURE_ONLY_PAWN] = 9;
  return t;
}
constexpr auto kDigitOfCode = MakeDigitOfCode();

// Triangle number of a White-king square (a1 0 .. d4 9), 255 outside.
constexpr std::array<std::uint8_t, 64> MakeTriangleNumbers() {
  std::array<std::uint8_t, 64> t{};
  for (auto& v : t) v = 255;
  const int squares[10] = {A1, B1, C1, D1, B2, C2, D2, C3, D3, D4};
  for (int i = 0; i < 10; ++i) t[squares[i]] = static_cast<std::uint8_t>(i);
  return t;
}
constexpr auto kTriangleNumber = MakeTriangleNumbers();
// Inverse of kTriangleNumber: the order has to match the list in MakeTriangleNumbers, or
// SquaresOfIndex would put the White king on another square than the one indexed.
constexpr int kTriangleSquare[10] = {A1, B1, C1, D1, B2, C2, D2, C3, D3, D4};

// Mirrors in the a1-h8 diagonal by swapping file and rank: b1 = 1 becomes 1 << 3 | 0 = 8, a2.
int Transpose(int s) { return (FileOf(s) << 3) | RankOf(s); }

bool KingsTouch(int a, int b) { return KingDistance(a, b) <= 1; }

}  // namespace

// Records the first position of each man's letter, from which GetIndexOfSquares counts on, so
// equal letters have to stand side by side. The multipliers come last because they read the
// letters and pawn flags.
TGlobalRegister::TGlobalRegister(std::uint64_t code) : m_sLetters(DecodePosTypeLetters(code)), m_nPosType(code) {
  m_bHasX = m_sLetters.find_first_of("Xx") != std::string::npos;
  for (std::size_t i = 0; i < m_sLetters.size(); ++i) {
    const bool pawn = m_sLetters[i] == 'P' || m_sLetters[i] == 'p';
    if (i < 8) m_abPawn[i] = pawn ? 1 : 0;
    m_bHasPawns = m_bHasPawns || pawn;
    const std::size_t digit = POS_TYPE_LETTERS.find(m_sLetters[i]);
    if (digit < 10 && m_aucFirstLetterOfDigit[digit] == kNoDigit)
      m_aucFirstLetterOfDigit[digit] = static_cast<std::uint8_t>(i);
  }
  m_apMappings.resize(m_sLetters.size());
  m_anRunLength.assign(m_sLetters.size(), 0);
  m_anRunCombinations.assign(m_sLetters.size(), 0);
  ComputeIndexMultipliers();
}

namespace {

TFigureCode FigureOfTextLetter(char letter) {
  constexpr std::string_view kLetters = "KQRBNPkqrbnp";
  constexpr TFigureCode kCodes[12] = {WHITE_KING, WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT, WHITE_PAWN,
                                      BLACK_KING, BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT, BLACK_PAWN};
  const std::size_t i = kLetters.find(letter);
  return i < kLetters.size() ? kCodes[i] : EMPTY;
}

}  // namespace

// Keeps a copy of the fixed men for the later comparison and reads the mobile men back out of the
// type text, so the order of that text decides the order of the index digits.
TGlobalRegister::TGlobalRegister(std::uint64_t code, const std::uint8_t* squares, const TPosTypeSquares& fixed)
    : m_nPosType(code) {
  m_bExtended = fixed.m_ucCount != 0;
  for (const std::uint8_t s : fixed) {
    m_setFixed.insert(static_cast<std::int8_t>(s));
    m_aucFixedMen[s] = squares[s];
  }
  m_sLetters = GetExtendedPosTypeText(squares, fixed, false);
  // Numbers the free squares without gaps: with fixed men on g1 and c2 only, h1 = 7 gets 6 and d2
  // = 11 gets 9. The subtraction relies on ascending squares; 255 marks a fixed square for the
  // other methods.
  int below = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (m_setFixed.count(static_cast<std::int8_t>(s)) != 0) {
      m_anSquareNumber[s] = 255;
      ++below;
    } else {
      m_anSquareNumber[s] = static_cast<std::uint8_t>(s - below);
    }
  }
  const auto free = static_cast<std::uint8_t>(64 - m_setFixed.size());
  const std::size_t plus = m_sLetters.find('+');
  for (std::size_t i = 0; i < plus && i < m_sLetters.size(); ++i) {
    const char letter = m_sLetters[i];
    if (m_aMobile.size() < 8) m_abPawn[m_aMobile.size()] = (letter == 'P' || letter == 'p') ? 1 : 0;
    m_bHasPawns = m_bHasPawns || letter == 'P' || letter == 'p';
    TMobileMan man{FigureOfTextLetter(letter), static_cast<std::uint8_t>(i), 255, free};
    // For "p(f7)" the top is 6 * 8 + 5 = 53. The range counts down the file and stops above a
    // fixed square: a fixed man on f3 leaves f7, f6, f5 and f4, a range of 4.
    if (i + 3 < m_sLetters.size() && m_sLetters[i + 1] == '(') {
      const int top = (m_sLetters[i + 3] - '1') * 8 + (m_sLetters[i + 2] - 'a');
      man.m_ucTop = static_cast<std::uint8_t>(top);
      man.m_ucRange = 1;
      for (int t = top - 8; t > 0 && m_anSquareNumber[t] != 255; t -= 8) ++man.m_ucRange;
      i += 4;  // the group "(f7)"
    }
    m_aMobile.push_back(man);
  }
  // The entry count is the product of the ranges; it starts at 0 without mobile men, so that such
  // a type has no entries.
  m_nExtendedEntries = m_aMobile.empty() ? 0 : 1;
  for (const TMobileMan& man : m_aMobile) m_nExtendedEntries *= man.m_ucRange;
  m_apMappings.resize(m_sLetters.size());
  m_anRunLength.assign(m_sLetters.size(), 0);
  m_anRunCombinations.assign(m_sLetters.size(), 0);
}

// Equal letters take equal men in scan order: Black pawns file by file from a, each file from rank
// 7 down to 2, other men by ascending square. The skip count falls only for a matching man that is
// not fixed. Returns 255 when there is no such man.
std::uint8_t TGlobalRegister::GetSquareOfLetter(const std::uint8_t* squares, std::size_t position) const {
  if (position >= m_sLetters.size()) return 255;
  const char letter = m_sLetters[position];
  const TFigureCode code = FigureOfTextLetter(letter);
  // Earlier letters of the same man take the men before.
  int skip = 0;
  for (const TMobileMan& man : m_aMobile)
    if (man.m_ucTextAt < position && m_sLetters[man.m_ucTextAt] == letter) ++skip;
  const auto isFixed = [&](int s) { return m_anSquareNumber[s] == 255; };
  if (code == BLACK_PAWN) {
    for (int f = 0; f < 8; ++f)
      for (int r = 6; r >= 1; --r) {
        const int s = SquareAt(f, r);
        if (IsBlackPawnCode(squares[s]) && !isFixed(s) && skip-- == 0) return static_cast<std::uint8_t>(s);
      }
    return 255;
  }
  for (const int s : board_geometry::kAllSquares)
    if (squares[s] == code && !isFixed(s) && skip-- == 0) return static_cast<std::uint8_t>(s);
  return 255;
}

std::uint64_t TGlobalRegister::GetExtendedIndex(const std::uint8_t* squares) const {
  // The fixed men must be this type's, and no other man may stand beside
  // the mobile ones.
  int men = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (m_anSquareNumber[s] == 255) {
      if (squares[s] != m_aucFixedMen[s]) return GLOBAL_REGISTER_NO_INDEX;
    } else if (squares[s] != EMPTY) {
      ++men;
    }
  }
  // With equal counts, and each letter finding its own man below, no loose man stays unnoticed; a
  // missing or surplus man gives no index.
  if (men != static_cast<int>(m_aMobile.size())) return GLOBAL_REGISTER_NO_INDEX;
  std::uint64_t index = 0;
  for (const TMobileMan& man : m_aMobile) {
    const std::uint8_t s = GetSquareOfLetter(squares, man.m_ucTextAt);
    if (s >= 64) return GLOBAL_REGISTER_NO_INDEX;
    std::uint64_t digit;
    // A pawn's digit is its distance below the top: top f7 = 53 and a pawn on f5 = 37 give 16 / 8
    // = 2.
    if (man.m_ucTop != 255) {
      if (FileOf(s) != FileOf(man.m_ucTop) || s > man.m_ucTop) return GLOBAL_REGISTER_NO_INDEX;
      digit = static_cast<std::uint64_t>((man.m_ucTop - s) / 8);
      if (digit >= man.m_ucRange) return GLOBAL_REGISTER_NO_INDEX;
    } else {
      digit = m_anSquareNumber[s];
    }
    // Mixed radix, first man most significant: with 54 free squares the digits 10 and 3 give 10 *
    // 54 + 3 = 543, and a pawn of range 4 with digit 2 then makes 543 * 4 + 2 = 2174.
    index = index * man.m_ucRange + digit;
  }
  return index;
}

// A square's place in the list equals the digit GetExtendedIndex gives it, so the order must not
// change on one side alone. A man number out of range yields an empty list.
std::vector<std::uint8_t> TGlobalRegister::SquaresOfMobileMan(std::size_t man) const {
  std::vector<std::uint8_t> squares;
  if (man >= m_aMobile.size()) return squares;
  const TMobileMan& m = m_aMobile[man];
  if (m.m_ucTop != 255) {
    for (int k = 0; k < m.m_ucRange; ++k) squares.push_back(static_cast<std::uint8_t>(m.m_ucTop - 8 * k));
    return squares;
  }
  for (const int s : board_geometry::kAllSquares)
    if (m_anSquareNumber[s] != 255) squares.push_back(static_cast<std::uint8_t>(s));
  return squares;
}

// Computes what one step of each man adds to the index, the same weights GetIndexOfSquares reaches
// by repeated multiplication. The slots hold the letters, then the Black king, then the White
// king. For the letters Q, R, P the weights are 1 for the White king, 32 for the Black king, 32 *
// 64 = 2048 for P, 2048 * 48 = 98304 for R and 98304 * 64 = 6291456 for Q.
void TGlobalRegister::ComputeIndexMultipliers() {
  if (IsExtended()) return;
  const int letters = static_cast<int>(m_sLetters.size());
  const int men = letters + 2;
  if (men > 8) return;
  for (int i = 0; i < 8; ++i) m_anMultipliers[i] = 0;
  for (int i = 0; i < men; ++i) m_anMultipliers[i] = 1;
  for (int i = 0; i < men - 1; ++i) m_anMultipliers[i] = m_bHasPawns ? kKingAreaWithPawns : kKingAreaWithoutPawns;
  for (int i = 0; i < men - 2; ++i) m_anMultipliers[i] *= kPieceSquares;
  for (int j = men - 4; j >= 0; --j) {
    if (m_bCombinations && m_sLetters[j + 1] == m_sLetters[j]) {
      // Finds the first letter of the run, where its mapping is kept. The letters before the run
      // are then scaled once by its number of combinations instead of once per man.
      int k = j;
      while (k > 0 && m_sLetters[k - 1] == m_sLetters[j]) --k;
      if (m_apMappings[k]) {
        for (int i = 0; i < k; ++i) m_anMultipliers[i] *= m_apMappings[k]->GetCombinationCount();
        j = k - 1;  // the loop's step takes it to k - 2
        continue;
      }
    }
    for (int i = 0; i <= j; ++i) m_anMultipliers[i] *= m_abPawn[j + 1] ? kPawnSquares : kPieceSquares;
  }
}

// Gives each run of two to five equal letters one combined number, since swapping equal men leaves
// the position the same. Returns whether a run was found.
bool TGlobalRegister::EnableCombinations() {
  const int letters = static_cast<int>(m_sLetters.size());
  m_apMappings.clear();
  m_apMappings.resize(letters);
  m_anRunLength.assign(letters, 0);
  m_anRunCombinations.assign(letters, 0);
  // Classes of at most three men besides the kings keep the plain index.
  if (letters + 2 < 6) return false;
  bool made = false;
  for (int i = 0; i < letters - 1;) {
    int k = 1;
    while (i + k < letters && k < 5 && m_sLetters[i + k] == m_sLetters[i]) ++k;
    if (k < 2) {
      ++i;
      continue;
    }
    // The mapping stands at the run's first letter only and the others stay null; the index
    // methods rely on this to recognise where a run starts.
    m_apMappings[i] = MakeCombinationMapping(k, m_abPawn[i] != 0);
    m_anRunLength[i] = static_cast<std::uint8_t>(k);
    m_anRunCombinations[i] = m_apMappings[i]->GetCombinationCount();
    made = true;
    i += k;
  }
  // The flag must be set before the multipliers are computed anew, as they look at the mappings
  // only when it is on.
  m_bCombinations = made;
  ComputeIndexMultipliers();
  return made;
}

std::uint64_t TGlobalRegister::GetEntryCount() const {
  if (IsExtended()) [[unlikely]]
    return m_nExtendedEntries;
  const int letters = static_cast<int>(m_sLetters.size());
  if (letters == 0) return 0;
  std::uint64_t count = (m_bHasPawns || m_bHasX) ? kKingAreaWithPawns : kKingAreaWithoutPawns;
  // One factor more than there are letters, for the Black king. The letter Q alone without pawns
  // gives 10 * 64 * 64 = 40960 entries.
  for (int i = 0; i < letters + 1; ++i) count *= kPieceSquares;
  if (m_bHasPawns && m_bPawns48)
    for (int i = 0; i < letters; ++i)
      if (m_abPawn[i]) count = count / 4 * 3;
  if (m_bHasX) count /= 8;
  if (m_bCombinations)
    for (int i = 0; i < letters; ++i) {
      if (!m_apMappings[i]) continue;
      // Takes the run's single factors out again before putting its combinations in. This has to
      // follow the pawn step above, which turned each pawn's 64 into 48, so that the division by
      // 48 leaves no remainder.
      const std::uint64_t r = m_abPawn[i] ? kPawnSquares : kPieceSquares;
      for (int k = 0; k < m_anRunLength[i]; ++k) count /= r;
      count *= m_anRunCombinations[i];
    }
  return count;
}

// Counts memory only: a file-backed register takes none, and a packed buffer reports just its
// resident part.
std::uint64_t TGlobalRegister::GetMemorySize() const {
  if (IsFileBacked()) return 0;
  if (IsExtended() || GetMenCount() < 5) return GetEntryCount();
  if (m_nStorage == 2) return m_pPacked != nullptr ? m_pPacked->GetResidentMemorySize() : 0;
  if (m_bBitArray) return BitArrayBytes(GetEntryCount());
  return GetEntryCount() * m_nValueBytes;
}

// Describes the layout of the data, so each flag must reflect the settings the index methods use;
// the 48-square flag is left out for a class without pawns.
std::uint8_t TGlobalRegister::DataFileFlags() const {
  std::uint8_t flags = 0;
  if (m_bHasPawns && m_bPawns48) flags |= PRECALC_FLAG_PAWNS48;
  if (m_bCombinations) flags |= PRECALC_FLAG_COMBINATIONS;
  if (m_nValueBytes == 2) flags |= PRECALC_FLAG_TWO_BYTES;
  return flags;
}

std::uint64_t TGlobalRegister::GetIndexOfSquares(const std::uint8_t* squares) const {
  if (IsExtended()) return GetExtendedIndex(squares);
  const int letters = static_cast<int>(m_sLetters.size());
  if (letters == 0 || m_bHasX || (m_bHasPawns && !m_bPawns48)) return GLOBAL_REGISTER_NO_INDEX;
  // Step 1: the squares of the men, one letter per man, each kind's men in
  // ascending square order.
  std::uint8_t sq[8];
  std::uint8_t seen[10] = {};
  int wk = -1, bk = -1, men = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = squares[s];
    if (c == EMPTY) continue;
    if (c == WHITE_KING) {
      wk = s;
      continue;
    }
    if (c == BLACK_KING) {
      bk = s;
      continue;
    }
    const std::uint8_t digit = kDigitOfCode[c];
    if (digit == kNoDigit || m_aucFirstLetterOfDigit[digit] == kNoDigit) return GLOBAL_REGISTER_NO_INDEX;
    // The next free slot of this kind. A man too many runs past the last letter or onto another
    // kind's letter, and either case gives no index.
    const int at = m_aucFirstLetterOfDigit[digit] + seen[digit]++;
    if (at >= letters || POS_TYPE_LETTERS[digit] != m_sLetters[at]) return GLOBAL_REGISTER_NO_INDEX;
    sq[at] = static_cast<std::uint8_t>(s);
    ++men;
  }
  // Each man took a slot of its own, so equal numbers mean that all of sq is filled.
  if (men != letters || wk < 0 || bk < 0) return GLOBAL_REGISTER_NO_INDEX;

  // Step 2: fold the board so that the White king lands in the canonical area.
  int flip = 0;
  bool transpose = false;
  // XOR with 7 mirrors the files and with 56 the ranks. Pawns allow only the first, since their
  // direction matters. Without pawns a king on g5 = 38 becomes 38 ^ 63 = 25, b4, and as its rank
  // exceeds its file the transposition takes it to d2, triangle number 6.
  if (FileOf(wk) >= 4) flip |= 7;
  if (!m_bHasPawns) {
    if (RankOf(wk) >= 4) flip |= 56;
    const int folded = wk ^ flip;
    transpose = RankOf(folded) > FileOf(folded);
  }
  if (flip != 0 || transpose) {
    const auto fold = [&](int s) { return transpose ? Transpose(s ^ flip) : s ^ flip; };
    wk = fold(wk);
    bk = fold(bk);
    for (int i = 0; i < letters; ++i) sq[i] = static_cast<std::uint8_t>(fold(sq[i]));
    // Folding can reverse the order of equal men, and a run is handed to its mapping in ascending
    // order. Without a mapping the men keep the scan order, so both orders of two equal men are
    // valid indexes.
    if (m_bCombinations)
      for (int i = 0; i < letters; ++i)
        if (m_apMappings[i]) std::sort(sq + i, sq + i + m_anRunLength[i]);
  }

  // Step 3: the men number, first letter most significant.
  std::uint64_t g = 0;
  for (int i = 0; i < letters;) {
    if (m_bCombinations && m_apMappings[i]) {
      if (m_abPawn[i])
        for (int k = 0; k < m_anRunLength[i]; ++k)
          if (sq[i + k] < kFirstPawnSquare || sq[i + k] >= kFirstPawnSquare + kPawnSquares)
            return GLOBAL_REGISTER_NO_INDEX;
      g = g * m_anRunCombinations[i] + m_apMappings[i]->GetIndex(sq + i);
      i += m_anRunLength[i];
      continue;
    }
    if (m_abPawn[i]) {
      // A pawn on the first or eighth rank has no number; a2 counts as 0 and h7 as 47.
      if (sq[i] < kFirstPawnSquare || sq[i] >= kFirstPawnSquare + kPawnSquares) return GLOBAL_REGISTER_NO_INDEX;
      g = g * kPawnSquares + (sq[i] - kFirstPawnSquare);
    } else {
      g = g * kPieceSquares + sq[i];
    }
    ++i;
  }
  // The kings are the least significant part. With a queen on d1 = 3, the Black king on h8 = 63
  // and the White king on a1, the index is (3 * 64 + 63) * 10 + 0 = 2550.
  if (m_bHasPawns)
    return (g * 64 + static_cast<std::uint64_t>(bk)) * kKingAreaWithPawns +
           static_cast<std::uint64_t>(RankOf(wk) * 4 + FileOf(wk));
  return (g * 64 + static_cast<std::uint64_t>(bk)) * kKingAreaWithoutPawns + kTriangleNumber[wk];
}

// Peels the factors off in reverse order, so the kings come first. False means that the index
// stands for no placement; the squares may then be partly filled, and the kings' squares are set
// even when the kings touch.
bool TGlobalRegister::SquaresOfIndex(std::uint64_t index, std::uint8_t* squares, int& whiteKing, int& blackKing) const {
  const int letters = static_cast<int>(m_sLetters.size());
  std::fill(squares, squares + 64, EMPTY);
  if (IsExtended()) return false;
  if (letters == 0 || index >= GetEntryCount() || m_bHasX || (m_bHasPawns && !m_bPawns48)) return false;
  // Step 1: the kings.
  std::uint64_t m;
  if (m_bHasPawns) {
    whiteKing = SquareAt(static_cast<int>(index % 4), static_cast<int>(index / 4 % 8));
    m = index / kKingAreaWithPawns;
  } else {
    // Index 2550 of the class with a single Q gives 2550 % 10 = 0, a1, and leaves 255; then 255 %
    // 64 = 63 is h8, and the remaining 3 puts the queen on d1.
    whiteKing = kTriangleSquare[index % kKingAreaWithoutPawns];
    m = index / kKingAreaWithoutPawns;
  }
  blackKing = static_cast<int>(m % 64);
  m /= 64;
  if (KingsTouch(whiteKing, blackKing)) return false;
  squares[whiteKing] = WHITE_KING;
  squares[blackKing] = BLACK_KING;
  // Step 2: the men, from the last letter back, each on a free square.
  const auto put = [&](int letter, int s) {
    // The index also counts placements with two men on one square; they are refused here.
    if (squares[s] != EMPTY) return false;
    squares[s] = FigureCodeOfPosTypeLetter(m_sLetters[letter]);
    return true;
  };
  for (int i = letters - 1; i >= 0;) {
    // Walks back from the run's last letter to the one that holds the mapping, because the whole
    // run was stored as a single number.
    int start = i;
    if (m_bCombinations)
      while (start > 0 && m_sLetters[start - 1] == m_sLetters[i] && !m_apMappings[start]) --start;
    if (m_bCombinations && m_apMappings[start]) {
      const std::uint64_t c = m_anRunCombinations[start];
      const std::uint8_t* set = m_apMappings[start]->GetSet(m % c);
      m /= c;
      // The mapping's pawn squares count from a2, so 8 is added to get board squares.
      const int offset = m_abPawn[start] ? kFirstPawnSquare : 0;
      for (int k = 0; k < m_anRunLength[start]; ++k)
        if (!put(start + k, set[k] + offset)) return false;
      i = start - 1;
      continue;
    }
    int s;
    if (m_abPawn[i]) {
      s = static_cast<int>(m % kPawnSquares) + kFirstPawnSquare;
      m /= kPawnSquares;
    } else {
      s = static_cast<int>(m % kPieceSquares);
      m /= kPieceSquares;
    }
    if (!put(i, s)) return false;
    --i;
  }
  return true;
}

namespace {

// Plies of a stored value: 0 no mate, v a mate in v moves (2v - 1 plies);
// 255 in one-byte data, and two-byte values that no ply count can hold,
// are no data.
std::uint16_t PliesOfStored(std::uint32_t v, std::uint8_t valueBytes) {
  if (valueBytes == 1 && v == GLOBAL_REGISTER_NO_DATA) return GLOBAL_REGISTER_NO_ENTRY;
  if (valueBytes == 2 && v > 0x7FFF) return GLOBAL_REGISTER_NO_ENTRY;
  // A stored 3 gives 5 plies; the largest two-byte value let through, 0x7FFF, gives 65533 and
  // still fits the 16-bit result.
  return v == 0 ? 0 : static_cast<std::uint16_t>(2 * v - 1);
}

// The stored value of an index read from an open file; false when it
// cannot be read. Positional reads share no file position, so concurrent
// readers need no lock.
bool ReadStoredValue(std::FILE* file, std::uint64_t index, std::uint8_t valueBytes, std::uint32_t& v) {
  std::uint8_t bytes[2] = {};
  // The values start at the file's first byte without a header, the low byte of a two-byte value
  // first, as SetMateByIndex writes them to the array.
  const auto offset = static_cast<off_t>(index * valueBytes);
  if (::pread(fileno(file), bytes, valueBytes, offset) != static_cast<ssize_t>(valueBytes)) return false;
  v = bytes[0] | (valueBytes == 2 ? static_cast<std::uint32_t>(bytes[1]) << 8 : 0);
  return true;
}

}  // namespace

// The register owns both files and closes them here, so nobody else may close them.
TGlobalRegister::~TGlobalRegister() {
  if (m_pDiskFile != nullptr) std::fclose(m_pDiskFile);
  if (m_pDetailsFile != nullptr) std::fclose(m_pDetailsFile);
}

std::uint16_t TGlobalRegister::GetMateAtIndex(std::uint64_t index) const {
  // Index 0 of a material class (both kings on a1) holds the data file's
  // flags, no value; an extended type has no flags byte.
  if (index == 0 && !IsExtended()) return GLOBAL_REGISTER_NO_ENTRY;
  // The search's usual case first, without the other stores' frames. The
  // array holds the entry count's values (the loaders see to it), so its
  // size bounds the index: a short array's missing tail is no data.
  if (m_nStorage == 0 && !m_bBitArray && m_pDiskFile == nullptr) {
    // Testing the bare index first keeps the multiplication below from wrapping for a huge one.
    if (index >= m_aData.size()) return GLOBAL_REGISTER_NO_ENTRY;
    const std::size_t at = static_cast<std::size_t>(index) * m_nValueBytes;
    if (at + m_nValueBytes > m_aData.size()) return GLOBAL_REGISTER_NO_ENTRY;
    std::uint32_t v = m_aData[at];
    if (m_nValueBytes == 2) v |= static_cast<std::uint32_t>(m_aData[at + 1]) << 8;
    return PliesOfStored(v, m_nValueBytes);
  }
  return GetMateFromOtherStore(index);
}

std::uint16_t TGlobalRegister::GetMateFromOtherStore(std::uint64_t index) const {
  if (index >= GetEntryCount()) return GLOBAL_REGISTER_NO_ENTRY;
  std::uint32_t v = 0;
  if (IsFileBacked() || m_bBitArray) {
    // A bit array has room for two marks per index but not for a mate length, so its values are
    // read from the details file. Without an open file there is no entry.
    std::FILE* file = IsFileBacked() ? m_pDiskFile : m_pDetailsFile;
    if (file == nullptr || !ReadStoredValue(file, index, m_nValueBytes, v)) return GLOBAL_REGISTER_NO_ENTRY;
    return PliesOfStored(v, m_nValueBytes);
  }
  if (m_nStorage != 2 || m_pPacked == nullptr) return GLOBAL_REGISTER_NO_ENTRY;
  // The buffer's all-ones value (its answer for a block it cannot read) is
  // no data in either element size.
  v = m_pPacked->Get(index, false);
  if (m_pPacked->GetElementSize() == 2 && v > 0x7FFF) return GLOBAL_REGISTER_NO_ENTRY;
  // Decodes by the buffer's own element size rather than by m_nValueBytes.
  return PliesOfStored(v, static_cast<std::uint8_t>(m_pPacked->GetElementSize()));
}

std::uint8_t TGlobalRegister::GetBitMarks(std::uint64_t index) const {
  if (!m_bBitArray || index / 4 >= m_aData.size()) return 0;
  const std::uint8_t byte =
      std::atomic_ref<const std::uint8_t>(m_aData[static_cast<std::size_t>(index / 4)]).load(std::memory_order_relaxed);
  // Two bits per index, lowest first: index 6 lies in byte 1, shifted by 4. The relaxed load
  // orders no other memory, so passes that depend on each other need their own synchronisation.
  return static_cast<std::uint8_t>((byte >> (2 * (index % 4))) & 3);
}

// Takes the stored form, not plies: a mate in 3 is passed as 3 and read back as 5 plies. For a bit
// array the value is a set of marks that are added to those present, so a mark cannot be cleared
// here.
void TGlobalRegister::SetMateByIndex(std::uint64_t index, std::uint16_t value) {
  if (m_bBitArray) {
    if (index / 4 >= m_aData.size()) return;
    // Four indexes share a byte, and workers of a pass own different ones.
    std::atomic_ref<std::uint8_t>(m_aData[static_cast<std::size_t>(index / 4)])
        .fetch_or(static_cast<std::uint8_t>((value & 3) << (2 * (index % 4))), std::memory_order_relaxed);
    return;
  }
  if (m_nStorage == 2 && m_pPacked != nullptr) {
    // The failure is thrown as a std::string, so a handler for std::exception does not catch it.
    if (!m_pPacked->Update(index, value))
      throw std::string(
          "Error (no mem.) in call to CRandomAccessPackedBufferBase::Update in TGlobalRegister::SetMateByIndex()");
    return;
  }
  const std::size_t at = static_cast<std::size_t>(index) * m_nValueBytes;
  // An index outside the array is dropped without a report. One-byte data keeps only the low eight
  // bits of the value.
  if (at + m_nValueBytes > m_aData.size()) return;
  m_aData[at] = static_cast<std::uint8_t>(value);
  if (m_nValueBytes == 2) m_aData[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
