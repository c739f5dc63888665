#pragma once
// Settings files in the private-profile (INI) form: "[section]" lines, then
// "key=value" lines. Section and key names match without regard to ASCII
// case, the first match wins, blanks around names and values are dropped,
// and lines starting with ';' are comments. Files are read with LF, CR LF or
// CR line ends (a UTF-8 byte-order mark is skipped) and written with LF.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A file that exists but cannot be read (permissions, an I/O error, a
// folder) reads as empty and is never written: every write fails and leaves
// it as it was. A missing file is no error.

// 0 when the file can be read or does not exist; else the errno value of
// the failure.
int ProfileFileError(const std::string& path);

// The value of the key, without surrounding blanks and without one pair of
// enclosing double or single quotes; `defaultValue` when the file, the
// section or the key is missing.
std::string ReadProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                              const std::string& path);

// The value read as a decimal integer (leading blanks and one sign allowed,
// reading stops at the first other character; no digits gives 0);
// `defaultValue` when the file, the section or the key is missing. Values
// beyond 32 bits are cut to the 32-bit range.
std::int32_t ReadProfileInt(const std::string& section, const std::string& key, std::int32_t defaultValue,
                            const std::string& path);

// Sets the key to the value, adding the key at the end of its section and
// the section at the end of the file when missing; creates the file when it
// does not exist. Every other line is kept as it was. The file is replaced in
// one step (written beside it, then renamed). False when it cannot be
// read or written, or when a name is empty or holds a character that the format
// cannot carry (a line end, or '=' / ']' inside a key / section name).
bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value,
                        const std::string& path);

// WriteProfileString for several keys of one section, in one replacement of
// the file: a reader sees all of them or none. Nothing is written when any
// name or value cannot be carried.
bool WriteProfileStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys,
                         const std::string& path);

// Removes the key from its section; true also when there was nothing to
// remove, false when the file cannot be read or written.
bool DeleteProfileKey(const std::string& section, const std::string& key, const std::string& path);
