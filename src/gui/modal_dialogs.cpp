/*
 * Sends modal dialogs and outgoing web addresses through replaceable hooks, with exec() and the
 * desktop's browser as the defaults.
 */
#include "gui/modal_dialogs.h"

#include <QDesktopServices>
#include <QDialog>

namespace {

TModalDialogHook g_ModalDialogHook;
TExternalUrlHook g_ExternalUrlHook;

}  // namespace

int RunModalDialog(QDialog& dialog) { return g_ModalDialogHook ? g_ModalDialogHook(dialog) : dialog.exec(); }

void SetModalDialogHook(TModalDialogHook hook) { g_ModalDialogHook = std::move(hook); }

void OpenExternalUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  // Checked before the hook, so a test sees an address only if the browser would have received it.
  if (!url.isValid() || (scheme != "http" && scheme != "https")) return;
  if (g_ExternalUrlHook)
    g_ExternalUrlHook(url);
  else
    QDesktopServices::openUrl(url);
}

void SetExternalUrlHook(TExternalUrlHook hook) { g_ExternalUrlHook = std::move(hook); }
