/*
 * Tallies Black's replies at one node and turns them into the node's answer and a list of
 * measurements. A reply goes through MayExamine, StartReply and EndReply in turn, with Escape or
 * Unsettled before EndReply when it is not refuted. Those two set the flags that FinalAnswer
 * ranks; the destructor passes on the records that remain.
 */
#include "search/defence_reply_book.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>

#include "board/move_text.h"
#include "problem/chess_problem.h"

namespace find_mate {

namespace {

// The 32-bit count wraps, but the unsigned difference of two readings stays right across one wrap:
// from 4294967290 to 4 is 10 ms.
std::uint32_t TickMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::uint64_t ProofCountOf(const TChessProblem* problem) {
  return problem != nullptr ? problem->m_nNodeCount2.load(std::memory_order_relaxed) : 0;
}

}  // namespace

TDefenceReplyBook::TDefenceReplyBook(const TChessboard* node)
    : m_pNode(node),
      m_bAnalysed(ProblemOf(node) != nullptr && ProblemOf(node)->m_shAnalysisPlies == node->m_usPliesLeft) {}

// An exception leaving a destructor would end the program, so a failed build is swallowed here.
TDefenceReplyBook::~TDefenceReplyBook() {
  TChessProblem* problem = ProblemOf(m_pNode);
  if (problem == nullptr) return;
  try {
    BuildPreferredFirstMoves(problem, m_vRecords);
  } catch (const std::exception&) {
    // The preferred move is a hint for the display: without it the
    // analysis shows the defences in their own order.
  }
}

// A disabled reply sets m_bEscaped here, so FinalAnswer gives NoMate although the reply was never
// searched.
bool TDefenceReplyBook::MayExamine(TMove reply) {
  TChessProblem* problem = ProblemOf(m_pNode);
  if (!m_bAnalysed || problem == nullptr) return true;
  const auto& moves = problem->m_vPreferredFirstMoves;
  const auto it = std::find_if(moves.begin(), moves.end(), [&](const TMove& m) { return MovesEqual(m, reply); });
  if (it == moves.end()) return true;
  if (RemoveEnabledPreferredMove(problem, reply)) return true;
  m_bEscaped = true;
  return false;
}

void TDefenceReplyBook::StartReply(TMove reply) {
  m_bOpen = true;
  m_bExcluded = false;
  m_bShortMate = false;
  m_Reply = reply;
  m_ullProofAtStart = ProofCountOf(ProblemOf(m_pNode));
  m_uTickAtStart = TickMilliseconds();
}

void TDefenceReplyBook::EndReply() {
  if (!m_bOpen) return;
  m_bOpen = false;
  if (m_bExcluded) return;
  // Both counts become signed before the subtraction: 1500 after 1200 gives 300, and a lower later
  // count gives a negative number, not a huge one.
  const std::int64_t nodes =
      static_cast<std::int64_t>(ProofCountOf(ProblemOf(m_pNode))) - static_cast<std::int64_t>(m_ullProofAtStart);
  try {
    m_vRecords.push_back(
        TFirstMoveRecord{m_Reply, nodes, TickMilliseconds() - m_uTickAtStart, static_cast<std::uint8_t>(m_bShortMate)});
  } catch (const std::bad_alloc&) {
    // A list with a gap would point at the wrong defence: none at all.
    m_vRecords.clear();
  }
}

// Clearing the list is not enough: the flag keeps EndReply from adding the reply still open.
void TDefenceReplyBook::Drop() {
  m_vRecords.clear();
  m_bExcluded = true;
}

void TDefenceReplyBook::Escape(TMove reply, bool report) {
  if (TChessProblem* problem = ProblemOf(m_pNode)) SetPreferredMoveEnabled(problem, reply, false);
  m_bEscaped = true;
  Drop();
  if (report) Report(reply);
}

void TDefenceReplyBook::Unsettled(TMove reply, bool cut, bool report) {
  if (report) {
    if (TChessProblem* problem = ProblemOf(m_pNode)) SetPreferredMoveEnabled(problem, reply, false);
    Report(reply);
  }
  Drop();
  (cut ? m_bCut : m_bDoubtful) = true;
}

TNodeResult TDefenceReplyBook::FinalAnswer(TNodeResult plain) const {
  if (m_bEscaped) return TNodeResult::NoMate;
  if (m_bDoubtful) return TNodeResult::Doubtful;
  if (m_bCut) return TNodeResult::Repetition;
  return plain;
}

// The node's board is read as it stood before the reply, so the from-square gives the mover and an
// occupied to-square means a capture. Masking with 63 keeps both indexes on the board.
void TDefenceReplyBook::Report(TMove reply) const {
  const TChessProblem* problem = ProblemOf(m_pNode);
  if (problem == nullptr || problem->m_pfnDroppedReply == nullptr) return;
  char text[MOVE_TEXT_SIZE];
  const TFigureCode mover = m_pNode->m_ucSquares[reply.m_ucFrom & 63];
  const bool capture = m_pNode->m_ucSquares[reply.m_ucTo & 63] != EMPTY;
  Move2String(reply, text, mover, capture);
  problem->m_pfnDroppedReply(reply.AsWord(), text, problem->m_nId, problem->m_wsDescription);
}

}  // namespace find_mate
