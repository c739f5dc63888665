/*
 * Works out the material classes that captures and promotions lead to from a starting class,
 * fetches a register for each one where White may still mate, and answers placements from them.
 * Prepare must run first: it fills the list that Answer and LongestMate read and that the
 * destructor walks. CodeOf builds a class code from letters and CodeOfSquares from a board; both
 * must number the men alike, or Answer finds no class.
 */
#include "precalc/successor_registers.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "precalc/max_mate_indexes.h"

namespace {

// No mate exists at all: White has no man, or a lone bishop or knight
// against the bare king.
bool NoMateIsCertain(const std::string& letters) {
  // White letters come first in class order, so the first letter alone tells whether White has a
  // man.
  if (letters.empty() || POS_TYPE_LETTERS.find(letters[0]) >= 5) return true;
  return letters == "B" || letters == "N";
}

// Man digit - 1 of each figure code, 255 for kings and empty squares.
constexpr std::array<std::uint8_t, 256> MakeDigitOfCode() {
  std::array<std::uint8_t, 256> t{};
  for (auto& d : t) d = 255;
  const TFigureCode order[10] = {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT, WHITE_PAWN,
                                 BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT, BLACK_PAWN};
  for (int d = 0; d < 10; ++d) t[order[d]] = static_cast<std::uint8_t>(d);
  return t;
}
constexpr auto kDigitOfCode = MakeDigitOfCode();

std::string InClassOrder(std::string letters) {
  std::stable_sort(letters.begin(), letters.end(),
                   [](char a, char b) { return POS_TYPE_LETTERS.find(a) < POS_TYPE_LETTERS.find(b); });
  return letters;
}

// The classes one capture or one promotion away.
std::set<std::string> OneMoveAway(const std::string& letters) {
  std::set<std::string> next;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    // Taking a man out keeps the order of the rest, so no sort is needed; in QPP both pawns leave
    // QP, which the set holds once.
    next.insert(letters.substr(0, i) + letters.substr(i + 1));
    const char* pieces = letters[i] == 'P' ? "QRBN" : letters[i] == 'p' ? "qrbn" : "";
    for (const char* p = pieces; *p != 0; ++p) {
      std::string promoted = letters;
      promoted[i] = *p;
      // A promoted letter can be out of place: RP becomes RQ and must be stored as QR to match the
      // code of a placement.
      next.insert(InClassOrder(promoted));
    }
  }
  return next;
}

}  // namespace

TSuccessorRegisters::~TSuccessorRegisters() {
  for (const TSuccessor& s : m_aSuccessors) TouchGlobalRegister(s.m_pRegister, true);
}

bool TSuccessorRegisters::Prepare(const std::string& letters, std::string& error) {
  // Every class that captures and promotions reach, however many: the
  // looks beyond a move into another class (an en-passant capture after
  // it) may go on from there.
  std::set<std::string> reached;
  std::vector<std::string> open{letters};
  while (!open.empty()) {
    const std::string from = open.back();
    open.pop_back();
    // The set lets each class be opened once, and every step removes a man or a pawn, so the
    // search ends.
    for (const std::string& rest : OneMoveAway(from))
      if (reached.insert(rest).second) open.push_back(rest);
  }
  reached.erase(letters);
  for (const std::string& rest : reached) {
    TSuccessor s;
    s.m_nPosType = CodeOf(rest);
    if (!NoMateIsCertain(rest)) {
      s.m_pRegister = GetGlobalRegisterForType(s.m_nPosType);
      if (s.m_pRegister == nullptr) {
        const std::string why = LastGlobalRegisterLoadError();
        error = "No global register found for position type " + rest + (why.empty() ? "" : " (" + why + ")");
        m_sMissing = rest;
        // Registers fetched before this stay in m_aSuccessors, so the destructor still covers
        // them.
        return false;
      }
    }
    m_aSuccessors.push_back(s);
  }
  return true;
}

TGlobalRegisterAnswer TSuccessorRegisters::Answer(const std::uint8_t* squares, std::uint64_t posType) const {
  for (const TSuccessor& s : m_aSuccessors)
    if (s.m_nPosType == posType) {
      // A null register is a known result, no mate, unlike a class missing from the list, which
      // gives NoData.
      if (s.m_pRegister == nullptr) return {TGlobalRegisterVerdict::NoMate, 0};
      return ReadGlobalRegisterPlies(s.m_pRegister->GetMateAtIndex(s.m_pRegister->GetIndexOfSquares(squares)));
    }
  return {TGlobalRegisterVerdict::NoData, 0};
}

int TSuccessorRegisters::LongestMate() const {
  int longest = 0;
  for (const TSuccessor& s : m_aSuccessors) {
    if (s.m_pRegister == nullptr) continue;
    std::set<std::uint64_t> none;
    longest = std::max<int>(longest, FindMaxMateIndexes(*s.m_pRegister, none, 0));
  }
  return longest;
}

std::uint64_t TSuccessorRegisters::CodeOf(const std::string& letters) {
  std::uint64_t code = 0;
  for (const char c : letters) code = code * 16 + POS_TYPE_LETTERS.find(c) + 1;
  return code * 2;
}

std::uint64_t CodeOfSquares(const std::uint8_t* squares) {
  int counts[10] = {};
  for (const int s : board_geometry::kAllSquares)
    if (kDigitOfCode[squares[s]] != 255) ++counts[kDigitOfCode[squares[s]]];
  std::uint64_t code = 0;
  // Going through the digits in order makes the code independent of where the men stand: White
  // queen, White rook and Black rook give the digits 1, 2 and 7, so 0x127 = 295, doubled to 590.
  for (int d = 0; d < 10; ++d)
    for (int k = 0; k < counts[d]; ++k) code = code * 16 + d + 1;
  return code * 2;
}
