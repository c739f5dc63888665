#pragma once
// Generation of a material class's mate data by retrograde passes. Pass f
// (a ply count) visits every position index once: an odd pass finds the
// White-to-move placements that mate in (f + 1) / 2 moves, judged by the
// Black-to-move marks of the pass before; an even pass marks the
// Black-to-move placements all of whose replies run into a mate within
// f - 1 plies. Successors of another class (after a capture or a
// promotion) are judged from the finished registers of those classes,
// which the registry loads. The data hold no en-passant right: a double
// step beside an enemy pawn is judged once more with the capture it
// allows. The passes run on worker threads over index ranges.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/global_register.h"

class TSolveControl;

// The work of a generation between two passes: the White-to-move values
// (GLOBAL_REGISTER_NO_DATA while undecided; element 0 the flags byte) and
// the Black-to-move marks "lost", one per index.
struct TGenerationWork {
  std::vector<std::uint8_t> m_aValues;
  std::vector<std::uint8_t> m_aMarks;
};

struct TGenerationOptions {
  unsigned m_uThreads = 0;  // 0: one per processor
  // The two-bit working form: two marks per index in memory (White to move
  // mates, Black to move is lost), the values written as they are found to
  // this details file (created, one byte per index; kept when the work is
  // taken up again), for classes too large for a byte per index. Empty: the
  // byte form in memory. Before each save the details file is put on the
  // disk, and the save is handed the marks (values) and no byte marks.
  std::string m_sTwoBitDetailsPath;
  // Called on the calling thread after each pass with the pass and the
  // positions it decided.
  std::function<void(int pass, std::uint64_t found)> m_fnProgress;
  // Set from any thread to end the generation at the next block of
  // indexes; a pass stopped so is thrown away.
  const std::atomic<bool>* m_pStop = nullptr;
  // Called on the calling thread after each complete pass, before the next
  // one; false (with the reason) fails the generation.
  std::function<bool(int pass, const std::vector<std::uint8_t>& values, const std::vector<std::uint8_t>& marks,
                     std::string& error)>
      m_fnSavePass;
  // A generation taken up again: its work and the first pass to run (in
  // the two-bit form the marks bytes in m_aValues). The work may already
  // hold that pass's results (a save stopped between its data and its pass
  // number), so that pass never ends the generation.
  TGenerationWork* m_pResume = nullptr;
  int m_nFirstPass = 1;
  // The problem's control block: a pause holds the workers at their next
  // block of indexes. Null: none.
  const TSolveControl* m_pControl = nullptr;
  // Bytes the work may take; 0: what a precalculation job may allocate
  // (precalc_job_memory.h). A class whose work needs more is refused
  // before anything is allocated.
  std::uint64_t m_nMemoryAllowed = 0;
};

struct TGenerationResult {
  bool m_bSuccess = false;
  std::string m_sError;  // why it failed
  // The finished data: a plain array, or in the two-bit form the marks
  // with the details file open beside them.
  std::unique_ptr<TGlobalRegister> m_pRegister;
  std::uint64_t m_nPositions = 0;  // indexes of the class
  std::uint64_t m_nMates = 0;      // White-to-move positions that mate
  int m_nLongest = 0;              // the longest mate, in moves
  bool m_bCancelled = false;       // stopped through m_pStop
  std::string m_sMissingClass;     // a class captures or promotions lead to that has no data
};

// Generates the class with these letters (e.g. "Q", "BN", "Qr", "P", "Qp").
// Every class that captures and promotions lead to must have data. A
// resumed work of the wrong size is refused, and so is a class whose work
// does not fit the memory allowed.
TGenerationResult GenerateMaterialClass(const std::string& letters, const TGenerationOptions& options);
