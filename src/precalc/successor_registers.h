#pragma once
// The registers of the classes that captures and promotions lead to from a
// material class, pinned while a generation or a verification of the class
// runs, and the answers they give for placements of those classes.

#include <cstdint>
#include <string>
#include <vector>

#include "board/global_register.h"
#include "board/global_register_answer.h"

struct TSuccessor {
  std::uint64_t m_nPosType = 0;
  TGlobalRegister* m_pRegister = nullptr;  // null: White cannot mate in that class
};

class TSuccessorRegisters {
 public:
  TSuccessorRegisters() = default;
  ~TSuccessorRegisters();
  TSuccessorRegisters(const TSuccessorRegisters&) = delete;
  TSuccessorRegisters& operator=(const TSuccessorRegisters&) = delete;

  // Pins the register of every class that captures and promotions reach;
  // false with an error when one is needed but missing.
  bool Prepare(const std::string& letters, std::string& error);
  // The letters of the class Prepare found missing; empty while none was.
  const std::string& MissingClass() const { return m_sMissing; }
  // The answer for White to move in a placement of a successor class; no
  // data for a class that is none of them.
  TGlobalRegisterAnswer Answer(const std::uint8_t* squares, std::uint64_t posType) const;
  // The longest mate, in moves, of the successor classes, however their
  // registers hold the values.
  int LongestMate() const;

  // The code of a class's letters, which may begin with a Black man.
  static std::uint64_t CodeOf(const std::string& letters);

 private:
  std::vector<TSuccessor> m_aSuccessors;
  std::string m_sMissing;
};

// The class code of a placement's men, in the class order.
std::uint64_t CodeOfSquares(const std::uint8_t* squares);
