#pragma once
// Sort indications as text: one indication ("~3.Nb1-c3+", "e4", "Nb1:c3",
// "Nb1>c3", "0-0"), a list of them separated by commas or else semicolons,
// and the operations that fill a set. Messages are English, and Polish under
// the Polish interface where the text says so.

#include <cstdint>
#include <string>
#include <string_view>

#include "problem/sort_indications.h"

// One indication. Throws TTextError "Invalid description of SortIndication"
// (empty), "Invalid description of SortIndication: " + text, "Move
// description too long (note that moves should be separated with a comma or
// semicolon)", or "Unknown figure letter: " + letter. Squares outside a-h /
// 1-8 are refused as invalid descriptions.
void ParseSortIndication(TSortIndication& indication, std::string_view text);

// Its text; reads back to the same indication ("0-0" is written e1>g1).
std::string SortIndicationToText(const TSortIndication& indication);

// Replaces the numbered content of the set by the indications of the list
// (split at ',' when it holds one, else at ';'; empty pieces fail). On any
// failure the set is left exactly as it was and the exception passes on.
void ParseSortIndications(TSortIndications& set, std::string_view text);

// All texts by ascending move number, then in insertion order, joined "; ".
std::string JoinSortIndications(const TSortIndications& set);

// Appends the indication under its move number; keeps the unnumbered flag
// and the letter maximum of attached texts.
void AddSortIndication(TSortIndications& set, const TSortIndication& indication);

// White's moves of the variant, last first, as unnumbered indications whose
// source is the set's own copy of the variant.
void AddSortIndicationsFromVariant(TSortIndications& set, const TVariant& variant);

// Copies the indications, the variants they came from and both bytes; the
// copies' sources point into the destination's own variants.
void AssignSortIndications(TSortIndications& set, const TSortIndications& other);

inline std::uint8_t HasUnnumberedSortIndications(const TSortIndications& set) { return set.m_bUnnumbered; }
inline std::uint8_t MaxSortIndicationLetters(const TSortIndications& set) { return set.m_ucLetterMaximum; }

// Field by field, a source variant by its contents.
bool SortIndicationsEqual(const TSortIndication& a, const TSortIndication& b);
// The sets hold equal indications under the same move numbers.
bool SortIndicationsEqual(const TSortIndications& a, const TSortIndications& b);
// Different move-number entries, vector lengths or indications.
bool SortIndicationSetsDiffer(const TSortIndications& a, const TSortIndications& b);
// Compared with the edit copy of the shown problem (none: an empty set).
bool SortIndicationsDiffer(const TSortIndications& set);
