/*
 * Splits the fixed header of a packed file into its fields and refuses, with a reason, values that
 * contradict the file's size.
 */
#include "precalc/packed_buffer_format.h"

bool ParsePackedBufferHeader(const std::uint8_t* bytes, std::uint64_t fileSize, TPackedBufferHeader& header,
                             std::string& why) {
  // Must come first: the reads below touch bytes up to 25.
  if (fileSize < PACKED_HEADER_SIZE) {
    why = "shorter than its header";
    return false;
  }
  const std::uint64_t size = ReadLE64(bytes);
  header.m_bPlainDictionary = (size & PACKED_PLAIN_DICTIONARY_BIT) != 0;
  header.m_nTotalSize = size & ~PACKED_PLAIN_DICTIONARY_BIT;
  header.m_nElementCount = ReadLE64(bytes + 8);
  header.m_nBlockSize = static_cast<std::uint32_t>(ReadLE64(bytes + 16) & 0xFFFFFFFFu);
  header.m_nUserValue = static_cast<std::uint32_t>(ReadLE64(bytes + 16) >> 32);
  header.m_nFlags = static_cast<std::uint16_t>(bytes[24] | (bytes[25] << 8));
  if (header.m_nTotalSize != fileSize) {
    why = "its header gives " + std::to_string(header.m_nTotalSize) + " bytes where the file has " +
          std::to_string(fileSize);
    return false;
  }
  // This also keeps zero out of the division in PackedBlockCount.
  if (header.m_nBlockSize != 8192 && header.m_nBlockSize != 16384) {
    why = "block size " + std::to_string(header.m_nBlockSize);
    return false;
  }
  // The offset table alone must fit the file; this also bounds the count.
  const std::uint64_t blocks = PackedBlockCount(header.m_nElementCount, header.m_nBlockSize);
  // Dividing the room left avoids overflow from multiplying blocks by 8. A 48-byte file has room
  // for two offsets, so 16385 elements in blocks of 8192, needing three, are refused.
  if (blocks > (fileSize - PACKED_HEADER_SIZE) / 8) {
    why = "an element count of " + std::to_string(header.m_nElementCount) + " that the file cannot hold";
    return false;
  }
  return true;
}
