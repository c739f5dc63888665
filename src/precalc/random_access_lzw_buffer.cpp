/*
 * Stores a large array as independently LZW-coded blocks of BlockSize elements, so that one
 * element can be read by decoding its block alone. The image is a header, a table of 8-byte block
 * offsets and the coded blocks; m_anOffsets repeats the table with the total size added as its
 * end. Pack, Load and LoadImage empty the object first and fill this state, which Get, UnpackAll
 * and FindMaxValueIndexes then read through a slot holding a dictionary and an output buffer.
 * After Load the blocks lie either in m_aImage or in the file behind m_iFd. Filling takes no lock,
 * so it must not overlap with reading.
 */
#include "precalc/random_access_lzw_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "platform/atomic_file.h"
#include "precalc/lzw_block_coder.h"
#include "precalc/packed_buffer_format.h"
#include "precalc/positional_io.h"

namespace {

// PackFile reads and packs its input in chunks of this many elements, a
// whole number of blocks of either size.
constexpr std::uint64_t kChunkElements = 0x20000000;
// Each chunk's block data is followed by this many zero bytes.
constexpr std::uint64_t kChunkPadding = 8;

// Reads exactly `length` bytes at `offset`; false on a short read.
}  // namespace

// The choice of dictionary is fixed for the object's life, because blocks decode only from the
// starting dictionary they were coded with. Save and PackFile record it as a bit of the stored
// size.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::CRandomAccessLZWBuffer(bool plainDictionary)
    : m_bPlainDictionary(plainDictionary) {
  if (plainDictionary)
    InitPlainDictionary(*m_pInitial, sizeof(TElement) == 1 ? 255 : 1023);
  else
    InitSeededDictionary(*m_pInitial);
  // The slots get dictionaries of their own because decoding works in them, while m_pInitial is
  // shared as the common starting state of the blocks.
  for (std::uint32_t s = 0; s < SlotCount; ++s) m_aSlots[s].m_pDictionary->ResetFrom(*m_pInitial);
}

template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::~CRandomAccessLZWBuffer() {
  Close();
}

// Setting the descriptor to -1 makes a second call harmless, as when Reset or the destructor
// follows a Load that has closed the file already. The image and the offsets stay.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
void CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::Close() {
  if (m_iFd >= 0) ::close(m_iFd);
  m_iFd = -1;
}

// Only the last block can be short: 20000 elements in blocks of 8192 give 8192, 8192 and 20000 -
// 16384 = 3616. `b` must be below m_nBlocks, or the unsigned subtraction wraps and a full block is
// reported.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
std::uint64_t CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::BlockElements(std::uint64_t b) const {
  const std::uint64_t first = b * BlockSize;
  return std::min<std::uint64_t>(BlockSize, m_nCount - first);
}

// Needs m_nBlocks from TakeHeader and the table in m_aImage. `total` is the size of the whole
// packed data, which is more than the image holds when the blocks stay on disk.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
bool CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::ReadOffsets(std::uint64_t total,
                                                                                 std::string& why) {
  const std::uint64_t tableEnd = PACKED_HEADER_SIZE + 8 * m_nBlocks;
  // The extra last entry is the end of the last block, so that a block's length is the next offset
  // minus its own without a special case.
  m_anOffsets.assign(m_nBlocks + 1, total);
  for (std::uint64_t b = 0; b < m_nBlocks; ++b) m_anOffsets[b] = ReadLE64(&m_aImage[PACKED_HEADER_SIZE + 8 * b]);
  for (std::uint64_t b = 0; b < m_nBlocks; ++b) {
    const std::uint64_t from = m_anOffsets[b], to = m_anOffsets[b + 1];
    // The decoder relies on these bounds: no block overlaps the table, runs backwards, is empty or
    // passes the end, and none is longer than the slots' read buffers of kMaxBlockBytes.
    if (from < tableEnd || to < from || to > total || to - from == 0 || to - from > kMaxBlockBytes) {
      why = "block " + std::to_string(b) + " lies at bytes " + std::to_string(from) + " to " + std::to_string(to) +
            " of " + std::to_string(total);
      return false;
    }
  }
  return true;
}

// Back to the empty state, in which Get finds no index in range and the header accessors give
// their defaults. The dictionaries are kept, as they do not depend on the data.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
void CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::Reset() {
  Close();
  m_aImage.clear();
  m_anOffsets.clear();
  m_nCount = m_nBlocks = 0;
}

// `size` is the length of the whole packed data, though `head` need hold only the header. The
// counts are set only once the header has passed, and the block size must be the template's own,
// since indexes are split by it at compile time.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
bool CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::TakeHeader(const std::uint8_t* head,
                                                                                std::uint64_t size, std::string& why) {
  TPackedBufferHeader header;
  if (!ParsePackedBufferHeader(head, size, header, why)) return false;
  if (header.m_nBlockSize != BlockSize) {
    why = "block size " + std::to_string(header.m_nBlockSize) + " where " + std::to_string(BlockSize) + " is read";
    return false;
  }
  m_nCount = header.m_nElementCount;
  m_nBlocks = PackedBlockCount(m_nCount, BlockSize);
  return true;
}

// Checks the header and the offsets but decodes nothing: a damaged block shows only when it is
// read. On failure the object is left empty and `error` holds the message.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
bool CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::LoadImage(std::vector<std::uint8_t> image,
                                                                               std::string& error) {
  Reset();
  std::string why;
  const std::uint64_t size = image.size();
  if (size < PACKED_HEADER_SIZE || !TakeHeader(image.data(), size, why)) {
    // `why` is still empty when the size test failed, because TakeHeader was then not called.
    error = "Refused packed data: " + (why.empty() ? std::string("shorter than its header") : why);
    Reset();
    return false;
  }
  m_aImage = std::move(image);
  // An image in memory never carries the dictionary bit.
  WriteLE64(m_aImage.data(), size);
  if (!ReadOffsets(size, why)) {
    error = "Refused packed data: " + why;
    Reset();
    return false;
  }
  return true;
}

// With `keepOnDisk` only the header and table are read and the file stays open for the block
// reads; otherwise the whole file goes into memory and is closed. A caller asking for memory may
// still end up with the disk form when the allocation fails.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
bool CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::Load(const std::string& path, bool keepOnDisk,
                                                                          std::string& error) {
  ClearCache();
  Reset();
  const auto fail = [&](const std::string& why) {
    error = "Refused packed file " + path + ": " + why;
    Reset();
    return false;
  };
  // Without waiting: a FIFO under the name is refused, not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail("cannot be opened");
  // Handed to the member at once, so that the Reset in `fail` closes it on every later way out.
  m_iFd = fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("not a file");
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);
  std::uint8_t head[PACKED_HEADER_SIZE];
  if (fileSize < PACKED_HEADER_SIZE || !ReadFileAt(fd, head, PACKED_HEADER_SIZE, 0))
    return fail("shorter than its header");
  std::string why;
  if (!TakeHeader(head, fileSize, why)) return fail(why);
  const std::uint64_t tableEnd = PACKED_HEADER_SIZE + 8 * m_nBlocks;
  try {
    m_aImage.resize(keepOnDisk ? tableEnd : fileSize);
  } catch (const std::bad_alloc&) {
    // No room for the blocks: they stay on disk.
    keepOnDisk = true;
    m_aImage.clear();
    m_aImage.resize(tableEnd);
  }
  // One read serves both forms: the image was sized above to the table's end or to the whole file.
  if (!ReadFileAt(fd, m_aImage.data(), m_aImage.size(), 0)) return fail("shorter than its size");
  // Drops the dictionary bit from the size word, so that GetMemorySize can use it as a plain
  // number; in the disk form it still gives the full file size.
  WriteLE64(m_aImage.data(), fileSize);
  if (!ReadOffsets(fileSize, why)) return fail(why);
  if (keepOnDisk) {
    // Room for the longest block ReadOffsets lets through, so that DecodeBlockIntoSlot can read
    // into a slot without checking or allocating.
    for (std::uint32_t s = 0; s < SlotCount; ++s) m_aSlots[s].m_aRead.resize(kMaxBlockBytes);
  } else {
    Close();
  }
  return true;
}

// Works only on an image in memory: with the blocks on disk there is nothing complete to write,
// and an empty object has no header. BeforeSave runs ahead of that test, so the test sees the
// state it leaves.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
bool CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::Save(const std::string& path, bool callBeforeSave,
                                                                          std::uint16_t flags) {
  if (callBeforeSave) BeforeSave();
  if (m_aImage.size() < PACKED_HEADER_SIZE || IsFileBacked()) return false;
  // The flags are stored low byte first: 0x0102 gives 0x02 at byte 24 and 0x01 at byte 25.
  m_aImage[24] = static_cast<std::uint8_t>(flags);
  m_aImage[25] = static_cast<std::uint8_t>(flags >> 8);
  std::fill(m_aImage.begin() + 26, m_aImage.begin() + 32, 0);
  const std::uint64_t total = ReadLE64(m_aImage.data());
  // The bit is in the size word only during the write. It is taken out again whether or not the
  // write succeeded, as GetMemorySize would otherwise count it as part of the size.
  WriteLE64(m_aImage.data(), total | (m_bPlainDictionary ? PACKED_PLAIN_DICTIONARY_BIT : 0));
  const bool ok = WriteFileReplacing(
      path, std::string_view(reinterpret_cast<const char*>(m_aImage.data()), static_cast<std::size_t>(total)));
  WriteLE64(m_aImage.data(), total);
  return ok;
}

// Gives the caller sole use of a slot until ReleaseSlot; the marker is -1 while a slot is free.
// Slots are no cache: two threads reading the same block decode it separately. The unshared form
// hands out its one slot without asking, so only one thread may use such an object.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
typename CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::TSlot&
CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::AcquireSlot(std::uint64_t block) {
  if constexpr (!Shared) {
    m_aSlots[0].m_nMarker.store(static_cast<std::int64_t>(block), std::memory_order_relaxed);
    return m_aSlots[0];
  } else {
    for (;;) {
      for (std::uint32_t s = 0; s < SlotCount; ++s) {
        // Set anew for each slot, because a failed exchange overwrites it with the marker it
        // found.
        std::int64_t expected = -1;
        if (m_aSlots[s].m_nMarker.compare_exchange_strong(expected, static_cast<std::int64_t>(block),
                                                          std::memory_order_acquire))
          return m_aSlots[s];
      }
      // All slots are taken: let their holders run, then search again. Code that holds a slot
      // should not ask for another, or threads could wait for each other without end.
      std::this_thread::yield();
    }
  }
}

// A negative `limit` decodes the whole block; otherwise decoding stops after element `limit`, so 5
// asks for 6 elements. The slot must be held by the caller, who finds the elements in its
// m_aOutput.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
std::int64_t CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::DecodeBlockIntoSlot(std::uint64_t b,
                                                                                                 std::int64_t limit,
                                                                                                 TSlot& slot) {
  const std::uint64_t elements = BlockElements(b);
  const std::uint64_t wanted = limit < 0 ? elements : static_cast<std::uint64_t>(limit) + 1;
  const std::uint64_t length = m_anOffsets[b + 1] - m_anOffsets[b];
  const std::uint8_t* code = nullptr;
  if (IsFileBacked()) {
    // Positional reads share no file position, so readers need no lock.
    if (!ReadFileAt(m_iFd, slot.m_aRead.data(), length, m_anOffsets[b])) return -1;
    code = slot.m_aRead.data();
  } else {
    code = m_aImage.data() + m_anOffsets[b];
  }
  const std::int64_t got =
      LzwDecodeBlock(*slot.m_pDictionary, *m_pInitial, slot.m_aOutput.data(), elements, code, length, wanted);
  // A whole block must give its full count. After a partial decode the caller compares the count
  // with the position it needs.
  if (limit < 0 && got != static_cast<std::int64_t>(elements)) return -1;
  return got;
}

// `out` needs room for the block's elements, at most BlockSize, and is left untouched when the
// block number is too high or decoding fails (-1).
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
std::int64_t CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::DecodeWholeBlock(std::uint64_t b,
                                                                                              TElement* out) {
  if (b >= m_nBlocks) return -1;
  TSlot& slot = AcquireSlot(b);
  const std::int64_t got = DecodeBlockIntoSlot(b, -1, slot);
  if (got > 0) std::copy_n(slot.m_aOutput.data(), got, out);
  // Only after the copy: once released, the slot's output may be overwritten by another thread.
  ReleaseSlot(slot);
  return got;
}

// With blocks of 8192, index 20000 is position 3616 of block 2. Unless `wholeBlock` is set,
// decoding ends at that position, so early elements of a block cost less than late ones. kAllOnes
// is returned for an index out of range and for a block that does not decode far enough.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
std::uint32_t CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::Get(std::uint64_t index,
                                                                                  bool wholeBlock) {
  if (index >= m_nCount) return kAllOnes;
  const std::uint64_t b = index / BlockSize;
  const auto position = static_cast<std::int64_t>(index % BlockSize);
  TSlot& slot = AcquireSlot(b);
  const std::int64_t got = DecodeBlockIntoSlot(b, wholeBlock ? -1 : position, slot);
  const std::uint32_t v = got > position ? slot.m_aOutput[static_cast<std::size_t>(position)] : kAllOnes;
  ReleaseSlot(slot);
  return v;
}

// Packed data are read-only. What is thrown is a std::string, which a handler for std::exception
// does not catch.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
bool CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::Update(std::uint64_t, std::uint16_t) {
  throw std::string("Call to Update for non-update'able instance of CRandomAccessLZWBuffer.");
}

// All or nothing: one block that fails to decode gives a null pointer and count 0. The memory
// comes from malloc, so whoever takes it must release it with free.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
std::pair<void*, std::uint64_t> CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::UnpackAll() {
  // Deferred so that the unshared form never locks. The mutex keeps whole-array walks apart from
  // each other; Get does not take it and goes on beside them.
  std::unique_lock<std::mutex> lock(m_csMain, std::defer_lock);
  if constexpr (Shared) lock.lock();
  // At least one element, since malloc(0) may return null and an empty array would then look like
  // a failure.
  auto* all = static_cast<TElement*>(std::malloc(std::max<std::uint64_t>(1, m_nCount) * sizeof(TElement)));
  if (all == nullptr) return {nullptr, 0};
  for (std::uint64_t b = 0; b < m_nBlocks; ++b)
    if (DecodeWholeBlock(b, all + b * BlockSize) < 0) {
      std::free(all);
      return {nullptr, 0};
    }
  return {all, m_nCount};
}

// Collects the indexes of the largest value in one pass. With values 9, 3, 7, 7 index 0 is
// skipped, 3 enters index 1, the first 7 clears that and enters 2, the second adds 3, and 7 is
// returned. Of equal values the lowest indexes are kept, up to `maxCount`.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
std::uint32_t CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::FindMaxValueIndexes(
    std::set<std::uint64_t>& indexes, std::uint32_t maxCount) {
  std::unique_lock<std::mutex> lock(m_csMain, std::defer_lock);
  if constexpr (Shared) lock.lock();
  std::vector<TElement> block(BlockSize);
  std::uint32_t best = 0;
  for (std::uint64_t b = 0; b < m_nBlocks; ++b) {
    // A block that does not decode holds no data.
    const std::int64_t got = DecodeWholeBlock(b, block.data());
    for (std::int64_t i = 0; i < got; ++i) {
      const std::uint64_t index = b * BlockSize + static_cast<std::uint64_t>(i);
      const std::uint32_t v = block[static_cast<std::size_t>(i)];
      if (index == 0 || v == kAllOnes) continue;
      if (v > best) {
        best = v;
        indexes.clear();
      }
      if (v == best && indexes.size() < maxCount) indexes.insert(index);
    }
  }
  return best;
}

// Builds the image in memory: blocks are coded one after another behind the space left for the
// table, and header and table are filled in once the offsets are known. A false result leaves the
// object empty.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
bool CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::Pack(std::uint64_t n, const void* source,
                                                                          bool shrinkToFit, std::uint32_t minBlockBytes,
                                                                          std::uint32_t extraBytes,
                                                                          std::uint32_t repeat) {
  Reset();
  // Repetitions of a source are not used by the program's copies.
  if (repeat != 1) return false;
  const auto* elements = static_cast<const TElement*>(source);
  const std::uint64_t blocks = PackedBlockCount(n, BlockSize);
  const std::uint64_t room = std::max<std::uint64_t>(minBlockBytes, BlockSize);
  const std::uint64_t tableEnd = PACKED_HEADER_SIZE + 8 * blocks;
  // Room for blocks that do not shrink: 8 bytes beyond the larger of `minBlockBytes` and BlockSize
  // for each, and 32 at the end. The encoder is told what is left.
  const std::uint64_t capacity = blocks * (room + 8) + 32;
  try {
    m_aImage.assign(capacity + tableEnd, 0);
  } catch (const std::bad_alloc&) {
    m_aImage.clear();
    return false;
  }
  std::uint64_t total = tableEnd;
  std::uint64_t left = capacity;
  // Borrowed without AcquireSlot, so no reader may be at work during packing.
  TDictionary& work = *m_aSlots[0].m_pDictionary;
  std::vector<std::uint64_t> offsets(blocks + 1);
  for (std::uint64_t b = 0; b < blocks; ++b) {
    offsets[b] = total;
    const std::uint64_t count = std::min<std::uint64_t>(BlockSize, n - b * BlockSize);
    const std::uint64_t packed =
        LzwEncodeBlock(work, *m_pInitial, m_aImage.data() + total, left, elements + b * BlockSize, count);
    if (packed == 0) {
      m_aImage.clear();
      return false;
    }
    // A block shorter than the minimum still takes the minimum: 50 coded bytes with a minimum of
    // 64 put the next block 64 bytes on.
    const std::uint64_t taken = std::max<std::uint64_t>(packed, minBlockBytes);
    total += taken;
    // The subtraction is capped so that the unsigned room ends at 0 instead of wrapping.
    left -= std::min(left, taken);
  }
  // The extra bytes, cut to what was allocated, lie before the end offset and so count as part of
  // the last block.
  total = std::min<std::uint64_t>(total + extraBytes, m_aImage.size());
  offsets[blocks] = total;
  m_aImage.resize(total);
  if (shrinkToFit) m_aImage.shrink_to_fit();
  WriteLE64(m_aImage.data(), total);
  WriteLE64(m_aImage.data() + 8, n);
  // Written as 8 bytes, which also zeroes the user value in the upper half.
  WriteLE64(m_aImage.data() + 16, BlockSize);
  for (std::uint64_t b = 0; b < blocks; ++b) WriteLE64(m_aImage.data() + PACKED_HEADER_SIZE + 8 * b, offsets[b]);
  m_nCount = n;
  m_nBlocks = blocks;
  m_anOffsets = std::move(offsets);
  return true;
}

// Packs `count` elements from the current position of `raw`, one chunk in memory at a time. The
// result grows in a temporary file that takes the name `path` only at the end, so a failure leaves
// the old file there. The object's own data are lost, since Pack is used on it for the chunks.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
bool CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::PackFile(const std::string& path, std::FILE* raw,
                                                                              std::uint64_t count,
                                                                              std::uint16_t flags) {
  const std::uint32_t rawSize = (flags & PACKED_FLAG_TWO_BYTES) != 0 ? 2 : 1;
  if (raw == nullptr || rawSize != sizeof(TElement)) return false;
  std::vector<TElement> chunk;
  try {
    chunk.resize(static_cast<std::size_t>(std::min(count, kChunkElements)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  TTempFileBeside out(path);
  if (!out.IsOpen()) return false;
  const std::uint64_t blocks = PackedBlockCount(count, BlockSize);
  const std::uint64_t tableEnd = PACKED_HEADER_SIZE + 8 * blocks;
  // Holds the place of the header and table, whose contents are known only after the last chunk.
  if (!out.Write(std::string(static_cast<std::size_t>(tableEnd), '\0'))) return false;
  std::vector<std::uint64_t> offsets;
  offsets.reserve(blocks);
  std::uint64_t written = tableEnd;
  for (std::uint64_t done = 0; done < count;) {
    // Only the last chunk can be smaller, so only the last block of the file can be short, as
    // finding an element by index / BlockSize requires.
    const std::uint64_t n = std::min(count - done, kChunkElements);
    if (std::fread(chunk.data(), sizeof(TElement), n, raw) != n) return false;
    if (!Pack(n, chunk.data(), false, 0, 0, 1)) return false;
    // Pack gives each chunk a header and table of its own; they are left out, as the file has one
    // table for all chunks.
    const std::uint64_t chunkTable = PACKED_HEADER_SIZE + 8 * m_nBlocks;
    const std::uint64_t data = m_aImage.size() - chunkTable;
    const std::string_view body(reinterpret_cast<const char*>(m_aImage.data() + chunkTable), data);
    if (!out.Write(body) || !out.Write(std::string(kChunkPadding, '\0'))) return false;
    // From the chunk's image to the file: a block 100 bytes behind the chunk's table, with 5000
    // bytes written so far, lies at 5100. The padding after a chunk falls to its last block, which
    // ends where the next one starts.
    for (std::uint64_t b = 0; b < m_nBlocks; ++b) offsets.push_back(m_anOffsets[b] - chunkTable + written);
    written += data + kChunkPadding;
    done += n;
  }
  std::vector<std::uint8_t> head(static_cast<std::size_t>(tableEnd), 0);
  WriteLE64(head.data(), written | (m_bPlainDictionary ? PACKED_PLAIN_DICTIONARY_BIT : 0));
  WriteLE64(head.data() + 8, count);
  WriteLE64(head.data() + 16, BlockSize);
  head[24] = static_cast<std::uint8_t>(flags);
  head[25] = static_cast<std::uint8_t>(flags >> 8);
  for (std::uint64_t b = 0; b < blocks; ++b) WriteLE64(head.data() + PACKED_HEADER_SIZE + 8 * b, offsets[b]);
  // Written over the placeholder, with the dictionary bit and the final size in the first word.
  if (!WriteFileAt(out.Descriptor(), head.data(), head.size(), 0)) return false;
  // The data are put on the disk before the rename, so that the name does not come to stand for a
  // file only partly stored.
  return out.Sync() && out.ReplaceTarget();
}

// The packed size of the data wherever they lie, the whole file included when the blocks stay on
// disk; GetResidentMemorySize tells the two apart. An empty object counts as 8.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
std::uint64_t CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::GetMemorySize() const {
  if (m_aImage.size() < PACKED_HEADER_SIZE) return 8;
  return ReadLE64(m_aImage.data()) + 8;
}

template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
std::uint64_t CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::GetResidentMemorySize() const {
  if (IsFileBacked()) return 8 * m_nBlocks + 40;
  return GetMemorySize();
}

// Kept in bytes 20 to 23, low byte first, the upper half of the block size's 8-byte field, which
// block sizes do not reach. It changes the image in memory; a file receives it through Save.
// Without an image the value is dropped.
template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
void CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::SetUserValue(std::uint32_t value) {
  if (m_aImage.size() < PACKED_HEADER_SIZE) return;
  for (int i = 0; i < 4; ++i) m_aImage[20 + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <class TElement, std::uint32_t BlockSize, std::uint32_t SlotCount, bool Shared>
std::uint32_t CRandomAccessLZWBuffer<TElement, BlockSize, SlotCount, Shared>::GetUserValue() const {
  if (m_aImage.size() < PACKED_HEADER_SIZE) return 0;
  // The 8 bytes from 16 hold the block size below and the user value above, so the shift leaves
  // the latter.
  return static_cast<std::uint32_t>(ReadLE64(m_aImage.data() + 16) >> 32);
}

// The member templates are defined in this source file, so a combination used elsewhere must be
// instantiated here or it will not link.
template class CRandomAccessLZWBuffer<std::uint8_t, 8192, 8, true>;
template class CRandomAccessLZWBuffer<std::uint16_t, 8192, 8, true>;
template class CRandomAccessLZWBuffer<std::uint8_t, 16384, 8, true>;
template class CRandomAccessLZWBuffer<std::uint16_t, 16384, 8, true>;
template class CRandomAccessLZWBuffer<std::uint8_t, 16384, 1, false>;
template class CRandomAccessLZWBuffer<std::uint16_t, 16384, 1, false>;

// Gives an empty reader, to be filled by a load, for the two block sizes instantiated above, and
// null for others, which callers must check. `plainDictionary` has to match the way the data were
// packed.
std::unique_ptr<CRandomAccessPackedBufferBase> MakePackedReader(std::uint32_t blockSize, bool twoByteElements,
                                                                bool plainDictionary) {
  if (blockSize == 8192) {
    if (twoByteElements) return std::make_unique<TPackedReader8K16>(plainDictionary);
    return std::make_unique<TPackedReader8K8>(plainDictionary);
  }
  if (blockSize == 16384) {
    if (twoByteElements) return std::make_unique<TPackedReader16K16>(plainDictionary);
    return std::make_unique<TPackedReader16K8>(plainDictionary);
  }
  return nullptr;
}
