// Opening addresses in the user's browser. Only web addresses (http and https with a host) are ever opened: an
// address that comes from a file or from the network is never a way to open a local file or start a program.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// True for a valid http or https address with a host.
bool IsWebAddress(const QUrl& url);
// Opens a web address in the user's browser; false (and nothing opened) for anything else or when the desktop
// cannot open it.
bool OpenWebAddress(const QString& address);

// Opens a new message in the user's mail program: only "mailto:" links without a recipient (the program's own
// invitation to pass on); false for anything else or when the desktop cannot open it.
bool OpenMailLink(const QUrl& link);

// Opens local pages of the program's own (help); false when the file does not exist or cannot be opened.
bool OpenLocalPage(const QUrl& fileUrl);

// Says in a message box above the parent's window that no browser (or mail program) could be started to show the
// address: the box stays on top, as the windows it comes from may do, is shown without waiting and deletes itself when
// closed. The commands that open a page or an address call it when opening failed, so that the presenter is told.
void SayNotOpened(const QString& address, QWidget* parent);
// Opens a web address (OpenWebAddress) and says so when it could not be opened (SayNotOpened); true when opened.
bool OpenWebAddressOrSay(const QString& address, QWidget* parent);

// Tests replace what opens an address (the browser); an empty function restores the desktop's.
void SetAddressOpenerForTest(std::function<bool(const QUrl&)> opener);
