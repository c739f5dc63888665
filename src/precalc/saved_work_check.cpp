/*
 * Writes and parses the text record that vouches for saved work, and brings a two-bit details file
 * into line with the saved marks. SavedDetailsChecksum and ClearStrayDetails share WalkDetails,
 * which puts to 0 each value without a White-to-move mark. The checksum is taken over the cleared
 * bytes, so it is the same before and after the clearing. Values from a pass that was cut short
 * therefore do not make the saved state fail its check.
 */
#include "precalc/saved_work_check.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "precalc/check_record.h"
#include "precalc/positional_io.h"
#include "precalc/register_values.h"

namespace {

// Compared as a whole line when parsing, so changing this text makes existing records unreadable.
constexpr std::string_view kHeading = "Tessarine work record 1";
// A save lists itself and the one before it.
constexpr std::size_t kMostSaves = 2;
constexpr std::uint64_t kPiece = 1 << 20;
// The White-to-move mark of an index, in the two bits of the marks.
constexpr unsigned kWhiteMates = 1;

// The next blank-separated word of the text.
std::string_view Word(std::string_view& text) {
  // Cuts the word off the front of the caller's view; an empty result means the line has no more
  // words.
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(start);
  const std::size_t end = std::min(text.find(' '), text.size());
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

template <class T>
bool Decimal(std::string_view text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole word must be the number: "12x" stops at the x and is refused, as are an empty word
  // and a value too large for T.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool ParseSave(std::string_view line, TWorkCheck& save) {
  // Each Word call uses up text, so the tests must stay in the order of the line.
  if (Word(line) != "pass" || !Decimal(Word(line), save.m_nPass) || save.m_nPass <= 0) return false;
  if (Word(line) != "work" || !ReadChecksumText(Word(line), save.m_nWork)) return false;
  const std::string_view next = Word(line);
  save.m_bHasDetails = next == "details";
  if (save.m_bHasDetails && !ReadChecksumText(Word(line), save.m_nDetails)) return false;
  // Without details the line must end after the work checksum; another word there makes next
  // non-empty and fails the line.
  return (save.m_bHasDetails || next.empty()) && Word(line).empty();
}

bool MatesAt(std::string_view bits, std::uint64_t i) {
  // Four indexes share a byte, two bits each: index 6 lies in byte 1, shifted down by 4.
  return ((static_cast<unsigned char>(bits[i / 4]) >> (2 * (i % 4))) & kWhiteMates) != 0;
}

// Walks the details file piece by piece, each piece with its values
// where the marks show no mate put to 0; `visit` gets its offset, the
// piece as read, the piece cleared and how many values were cleared.
template <class TVisit>
bool WalkDetails(int fd, std::string_view bits, std::uint64_t entries, TVisit&& visit) {
  // The marks must cover the entries: 10 entries need 3 bytes, since 2 bytes hold only 8.
  if (bits.size() * 4 < entries) return false;
  std::vector<std::uint8_t> read(static_cast<std::size_t>(std::min(kPiece, std::max<std::uint64_t>(entries, 1))));
  std::vector<std::uint8_t> cleared(read.size());
  for (std::uint64_t at = 0; at < entries;) {
    const std::uint64_t n = std::min<std::uint64_t>(read.size(), entries - at);
    if (!ReadFileAt(fd, read.data(), n, at)) return false;
    std::uint64_t strays = 0;
    for (std::uint64_t k = 0; k < n; ++k) {
      const std::uint64_t i = at + k;
      // Element 0 is the flags byte and no position, so it is put to 0 whatever its bits say.
      const bool kept = i != 0 && MatesAt(bits, i);
      cleared[k] = kept ? read[k] : 0;
      // Only values that really change count; an unmarked value that is already 0 is no stray.
      if (cleared[k] != read[k]) ++strays;
    }
    if (!visit(at, read.data(), cleared.data(), n, strays)) return false;
    at += n;
  }
  return true;
}

}  // namespace

std::string WorkRecordText(const TWorkRecord& record) {
  std::string text = std::string(kHeading) + "\nentries " + std::to_string(record.m_nEntries) + "\n";
  for (const TWorkCheck& save : record.m_aSaves) {
    text += "pass " + std::to_string(save.m_nPass) + " work " + ChecksumText(save.m_nWork);
    if (save.m_bHasDetails) text += " details " + ChecksumText(save.m_nDetails);
    text += "\n";
  }
  return text;
}

bool ParseWorkRecord(std::string_view text, TWorkRecord& record) {
  record = TWorkRecord{};
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // A record cut off in its last line is refused here.
    if (end == std::string_view::npos) return false;  // every line ends
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // The heading, the entries line and one or two saves: three or four lines. A record without
  // saves can be written but is not read back.
  if (lines.size() < 3 || lines.size() > 2 + kMostSaves || lines[0] != kHeading) return false;
  std::string_view entries = lines[1];
  if (Word(entries) != "entries" || !Decimal(Word(entries), record.m_nEntries) || !Word(entries).empty()) return false;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    TWorkCheck save;
    if (!ParseSave(lines[i], save)) return false;
    record.m_aSaves.push_back(save);
  }
  return true;
}

bool SavedDetailsChecksum(int fd, std::string_view bits, std::uint64_t entries, std::uint64_t& checksum,
                          std::uint64_t& strays) {
  TValueChecksum sum;
  strays = 0;
  const bool ok = WalkDetails(
      fd, bits, entries,
      [&](std::uint64_t, const std::uint8_t*, const std::uint8_t* cleared, std::uint64_t n, std::uint64_t cleaned) {
        sum.Add(cleared, static_cast<std::size_t>(n));
        strays += cleaned;
        return true;
      });
  // On failure the checksum is left as it was, while strays may hold a partial count.
  if (ok) checksum = sum.Value();
  return ok;
}

bool ClearStrayDetails(int fd, std::string_view bits, std::uint64_t entries) {
  bool wrote = false;
  const bool ok = WalkDetails(
      fd, bits, entries,
      [&](std::uint64_t at, const std::uint8_t*, const std::uint8_t* cleared, std::uint64_t n, std::uint64_t cleaned) {
        // Pieces without strays are not rewritten, so a file already in order is neither written
        // nor synced.
        if (cleaned == 0) return true;
        wrote = true;
        return WriteFileAt(fd, cleared, n, at);
      });
  // The cleared values count as done only once they are on the disk, so a failed sync fails the
  // call.
  return ok && (!wrote || ::fsync(fd) == 0);
}
