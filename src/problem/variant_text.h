#pragma once
// Variants as text: the reader of the file and clipboard form
// ("{name} e2-e4 e7-e5[a comment]"), the writer of that form and of the
// numbered form with check and mate marks, and the blocks of variants and
// tags that problem texts carry.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/chessboard.h"
#include "problem/variant.h"

struct TChessProblem;

// The main variant's name by language id: Polish "Wariant główny", English
// "Main variant", Ukrainian "Основний варіант".
extern const char* const MainVariantNames[3];
// The name of the current interface language.
std::string MainVariantName();
// True for any of the three names.
bool IsMainVariantName(const std::string& name);

// One move of a variant text at the cursor: characters up to the first
// ASCII letter or digit (or line feed) are skipped; false at the end or at a
// line feed. The move text runs up to the first space or '['; a '[' right
// after it opens a comment that runs to the next ']' (or the end), and the
// cursor moves past it; else the comment is empty and the cursor stays on
// the space (or the end).
bool ParseVariantToken(std::string_view text, std::size_t& cursor, std::string& moveText, std::string& comment);

// A whole variant text. The name is what stands between '{' and a later '}'
// (moves are read after it), else empty. With translate, any main-variant
// name becomes the current language's. Move texts lose trailing '+' and 'x'
// marks and are read by String2Move, White on the first, third, ... move.
// The variant is filled only when every move was read; String2Move's
// exceptions pass on.
void ParseVariantText(TVariant& variant, std::string_view text, bool translateMainVariant);

// Name modes of VariantToText.
inline constexpr int VARIANT_NAME_UNCHANGED = 0;
inline constexpr int VARIANT_NAME_MAIN_IN_ENGLISH = 1;  // any other value but 0x80 bits does the same
inline constexpr int VARIANT_NAME_NONE = 0x80;          // no "{name}" header

// The text of a variant. comments: "[...]" after each commented move
// ("(...)" in the numbered form). numbered: "1.e2-e4 e7-e5 2...." with
// "k. ..." before a Black move after a commented White move. With a
// comparison variant, only moves that differ from both comparison variants
// at their index are written. With a start board the moves are played on it
// and marked: "x" for mate (with the mate quality), "++" double check, "+"
// check, "=" a White move that stalemates; with computedNotation the short
// notation of each move is written instead of the stored text.
std::string VariantToText(const TVariant& variant, bool comments, int nameMode, bool numbered, const TVariant* compareA,
                          const TVariant* compareB, TChessboard* startBoard, bool computedNotation);

// Prefixes "k. " to White's move texts (k from 1); a text that already
// starts with a digit other than '0' stays and k does not advance.
void NumberWhiteMoves(std::vector<TVariantMove>& moves);

// The file form of a variant: "{name}" and each move with a leading blank,
// comments in square brackets when asked for; a main variant's name in
// English with nameMode 1.
std::string VariantFileText(const TVariant& variant, bool comments, int nameMode);

// "" without variants; else "//!VARIANTS\n", "//!" + text + "\n" per variant
// in map order (comments included), "//!ENDVARIANTS\n".
std::string WriteVariantsBlock(const std::map<std::string, TVariant>& variants, int nameMode);

// "" without tags; else "//#TAGS\n" and "//#" + tag + "\n" per tag.
std::string WriteTagsLine(const TChessProblem* problem);

// The comment of move a - b (as a signed 16-bit index) when there is such a
// move, else the empty text.
std::string GetVariantMoveComment(const TVariant& variant, int a, int b);

inline std::vector<TVariantMove>* GetVariantMoves(TVariant& variant) { return &variant.m_vMoves; }
