#pragma once
// Loading a .tmpReg file into a temporary register. Loading merges: entries
// already in the register stay, and every record goes through the ordinary
// insert rules, so a file may be loaded twice without harm. Nothing read
// from the file is trusted: damaged records are dropped and counted, sizes
// are checked before anything is allocated, and a file that cannot be read
// gives an error naming it.

#include <cstdint>
#include <string>

#include "session/tmp_reg_format.h"

struct TChessboard;
struct TChessProblem;
class TAggregatedTemporaryChessboardRegister;

// The largest uncompressed image (and compressed file) a load into the
// register accepts: no more than the save may build (a quarter of the
// physical memory) and no more than the register's memory limit, since a
// register holds fewer bytes of records than it takes memory.
std::uint64_t MaxTmpRegImageBytes(const TAggregatedTemporaryChessboardRegister& reg);

// Opens the file and merges it into the register, which has its slots
// (Load, the logging variant when LogToFileTmpRegLoad is on). True when
// every record was sound. Throws TTmpRegFileError with the text the user
// sees: "Error opening file " + path, or "Error reading file " + path +
// "\n\n" + what went wrong.
bool LoadTempRegisterFile(TAggregatedTemporaryChessboardRegister& reg, const std::string& path,
                          TTmpRegLoadStatistics& statistics);

// What the load command did.
struct TTmpRegLoadReport {
  bool m_bRead = false;   // the file was read to its end
  bool m_bValid = false;  // and held no damaged record
  std::string m_sText;    // the text of the box
  TTmpRegLoadStatistics m_Statistics;
};

// The load command: merges the file into the problem's register, sized for
// the load once the file is open (StartTmpRegLoad), and reports in a box on
// the problem's host (errors and damaged data always; the result unless
// quiet, which also leaves the status line alone).
TTmpRegLoadReport LoadTempRegister(TChessProblem* problem, const std::string& path, bool quiet);

// One line of TmpRegLoad.log in the working directory: the heading first in
// each process, then "MovesMate,MovesNoMate,SH word,heuristics key,FEN".
// Gives up silently when the file cannot be opened.
void WriteTmpRegLoadLog(std::uint16_t movesMate, std::uint16_t movesNoMate, std::uint32_t shWord,
                        std::int32_t heuristicsKey, const TChessboard* board);

// The statistics lines of the load box (English only).
std::string FormatTmpRegLoadStatistics(const TTmpRegLoadStatistics& statistics);
