#pragma once
// CRandomAccessLZWBuffer: the packed random-access buffer of the register's
// values, every block of BlockSize elements coded by itself (see
// lzw_block_coder.h) and located by an offset table (packed_buffer_format.h).
// The buffer lives wholly in memory, or (keep-on-disk) with only its header
// and offsets in memory and one block read from the open file per access.
//
// SlotCount reads decode at the same time, each in a slot of its own
// (dictionary and output area). Shared instances are read by any number of
// threads; a reader waits, yielding, while every slot is busy. One-slot
// instances make packed copies and serve one thread at a time.
//
// Load checks the whole header and offset table against the file: offsets
// inside the file and in order, no block longer than its longest valid code.
// Blocks that still fail to decode read as all ones ("no data").

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "board/random_access_packed_buffer.h"
#include "precalc/lzw_dictionary.h"

template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
class CRandomAccessLZWBuffer final : public CRandomAccessPackedBufferBase {
 public:
  using TDictionary = TLzwDictionary<TElement, BlockSize>;
  // The longest code a block can have: every element a code of the full
  // width, and the 8 bytes of padding a chunk of PackFile ends with.
  static constexpr std::uint64_t kMaxBlockBytes = (std::uint64_t{BlockSize} * TDictionary::kFullWidth + 7) / 8 + 8;
  static constexpr TElement kAllOnes = TDictionary::kFill;

  // plainDictionary: codes start from the plain dictionary, else from the
  // seeded one (the file's header says which it was written with).
  explicit CRandomAccessLZWBuffer(bool plainDictionary = true);
  ~CRandomAccessLZWBuffer() override;
  CRandomAccessLZWBuffer(const CRandomAccessLZWBuffer&) = delete;
  CRandomAccessLZWBuffer& operator=(const CRandomAccessLZWBuffer&) = delete;

  bool Load(const std::string& path, bool keepOnDisk, std::string& error) override;
  bool Save(const std::string& path, bool callBeforeSave, std::uint16_t flags) override;
  std::uint32_t Get(std::uint64_t index, bool wholeBlock) override;
  bool Update(std::uint64_t index, std::uint16_t value) override;
  std::pair<void*, std::uint64_t> UnpackAll() override;
  std::uint32_t FindMaxValueIndexes(std::set<std::uint64_t>& indexes, std::uint32_t maxCount) override;
  bool Pack(std::uint64_t n, const void* source, bool shrinkToFit, std::uint32_t minBlockBytes,
            std::uint32_t extraBytes, std::uint32_t repeat) override;
  std::uint64_t GetMemorySize() const override;
  std::uint64_t GetResidentMemorySize() const override;
  void BeforeSave() override {}
  void ClearCache() override {}
  void SetUserValue(std::uint32_t value) override;
  std::uint32_t GetUserValue() const override;
  std::uint32_t GetBlockSize() const override { return BlockSize; }
  bool IsFileBacked() const override { return m_iFd >= 0; }
  bool PackFile(const std::string& path, std::FILE* raw, std::uint64_t count, std::uint16_t flags) override;
  std::uint32_t GetElementSize() const override { return sizeof(TElement); }
  std::uint64_t GetElementCount() const override { return m_nCount; }

  // Takes a whole packed image (a file's bytes) as the buffer in memory,
  // checked as Load checks a file.
  bool LoadImage(std::vector<std::uint8_t> image, std::string& error);

  bool UsesPlainDictionary() const { return m_bPlainDictionary; }

  // Decodes block b whole into `out` (BlockSize elements of room); its
  // element count, or -1 when it cannot be read or does not decode.
  std::int64_t DecodeWholeBlock(std::uint64_t b, TElement* out);

 private:
  struct TSlot {
    std::atomic<std::int64_t> m_nMarker{-1};  // -1 free, else the block decoded here
    std::unique_ptr<TDictionary> m_pDictionary = std::make_unique<TDictionary>();
    std::vector<TElement> m_aOutput = std::vector<TElement>(BlockSize);
    std::vector<std::uint8_t> m_aRead;  // keep-on-disk: the block's bytes
  };

  std::uint64_t BlockElements(std::uint64_t b) const;
  TSlot& AcquireSlot(std::uint64_t block);
  static void ReleaseSlot(TSlot& slot) { slot.m_nMarker.store(-1, std::memory_order_release); }
  // Decodes block b into the slot up to element `limit` (or whole); the
  // elements produced, -1 on failure.
  std::int64_t DecodeBlockIntoSlot(std::uint64_t b, std::int64_t limit, TSlot& slot);
  void Close();
  // Fills m_anOffsets from the image's table and checks them.
  bool ReadOffsets(std::uint64_t total, std::string& why);
  // Takes the header of a file or image of `size` bytes; false with the
  // reason when it is not one of this instance.
  bool TakeHeader(const std::uint8_t* head, std::uint64_t size, std::string& why);
  void Reset();

  bool m_bPlainDictionary;
  std::uint64_t m_nCount = 0;
  std::uint64_t m_nBlocks = 0;
  std::vector<std::uint8_t> m_aImage;      // header, offsets and (in memory) the blocks
  std::vector<std::uint64_t> m_anOffsets;  // B + 1 entries, the last the total size
  int m_iFd = -1;                          // keep-on-disk: the open file
  std::unique_ptr<TDictionary> m_pInitial = std::make_unique<TDictionary>();
  std::unique_ptr<TSlot[]> m_aSlots = std::make_unique<TSlot[]>(SlotCount);
  std::mutex m_csMain;  // whole-buffer scans of shared instances
};

// The instances: eight slots for reading by the search, one for packing.
using TPackedReader8K8 = CRandomAccessLZWBuffer<std::uint8_t, 8192, 8, true>;
using TPackedReader8K16 = CRandomAccessLZWBuffer<std::uint16_t, 8192, 8, true>;
using TPackedReader16K8 = CRandomAccessLZWBuffer<std::uint8_t, 16384, 8, true>;
using TPackedReader16K16 = CRandomAccessLZWBuffer<std::uint16_t, 16384, 8, true>;
using TPackedWriter8 = CRandomAccessLZWBuffer<std::uint8_t, 16384, 1, false>;
using TPackedWriter16 = CRandomAccessLZWBuffer<std::uint16_t, 16384, 1, false>;

// The reader instance for a file's block size and element size, made with
// the dictionary its header names; null for another block size.
std::unique_ptr<CRandomAccessPackedBufferBase> MakePackedReader(std::uint32_t blockSize, bool twoByteElements,
                                                                bool plainDictionary);
