/*
 * Fills one register in repeated passes: each index still undecided is turned into a placement,
 * and the two-ply search asks whether White mates there in the current number of moves.
 * GenerateBlockedPawnClass drives this, and the search calls back into JudgeByRegisters, which
 * answers from the array being filled or, for another type, from the registry. Both use
 * reg.m_aData, so its size must stay fixed while passes run. GetMaxMateOfReducedTypes has to come
 * first, since its result decides when a pass without finds may end the work. Each pass ends with
 * the data file and its record on disk, which LoadExtendedRegisterFromFolder reads back for the
 * registry.
 */
#include "precalc/extended_type_generation.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "platform/atomic_file.h"
#include "platform/file_utilities.h"
#include "platform/language.h"
#include "platform/memory_status.h"
#include "platform/regular_file.h"
#include "platform/ticks.h"
#include "precalc/check_record.h"
#include "precalc/extended_type_search.h"
#include "precalc/generation_moves.h"
#include "precalc/lz4_encoder.h"
#include "precalc/max_mate_indexes.h"
#include "precalc/paused_work.h"
#include "precalc/precalc_file_trust.h"
#include "precalc/precalc_files.h"
#include "precalc/register_values.h"
#include "precalc/successor_registers.h"

namespace {

constexpr std::uint8_t kUndecided = GLOBAL_REGISTER_NO_DATA;
// This pass searches nothing and turns what is still undecided into 0. Its number equals the
// undecided marker, so the mate lengths stored by the passes end at 254.
constexpr int kClosingPass = 255;
constexpr std::uint64_t kProgressStepMs = 1000;
constexpr std::uint64_t kFirstReportDelayMs = 10000;

// A byte counts White moves, while the judge answers in plies: a mate in 3 is 3 White moves and 2
// replies, so 2 * 3 - 1 = 5. The largest mate byte, 254, gives 507, which no longer fits 8 bits.
std::uint16_t PliesOfByte(std::uint8_t v) {
  if (v == kUndecided) return GLOBAL_REGISTER_NO_ENTRY;
  return v == 0 ? 0 : static_cast<std::uint16_t>(2 * v - 1);
}

// The count decides what kind of type a placement has: up to MAX_MATERIAL_CLASS_MEN a material
// class, above it an extended type. The helpers for text, code and register must share this limit,
// or a code would name another register than the one fetched.
int MenBesidesKings(const std::uint8_t* squares) {
  int men = 0;
  for (const int s : board_geometry::kAllSquares)
    if (squares[s] != EMPTY && KindOf(squares[s]) != KIND_KING) ++men;
  return men;
}

bool HasBothKings(const std::uint8_t* squares) {
  return std::count(squares, squares + 64, WHITE_KING) == 1 && std::count(squares, squares + 64, BLACK_KING) == 1;
}

std::string TextOfPlacement(const std::uint8_t* squares) {
  if (MenBesidesKings(squares) <= MAX_MATERIAL_CLASS_MEN) return DecodePosTypeLetters(CodeOfSquares(squares));
  TPosTypeSquares fixed, anchored;
  SplitMenForExtendedType(squares, fixed, anchored);
  return GetExtendedPosTypeText(squares, fixed, false);
}

// Branches as RegisterOfPlacement does, so that GetMaxMateOfReducedTypes can ask for a register's
// presence before fetching it and forget it afterwards by the same code.
std::uint64_t CodeOfPlacement(const std::uint8_t* squares) {
  if (MenBesidesKings(squares) <= MAX_MATERIAL_CLASS_MEN) return CodeOfSquares(squares);
  TPosTypeSquares fixed, anchored;
  return ExtendedPosTypeOfSquares(squares, fixed, anchored);
}

// The register of a placement's type, pinned (null when none), with its code.
TGlobalRegister* RegisterOfPlacement(const std::uint8_t* squares, std::uint64_t& code) {
  // On both branches the code is set before the register is asked for, so the caller has it even
  // when the result is null.
  if (MenBesidesKings(squares) <= MAX_MATERIAL_CLASS_MEN) {
    code = CodeOfSquares(squares);
    return GetGlobalRegisterForType(code);
  }
  TPosTypeSquares fixed, anchored;
  code = ExtendedPosTypeOfSquares(squares, fixed, anchored);
  return GetExtendedGlobalRegister(squares, true);
}

// A placement of the enumeration that is a position: kings apart, pawns
// off the first and last ranks, Black not in check.
bool IsGenerationPosition(const std::uint8_t* squares) {
  int whiteKing = -1, blackKing = -1;
  for (const int s : board_geometry::kAllSquares) {
    if (squares[s] == WHITE_KING) whiteKing = s;
    if (squares[s] == BLACK_KING) blackKing = s;
    if (KindOf(squares[s]) == KIND_PAWN && (RankOf(s) == 0 || RankOf(s) == 7)) return false;
  }
  // A missing king leaves its square at -1, which must not reach the file and rank arithmetic
  // below.
  if (whiteKing < 0 || blackKing < 0) return false;
  const int df = FileOf(whiteKing) - FileOf(blackKing), dr = RankOf(whiteKing) - RankOf(blackKing);
  // Kings on e1 and f2 differ by one both ways and are rejected; e1 and e3 differ by two ranks and
  // pass.
  if (df >= -1 && df <= 1 && dr >= -1 && dr <= 1) return false;
  // White is to move, so a Black king in check would mean that Black's last move left it there.
  return !IsSideInCheck(squares, false);
}

// Square s becomes bit s: squares 0 and 3 give 1 + 8 = 9. The 1 is 64 bits wide before the shift
// because squares run up to 63.
std::uint64_t Bits(const TPosTypeSquares& list) {
  std::uint64_t bits = 0;
  for (const std::uint8_t s : list) bits |= std::uint64_t{1} << s;
  return bits;
}

// The caller sizes the vector first; that size is both the read limit and the exact length
// demanded. Bytes are copied after both tests, so a failure leaves the vector's contents as they
// were.
bool ReadWholeDataFile(const std::string& path, std::vector<std::uint8_t>& data) {
  std::string bytes, why;
  if (!ReadRegularFile(path, bytes, data.size(), why) || bytes.size() != data.size()) return false;
  std::copy(bytes.begin(), bytes.end(), data.begin());
  return true;
}

std::string ErrorOpeningText() {
  return PickLanguageText("Błąd otwarcia pliku ", "Error opening file ", "Помилка відкриття файлу ");
}

std::string GenerationErrorCaption() {
  return PickLanguageText("Wystąpił błąd podczas generowania danych", "An error occurred during data generation",
                          "An error occurred during data generation");
}

// The record of the register's values (undecided ones hold 255, no data)
// in a file of the form.
TCheckRecord RecordOfValues(const TGlobalRegister& reg, TDataForm form) {
  return {reg.m_sLetters, form, reg.GetEntryCount(), ChecksumOfBytes(reg.m_aData.data(), reg.m_aData.size())};
}

// Writes the data file after a pass, the previous one kept as ".BAK", and
// its record after it.
bool SaveDataFile(const TGlobalRegister& reg, const std::string& path, IEngineHost& host) {
  std::error_code ec;
  // An error here is not looked at: a folder that cannot be made shows up as a failed write below.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const std::vector<std::uint8_t>& data = reg.m_aData;
  // The old record goes before the file changes. A run that ends between the steps then leaves a
  // file without a record, not one beside a record of other values. If the record stays, nothing
  // is written.
  if (!RemoveCheckRecord(path)) return false;
  if (std::filesystem::exists(path, ec)) BackupFile(path, true);
  if (!WriteFileReplacing(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()))) {
    host.ShowMessage(GenerationErrorCaption(), ErrorOpeningText() + path, TMessageIcon::Information);
    return false;
  }
  return WriteCheckRecord(path, RecordOfValues(reg, TDataForm::Extended));
}

void WriteLz4Copy(const TGlobalRegister& reg, const std::string& path) {
  // The encoder allocates the block and this function owns it afterwards, hence the free straight
  // after the write, whatever its outcome. Failures are not reported, as the plain data file
  // already holds the same values.
  std::uint8_t* block = nullptr;
  std::uint64_t length = 0;
  if (!RemoveCheckRecord(path) || !LZ4eEncode(reg.m_aData.data(), reg.m_aData.size(), &block, &length)) return;
  const bool written = WriteFileReplacing(
      path, std::string_view(reinterpret_cast<const char*>(block), static_cast<std::size_t>(length)));
  std::free(block);
  std::error_code ec;
  if (!written || !WriteCheckRecord(path, RecordOfValues(reg, TDataForm::ExtendedLz4)))
    std::filesystem::remove(path, ec);
}

// The resume question: the pass to start from, 0 to cancel.
int ChooseFirstPass(IEngineHost& host, int longest) {
  // With mates up to 7 in the file, Yes starts at pass 8 and No repeats pass 7, which still visits
  // undecided entries alone. Without any mate the longest is 0 and both answers start at pass 1,
  // because 0 means cancel.
  const std::string n = std::to_string(longest);
  const std::string text = PickLanguageText(
      "Plik już istnieje i zawiera dane do #" + n +
          ".\nAby kontynuować wypełnianie danych od następnego poziomu, wybierz 'Tak', a aby wypełnić zawartość od "
          "bieżącego #n, wybierz 'Nie'.",
      "The file already exists and contains up to #" + n +
          ".\nTo continue filling in the data from the next level, select 'Yes' or to fill in the contents from the "
          "current #n select 'No'.",
      "Файл вже існує і містить дані до #" + n +
          ".\nЩоб продовжити заповнення даних з наступного рівня, виберіть 'Так', а щоб заповнити вміст з поточного "
          "#n, виберіть 'Ні'.");
  const std::string caption = PickLanguageText("Pytanie", "Question", "Питання");
  switch (host.AskQuestion(caption, text, THostQuestion::YesNoCancel, TMessageIcon::Question)) {
    case THostAnswer::Yes:
      return longest + 1;
    case THostAnswer::No:
      return std::max(longest, 1);
    default:
      return 0;
  }
}

// The squares of each mobile man, by digit.
std::vector<std::vector<std::uint8_t>> MobileSquares(const TGlobalRegister& reg) {
  // Entry k of list i is the square that digit k of man i stands for. The generation decodes
  // indexes through these lists, so their order must stay that of the register's index.
  std::vector<std::vector<std::uint8_t>> squares;
  for (std::size_t i = 0; i < reg.MobileMen().size(); ++i) squares.push_back(reg.SquaresOfMobileMan(i));
  return squares;
}

}  // namespace

std::string ExtendedTypeFilePath(const std::string& folder, const std::string& letters, bool lz4) {
  const std::string dir = folder.empty() ? std::string(".") : folder;
  return dir + "/" + PosTypeToFileStem(letters) + ".precalc" + (lz4 ? ".lz4" : "");
}

bool LoadExtendedRegisterFromFolder(const std::string& folder, TGlobalRegister& shape, std::string& error) {
  const std::string path = ExtendedTypeFilePath(folder, shape.m_sLetters);
  std::string what;
  // A missing file is an ordinary answer and leaves the error text alone; the other failures fill
  // it.
  switch (KindOfPath(path, what)) {
    case TPathKind::Missing:
      return false;
    case TPathKind::Other:
      error = RefusedDataFileLine(path, "it is " + what + ", not a regular file");
      ReportDataFileLine(error, true);
      return false;
    case TPathKind::Regular:
      break;
  }
  std::error_code ec;
  const std::uint64_t count = shape.GetEntryCount();
  const auto size = std::filesystem::file_size(path, ec);
  // The size is tested before memory is taken for the values. A failed size query is refused as
  // well and shown as size 0.
  if (ec || size != count) {
    error = "Data file size and/or its header seems improper:\n\n" + path +
            "\n\nFile size=" + std::to_string(ec ? 0 : size) + "\nExpected file size=" + std::to_string(count);
    return false;
  }
  // ReadWholeDataFile takes the wanted length from the vector, so it needs its full size
  // beforehand.
  shape.m_aData.assign(static_cast<std::size_t>(count), kUndecided);
  if (!ReadWholeDataFile(path, shape.m_aData)) {
    error = "Cannot read " + path;
    shape.m_aData.clear();
    return false;
  }
  shape.m_nValueBytes = 1;
  shape.m_nStorage = 0;
  // The values must be in the shape by now, since the shape is what gets checked. A refusal clears
  // them, so the caller is not left with data that failed the check.
  if (!TrustDataFile(path, TDataForm::Extended, shape, error)) {
    shape.m_aData.clear();
    ReportDataFileLine(error, true);
    return false;
  }
  return true;
}

void InstallExtendedPrecalcLoader(const std::string& folder) {
  InstallExtendedRegisterLoader(LoadExtendedRegisterFromFolder, folder);
}

// Position i can hold at most i + n - k. From the right, full positions are zeroed, the first one
// with room is raised, and those after it get the numbers that follow. With n = 4 and k = 2, {0,
// 3} has a full last position, so the first becomes 1 and the last 2: {1, 2}. After {2, 3} no
// position has room and the result is false.
bool NextCombination(int n, int k, int* indices) {
  int i = k - 1;
  while (i >= 0 && indices[i] >= i + n - k) {
    indices[i] = 0;
    --i;
  }
  if (i < 0) return false;
  int j = ++indices[i];
  for (int m = i + 1; m < k; ++m)
    if (j >= indices[m]) indices[m] = ++j;
  return true;
}

std::uint16_t JudgeByRegisters(const std::uint8_t* squares, const TGlobalRegister& own,
                               const std::vector<std::uint8_t>& values) {
  const std::uint64_t index = own.GetExtendedIndex(squares);
  // The array may still be filling, so values found earlier in the same pass already count, and an
  // undecided byte comes back as no entry.
  if (index != GLOBAL_REGISTER_NO_INDEX && index < values.size()) return PliesOfByte(values[index]);
  std::uint64_t code = 0;
  const TGlobalRegisterPin reg(RegisterOfPlacement(squares, code));
  // The thrown object is a std::string, not a std::exception, and GenerateBlockedPawnClass lets it
  // through to its caller.
  if (!reg) throw std::string("No global register found for position type ") + TextOfPlacement(squares);
  return reg->GetMateAtIndex(reg->GetIndexOfSquares(squares));
}

std::uint16_t GetMaxMateOfReducedTypes(const TGlobalRegister& reg, const std::uint8_t* squares) {
  // The canonical board: each mobile Black pawn on its top square.
  std::uint8_t board[64];
  std::copy(squares, squares + 64, board);
  std::vector<std::uint8_t> items;
  for (std::size_t i = 0; i < reg.MobileMen().size(); ++i) {
    const TGlobalRegister::TMobileMan& man = reg.MobileMen()[i];
    if (man.m_ucCode != BLACK_PAWN) continue;
    if (man.m_ucTop == 255 || reg.m_bOmitPawnRanks) throw std::string("Not implemented yet!!!");
    const std::uint8_t at = reg.GetSquareOfLetter(squares, man.m_ucTextAt);
    // The pawn moves onto an empty square alone, so no man is overwritten, and the test against 64
    // keeps a square off the board from being used as an index.
    if (at < 64 && at != man.m_ucTop && board[man.m_ucTop] == EMPTY) {
      board[man.m_ucTop] = board[at];
      board[at] = EMPTY;
    }
    items.push_back(man.m_ucTop);
  }
  for (const std::int8_t s : reg.m_setFixed) items.push_back(static_cast<std::uint8_t>(s));
  const int c = static_cast<int>(items.size());
  std::uint16_t longest = 0;
  // Goes through each non-empty choice of the listed squares, largest first: 3 squares give 1 + 3
  // + 3 = 7 reduced boards. With no squares the loop does not run and the result is 0.
  for (int l = c; l >= 1; --l) {
    std::vector<int> chosen(static_cast<std::size_t>(l));
    for (int i = 0; i < l; ++i) chosen[static_cast<std::size_t>(i)] = i;
    do {
      std::uint8_t reduced[64];
      std::copy(board, board + 64, reduced);
      for (const int i : chosen) reduced[items[static_cast<std::size_t>(i)]] = EMPTY;
      // In a do-while loop, continue goes to the condition, so the next combination is still
      // taken. Fixed men may include a king, and a board that lost one, or has bare kings, has no
      // type to look up.
      if (!HasBothKings(reduced) || MenBesidesKings(reduced) == 0) continue;
      const std::uint64_t code = CodeOfPlacement(reduced);
      // This must be asked before the fetch below, which may itself create the entry.
      const bool wasLoaded = HasGlobalRegisterEntry(code);
      std::uint64_t same = 0;
      TGlobalRegister* found = RegisterOfPlacement(reduced, same);
      if (found != nullptr) {
        std::set<std::uint64_t> none;
        longest = std::max(longest, FindMaxMateIndexes(*found, none, 0));
        TouchGlobalRegister(found, true);
      }
      // A type loaded (or found missing) only for this goes again.
      if (!wasLoaded) ForgetGlobalRegister(code);
    } while (NextCombination(c, l, chosen.data()));
  }
  return longest;
}

// Takes each man to have 64 - m squares, not its real list length, so the result is an estimate.
// For two men on digits 31 and 31, free is 62 and (31 + 0.5) / 62 gives about 50.8 percent.
double ExtendedPassPercent(std::uint64_t d0, std::uint64_t d1, int m) {
  const double free = 64.0 - m;
  if (m <= 1) return 100.0 * static_cast<double>(d0) / free;
  return 100.0 * (static_cast<double>(d0) + static_cast<double>(d1) / free) / free;
}

std::uint8_t GenerateBlockedPawnClass(TGlobalRegister& reg, const std::uint8_t* squares, const TPosTypeSquares& fixed,
                                      const TPosTypeSquares& anchored, const TExtendedGenerationArgs& args) {
  IEngineHost& host = HostOrNone(args.m_pHost);
  // The array takes one byte per index, and more than three quarters of physical memory is
  // refused: with 16 GiB the limit is 12 GiB.
  const std::uint64_t count = reg.GetEntryCount();
  // Step 1: the work array must fit in memory (a generation is counted in).
  if (count == 0 || count > GetPhysicalMemoryBytes() / 4 * 3) return 0;
  reg.m_aData.assign(static_cast<std::size_t>(count), kUndecided);
  // Step 2: the per-man squares, the template and the at-least length.
  const std::vector<std::vector<std::uint8_t>> mobile = MobileSquares(reg);
  const int m = static_cast<int>(mobile.size());
  std::uint8_t board[64];
  for (const int s : board_geometry::kAllSquares)
    board[s] = fixed.Contains(static_cast<std::uint8_t>(s)) ? squares[s] : EMPTY;
  // Mates that run through a reduced type can be this long, so shorter passes without finds do not
  // yet prove that the work is done.
  const int atLeast = GetMaxMateOfReducedTypes(reg, squares);
  TExtendedSearchSets sets;
  sets.m_nFixed = Bits(fixed);
  sets.m_nCapturable = Bits(anchored);
  sets.m_bBlackMayPass = args.m_bBlackMayPass;
  const TExtendedJudge judge = [&](const std::uint8_t* placement) {
    return JudgeByRegisters(placement, reg, reg.m_aData);
  };
  const std::string dataPath = ExtendedTypeFilePath(args.m_sFolder, reg.m_sLetters);

  // Step 3.1: an earlier run's data, taken up where the user says.
  int n = 1;
  std::error_code ec;
  if (std::filesystem::is_regular_file(dataPath, ec)) {
    // A file of another size than the index count ends the run with 0 before any question is
    // asked.
    if (!ReadWholeDataFile(dataPath, reg.m_aData)) return 0;
    int longest = 0;
    for (const std::uint8_t v : reg.m_aData)
      if (v != kUndecided) longest = std::max<int>(longest, v);
    n = ChooseFirstPass(host, longest);
    if (n == 0) return 255;
  }
  // Set back by more than the progress step, so the first searched position that reaches the check
  // reports at once. Should the subtraction wrap, the unsigned difference taken later still comes
  // out right.
  std::uint64_t tick = GetTickCount64() - kFirstReportDelayMs;
  std::vector<std::uint8_t> digits(static_cast<std::size_t>(m));
  while (n <= kClosingPass) {
    bool complete = true;
    std::uint64_t found = 0;
    for (std::uint64_t index = 0; index < count; ++index) {
      // Stopping in mid-pass drops what this pass found; the file keeps the last finished pass,
      // from which a later run can resume.
      if (HeldThenStopped(args.m_pControl, args.m_pStop)) return 255;
      // Decided entries are never searched again, so an entry keeps the first, and thus shortest,
      // length at which a pass found its mate.
      if (reg.m_aData[index] != kUndecided) continue;
      // Step 3.3: the placement of the index, the last man fastest.
      std::uint64_t rest = index;
      // The index is a number with one digit per man, each in its own base. With 10 and 8 squares,
      // index 27 gives 27 % 8 = 3 for the last man and 27 / 8 = 3 for the first.
      for (int i = m - 1; i >= 0; --i) {
        const std::size_t range = mobile[static_cast<std::size_t>(i)].size();
        digits[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rest % range);
        rest /= range;
      }
      std::uint8_t placement[64];
      std::copy(board, board + 64, placement);
      bool shared = false;
      for (int i = 0; i < m; ++i) {
        const std::uint8_t s = mobile[static_cast<std::size_t>(i)][digits[static_cast<std::size_t>(i)]];
        // Must be tested before the man is put down, which would hide the one already there. Fixed
        // men on the template count too.
        shared = shared || placement[s] != EMPTY;
        placement[s] = reg.MobileMen()[static_cast<std::size_t>(i)].m_ucCode;
      }
      // Men sharing a square make no position either: 0, so that finished
      // data hold no undecided value.
      if (n == kClosingPass || shared || !IsGenerationPosition(placement)) {
        reg.m_aData[index] = 0;
        continue;
      }
      if (FindMateByGlobalRegister(placement, n, sets, judge)) {
        reg.m_aData[index] = static_cast<std::uint8_t>(n);
        ++found;
      } else {
        complete = false;
      }
      if (args.m_fnProgress && GetTickCount64() - tick >= kProgressStepMs) {
        args.m_fnProgress(n, ExtendedPassPercent(digits[0], m > 1 ? digits[1] : 0, m), false, atLeast);
        tick = GetTickCount64();
      }
    }
    // Step 3.4: the pass is saved; searches load the new data.
    if (!SaveDataFile(reg, dataPath, host)) return 0;
    // The registry may hold this type as loaded from an older file. The values in reg itself are
    // not touched.
    ForgetGlobalRegister(reg.m_nPosType);
    if (!complete) {
      // With an at-least length of 5, an empty pass 4 leads to 5, while an empty pass 6 jumps to
      // the closing pass. That pass leaves nothing undecided, so it ends the loop.
      n = found == 0 && n > atLeast ? kClosingPass : n + 1;
      continue;
    }
    WriteLz4Copy(reg, ExtendedTypeFilePath(args.m_sFolder, reg.m_sLetters, true));
    return 1;
  }
  return 1;
}
