#pragma once
// Variants: named lines of moves with comments; one of them, named by the
// interface language, is the main variant. Variants are values. Their text
// forms are in variant_text.h.

#include <string>
#include <vector>

#include "board/move.h"

struct TVariantMove {
  TMove m_Move;
  std::string m_sText;      // as written, long notation without check or mate marks
  std::string m_wsComment;  // empty when none
};

struct TVariant {
  std::string m_wsName;
  std::vector<TVariantMove> m_vMoves;  // White's move first
};
