/*
 * Asks the tablebase about a position, groups the cached answer's moves by distance and narrows
 * the White candidate list with those groups.
 */
#include "tablebase/candidate_answers.h"

#include "tablebase/search_answers.h"

TTablebaseCandidateAnswer ApplyTablebaseToWhiteCandidates(TTablebaseService& service,
                                                          const TTablebaseSettings& settings, const TChessboard* board,
                                                          TMove* moves, int count, TTablebaseMoveGroups& groups) {
  TTablebaseCandidateAnswer answer;
  // Without a usable answer the caller gets its own count back and its move list stays untouched.
  answer.m_nCount = count;
  groups.clear();
  // Given up or not asked: the cache may still hold an answer.
  QueryTablebaseForPosition(service, board, settings);
  const TTablebaseEntry entry = service.Cache().FindTablebaseCacheEntry(board);
  if (!GroupTablebaseMovesByDistance(entry.get(), groups, board)) return answer;
  answer.m_bAnswered = true;
  answer.m_nCount = CollectTablebaseMovesWithinDepth(board, moves, count, groups);
  answer.m_bDecisive = groups.HasDecisiveTablebaseDistance();
  return answer;
}
