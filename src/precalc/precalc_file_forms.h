#pragma once
// The forms of a class's data found under its plain file's name D: D
// itself (the value array, or the two-bit marks with D + ".details"), and
// the copies D + ".lz4", D + ".packed.lzw" and D + ".packed.lz4" (the LZ4e
// bucket copy or the simple copy); each one's values read into memory, as
// they are, for a verification or a check of its record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/global_register.h"
#include "precalc/check_record.h"

struct TDataFile {
  std::string m_sPath;
  TDataForm m_Form = TDataForm::Plain;
};

// The forms present, plain (or two-bit) first; none of an unknown class.
std::vector<TDataFile> FindDataForms(const std::string& dataPath, std::uint64_t posType);

// The register of the file's class holding the file's values as a plain
// array in memory; null with the refusal line when the file cannot be read
// as that form of that class.
std::unique_ptr<TGlobalRegister> ReadFormValues(const TDataFile& file, std::uint64_t posType, std::string& error);
