/*
 * Asks the user through the host whether to write packed copies of a register's data, and writes
 * those agreed to. OfferPackedCopy goes through the formats in a fixed order: simple, LZW, LZ4e.
 * The simple path may first move the values from the data file into memory, and the register then
 * stays that way for the later steps. Encoding and file writing are left to the functions called;
 * consent, conditions and messages are handled here.
 */
#include "precalc/packed_copy_offer.h"

#include <cstdio>
#include <new>
#include <vector>

#include "platform/language.h"
#include "precalc/precalc_copies.h"

namespace {

bool IsPolish() { return g_LanguageId.load() == LANGUAGE_POLISH; }

std::string QuestionCaption() { return PickLanguageText("Pytanie", "Question", "Питання"); }
std::string InformationCaption() { return PickLanguageText("Informacja", "Information", "Інформація"); }
std::string ErrorCaption() { return PickLanguageText("Błąd", "Error", "Помилка"); }

// Any answer other than Yes counts as a refusal.
bool Agrees(IEngineHost& host, const std::string& text) {
  return host.AskQuestion(QuestionCaption(), text, THostQuestion::YesNo, TMessageIcon::Question) == THostAnswer::Yes;
}

void Inform(IEngineHost& host, const std::string& text) {
  host.ShowMessage(InformationCaption(), text, TMessageIcon::Information);
}

// The values of a register whose data are on disk, into memory: the data
// file closes and the register holds a plain array.
bool ReadValuesIntoMemory(TGlobalRegister& reg, IEngineHost& host) {
  // The entry count serves as the byte count, which holds because the caller has already turned
  // away two-byte values.
  const std::uint64_t count = reg.GetEntryCount();
  std::vector<std::uint8_t> values;
  try {
    values.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    host.ShowMessage(ErrorCaption(), "Not enough memory", TMessageIcon::Information);
    return false;
  }
  // Earlier reads may have left the file position anywhere.
  std::rewind(reg.m_pDiskFile);
  if (std::fread(values.data(), 1, values.size(), reg.m_pDiskFile) != values.size()) {
    host.ShowMessage(ErrorCaption(), IsPolish() ? "Błąd odczytu danych" : "Error reading data from disk",
                     TMessageIcon::Information);
    return false;
  }
  // The file is closed only after a full read, so a failure above leaves the register still backed
  // by it.
  std::fclose(reg.m_pDiskFile);
  reg.m_pDiskFile = nullptr;
  reg.m_aData = std::move(values);
  return true;
}

void OfferLzwCopy(TGlobalRegister& reg, const std::string& name, IEngineHost& host) {
  if (!Agrees(host, IsPolish() ? "Czy przygotować spakowaną wersję (LZW for random access) danych pliku " + name
                               : "Should prepare a compressed version (LZW for random access) of file" + name))
    return;
  std::string error;
  if (!WritePackedDataFile(reg, GetPackedCopyName(name, true), error)) Inform(host, "An error occurred.");
}

void OfferLz4eCopy(TGlobalRegister& reg, const std::string& name, IEngineHost& host) {
  if (!Agrees(host, "Czy przygotować spakowaną wersję (LZ4e for random access) danych pliku " + name)) return;
  // Only data on disk are copied so.
  if (reg.m_pDiskFile == nullptr) return;
  if (!WriteBucketCopy(reg, GetPackedCopyName(name, false), reg.m_pDiskFile))
    Inform(host, IsPolish() ? "Wystąpił błąd." : "An error occurred.");
}

}  // namespace

// For example, ask 2 with level 3 and four letters offers only the LZW copy: the simple one needs
// exactly three letters, LZ4e needs ask 3.
void OfferPackedCopy(TGlobalRegister& reg, const std::string& name, int level, int ask, IEngineHost& host) {
  if (ask == 0) return;
  const std::size_t letters = reg.m_sLetters.size();
  if (level >= 1 && letters == 3 &&
      Agrees(host, IsPolish() ? "Czy przygotować spakowaną wersję (simple for random access) danych pliku " + name
                              : "Should prepare a compressed version (simple for random access) of file " + name) &&
      MakeSimplePackedCopy(reg, name, host))
    Inform(host, IsPolish() ? "Gotowe" : "Done");
  if (reg.m_nStorage != 0) return;
  if (ask >= 2 && level >= 2 && letters >= 3) OfferLzwCopy(reg, name, host);
  if (ask >= 3 && level >= 3 && letters >= 3) OfferLz4eCopy(reg, name, host);
}

bool MakeSimplePackedCopy(TGlobalRegister& reg, const std::string& name, IEngineHost& host) {
  // The codes hold one-byte values only.
  if (reg.m_nValueBytes != 1) return false;
  if (reg.m_pDiskFile != nullptr && reg.m_aData.empty() && !ReadValuesIntoMemory(reg, host)) return false;
  const std::uint64_t count = reg.GetEntryCount();
  // Also stops a register with neither a data file nor values in memory, unless its count is zero.
  if (reg.m_aData.size() != count) return false;
  std::vector<std::uint8_t> image;
  if (!EncodeSimplePackedImage(reg.m_aData.data(), count, image)) return false;
  char ratio[96];
  // The figure is the copy's size relative to the plain values: 250 bytes for 1000 entries shows
  // 25.00%, so lower is better.
  std::snprintf(ratio, sizeof ratio, "Possible mem.save ratio = %0.2f%%. Continue?",
                static_cast<double>(static_cast<float>(image.size()) * 100.0f / static_cast<float>(count)));
  // Declining here returns false, so OfferPackedCopy reports nothing as done; values already
  // loaded stay in memory.
  if (!Agrees(host, ratio)) return false;
  if (!WriteRecordedSimpleCopy(image, reg, GetPackedCopyName(name, false))) {
    Inform(host, IsPolish() ? "Wystąpił błąd" : "An error occurred");
    return false;
  }
  return true;
}
