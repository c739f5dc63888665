#pragma once
// The check of the data files of every material class: which classes of 3
// to 7 men (kings included) have no data, and the verification of those
// that have.

#include <functional>
#include <string>
#include <vector>

// Classes for which no data file is expected: White cannot mate, or the
// material is too weak to be worth a file.
bool IsMaterialWithoutPrecalcData(const std::string& letters);

// Replaces a material string of its length by the next one in the order of
// the class letters (QRBN(P)qrbn(p), each string non-decreasing in that
// order, its first letter a White man; pawn letters only with `pawns`);
// false after the last.
bool NextMaterialCombination(std::string& letters, bool pawns);

struct TMissingPrecalcData {
  int m_nMen = 0;  // kings included
  bool m_bPawns = false;
  std::vector<std::string> m_aLetters;
};

// The classes of each size and pawn kind whose data the folder does not
// hold (no file of the class is there), in the check's order: 3 men
// without pawns, 3 with, 4 without, ... up to `maxMen`. `present` is called
// for every class that has a file, whether it loads or is refused.
std::vector<TMissingPrecalcData> FindMissingPrecalcData(const std::string& folder, int maxMen,
                                                        const std::function<void(const std::string&)>& present);

// "List of missing precalculated data for positions with <n> pieces with
// pawns:" (or "without pawns") and the classes joined by "; ".
std::string MissingPrecalcDataText(const TMissingPrecalcData& missing);
