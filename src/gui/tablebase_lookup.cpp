/*
 * Holds the window's tablebase service and the query object built on it, and ties both to the GUI.
 * Opening creates the pair, and the other functions do nothing or return an empty result while it
 * is absent. A query takes the current settings, and its answer is posted to the GUI thread's
 * event loop. The cached entry of a board can then be read out as bytes. Fetching a page stands
 * apart and uses neither object.
 */
#include "gui/tablebase_lookup.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <memory>
#include <mutex>

#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "tablebase/latest_query.h"

namespace {

// Owned by the GUI thread; query threads reach the service only through
// the pointer the starter gives them, and closing joins them first.
std::unique_ptr<TTablebaseService> g_WindowTablebase;
// The shown boards' queries: the window hands positions in and never waits.
std::unique_ptr<TLatestTablebaseQuery> g_WindowQueries;

// A write error gets no owner window, unlike the other kinds. Kinds other than read errors and
// duplicates keep an empty caption.
void ShowTablebaseMessage(const TTablebaseMessage& message) {
  std::string caption;
  if (message.m_Kind == TTablebaseMessageKind::ReadError) caption = CaptionError();
  if (message.m_Kind == TTablebaseMessageKind::DuplicateEntry) caption = CaptionWarning();
  QWidget* owner = message.m_Kind == TTablebaseMessageKind::WriteError ? nullptr : g_MainWindow;
  ShowMessageBox(owner, message.m_sText, caption, MB_ICONINFORMATION);
}

// Messages come from query threads too: the box is shown on the GUI thread.
void ReportTablebaseMessage(const TTablebaseMessage& message) {
  if (IsGuiThread() || !qApp) {
    ShowTablebaseMessage(message);
    return;
  }
  // Queued, not blocking: closing joins the query threads, so one that waited here for the GUI
  // thread would deadlock with it. The lambda holds its own copy of the message, which may be gone
  // when the box is shown.
  QMetaObject::invokeMethod(
      qApp, [message] { ShowTablebaseMessage(message); }, Qt::QueuedConnection);
}

// Appends the low byte first, in two's complement: -2 becomes FE FF.
void PutInt16(std::vector<std::uint8_t>& out, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
  out.push_back(static_cast<std::uint8_t>(bits >> 8));
}

}  // namespace

void OpenWindowTablebase(const std::string& address, const THttpLimits& limits) {
  // Reopening must drop the old queries before the service they use is replaced.
  CloseWindowTablebase();
  g_WindowTablebase = std::make_unique<TTablebaseService>(address, limits, &ReportTablebaseMessage);
  g_WindowQueries = std::make_unique<TLatestTablebaseQuery>(*g_WindowTablebase);
}

void CloseWindowTablebase() {
  // The queries were built on the service, so they have to go first.
  g_WindowQueries.reset();
  g_WindowTablebase.reset();
}

TTablebaseService* WindowTablebase() { return g_WindowTablebase.get(); }

TTablebaseSettings WindowTablebaseSettings() {
  TTablebaseSettings settings;
  settings.m_shLichessLevels = g_Settings.LichessLevels;
  settings.m_bWarnOnDuplicates = g_Settings.WarningOnLichessDataRepetition != 0;
  settings.m_bReadOnlyFiles = ProcessInfo().m_bSecondInstance != 0;
  settings.m_sWorkingDirectory = ProcessInfo().m_sWorkingDirectory;
  return settings;
}

void ClearWindowTablebaseCache() {
  if (g_WindowTablebase) g_WindowTablebase->Cache().ClearTablebaseCache();
}

void LoadWindowTablebaseCacheFile(const TChessboard* startBoard) {
  const TTablebaseSettings settings = WindowTablebaseSettings();
  // A negative level setting means the cache file is not loaded.
  if (!g_WindowTablebase || !startBoard || settings.m_shLichessLevels < 0) return;
  g_WindowTablebase->LoadTablebaseCacheFile(startBoard, settings);
}

void StartWindowTablebaseQuery(const TChessboard* board) {
  if (!g_WindowQueries || !board) return;
  try {
    // The answer is copied into a queued call, so OnTablebaseAnswer runs later on the GUI thread,
    // not inside the callback.
    g_WindowQueries->Ask(board, WindowTablebaseSettings(), [](const std::string& key, std::uint8_t status) {
      if (!qApp) return;
      QMetaObject::invokeMethod(
          qApp, [key, status] { OnTablebaseAnswer(key, status); }, Qt::QueuedConnection);
    });
  } catch (const std::exception&) {
    // No thread for the look-up: the shown board goes without an answer.
  }
}

bool IsWindowTablebaseIdle() { return !g_WindowQueries || g_WindowQueries->IsIdle(); }

// The result is a two-byte count followed by eight bytes per move, so two moves give 2 + 2 * 8 =
// 18 bytes. A board without a cache entry gives an empty vector, while an entry without moves
// still gives its two count bytes.
std::vector<std::uint8_t> WindowTablebaseEntry(const TChessboard* board) {
  std::vector<std::uint8_t> bytes;
  if (!g_WindowTablebase || !board) return bytes;
  const TTablebaseEntry entry = g_WindowTablebase->Cache().FindTablebaseCacheEntry(board);
  if (!entry) return bytes;
  PutInt16(bytes, entry->m_shCount);
  for (const TTablebaseMove& move : entry->m_vMoves) {
    bytes.insert(bytes.end(), {move.m_ucFrom, move.m_ucTo, move.m_ucPromotion, move.m_ucReserved,
                               static_cast<std::uint8_t>(move.m_cCategory)});
    PutInt16(bytes, move.m_shDtm);
    bytes.push_back(move.m_ucDtz);
  }
  return bytes;
}

std::string FetchHttpsPage(const std::string& host, const std::string& path) {
  // The host must be a bare name, since the scheme and closing slash are added below; "a/b" yields
  // an empty page without a request.
  if (host.empty() || host.find('/') != std::string::npos) return {};
  const HTTPConnect client("https://" + host + "/");
  return client.GetHTMLPage(path);
}
