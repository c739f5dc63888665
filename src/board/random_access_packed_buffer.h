#pragma once
// A large array of small unsigned elements (one or two bytes) kept
// compressed in independent blocks, still read element by element: a read
// decodes only the block that holds the element. The register reads its
// values through this interface; the coder and its file form live with the
// precalculated data.
//
// A read that cannot be answered (a block that does not decode, a block
// that cannot be read from its file) yields the all-ones value of the
// element size, which the register reads as "no data".

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

class CRandomAccessPackedBufferBase {
 public:
  virtual ~CRandomAccessPackedBufferBase() = default;

  // Reads a packed file, whole or (keepOnDisk) only its header and offsets;
  // false, with the reason in `error`, for a file that is missing, damaged
  // or of another instance.
  virtual bool Load(const std::string& path, bool keepOnDisk, std::string& error) = 0;
  // Writes the whole image held in memory, with the flags word given.
  virtual bool Save(const std::string& path, bool callBeforeSave, std::uint16_t flags) = 0;
  // The element, zero-extended; all ones when it cannot be read.
  virtual std::uint32_t Get(std::uint64_t index, bool wholeBlock) = 0;
  // Packed buffers are read-only: throws the text of the refusal.
  virtual bool Update(std::uint64_t index, std::uint16_t value) = 0;
  // Every element in a new array (malloc, the caller frees it) and their
  // count; {nullptr, 0} when memory runs short or a block does not decode.
  virtual std::pair<void*, std::uint64_t> UnpackAll() = 0;
  // The largest element of index 1 on, all ones left out, with at most
  // maxCount of the lowest indexes holding it.
  virtual std::uint32_t FindMaxValueIndexes(std::set<std::uint64_t>& indexes, std::uint32_t maxCount) = 0;
  // Packs n elements from source into a new image in memory.
  virtual bool Pack(std::uint64_t n, const void* source, bool shrinkToFit, std::uint32_t minBlockBytes,
                    std::uint32_t extraBytes, std::uint32_t repeat) = 0;
  virtual std::uint64_t GetMemorySize() const = 0;
  // What the buffer holds in memory (only header and offsets on disk).
  virtual std::uint64_t GetResidentMemorySize() const = 0;
  virtual void BeforeSave() = 0;
  virtual void ClearCache() = 0;
  virtual void SetUserValue(std::uint32_t value) = 0;
  virtual std::uint32_t GetUserValue() const = 0;
  virtual std::uint32_t GetBlockSize() const = 0;
  // True when blocks are read from the open file on demand.
  virtual bool IsFileBacked() const = 0;
  // Packs count elements read from the open raw file (from its current
  // position) into a packed file, chunk by chunk.
  virtual bool PackFile(const std::string& path, std::FILE* raw, std::uint64_t count, std::uint16_t flags) = 0;
  // Bytes per element, 1 or 2.
  virtual std::uint32_t GetElementSize() const = 0;
  virtual std::uint64_t GetElementCount() const = 0;
};
