/*
 * Keeps registrations in a map from id to combination. Register refuses a zero key, modifier bits
 * outside ModAll, a combination marked as held elsewhere, and one another id already holds.
 */
#include "support/FakeHotKeyRegistrar.h"

namespace platform {

bool FakeHotKeyRegistrar::Register(int id, unsigned modifiers, int virtualKey) {
    ++m_registerCalls;
    const Combination combination{modifiers, virtualKey};
    auto existing = m_registrations.find(id);
    // Registering the same combination again succeeds at once. A different combination drops the
    // old one first, so a refused change leaves the id with no registration.
    if (existing != m_registrations.end()) {
        if (existing->second == combination)
            return true;
        m_registrations.erase(existing);
    }
    if (virtualKey == 0 || (modifiers & ~ModAll) != 0 || m_heldElsewhere.count(combination))
        return false;
    for (const auto& [otherId, other] : m_registrations)
        if (other == combination)
            return false;
    m_registrations[id] = combination;
    return true;
}

bool FakeHotKeyRegistrar::Unregister(int id) {
    ++m_unregisterCalls;
    return m_registrations.erase(id) > 0;
}

void FakeHotKeyRegistrar::Press(int id) {
    if (m_registrations.count(id))
        emit activated(id);
}

} // namespace platform
