#pragma once
// How the scorer turns a reply's two score parts into its sort byte, and
// what it does after the last reply of a pass: the bonus for safe evasions,
// the sort, the test for a second pass, the preference for rook replies
// beside the White king, and the kept count.

#include <algorithm>
#include <cstdint>

#include "board/move.h"
#include "heuristics/scorer/scorer_call.h"

// 4 x primary + secondary, clamped to -128..126 (127 is left to pruning).
// Inline: every graded reply passes here.
inline std::int8_t FinalScoreByte(std::int16_t primary, std::int16_t secondary) {
  return static_cast<std::int8_t>(std::clamp(4 * primary + secondary, -128, 126));
}

// One pass of a scorer over the replies: head(index) sends the reply on to
// grade() (Score), settles it (Next) or ends the call (Decided); a graded
// reply takes its sort byte unless grading decided the call. False when
// the call was decided.
template <class TCall, class THead, class TGrade>
bool GradeRepliesOfPass(TCall& call, TMove* moves, int count, THead head, TGrade grade) {
  using TStep = decltype(head(0));
  for (int i = 0; i < count; ++i) {
    const TStep step = head(i);
    if (step == TStep::Decided) return false;
    if (step == TStep::Next) continue;
    grade();
    if (call.m_bDecided) return false;
    moves[i].m_ucExtra =
        static_cast<std::uint8_t>(FinalScoreByte(call.m_Reply.m_shPrimary, call.m_Reply.m_shSecondary));
  }
  return true;
}

// Under the conditions of a long line with the Black king in check and
// free to move: every evasion after which Black holds out three plies is
// tried five points earlier (a pruned one comes back at 122).
void ApplySafeEvasionBonus(TScorerCall& call, TMove* moves, int count);

// Ascending by byte 3 read as signed, equal scores keeping their order.
void SortRepliesByScore(TMove* moves, int count);

// Every kept reply moves the man of the first one, not a pawn.
bool AreAllKeptMovesByOneMan(const TChessboard* node, const TMove* moves, int count);

// Rook replies of the first entry's rook to squares beside the White king
// on its file or rank (near an edge, or else simply beside it) are tried
// earlier; the list is sorted again when one changed.
void PreferRepliesBesideWhiteKing(const TChessboard* node, TMove* moves, int count);

// The index of the last entry not pruned, plus 1.
int KeptCount(const TMove* moves, int count);
