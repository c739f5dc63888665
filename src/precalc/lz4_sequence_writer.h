#pragma once
// Writing one sequence of a block: a token, the literal run, and (when the
// match length is not 0) the match in the plain "LZ4 " or the extended
// "LZ4e" form. A sequence with match length 0 is the final literal run.

#include <cstddef>
#include <cstdint>

// Bytes that the sequence takes in the plain / extended form.
std::size_t LZ4SequenceSize(std::uint64_t literalCount, std::uint64_t matchLength);
std::size_t LZ4eSequenceSize(std::uint64_t literalCount, std::uint64_t matchLength, std::uint64_t offset);

// Write the sequence at destination and return its size. The sequence must
// fit before destinationEnd (else TCodecError, nothing written); a match is
// at least 4 long, its offset at least 1, below 65,536 in the plain form and
// below 16 MiB in the extended one, where an offset of 65,536 or more needs
// a match of at least 19.
std::size_t WriteLZ4Sequence(std::uint8_t* destination, const std::uint8_t* destinationEnd, std::uint64_t literalCount,
                             std::uint64_t matchLength, const std::uint8_t* literals, std::uint64_t offset);
std::size_t WriteLZ4eSequence(std::uint8_t* destination, const std::uint8_t* destinationEnd, std::uint64_t literalCount,
                              std::uint64_t matchLength, const std::uint8_t* literals, std::uint64_t offset);
