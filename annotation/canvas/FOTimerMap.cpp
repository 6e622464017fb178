#include "annotation/canvas/FOTimerMap.h"

#include <QObject>

FOTimerMap::~FOTimerMap() {
    for (const auto& [id, qtId] : m_timers)
        m_pOwner->killTimer(qtId);
}

bool FOTimerMap::Start(int nId, int nPeriodMs) {
    Kill(nId);
    // Precise: each tick is due one period after the last one was due, so a late tick does not push every later one
    // back (a coarse timer drifts by its lateness, and a 20 ms frame timer then loses frames).
    const int qtId = m_pOwner->startTimer(nPeriodMs < 0 ? 0 : nPeriodMs, Qt::PreciseTimer);
    if (qtId == 0)
        return false;
    m_timers[nId] = qtId;
    return true;
}

bool FOTimerMap::Kill(int nId) {
    const auto it = m_timers.find(nId);
    if (it == m_timers.end())
        return false;
    m_pOwner->killTimer(it->second);
    m_timers.erase(it);
    return true;
}

std::optional<int> FOTimerMap::Find(int nQtTimerId) const {
    for (const auto& [id, qtId] : m_timers)
        if (qtId == nQtTimerId)
            return id;
    return std::nullopt;
}
