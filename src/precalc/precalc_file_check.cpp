/*
 * Walks through the material classes by size, asks the loader for each one's data and gathers the
 * classes that have none. NextMaterialCombination supplies the strings, and
 * IsMaterialWithoutPrecalcData keeps classes that need no file off the lists. The strings name the
 * men without the two kings.
 */
#include "precalc/precalc_file_check.h"

#include <set>

#include "board/position_type.h"
#include "precalc/precalc_loader.h"

namespace {

constexpr std::string_view kWithoutPawns = "QRBNqrbn";
constexpr std::string_view kWithPawns = "QRBNPqrbnp";
constexpr int kFewestMen = 3;

bool IsBlackPiece(char c) { return c == 'q' || c == 'r' || c == 'b' || c == 'n'; }

}  // namespace

bool IsMaterialWithoutPrecalcData(const std::string& letters) {
  static const std::set<std::string> kNone = {"B",  "N",  "NN", "Nq", "Nr",  "Nb",  "Nn",  "Bq",
                                              "Br", "Bb", "Bn", "Bp", "NNq", "NNr", "Bqp", "Brp"};
  if (kNone.count(letters) != 0) return true;
  // Letters run in class order, so a Black piece in second place means the third man is Black too:
  // a lone N or B against two men, as in "Nqr". A pawn in second place does not match, so "Bpp" is
  // still expected to have data.
  return letters.size() == 3 && (letters[0] == 'N' || letters[0] == 'B') && IsBlackPiece(letters[1]);
}

bool NextMaterialCombination(std::string& letters, bool pawns) {
  const std::string_view order = pawns ? kWithPawns : kWithoutPawns;
  // Works like an odometer: the rightmost letter that can advance does so, and all letters after
  // it take the same value, which keeps the string non-decreasing. Without pawns "QQ" gives "QR",
  // "Qn" gives "RR", and "Nn" ends the walk because N would become q.
  for (std::size_t i = letters.size(); i-- > 0;) {
    const std::size_t at = order.find(letters[i]);
    if (at == std::string_view::npos || at + 1 >= order.size()) continue;
    const char next = order[at + 1];
    // The first letter stays a White man.
    if (i == 0 && next >= 'a') return false;
    for (std::size_t j = i; j < letters.size(); ++j) letters[j] = next;
    return true;
  }
  return false;
}

std::vector<TMissingPrecalcData> FindMissingPrecalcData(const std::string& folder, int maxMen,
                                                        const std::function<void(const std::string&)>& present) {
  // Files are opened, not read: the data stay on disk for the check.
  TPrecalcLoadSettings settings;
  settings.m_bForceDiskAccess = true;
  std::vector<TMissingPrecalcData> all;
  for (int men = kFewestMen; men <= maxMen; ++men)
    for (const bool pawns : {false, true}) {
      TMissingPrecalcData missing{men, pawns, {}};
      std::string letters(static_cast<std::size_t>(men - 2), 'Q');
      do {
        // In a do loop `continue` jumps to the condition, so the walk still advances. Pawnless
        // strings belong to the other pass; with 3 men only "P" is left here.
        if (pawns && letters.find_first_of("Pp") == std::string::npos) continue;
        const std::uint64_t code = PosTypeFromLetters(letters);
        std::string error;
        // A file that is refused is there all the same: its verification
        // says what is wrong with it.
        if (code != 0 && (LoadGlobalRegister(folder, code, settings, ~std::uint64_t{0}, false, error) != nullptr ||
                          !error.empty())) {
          if (present) present(letters);
        } else if (!IsMaterialWithoutPrecalcData(letters)) {
          missing.m_aLetters.push_back(letters);
        }
      } while (NextMaterialCombination(letters, pawns));
      // Added even when nothing is missing, so a caller gets two entries for each size.
      all.push_back(std::move(missing));
    }
  return all;
}

std::string MissingPrecalcDataText(const TMissingPrecalcData& missing) {
  std::string text = "List of missing precalculated data for positions with " + std::to_string(missing.m_nMen) +
                     " pieces " + (missing.m_bPawns ? "with pawns" : "without pawns") + ":\n";
  for (std::size_t i = 0; i < missing.m_aLetters.size(); ++i) text += (i == 0 ? "" : "; ") + missing.m_aLetters[i];
  return text;
}
