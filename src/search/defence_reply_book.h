#pragma once
// What the Black half of the defence analysis keeps about Black's replies.
// At the analysed level (the Black node whose plies the problem's
// m_shAnalysisPlies names) every reply is examined, even after one escaped:
// each escaping reply is disabled in the preferred first moves and reported
// to the problem's m_pfnDroppedReply, and each reply refuted without doubt
// is measured (proof nodes and milliseconds). When the half ends, however it
// ends, the measurements go to BuildPreferredFirstMoves, which picks the
// defence the analysis shows first.
//
// One book per call of the half, on the analysis thread; it takes no lock
// (the analysis runs its nodes on one thread). Private to find_mate*.cpp.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/solve_bookkeeping.h"
#include "search/find_mate.h"

namespace find_mate {

class TDefenceReplyBook {
 public:
  explicit TDefenceReplyBook(const TChessboard* node);
  ~TDefenceReplyBook();
  TDefenceReplyBook(const TDefenceReplyBook&) = delete;
  TDefenceReplyBook& operator=(const TDefenceReplyBook&) = delete;

  bool AtAnalysedLevel() const { return m_bAnalysed; }

  // Before the reply is made, at the analysed level: a reply listed as
  // enabled among the preferred moves leaves the list and is examined; one
  // listed as disabled escapes without a search (false).
  bool MayExamine(TMove reply);

  // The reply was made: its measurement starts (a measurement of the same
  // reply cut short by a request starts again).
  void StartReply(TMove reply);
  // A short mate is known after the reply (the register or a quicker-mate
  // probe): the preferred-move choice passes over such replies.
  void MarkShortMate() { m_bShortMate = true; }
  // The reply is done with: its measurement joins the list unless it was
  // excluded.
  void EndReply();

  // The reply escapes (no mate after it): disabled among the preferred
  // moves, reported when `report`, the measurements dropped.
  void Escape(TMove reply, bool report);
  // The reply's search was doubtful or cut: the measurements dropped, the
  // reply disabled and reported when `report`.
  void Unsettled(TMove reply, bool cut, bool report);

  // The answer of the analysed level at the end of its list: no mate when a
  // reply escaped, else doubtful after a doubtful reply, else a repetition
  // after a cut one, else `plain`.
  TNodeResult FinalAnswer(TNodeResult plain) const;

  const std::vector<TFirstMoveRecord>& Records() const { return m_vRecords; }

 private:
  void Drop();
  void Report(TMove reply) const;

  const TChessboard* m_pNode;
  bool m_bAnalysed;
  std::vector<TFirstMoveRecord> m_vRecords;
  // The measurement under way.
  bool m_bOpen = false;
  bool m_bExcluded = false;
  bool m_bShortMate = false;
  TMove m_Reply{};
  std::uint64_t m_ullProofAtStart = 0;
  std::uint32_t m_uTickAtStart = 0;
  // The facts of the analysed level.
  bool m_bEscaped = false;
  bool m_bDoubtful = false;
  bool m_bCut = false;
};

// Kinds 0 and 2 keep no book.
struct TNoReplyBook {
  explicit TNoReplyBook(const TChessboard*) {}
  static constexpr bool AtAnalysedLevel() { return false; }
  static bool MayExamine(TMove) { return true; }
  void StartReply(TMove) {}
  void MarkShortMate() {}
  void EndReply() {}
};

template <int NodeKind>
using TReplyBookOf = std::conditional_t<NodeKind == 1, TDefenceReplyBook, TNoReplyBook>;

}  // namespace find_mate
