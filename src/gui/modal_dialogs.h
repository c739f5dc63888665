#pragma once
// Where the dialogs of the commands are run and where addresses leave for
// the browser: one place each, so that tests can answer a dialog or catch
// an address instead of a person and a browser.

#include <QUrl>
#include <functional>

class QDialog;

// Runs the dialog modally and returns its result; with a hook installed the
// hook runs instead.
int RunModalDialog(QDialog& dialog);
using TModalDialogHook = std::function<int(QDialog&)>;
void SetModalDialogHook(TModalDialogHook hook);

// Hands an http or https address to the desktop's browser; with a hook
// installed the hook receives it instead. Other schemes are dropped.
void OpenExternalUrl(const QUrl& url);
using TExternalUrlHook = std::function<void(const QUrl&)>;
void SetExternalUrlHook(TExternalUrlHook hook);
