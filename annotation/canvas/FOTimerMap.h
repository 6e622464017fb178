// The timers of a window under the ids the drawing code gives them (3092 the auto-pan timer, the viewer's capture
// timer ...): each runs as a Qt timer of the owner object, and the owner's timerEvent asks Find for the id to pass to
// its OnTimer. Starting an id that runs restarts it with the new period. The map kills its timers when it is destroyed,
// so it must be destroyed before (or with) its owner, never after it.
#pragma once

#include <map>
#include <optional>

class QObject;

class FOTimerMap {
public:
    explicit FOTimerMap(QObject* pOwner) : m_pOwner(pOwner) {}
    ~FOTimerMap();
    FOTimerMap(const FOTimerMap&) = delete;
    FOTimerMap& operator=(const FOTimerMap&) = delete;

    // False when Qt could not start the timer (the id is then not running).
    bool Start(int nId, int nPeriodMs);
    // False when the id was not running.
    bool Kill(int nId);
    bool IsRunning(int nId) const { return m_timers.count(nId) != 0; }
    // The id of a Qt timer of the owner; none for a timer this map did not start.
    std::optional<int> Find(int nQtTimerId) const;

private:
    QObject* m_pOwner;
    std::map<int, int> m_timers; // id -> Qt timer id
};
