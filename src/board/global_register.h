#pragma once
// The mate data of one position type (a material class of at most five men
// besides the kings): for every position index, with White to move, the
// moves in which White mates, or that it does not, or that nothing is known.
//
// Stored values are moves: 0 no mate, v a mate in v moves, and in one-byte
// data 255 no data. The index folds the board by its symmetries (left-right
// with pawns, all eight without) so that the White king stands on files a-d
// or in the triangle a1-d1-d4; runs of equal men in classes of six men or
// more may be numbered as combinations (see combination_mapping.h).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/combination_mapping.h"
#include "board/global_register_answer.h"

// An index that names no placement of the type.
inline constexpr std::uint64_t GLOBAL_REGISTER_NO_INDEX = ~std::uint64_t{0};
// A stored one-byte value that holds no data.
inline constexpr std::uint8_t GLOBAL_REGISTER_NO_DATA = 255;

// Flags byte of a data file (its first byte, where index 0, both kings on
// a1, holds no position).
inline constexpr std::uint8_t PRECALC_FLAG_PAWNS48 = 1;       // pawns counted over a2..h7
inline constexpr std::uint8_t PRECALC_FLAG_COMBINATIONS = 2;  // runs of equal men as combinations
inline constexpr std::uint8_t PRECALC_FLAG_TWO_BYTES = 4;     // two-byte values

// Packed random-access buffer of a register's values.
// TODO(packed buffers): the buffer itself; nothing makes one yet.
struct CRandomAccessPackedBufferBase {
  bool m_bFileBacked = false;
  // True when the buffer reads its blocks from an open file.
  bool IsFileBacked() const { return m_bFileBacked; }
};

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
  std::vector<std::unique_ptr<CMappingCombinationIndexIntoSetBase>> m_apMappings;  // at a run's first letter
  std::vector<std::uint8_t> m_anRunLength;
  std::vector<std::uint64_t> m_anRunCombinations;
  // Values read from this open file. TODO(precalc loader): the disk mode
  // that opens and owns it; no loader sets it yet, and this record never
  // reads from it or closes it.
  std::FILE* m_pDiskFile = nullptr;
  bool m_bGenerating = false;  // the data are being generated
  // TODO(two-bit generation form): the working form of large classes.
  bool m_bBitArray = false;
  std::uint8_t m_nValueBytes = 1;  // 1 or 2 bytes per value
  std::uint8_t m_nStorage = 0;     // 0 plain array, else a packed buffer
  CRandomAccessPackedBufferBase* m_pPacked = nullptr;
  std::vector<std::uint8_t> m_aData;  // the plain array, element i at i * m_nValueBytes
  bool m_bBlocked = false;            // cleared by the loader; lookups outside the getters need it clear

  TGlobalRegister() = default;
  // A register for a material-class code, with no data yet.
  explicit TGlobalRegister(std::uint64_t code);
  TGlobalRegister(const TGlobalRegister&) = delete;
  TGlobalRegister& operator=(const TGlobalRegister&) = delete;

  bool IsLoaded() const { return m_bLoaded; }
  bool IsFileBacked() const { return m_pDiskFile != nullptr; }
  CRandomAccessPackedBufferBase* GetPackedBuffer() const { return m_pPacked; }
  bool IsBlocked() const { return m_bBlocked; }
  bool IsRandomAccessPacked() const { return m_nStorage != 0; }

  // Men on the board, both kings included.
  std::uint8_t GetMenCount() const { return static_cast<std::uint8_t>(m_sLetters.size() + 2); }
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
  // GLOBAL_REGISTER_NO_INDEX when the men are not those of the type.
  std::uint64_t GetIndexOfSquares(const std::uint8_t* squares) const;
  std::uint64_t GetIndexWithPawns(const TChessboard* board) const { return GetIndexOfSquares(board->m_ucSquares); }
  std::uint64_t GetIndexWithoutPawns(const TChessboard* board) const { return GetIndexOfSquares(board->m_ucSquares); }
  // The squares of an index (kings and men; the rest cleared), with the
  // White king in the canonical area; false when it names no position
  // (kings touching, men sharing a square, beyond the entry count). The
  // kings' squares are returned too.
  bool SquaresOfIndex(std::uint64_t index, std::uint8_t* squares, int& whiteKing, int& blackKing) const;

  // Plies to mate for the board, White to move: 0 no mate,
  // GLOBAL_REGISTER_NO_ENTRY when the data hold no answer (or the board is
  // not of this type). Read it with ReadGlobalRegisterPlies.
  std::uint16_t IsMateByIndex(const TChessboard* board) const {
    return GetMateAtIndex(GetIndexOfSquares(board->m_ucSquares));
  }
  std::uint16_t GetMateAtIndex(std::uint64_t index) const;
  // Stores a raw value (moves; 0 or 255) into the plain array.
  void SetMateByIndex(std::uint64_t index, std::uint16_t value);

 private:
  // First letter of each man digit 1..10 (at 0..9), 255 when absent.
  std::uint8_t m_aucFirstLetterOfDigit[10] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
};
