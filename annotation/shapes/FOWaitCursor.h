// The wait cursor for the length of a file operation, when there is a GUI to show it.
#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class FOWaitCursor {
public:
    FOWaitCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~FOWaitCursor() {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    FOWaitCursor(const FOWaitCursor&) = delete;
    FOWaitCursor& operator=(const FOWaitCursor&) = delete;

private:
    bool m_shown;
};
