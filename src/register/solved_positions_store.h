#pragma once
// The solved-positions store of a problem: a TChessboardRegister<bool> used
// alone, tied to one start position, holding what the analysis threads
// found about positions of that problem (White to move under odd ply
// counts, Black to move under even ones) and what the solves found about the
// whole problem. Persisted in SolvedProblemsDB (solved_positions_files.h).
//
// Inserts take the store's register lock exclusively (and write the .cspdb
// file under it); lookups take it shared.

#include <cstdint>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "register/chessboard_register.h"

// The answer of a lookup: Unknown when no entry answers for the plies.
enum class TStoreAnswer : std::uint8_t { No = 0, Yes = 1, Unknown = 254 };
static_assert(sizeof(TStoreAnswer) == 1);

constexpr bool IsKnown(TStoreAnswer answer) { return answer != TStoreAnswer::Unknown; }

// Ties the store to the board's position. The same position again changes
// nothing; another empties the store and computes its id and file paths.
// Unless the store is temporary: with a read-later flag (the problem's),
// sets it so that the files are read when its board is shown; without one,
// reads both files at once (a damaged or unreadable file throws
// TStoreFileError, after the other file was read). Until a file was read
// (or found missing) it is never rewritten.
void SetStartPosition(TChessboardRegister<bool>& store, const TChessboard* board, std::uint8_t* readLater);

// White to move, odd plies: result 1 = mate within the plies, 0 = none.
// Stores the entry unless it is known already (nothing then), drops the
// entries it makes redundant while the prune flag is set, and with
// writeFile rewrites the .cspdb file. Throws TTextError "Incoherent
// information in TChessboardRegister::Insert()" (Polish text with language
// 0) when the store knows the opposite. Short results (3 plies or fewer)
// are not stored after a clean-up turned them off; a full store stores
// nothing; plies of the wrong parity, 0 or above 599 are refused. Returns
// false only when a file write was asked for and the file could not be
// written whole (or was not read, and so was left alone).
bool Insert(TChessboardRegister<bool>& store, std::uint16_t plies, const TChessboard* board, bool result,
            const TMove* move, bool writeFile);

// Black to move, even plies: result 1 = Black holds out for the plies,
// 0 = White mates within them. As Insert, but Black entries are not
// counted, and the Polish text names InsertDefence.
bool InsertDefence(TChessboardRegister<bool>& store, std::uint16_t plies, const TChessboard* board, bool result,
                   const TMove* move, bool writeFile);

// The White entries' answer for `plies`: yes (mate), no or unknown.
TStoreAnswer LookupMate(TChessboardRegister<bool>& store, std::uint16_t plies, const TChessboard* board);

// The Black entries' answer for `plies`: yes (Black holds out), no or
// unknown; with an answer, the entry's move into *move when move is not
// null.
TStoreAnswer Lookup(TChessboardRegister<bool>& store, std::uint16_t plies, const TChessboard* board, TMove* move);

// The all-solutions record is present and was made for exactly these plies.
bool HasSolutionFor(TChessboardRegister<bool>& store, std::uint16_t plies);

// The first-solution record answers for these plies: a solution in p plies
// for plies >= p, no solution in p plies for plies <= p.
bool GetSolvedState(TChessboardRegister<bool>& store, std::uint16_t plies);

struct TSolvedProblemSummary {
  TSolvedProblemInfo m_Info;
  std::vector<TMove> m_vKeyMoves;  // the all-solutions record's key moves
};

// A copy of the header and the key-move list.
TSolvedProblemSummary GetSolvedProblemInfo(TChessboardRegister<bool>& store);

// From now on the store's files are neither read nor written: what the
// store learns stays in memory.
void KeepStoreInMemory(TChessboardRegister<bool>& store);

// Entries held, White and Black ones together.
std::size_t CountStoredEntries(TChessboardRegister<bool>& store);
