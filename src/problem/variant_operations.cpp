/*
 * Compares variants move by move, either by parsed moves or by stored texts, and mirrors them left
 * to right in place. Mirroring changes a move's text and squares together, so the two still
 * describe the same move afterwards.
 */
#include "problem/variant_operations.h"

namespace {

// Keeps the rank in the upper bits and flips the file in the lowest three: 12 becomes 8 | (7 - 4)
// = 11. Values above 63 are no squares and come back unchanged.
std::uint8_t MirrorSquare(std::uint8_t square) {
  if (square > 63) return square;
  return static_cast<std::uint8_t>((square & ~7) | (7 - (square & 7)));
}

}  // namespace

bool VariantsEqual(const TVariant& a, const TVariant& b) {
  if (a.m_wsName != b.m_wsName || a.m_vMoves.size() != b.m_vMoves.size()) return false;
  for (std::size_t i = 0; i < a.m_vMoves.size(); ++i) {
    const TVariantMove& x = a.m_vMoves[i];
    const TVariantMove& y = b.m_vMoves[i];
    if (!MovesEqual(x.m_Move, y.m_Move) || x.m_wsComment != y.m_wsComment) return false;
  }
  return true;
}

bool VariantTextsEqual(const TVariant& a, const TVariant& b, bool compareNames) {
  if (compareNames && a.m_wsName != b.m_wsName) return false;
  if (a.m_vMoves.size() != b.m_vMoves.size()) return false;
  for (std::size_t i = 0; i < a.m_vMoves.size(); ++i) {
    const TVariantMove& x = a.m_vMoves[i];
    const TVariantMove& y = b.m_vMoves[i];
    if (x.m_sText != y.m_sText || x.m_wsComment != y.m_wsComment) return false;
  }
  return true;
}

bool MirrorVariant(TVariant& variant) {
  auto& moves = variant.m_vMoves;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    TVariantMove& move = moves[i];
    // Moves before the castling are already mirrored and stay, so the shortened variant is
    // consistent.
    if (!move.m_sText.empty() && move.m_sText[0] == '0') {
      moves.erase(moves.begin() + static_cast<std::ptrdiff_t>(i), moves.end());
      return false;
    }
    for (char& c : move.m_sText)
      if (c >= 'a' && c <= 'h') c = static_cast<char>('a' + ('h' - c));
    move.m_Move.m_ucFrom = MirrorSquare(move.m_Move.m_ucFrom);
    move.m_Move.m_ucTo = MirrorSquare(move.m_Move.m_ucTo);
  }
  return true;
}

bool MirrorAllVariants(std::map<std::string, TVariant>& variants) {
  bool complete = true;
  // MirrorVariant stands left of && so that it still runs after an earlier variant was cut; the
  // other way round, the rest would stay unmirrored.
  for (auto& entry : variants) complete = MirrorVariant(entry.second) && complete;
  return complete;
}
