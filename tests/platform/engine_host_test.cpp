/*
 * Checks that HostOrNone turns a host pointer that may be null into a usable reference. For null
 * it gives the object NoEngineHost() returns, which reports no key down and answers
 * THostAnswer::None; for a recording host the calls arrive there, and the test reads back its
 * lists and counters.
 */
#include "platform/engine_host.h"

#include <gtest/gtest.h>

#include "recording_host.h"

namespace {

TEST(EngineHost, AMissingHostShowsNothingAndAnswersNothing) {
  IEngineHost& none = HostOrNone(nullptr);
  EXPECT_EQ(&none, &NoEngineHost());
  EXPECT_FALSE(none.IsCtrlDown());
  EXPECT_FALSE(none.IsShiftDown());
  EXPECT_EQ(none.AskQuestion("Question", "Go on?", THostQuestion::YesNoCancel, TMessageIcon::None), THostAnswer::None);
  // These calls return nothing, so the check is that they come back at all, even with null
  // progress arguments.
  none.ShowMessage("Information", "text", TMessageIcon::Information);
  none.ReportProgress(nullptr, nullptr);
  none.SetStatusText("status");
  none.RepaintNow();
  none.PumpMessages();
}

TEST(EngineHost, AGivenHostReceivesEveryCall) {
  TRecordingHost host;
  host.m_bCtrlDown = true;
  host.m_Answer = THostAnswer::Cancel;
  IEngineHost& given = HostOrNone(&host);
  EXPECT_TRUE(given.IsCtrlDown());
  EXPECT_FALSE(given.IsShiftDown());
  EXPECT_EQ(given.AskQuestion("Question", "Go on?", THostQuestion::YesNoCancel, TMessageIcon::Warning),
            THostAnswer::Cancel);
  given.ShowMessage("Information", "text", TMessageIcon::Information);
  // The empty text is what StatusClears() counts as one clear below.
  given.SetStatusText("");
  given.RepaintNow();
  given.PumpMessages();
  ASSERT_EQ(host.m_vQuestions.size(), 1u);
  EXPECT_EQ(host.m_vQuestions[0].m_sText, "Go on?");
  ASSERT_EQ(host.m_vMessages.size(), 1u);
  EXPECT_EQ(host.m_vMessages[0].m_sCaption, "Information");
  EXPECT_EQ(host.m_vMessages[0].m_Icon, TMessageIcon::Information);
  EXPECT_EQ(host.StatusClears(), 1);
  EXPECT_EQ(host.m_iRepaints, 1);
  EXPECT_EQ(host.m_iPumps, 1);
}

}  // namespace
