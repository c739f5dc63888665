/*
 * Turns a register's values, whatever holds them, into one stream of plain bytes, and makes
 * checksums and in-memory copies from it. ReadRegisterValues picks the source from the register's
 * storage fields and pushes pieces into a sink: ChecksumOfRegister passes one that hashes,
 * PlainCopyOfRegister one that appends. Because the bytes do not depend on the storage, a packed
 * register and its plain copy give equal checksums. A sink may already hold some pieces when a
 * read fails, so what it gathered counts only after a true result.
 */
#include "precalc/register_values.h"

#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <vector>

#include "platform/regular_file.h"
#include "precalc/positional_io.h"
#include "precalc/random_access_lzw_buffer.h"

namespace {

// Pieces of a file read at once.
constexpr std::uint64_t kPiece = 1 << 20;

bool StreamFile(std::FILE* file, std::uint64_t bytes, const TValueSink& sink) {
  // At least one byte, so the piece is never empty; with no bytes to read the loop is skipped and
  // the sink is not called.
  std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min(kPiece, std::max<std::uint64_t>(bytes, 1))));
  for (std::uint64_t at = 0; at < bytes;) {
    // The last piece is the remainder: 2.5 MiB goes out as 1 MiB, 1 MiB and 0.5 MiB.
    const std::uint64_t n = std::min<std::uint64_t>(piece.size(), bytes - at);
    if (!ReadFileAt(fileno(file), piece.data(), n, at)) return false;
    sink(piece.data(), static_cast<std::size_t>(n));
    at += n;
  }
  return true;
}

// The blocks of a packed reader of a known instance, decoded in order.
template <class TReader, class TElement>
bool StreamPackedAs(CRandomAccessPackedBufferBase& packed, const TValueSink& sink, bool& known) {
  auto* reader = dynamic_cast<TReader*>(&packed);
  if (reader == nullptr) return false;
  known = true;
  std::vector<TElement> block(reader->GetBlockSize());
  std::vector<std::uint8_t> bytes(block.size() * sizeof(TElement));
  std::uint64_t done = 0;
  for (std::uint64_t b = 0; done < reader->GetElementCount(); ++b) {
    const std::int64_t got = reader->DecodeWholeBlock(b, block.data());
    // Zero has to fail as well: done would stand still and the loop would not end.
    if (got <= 0) return false;
    // Written out byte by byte, so a 16-bit 0x0102 becomes 02 01 on a host of either byte order.
    ElementBytes(block.data(), static_cast<std::size_t>(got), bytes.data());
    sink(bytes.data(), static_cast<std::size_t>(got) * sizeof(TElement));
    done += static_cast<std::uint64_t>(got);
  }
  // The blocks must add up exactly; a last block that runs past the element count is a failure.
  return done == reader->GetElementCount();
}

bool StreamPacked(CRandomAccessPackedBufferBase& packed, const TValueSink& sink) {
  bool known = false;
  const bool ok = StreamPackedAs<TPackedReader8K8, std::uint8_t>(packed, sink, known) ||
                  StreamPackedAs<TPackedReader8K16, std::uint16_t>(packed, sink, known) ||
                  StreamPackedAs<TPackedReader16K8, std::uint8_t>(packed, sink, known) ||
                  StreamPackedAs<TPackedReader16K16, std::uint16_t>(packed, sink, known) ||
                  StreamPackedAs<TPackedWriter8, std::uint8_t>(packed, sink, known) ||
                  StreamPackedAs<TPackedWriter16, std::uint16_t>(packed, sink, known);
  return known && ok;
}

}  // namespace

struct TValueChecksum::TState {
  XXH3_state_t* m_pXxh = nullptr;
};

TValueChecksum::TValueChecksum() : m_pState(new TState) {
  m_pState->m_pXxh = XXH3_createState();
  // A constructor that throws gets no destructor call, so the state is deleted by hand.
  if (m_pState->m_pXxh == nullptr) {
    delete m_pState;
    throw std::bad_alloc();
  }
  XXH3_64bits_reset(m_pState->m_pXxh);
}

TValueChecksum::~TValueChecksum() {
  XXH3_freeState(m_pState->m_pXxh);
  delete m_pState;
}

void TValueChecksum::Add(const void* bytes, std::size_t length) {
  if (length != 0) XXH3_64bits_update(m_pState->m_pXxh, bytes, length);
}

// Taking the digest leaves the state as it was, so more bytes may be added afterwards.
std::uint64_t TValueChecksum::Value() const { return XXH3_64bits_digest(m_pState->m_pXxh); }

// Equals TValueChecksum over the same bytes, however those were cut into pieces.
std::uint64_t ChecksumOfBytes(const void* bytes, std::size_t length) { return XXH3_64bits(bytes, length); }

bool ChecksumOfFile(const std::string& path, std::uint64_t& checksum) {
  std::string why;
  const int fd = OpenRegularFile(path, false, why);
  if (fd < 0) return false;
  TValueChecksum sum;
  std::vector<char> piece(kPiece);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A short read is no end of file: the loop goes on until read returns 0, and a negative
      // result other than an interrupted call is a failure.
      ok = n == 0;
      break;
    }
    sum.Add(piece.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (ok) checksum = sum.Value();
  return ok;
}

bool ReadRegisterValues(const TGlobalRegister& reg, const TValueSink& sink, std::string& why) {
  // Bytes, not elements: 1000 entries of 2 bytes make 2000.
  const std::uint64_t bytes = reg.GetEntryCount() * reg.m_nValueBytes;
  // A bit array keeps marks in memory, so its values come from the details file.
  if (reg.IsFileBacked() || reg.m_bBitArray) {
    std::FILE* file = reg.IsFileBacked() ? reg.m_pDiskFile : reg.m_pDetailsFile;
    if (file == nullptr || !StreamFile(file, bytes, sink)) {
      why = "its values cannot be read";
      return false;
    }
    return true;
  }
  if (reg.m_nStorage == 2) {
    if (reg.m_pPacked == nullptr || !StreamPacked(*reg.m_pPacked, sink)) {
      why = "a block of its values does not decode";
      return false;
    }
    return true;
  }
  if (reg.m_aData.size() != bytes) {
    why = "its values are incomplete";
    return false;
  }
  sink(reg.m_aData.data(), reg.m_aData.size());
  return true;
}

bool ChecksumOfRegister(const TGlobalRegister& reg, std::uint64_t& checksum, std::string& why) {
  TValueChecksum sum;
  if (!ReadRegisterValues(
          reg, [&](const std::uint8_t* bytes, std::size_t length) { sum.Add(bytes, length); }, why))
    return false;
  checksum = sum.Value();
  return true;
}

bool HoldsPlainArray(const TGlobalRegister& reg) {
  // The size is compared too, so an array that is not completely filled does not count.
  return !reg.IsFileBacked() && !reg.m_bBitArray && reg.m_nStorage == 0 &&
         reg.m_aData.size() == reg.GetEntryCount() * reg.m_nValueBytes;
}

std::unique_ptr<TGlobalRegister> PlainCopyOfRegister(const TGlobalRegister& reg, std::string& why) {
  if (reg.IsExtended()) {
    why = "an extended type";
    return nullptr;
  }
  auto copy = std::make_unique<TGlobalRegister>(reg.m_nPosType);
  try {
    if (reg.m_bCombinations && !copy->EnableCombinations()) {
      why = "its indexing cannot be made";
      return nullptr;
    }
    copy->m_nValueBytes = reg.m_nValueBytes;
    copy->m_bPawns48 = reg.m_bPawns48;
    // Reserving everything first makes a shortage of memory show before the first read, and keeps
    // the appends from moving the array.
    copy->m_aData.reserve(static_cast<std::size_t>(reg.GetEntryCount() * reg.m_nValueBytes));
    if (!ReadRegisterValues(
            reg,
            [&](const std::uint8_t* bytes, std::size_t length) {
              copy->m_aData.insert(copy->m_aData.end(), bytes, bytes + length);
            },
            why))
      return nullptr;
  } catch (const std::bad_alloc&) {
    why = "not enough memory for its values";
    return nullptr;
  }
  return copy;
}
