/*
 * Turns move hints into text and back, and keeps them in sets grouped by move number.
 * ParseSortIndication strips one text from both ends until nothing is left, and
 * SortIndicationToText writes the parts in the order the parser expects. Lists and variants both
 * go through that parser and then AddSortIndication, which keeps the set's flag and letter maximum
 * up to date. An indication taken from a variant points at the copy held in its own set, so
 * copying a set has to re-point it, and comparing sets goes by the variants' contents.
 */
#include "problem/sort_indication_text.h"

#include <cctype>
#include <iterator>
#include <utility>
#include <vector>

#include "board/text_error.h"
#include "board/text_helpers.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/problem_relocalisation.h"
#include "problem/text_utilities.h"
#include "problem/variant_operations.h"

namespace {

constexpr const char* TOO_LONG =
    "Move description too long (note that moves should be separated with a comma or semicolon)";

// Plain ASCII ranges, so the result does not depend on the locale and a byte of a multi-byte
// character is not a letter.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void ThrowInvalid() {
  throw TTextError(g_LanguageId.load(std::memory_order_relaxed) == LANGUAGE_POLISH
                       ? "Niepoprawny opis SortIndication"
                       : "Invalid description of SortIndication");
}

[[noreturn]] void ThrowInvalid(std::string_view text) {
  throw TTextError(std::string(g_LanguageId.load(std::memory_order_relaxed) == LANGUAGE_POLISH
                                   ? "Niepoprawny opis SortIndication: "
                                   : "Invalid description of SortIndication: ") +
                   QuotedInput(text));
}

// A file letter a-h in either case and a rank digit 1-8, or -1.
int SquareOf(char file, char rank) {
  // Squares count from a1 = 0 along the ranks: e4 is 3 * 8 + 4 = 28. The cast to unsigned char is
  // needed because tolower is undefined for other negative values.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(file)));
  if (lower < 'a' || lower > 'h' || rank < '1' || rank > '8') return -1;
  return (rank - '1') * 8 + (lower - 'a');
}

// The inverse of SquareOf: 28 & 7 = 4 gives 'e' and 28 >> 3 = 3 gives '4'. The square must be
// below 64, which the callers check.
void AppendSquare(std::string& text, std::uint8_t square) {
  text += static_cast<char>('a' + (square & 7));
  text += static_cast<char>('1' + (square >> 3));
}

// Re-points the sources of the copied indications at the copied variants.
void RepointSources(TSortIndications& copy, const TSortIndications& original) {
  for (auto& entry : copy.m_mapByMoveNumber) {
    for (TSortIndication& indication : entry.second) {
      if (!indication.m_pSourceVariant) continue;
      auto source = original.m_lVariants.begin();
      auto target = copy.m_lVariants.begin();
      // Both lists are walked in step, so the copy must hold the same variants in the same order.
      // The match is by address, not by contents; a source outside the original's list becomes
      // null.
      while (source != original.m_lVariants.end() && &*source != indication.m_pSourceVariant) {
        ++source;
        ++target;
      }
      indication.m_pSourceVariant = source == original.m_lVariants.end() ? nullptr : &*target;
    }
  }
}

}  // namespace

void ParseSortIndication(TSortIndication& indication, std::string_view input) {
  // Step 1: trim; an empty text is no indication
  if (input.empty()) ThrowInvalid();
  // An own copy, because the view over it shrinks with each step while the error messages quote
  // the whole text. For "~3.Nb1-c3+" the steps give one check, the tilde, number 3, the knight,
  // from 1, capture 255 and to 18.
  const std::string whole = TrimSpaces(input);
  std::string_view text = whole;
  indication = TSortIndication{};
  // Step 2: the check marks and the star at the end
  if (text.ends_with("++")) {
    indication.m_ucChecks = 2;
    text.remove_suffix(2);
  } else if (text.ends_with("+")) {
    indication.m_ucChecks = 1;
    text.remove_suffix(1);
  }
  // The star stands before the check marks, as in "e4*+". In "e4+*" the plus would be left over
  // and refused at the end.
  if (text.ends_with("*")) {
    indication.m_bStar = 1;
    text.remove_suffix(1);
  }
  // Step 3: a leading "~"
  if (text.starts_with("~")) {
    indication.m_bTilde = 1;
    text.remove_prefix(1);
  }
  // Step 4: the move number before a dot, negative or capped
  const std::size_t dot = text.find('.');
  if (dot != std::string_view::npos) {
    std::string_view number = text.substr(0, dot);
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    bool negative = false;
    if (!number.empty() && (number.front() == '-' || number.front() == '+')) {
      negative = number.front() == '-';
      number.remove_prefix(1);
    }
    std::int64_t value = 0;
    // Reading stops at the first character that is not a digit, and a prefix without digits gives
    // 0, which means unnumbered. The cap inside the loop keeps a long number from overflowing and
    // fits the 16-bit field.
    for (const char c : number) {
      if (!IsDigit(c)) break;
      value = value * 10 + (c - '0');
      if (value > 32767) value = 32767;
    }
    indication.m_shMoveNumber = static_cast<std::int16_t>(negative ? -value : value);
    text.remove_prefix(dot + 1);
  }
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // Step 5: a piece letter not followed by a rank
  if (!text.empty() && IsLetter(text[0]) && (text.size() < 2 || !IsDigit(text[1]))) {
    indication.m_ucFigure = static_cast<std::uint8_t>(FigureTypeFromLetter(text[0]) | 0x40);
    text.remove_prefix(1);
  }
  // Step 6: castling
  if (!text.empty() && text[0] == '0') {
    // Castling is stored as White's king move without capture, from e1 (4) to c1 (2) or g1 (6).
    // Check marks are already gone, so "0-0+" passes, but other trailing text does not match.
    indication.m_ucCapture = 0;
    indication.m_ucFrom = 4;
    if (text == "0-0-0")
      indication.m_ucTo = 2;
    else if (text == "0-0")
      indication.m_ucTo = 6;
    else
      ThrowInvalid(whole);
    return;
  }
  // Step 7: the from-square, the capture sign, the to-square and a promotion letter; nothing may follow
  if (text.size() >= 2 && IsLetter(text[0]) && text.find_first_of(":>-") != std::string_view::npos) {
    const int from = SquareOf(text[0], text[1]);
    if (from < 0) ThrowInvalid(whole);
    indication.m_ucFrom = static_cast<std::uint8_t>(from);
    text.remove_prefix(2);
  } else {
    indication.m_ucFrom = 255;
  }
  if (!text.empty() && text[0] == ':') {
    indication.m_ucCapture = 1;
    text.remove_prefix(1);
  } else if (!text.empty() && text[0] == '>') {
    indication.m_ucCapture = 0;
    text.remove_prefix(1);
  } else {
    // 255 leaves open whether the move captures; a dash or no sign at all both mean this, while
    // ":" demands a capture and ">" rules one out.
    indication.m_ucCapture = 255;
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  }
  if (text.size() < 2 || !IsLetter(text[0])) ThrowInvalid(whole);
  const int to = SquareOf(text[0], text[1]);
  if (to < 0) ThrowInvalid(whole);
  indication.m_ucTo = static_cast<std::uint8_t>(to);
  text.remove_prefix(2);
  if (!text.empty() && IsLetter(text[0])) {
    indication.m_ucPromotion = FigureTypeFromLetter(text[0]);
    text.remove_prefix(1);
  }
  // Text left here is usually a second move without a separator: "e4 e5" stops after e4 with " e5"
  // remaining.
  if (!text.empty()) throw TTextError(TOO_LONG);
}

std::string SortIndicationToText(const TSortIndication& indication) {
  std::string text;
  if (indication.m_bTilde) text += '~';
  if (indication.m_shMoveNumber != 0) text += std::to_string(indication.m_shMoveNumber) + ".";
  if (indication.m_ucFigure != 0) {
    const std::uint8_t kind = indication.m_ucFigure & 0x1f;
    if (indication.m_ucFigure == 0x42)
      text += 'p';
    else if (kind == 2)
      text += ' ';
    else
      text += KindLetter(KindLettersWithPawn, kind);
  }
  if (indication.m_ucFrom < 64) AppendSquare(text, indication.m_ucFrom);
  if (indication.m_ucCapture == 1)
    text += ':';
  else if (indication.m_ucCapture == 0)
    text += '>';
  else if (indication.m_ucFrom != 255)
    text += '-';
  if (indication.m_ucTo < 64) AppendSquare(text, indication.m_ucTo);
  // A promotion to a pawn or king is written by its letter, so that the
  // text reads back to what was read.
  if (indication.m_ucPromotion != 0) text += KindLetter(KindLettersWithPawn, indication.m_ucPromotion);
  // The star is written too: a saved collection keeps what it read.
  if (indication.m_bStar) text += '*';
  for (int i = 0; i < indication.m_ucChecks && i < 2; ++i) text += '+';
  return text;
}

void AddSortIndication(TSortIndications& set, const TSortIndication& indication) {
  // The flag is only ever raised here and the letter maximum only grows; adding does not lower
  // either.
  if (indication.m_shMoveNumber == 0) set.m_bUnnumbered = 1;
  if (!indication.m_sAttachedText.empty()) {
    int letters = 0;
    for (const char c : indication.m_sAttachedText) letters += std::isalpha(static_cast<unsigned char>(c)) ? 1 : 0;
    if (letters > 255) letters = 255;
    if (letters > set.m_ucLetterMaximum) set.m_ucLetterMaximum = static_cast<std::uint8_t>(letters);
  }
  set.m_mapByMoveNumber[indication.m_shMoveNumber].push_back(indication);
}

void ParseSortIndications(TSortIndications& set, std::string_view input) {
  // Step 1: save the indications for a failure to restore. The variant copies are not touched, so the saved
  // indications' sources stay valid.
  auto saved = set.m_mapByMoveNumber;
  const std::uint8_t savedUnnumbered = set.m_bUnnumbered;
  const std::uint8_t savedLetters = set.m_ucLetterMaximum;
  set.m_mapByMoveNumber.clear();
  try {
    // Step 2: the indications, separated by commas or else by semicolons
    const std::string text = TrimSpaces(input);
    // An empty text is no failure: the move-number map has just been cleared and stays empty.
    if (text.empty()) return;
    std::vector<std::string> pieces;
    // One comma makes the comma the sole separator, so "e4,d4;c4" fails on the piece "d4;c4".
    SplitText(text, text.find(',') != std::string::npos ? ',' : ';', pieces);
    for (const std::string& piece : pieces) {
      TSortIndication indication;
      ParseSortIndication(indication, TrimSpaces(piece));
      indication.m_bFromText = 1;
      indication.m_pSourceVariant = nullptr;
      indication.m_sAttachedText.clear();
      AddSortIndication(set, indication);
    }
  } catch (...) {
    // Step 3: a failure restores what was there
    set.m_mapByMoveNumber = std::move(saved);
    set.m_bUnnumbered = savedUnnumbered;
    set.m_ucLetterMaximum = savedLetters;
    throw;
  }
}

std::string JoinSortIndications(const TSortIndications& set) {
  std::string text;
  for (const auto& entry : set.m_mapByMoveNumber) {
    for (const TSortIndication& indication : entry.second) {
      // The parser accepts this form again: it splits at the semicolon, since the texts hold no
      // comma, and trims the space.
      if (!text.empty()) text += "; ";
      text += SortIndicationToText(indication);
    }
  }
  return text;
}

void AddSortIndicationsFromVariant(TSortIndications& set, const TVariant& variant) {
  // Step 1: keep the variant once
  const TVariant* stored = nullptr;
  // An equal variant is reused, but its indications are still appended again. The indications
  // point at the set's copy because the caller's variant may be a local that soon ends; the stored
  // variants must therefore keep their addresses.
  for (const TVariant& existing : set.m_lVariants)
    if (VariantsEqual(existing, variant)) stored = &existing;
  if (!stored) stored = &set.m_lVariants.emplace_back(variant);
  // Step 2: each White move of the stored variant, last first, becomes an indication
  const std::size_t count = stored->m_vMoves.size();
  for (std::size_t k = count; k-- > 0;) {
    // White's moves have the even indexes, so five moves are taken as 4, 2, 0. A variant without
    // moves adds nothing.
    if (k % 2 != 0) continue;
    TSortIndication indication;
    ParseSortIndication(indication, stored->m_vMoves[k].m_sText);
    indication.m_pSourceVariant = stored;
    indication.m_bFromText = 0;
    AddSortIndication(set, indication);
  }
}

TSortIndications::TSortIndications(const TSortIndications& other)
    : m_mapByMoveNumber(other.m_mapByMoveNumber),
      m_lVariants(other.m_lVariants),
      m_bUnnumbered(other.m_bUnnumbered),
      m_ucLetterMaximum(other.m_ucLetterMaximum) {
  // The member copies still point into the other set's variants, and would dangle once that set is
  // gone.
  RepointSources(*this, other);
}

TSortIndications& TSortIndications::operator=(const TSortIndications& other) {
  // The temporary selects the move assignment; without one this line would call itself for ever.
  // The full copy is made first, so a failure while copying leaves this set unchanged.
  if (this != &other) *this = TSortIndications(other);
  return *this;
}

void AssignSortIndications(TSortIndications& set, const TSortIndications& other) { set = other; }

bool SortIndicationsEqual(const TSortIndication& a, const TSortIndication& b) {
  // Equal pointers, both null included, settle it at once. Otherwise both must be set and hold
  // equal variants, which lets indications of two different sets compare equal.
  const bool sourcesEqual =
      a.m_pSourceVariant == b.m_pSourceVariant ||
      (a.m_pSourceVariant && b.m_pSourceVariant && VariantsEqual(*a.m_pSourceVariant, *b.m_pSourceVariant));
  return a.m_ucFigure == b.m_ucFigure && a.m_ucFrom == b.m_ucFrom && a.m_ucTo == b.m_ucTo &&
         a.m_ucCapture == b.m_ucCapture && a.m_ucChecks == b.m_ucChecks && a.m_ucPromotion == b.m_ucPromotion &&
         a.m_shMoveNumber == b.m_shMoveNumber && a.m_bTilde == b.m_bTilde && a.m_bStar == b.m_bStar && sourcesEqual &&
         a.m_bFromText == b.m_bFromText && a.m_sAttachedText == b.m_sAttachedText;
}

bool SortIndicationsEqual(const TSortIndications& a, const TSortIndications& b) {
  return !SortIndicationSetsDiffer(a, b);
}

bool SortIndicationSetsDiffer(const TSortIndications& a, const TSortIndications& b) {
  // The equal sizes let both iterators advance together without a second end test. Order within a
  // move number counts, whereas the flag, the letter maximum and variants no indication points at
  // are not compared.
  if (a.m_mapByMoveNumber.size() != b.m_mapByMoveNumber.size()) return true;
  auto i = a.m_mapByMoveNumber.begin();
  auto j = b.m_mapByMoveNumber.begin();
  for (; i != a.m_mapByMoveNumber.end(); ++i, ++j) {
    if (i->first != j->first || i->second.size() != j->second.size()) return true;
    for (std::size_t k = 0; k < i->second.size(); ++k)
      if (!SortIndicationsEqual(i->second[k], j->second[k])) return true;
  }
  return false;
}

bool SortIndicationsDiffer(const TSortIndications& set) {
  const TSortIndications* editCopy = GetEditCopy().m_pSortIndications;
  // Stands in when there is no edit copy, so a set without indications then counts as unchanged.
  static const TSortIndications empty;
  return SortIndicationSetsDiffer(set, editCopy ? *editCopy : empty);
}
