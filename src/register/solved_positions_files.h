#pragma once
// The files of the solved-positions store, in the folder SolvedProblemsDB of
// the working directory (the program does not create it):
//   <id>.<case key>.cspdb  records of 76 bytes: the 64 squares, then the
//                          12-byte TSubproblemRegisterInfo<bool>; ascending
//                          plies, board order within; at most 13,797
//   <id>.<case key>.cpdb   the 48-byte TSolvedProblemInfo, then, when the
//                          all-solutions record is present, its key moves
// Both are written beside their name and renamed over it, the old file kept
// as ".BAK". Everything read is checked before use: a damaged file, or one
// that exists but cannot be opened, throws TStoreFileError naming the file,
// leaving the store empty (positions) or without records (header), never
// half read. Such a file (and one not read yet since the store was bound)
// is never rewritten from the store: its writer fails, the file stays.

#include <cstddef>
#include <string>

#include "board/position_id.h"
#include "board/text_error.h"
#include "register/chessboard_register.h"

class TStoreFileError : public TTextError {
 public:
  using TTextError::TTextError;
};

inline constexpr std::size_t SOLVED_POSITION_RECORD_BYTES = 76;
// 13,797 records are just under 1 MiB.
inline constexpr std::size_t MAX_SOLVED_POSITION_RECORDS = 13797;
inline constexpr std::int32_t MAX_STORED_KEY_MOVES = 248;

// "./SolvedProblemsDB/" + ToAlphanum6 text + "." + its case key + extension.
std::string SolvedPositionsFilePath(const TChessboardId& id);
std::string SolvedProblemInfoFilePath(const TChessboardId& id);

// Empties the store and reads the .cspdb file into it. False for a
// temporary store, a store without paths or a missing file.
bool ReadSolvedPositionsFile(TChessboardRegister<bool>& store);

// Rewrites the .cspdb file from the store. False for a temporary store or
// one without paths, when the file was not read whole (or found missing)
// since the store was bound, when it cannot be written, and when the store
// holds more records than a file may: the file then keeps the first
// MAX_SOLVED_POSITION_RECORDS in writing order and the store all of them.
bool WriteSolvedPositionsFile(TChessboardRegister<bool>& store);

// Reads the .cpdb file into the header and the key-move list. False for a
// temporary store, a store without paths or a missing file.
bool ReadSolvedProblemInfoFile(TChessboardRegister<bool>& store);

// Rewrites the .cpdb file. False for a temporary store or one without paths,
// when the file was not read whole (or found missing) since the store was
// bound, when it cannot be written, and for a key-move list longer than
// MAX_STORED_KEY_MOVES (nothing is written then).
bool WriteSolvedProblemInfoFile(TChessboardRegister<bool>& store);
