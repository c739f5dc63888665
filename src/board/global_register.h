#pragma once
// The mate data of one position type (a material class of at most five men
// besides the kings, or an extended type of fixed and mobile men, see
// extended_position_type.h): for every position index, with White to move,
// the moves in which White mates, or that it does not, or that nothing is
// known.
//
// Stored values are moves: 0 no mate, v a mate in v moves, and in one-byte
// data 255 no data. The index folds the board by its symmetries (left-right
// with pawns, all eight without) so that the White king stands on files a-d
// or in the triangle a1-d1-d4; runs of equal men in classes of six men or
// more may be numbered as combinations (see combination_mapping.h). An
// extended type numbers only its mobile men, without symmetry: each man by
// its number among the free squares, a file-bound Black pawn by its ranks
// below its top square.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/combination_mapping.h"
#include "board/extended_position_type.h"
#include "board/global_register_answer.h"
#include "board/random_access_packed_buffer.h"

// An index that names no placement of the type.
inline constexpr std::uint64_t GLOBAL_REGISTER_NO_INDEX = ~std::uint64_t{0};
// A stored one-byte value that holds no data.
inline constexpr std::uint8_t GLOBAL_REGISTER_NO_DATA = 255;

// Flags byte of a data file (its first byte, where index 0, both kings on
// a1, holds no position).
inline constexpr std::uint8_t PRECALC_FLAG_PAWNS48 = 1;       // pawns counted over a2..h7
inline constexpr std::uint8_t PRECALC_FLAG_COMBINATIONS = 2;  // runs of equal men as combinations
inline constexpr std::uint8_t PRECALC_FLAG_TWO_BYTES = 4;     // two-byte values

struct TGlobalRegister {
  std::string m_sLetters;  // class letters in the class order, e.g. "RPq"
  std::uint64_t m_nPosType = 0;
  std::uint8_t m_abPawn[8] = {};          // per letter: a pawn
  std::uint64_t m_anMultipliers[8] = {};  // letters, then the Black and the White king
  bool m_bLoaded = false;                 // set by the registry once the data is in
  bool m_bHasPawns = false;
  bool m_bPawns48 = true;
  bool m_bHasX = false;
  bool m_bCombinations = false;
  bool m_bExtended = false;              // an extended type: m_setFixed holds its fixed squares
  std::uint64_t m_nExtendedEntries = 0;  // an extended type's index count
  std::vector<std::unique_ptr<CMappingCombinationIndexIntoSetBase>> m_apMappings;  // at a run's first letter
  std::vector<std::uint8_t> m_anRunLength;
  std::vector<std::uint64_t> m_anRunCombinations;
  // Values read from this open data file (owned; closed with the record).
  // The loader opens it only after checking its size against the class, so
  // every index below the entry count lies inside it.
  std::FILE* m_pDiskFile = nullptr;
  bool m_bGenerating = false;  // the data are being generated
  // m_aData holds two bits per index (the generation's marks: bit 0 White
  // to move mates, bit 1 Black to move is lost); the values themselves live
  // in the details file beside it.
  bool m_bBitArray = false;
  // The details file of a two-bit register (owned), checked like the data
  // file: count * m_nValueBytes bytes.
  std::FILE* m_pDetailsFile = nullptr;
  std::uint8_t m_nValueBytes = 1;  // 1 or 2 bytes per value
  std::uint8_t m_nStorage = 0;     // 0 plain array, 2 packed buffer
  std::unique_ptr<CRandomAccessPackedBufferBase> m_pPacked;
  std::vector<std::uint8_t> m_aData;  // the plain array, element i at i * m_nValueBytes
  bool m_bBlocked = false;            // cleared by the loader; lookups outside the getters need it clear

  // Extended types only. The fixed squares (empty for a material class),
  // the number of each free square among the free squares (255 for a fixed
  // one) and the man each fixed square holds (EMPTY elsewhere).
  std::set<std::int8_t> m_setFixed;
  std::array<std::uint8_t, 64> m_anSquareNumber{};
  std::array<std::uint8_t, 64> m_aucFixedMen{};
  // The text is written without pawn ranks (a type the generation refuses).
  std::uint8_t m_bOmitPawnRanks = 0;

  TGlobalRegister() = default;
  // A register for a material-class code, with no data yet.
  explicit TGlobalRegister(std::uint64_t code);
  // A register for an extended code: the fixed men are those of the
  // placement on the fixed squares, the mobile men those off them.
  TGlobalRegister(std::uint64_t code, const std::uint8_t* squares, const TPosTypeSquares& fixed);
  ~TGlobalRegister();
  TGlobalRegister(const TGlobalRegister&) = delete;
  TGlobalRegister& operator=(const TGlobalRegister&) = delete;

  bool IsLoaded() const { return m_bLoaded; }
  bool IsFileBacked() const { return m_pDiskFile != nullptr; }
  CRandomAccessPackedBufferBase* GetPackedBuffer() const { return m_pPacked.get(); }
  bool IsBlocked() const { return m_bBlocked; }
  bool IsRandomAccessPacked() const { return m_nStorage != 0; }

  bool IsExtended() const { return m_bExtended; }
  // Men on the board, both kings included.
  std::uint8_t GetMenCount() const {
    if (IsExtended()) return static_cast<std::uint8_t>(m_aMobile.size() + m_setFixed.size());
    return static_cast<std::uint8_t>(m_sLetters.size() + 2);
  }
  // Number of position indexes.
  std::uint64_t GetEntryCount() const;
  // Bytes the values take in memory, for the memory quota.
  std::uint64_t GetMemorySize() const;
  // The data file's flags byte for this register.
  std::uint8_t DataFileFlags() const;

  // Switches combination indexing on (classes of six men or more); false,
  // leaving it off, when the class has no run to map. Throws std::bad_alloc
  // when a mapping cannot be made.
  bool EnableCombinations();
  // Fills m_anMultipliers from the letters and the indexing mode.
  void ComputeIndexMultipliers();

  // Index of a placement of this type (the 64 squares, kings included);
  // GLOBAL_REGISTER_NO_INDEX when the men are not those of the type. An
  // extended type's is GetExtendedIndex.
  std::uint64_t GetIndexOfSquares(const std::uint8_t* squares) const;
  std::uint64_t GetIndexWithPawns(const TChessboard* board) const { return GetIndexOfSquares(board->m_ucSquares); }
  std::uint64_t GetIndexWithoutPawns(const TChessboard* board) const { return GetIndexOfSquares(board->m_ucSquares); }
  // The squares of an index (kings and men; the rest cleared), with the
  // White king in the canonical area; false when it names no position
  // (kings touching, men sharing a square, beyond the entry count). The
  // kings' squares are returned too.
  bool SquaresOfIndex(std::uint64_t index, std::uint8_t* squares, int& whiteKing, int& blackKing) const;

  // Index of a placement of an extended type; GLOBAL_REGISTER_NO_INDEX
  // when its fixed squares do not hold this type's fixed men, or its mobile
  // men are not this type's or stand outside their ranges.
  std::uint64_t GetExtendedIndex(const std::uint8_t* squares) const;
  // The square of the man that character `position` of the text stands for
  // (255 when missing).
  std::uint8_t GetSquareOfLetter(const std::uint8_t* squares, std::size_t position) const;
  // The mobile men of an extended type, in text order.
  struct TMobileMan {
    std::uint8_t m_ucCode;    // figure code
    std::uint8_t m_ucTextAt;  // position of its letter in the text
    std::uint8_t m_ucTop;     // file-bound pawn: its top square, else 255
    std::uint8_t m_ucRange;   // the digits it takes
  };
  const std::vector<TMobileMan>& MobileMen() const { return m_aMobile; }
  // The squares a mobile man may stand on, in the order of its digits.
  std::vector<std::uint8_t> SquaresOfMobileMan(std::size_t man) const;

  // Plies to mate for the board, White to move: 0 no mate,
  // GLOBAL_REGISTER_NO_ENTRY when the data hold no answer (or the board is
  // not of this type). Read it with ReadGlobalRegisterPlies.
  std::uint16_t IsMateByIndex(const TChessboard* board) const {
    return GetMateAtIndex(GetIndexOfSquares(board->m_ucSquares));
  }
  // Every storage answers alike: values of the plain array, of the open
  // data file, of a two-bit register's details file or of the packed
  // buffer; a value that cannot be read is no data.
  std::uint16_t GetMateAtIndex(std::uint64_t index) const;
  // Stores a raw value: moves (0 or 255) into the plain array, or marks
  // (1, 2 or 3, only ever set, safe from several threads) into the two-bit
  // array. A packed buffer refuses with a std::string exception.
  void SetMateByIndex(std::uint64_t index, std::uint16_t value);
  // The two generation marks of an index of a two-bit register.
  std::uint8_t GetBitMarks(std::uint64_t index) const;

  // Bytes of a two-bit array for this many indexes.
  static std::uint64_t BitArrayBytes(std::uint64_t count) { return count / 4; }

 private:
  // GetMateAtIndex of the stores other than the plain array.
  [[gnu::noinline]] std::uint16_t GetMateFromOtherStore(std::uint64_t index) const;
  std::vector<TMobileMan> m_aMobile;
  // First letter of each man digit 1..10 (at 0..9), 255 when absent.
  std::uint8_t m_aucFirstLetterOfDigit[10] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
};
