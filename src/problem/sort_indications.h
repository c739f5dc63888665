#pragma once
// Sort indications: short move patterns that steer the ordering of White's
// moves. Their text forms and the operations that fill a set are in
// sort_indication_text.h.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "problem/variant.h"

struct TSortIndication {
  std::uint8_t m_ucFigure = 0;  // White figure code of the moving man, 0 any man
  std::uint8_t m_ucFrom = 255;  // 255 when not given
  std::uint8_t m_ucTo = 0;
  std::uint8_t m_ucCapture = 255;              // 1 must capture, 0 must not, 255 either
  std::uint8_t m_ucChecks = 0;                 // 0, 1 ("+") or 2 ("++")
  std::uint8_t m_ucPromotion = 0;              // figure kind, 0 none
  std::int16_t m_shMoveNumber = 0;             // 0 any move
  std::uint8_t m_bTilde = 0;                   // the text began with "~"
  std::uint8_t m_bStar = 0;                    // the text ended with "*"
  const TVariant* m_pSourceVariant = nullptr;  // owned by the set's variant copies
  std::uint8_t m_bFromText = 1;                // 1 read from text, 0 taken from a variant
  std::string m_sAttachedText;
};

struct TSortIndications {
  TSortIndications() = default;
  // A copy's indications point at the copy's own variants, never at the
  // source's, which may die first.
  TSortIndications(const TSortIndications& other);
  TSortIndications& operator=(const TSortIndications& other);
  // Moving keeps the variants where they are, and so the pointers valid.
  TSortIndications(TSortIndications&&) noexcept = default;
  TSortIndications& operator=(TSortIndications&&) noexcept = default;

  std::map<std::int16_t, std::vector<TSortIndication>> m_mapByMoveNumber;
  // The variants indications were taken from; a list, so that the indications'
  // pointers stay valid while it grows.
  std::list<TVariant> m_lVariants;
  std::uint8_t m_bUnnumbered = 0;      // some indication has move number 0
  std::uint8_t m_ucLetterMaximum = 0;  // most letters in any attached text
};
