// A program's single-instance lock, in place of a named mutex: an exclusive flock() on a lock file of this user.
// The lock lives as long as the object (closing the file releases it), and the system releases it when the process
// ends in any way, so a viewer that crashed never blocks the next one.
//
// The file is "<name>.lock" in $XDG_RUNTIME_DIR; without a usable runtime folder, in a folder of this user's own in
// the temporary folder ("orvanta-<uid>", mode 0700, which must belong to this user and admit nobody else). The name
// carries the X display, so that each display session of a user has its own viewer, as named mutexes are per
// session, and the controller's and the viewer's locks have names of their own. The file is opened without following a symbolic link and is never written.
#pragma once

#include <QString>

class CInstanceLock {
public:
    enum Result {
        Acquired,      // this object holds the lock
        HeldElsewhere, // another process holds it
        Failed,        // no lock file could be opened (no private folder, access refused)
    };

    // The lock for the name (nothing is opened yet).
    explicit CInstanceLock(const QString& strName);
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Takes the lock without waiting. Acquired again while it is held.
    Result TryAcquire();
    bool IsHeld() const { return m_fd >= 0; }
    void Release();

    // The lock file's path; empty when no private folder could be found.
    QString Path() const;
    // The name of the viewer's lock: the mutex name followed by the display's name (characters other than letters,
    // digits, '.' and '-' written as '_').
    static QString ViewerLockName(const QString& strDisplay);
    // The name of the controller's lock, built the same way from the controller's mutex name.
    static QString ControllerLockName(const QString& strDisplay);

private:
    QString m_strName;
    int m_fd = -1;
};
