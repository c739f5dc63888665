#include "gui/tray_affinity.h"
#include "gui/command_ids.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "board/board_geometry.h"
#include "gui/busy_indicator.h"
#include "gui/control_refresh.h"
#include "gui/main_window.h"
#include "gui/menus.h"
#include "gui/message_box.h"
#include "gui/problem_navigation.h"
#include "gui/program_icons.h"
#include "gui/solving_commands.h"
#include "platform/language.h"
#include "platform/process_affinity.h"
#include "platform/processors.h"

void AddTrayIcon(TMainWindow* window) {
  // Step 2: the tray menu must exist.
  if (!g_Menus || !g_Menus->m_Tray.m_pMenu) ShowMessageBox(window, "Unable to Load menu", "", MB_OK);
  // Step 3: the tray icon, where the system has a tray.
  if (!window->TrayIcon()) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
      ShowMessageBox(window, "Unable to Set Tray Icon", "", MB_OK);
      return;
    }
    auto* icon = new QSystemTrayIcon(QIcon(ProgramIconPixmap(ShownSmallIcon())), window);
    if (g_Menus) icon->setContextMenu(g_Menus->m_Tray.m_pMenu);
    // A left click opens the same menu as the right one.
    QObject::connect(icon, &QSystemTrayIcon::activated, window, [icon](QSystemTrayIcon::ActivationReason reason) {
      if (reason == QSystemTrayIcon::Trigger && icon->contextMenu()) icon->contextMenu()->popup(QCursor::pos());
    });
    icon->show();
    window->SetTrayIcon(icon);
  }
  // Step 4: the window goes to the tray.
  window->showMinimized();
  window->hide();
}

void RemoveTrayIcon(TMainWindow* window) {
  if (QSystemTrayIcon* icon = window->TrayIcon()) {
    icon->hide();
    icon->deleteLater();
    window->SetTrayIcon(nullptr);
  }
}

void BuildAffinityItems() {
  QMenu* popup = AffinityPopup();
  QAction* first = MainMenuItem(CMD_AFFINITY_FIRST);
  if (!popup || !first || !g_MainWindow) return;
  const unsigned n = GetNumberOfProcessorCores(true, true);
  std::uint64_t processMask = 0, systemMask = 0;
  const bool read = GetProcessAffinityMasks(processMask, systemMask);
  if (n != 1 && read) {
    TMainWindow* window = g_MainWindow;
    for (int i = 1; i < 64; ++i) {
      if (!((systemMask >> i) & 1) || MainMenuItem(CMD_AFFINITY_FIRST + i)) continue;
      QAction* item = popup->addAction(QString("Procesor %1").arg(i));
      const int id = CMD_AFFINITY_FIRST + i;
      item->setData(id);
      item->setCheckable(true);
      QObject::connect(item, &QAction::triggered, window, [window, id, item] {
        item->setChecked(!item->isChecked());  // the refresh sets the tick
        window->OnCommand(id);
      });
      g_Menus->m_vMainPopups[6].m_mapActions.emplace(id, item);
    }
  } else {
    first->setCheckable(true);
    first->setChecked(true);
    first->setEnabled(false);
  }
  if (read)
    for (const int i : board_geometry::kAllSquares)
      if (QAction* item = MainMenuItem(CMD_AFFINITY_FIRST + i)) item->setChecked((processMask >> i) & 1);
}

void ToggleAffinityItem(std::uint16_t index) {
  // Step 1: the process's mask.
  std::uint64_t processMask = 0, systemMask = 0;
  if (!GetProcessAffinityMasks(processMask, systemMask)) return;
  // Steps 2 and 3: the ticks as they are shown, with the clicked one flipped.
  // Every processor item counts, so that a processor taken out of the mask
  // earlier can be put back.
  std::uint64_t shown = 0, items = 0;
  for (const int i : board_geometry::kAllSquares)
    if (MainMenuItem(CMD_AFFINITY_FIRST + i)) {
      items |= std::uint64_t{1} << i;
      if (IsMainMenuItemChecked(CMD_AFFINITY_FIRST + i)) shown |= std::uint64_t{1} << i;
    }
  const std::uint64_t wanted = shown ^ (std::uint64_t{1} << (index & 63));
  // Steps 4 and 5: set the new mask, or say the shown ticks are stale.
  if (shown == (processMask & items)) {
    SetProcessAffinityMask(wanted);  // an empty mask is refused; the refresh shows the old one
  } else {
    ShowMessageBox(
        g_MainWindow,
        PickLanguageText("Bieżące ustawienia zostały zmienione poza programem.\nPonów próbę zmiany ustawień.",
                         "Settings were changed outside the program.\nRetry the attempt to change settings.",
                         "Поточні налаштування були змінені поза програмою.\nСпробуйте змінити налаштування."),
        CaptionInformation(), MB_ICONINFORMATION);
  }
  // Step 6: refresh the ticks.
  RefreshControls();
}

void CloseFromTray(TMainWindow* window) {
  if (!ExitCheck()) return;
  StopAllSolving();
  RemoveTrayIcon(window);
  window->CloseForGood();
}
