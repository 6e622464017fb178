// A registrar for tests: keeps the registrations in memory, refuses the combinations it is told another program
// holds, and counts the calls it gets.
#pragma once

#include "platform/HotKeyRegistrar.h"

#include <map>
#include <set>
#include <utility>

namespace platform {

class FakeHotKeyRegistrar : public HotKeyRegistrar {
    Q_OBJECT
public:
    struct Combination {
        unsigned modifiers = 0;
        int virtualKey = 0;
        friend auto operator<=>(const Combination&, const Combination&) = default;
    };

    using HotKeyRegistrar::HotKeyRegistrar;

    bool Register(int id, unsigned modifiers, int virtualKey) override;
    bool Unregister(int id) override;

    // Marks the combination as held by another program: registering it fails.
    void HoldElsewhere(unsigned modifiers, int virtualKey) { m_heldElsewhere.insert({modifiers, virtualKey}); }
    // Emits activated(id) when the id holds a combination, as a key press would.
    void Press(int id);

    const std::map<int, Combination>& Registrations() const { return m_registrations; }
    int RegisterCalls() const { return m_registerCalls; }
    int UnregisterCalls() const { return m_unregisterCalls; }

private:
    std::map<int, Combination> m_registrations;
    std::set<Combination> m_heldElsewhere;
    int m_registerCalls = 0;
    int m_unregisterCalls = 0;
};

} // namespace platform
