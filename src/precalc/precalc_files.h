#pragma once
// The plain data files of the global register: one file per material class,
// "<stem>.precalc" in the data folder (or in its size sub-folder, such as
// "5pieces-pawns", when that folder exists). The file is the value array,
// one element per position index, little-endian, no header; element 0 (both
// kings on a1, no position) carries the flags byte. Everything read from a
// file is checked against its size and its class before use: a damaged or
// foreign file is refused with a message naming it.

#include <cstdint>
#include <memory>
#include <string>

#include "board/global_register.h"

// The folder of the data below the start folder.
inline constexpr const char* PRECALC_FOLDER_NAME = "Precalc";

// The stem of a type's file names: an underscore after each Black letter,
// so that White and Black letters stay apart where names ignore case
// ("QRq" gives "QRq_").
std::string PosTypeToFileStem(const std::string& letters);

// The kinds of data file of a class, by the ending of their names.
enum class TPrecalcFileKind : std::uint8_t {
  Plain,       // ".precalc": the value array, or the two-bit working form
  Lz4,         // ".precalc.lz4": the value array compressed as a whole
  PackedLzw,   // ".precalc.packed.lzw": packed for random access
  PackedLz4e,  // ".precalc.packed.lz4": LZ4e buckets, written, never loaded
};

// The file of a kind of a class in a data folder (in its size sub-folder
// when that exists); `details` names the details file beside a two-bit one.
std::string PrecalcFilePath(const std::string& folder, const std::string& letters, TPrecalcFileKind kind,
                            bool details = false);
// The plain data file of a class in a data folder.
std::string PlainDataFilePath(const std::string& folder, const std::string& letters);

// Takes a data file's flags byte into the register (element size,
// combination indexing); false with the reason when the class cannot have
// them.
bool ApplyDataFileFlags(TGlobalRegister& reg, std::uint8_t flags, std::string& why);

// Writes the register's values (flags byte first) to the file, replacing it
// in one step; false with a message when it cannot.
bool WritePlainDataFile(const TGlobalRegister& reg, const std::string& path, std::string& error);

// The register of a class read from a plain data file, or null with a
// message when the file is refused.
std::unique_ptr<TGlobalRegister> ReadPlainDataFile(const std::string& path, std::uint64_t posType, std::string& error);

// The loading routes (which file kind, held how) are in precalc_loader.h.
#include "precalc/precalc_loader.h"  // IWYU pragma: export
