/*
 * Holds one hot-key combination with its registration state. Set stores the combination, and
 * Validate decides whether it can serve as a hot key. Register and Unregister go through the
 * installed registrar. Serialize stores the combination as seven int32 in a versioned record.
 */
#include "shared/CHotKey.h"

#include "platform/HotKeyRegistrar.h"
#include "platform/VirtualKeys.h"

ORV_IMPLEMENT_SERIAL(CHotKey, nullptr, CHotKey::Schema)

CHotKey::CHotKey() {
    SetDefaults();
}

CHotKey& CHotKey::operator=(const CHotKey& other) {
    // Set leaves m_bNoConflict and m_bRegistered alone, so the target keeps its own registration
    // state.
    if (this != &other)
        Set(other.m_bCtrl, other.m_bShift, other.m_bAlt, other.m_bEnabled, other.m_nVirtualKey, other.m_bWin,
            other.m_bExtended);
    return *this;
}

void CHotKey::SetDefaults() {
    // The defaults are Ctrl+Shift, enabled, with no key; Register refuses key 0 and so marks such
    // a record as in conflict.
    Set(1, 1, 0, 1, 0, 0, 0);
    m_bNoConflict = 1;
    m_bRegistered = 0;
}

void CHotKey::Set(int32_t bCtrl, int32_t bShift, int32_t bAlt, int32_t bEnabled, int32_t nVirtualKey, int32_t bWin,
                  int32_t bExtended) {
    m_bCtrl = bCtrl;
    m_bShift = bShift;
    m_bAlt = bAlt;
    m_bEnabled = bEnabled;
    m_nVirtualKey = nVirtualKey;
    m_bWin = bWin;
    m_bExtended = bExtended;
}

bool CHotKey::Validate() {
    m_bEnabled = 1;
    const bool noModifier = !m_bCtrl && !m_bShift && !m_bAlt && !m_bWin;
    const int key = m_nVirtualKey;
    if (key == 0 || (noModifier && (key == platform::vk::Back || key == platform::vk::Escape ||
                                    key == platform::vk::Space || key == platform::vk::Delete)))
        m_bEnabled = 0;
    return true;
}

bool CHotKey::Register(int id) {
    if (!m_bEnabled || m_bRegistered)
        return true;
    unsigned modifiers = 0;
    if (m_bCtrl)
        modifiers |= platform::HotKeyRegistrar::ModControl;
    if (m_bShift)
        modifiers |= platform::HotKeyRegistrar::ModShift;
    if (m_bAlt)
        modifiers |= platform::HotKeyRegistrar::ModAlt;
    if (m_bWin)
        modifiers |= platform::HotKeyRegistrar::ModWin;
    platform::HotKeyRegistrar* registrar = platform::HotKeyRegistrar::Installed();
    // A missing registrar also counts as a failure, so GetDisplayText then shows " (Conflict)".
    const bool ok = m_nVirtualKey != 0 && registrar && registrar->Register(id, modifiers, m_nVirtualKey);
    m_bNoConflict = ok ? 1 : 0;
    m_bRegistered = ok ? 1 : 0;
    return ok;
}

bool CHotKey::Unregister(int id) {
    platform::HotKeyRegistrar* registrar = platform::HotKeyRegistrar::Installed();
    // On failure the registered flag keeps its value. The flag is not checked first, so an id
    // never registered is still passed to the registrar.
    if (!registrar || !registrar->Unregister(id))
        return false;
    m_bRegistered = 0;
    return true;
}

QString CHotKey::GetDisplayText() const {
    if (!m_bEnabled)
        return {};
    QString text;
    auto append = [&text](const char* name) {
        if (!text.isEmpty())
            text += QStringLiteral(" + ");
        text += QLatin1String(name);
    };
    if (m_bWin)
        append("Windows");
    if (m_bCtrl)
        append("Ctrl");
    if (m_bShift)
        append("Shift");
    if (m_bAlt)
        append("Alt");
    if (!text.isEmpty())
        text += QStringLiteral(" + ");
    // The modifiers come first, in the order Windows, Ctrl, Shift, Alt; a key with no modifier
    // shows only its own name.
    text += platform::VirtualKeyName(m_nVirtualKey, m_bExtended != 0);
    if (!m_bNoConflict)
        text += QStringLiteral(" (Conflict)");
    return text;
}

void CHotKey::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        // The stored order (enabled, alt, ctrl, shift, key, win, extended) differs from the
        // argument order of Set.
        ar << m_bEnabled << m_bAlt << m_bCtrl << m_bShift << m_nVirtualKey << m_bWin << m_bExtended;
        return;
    }
    // Read into locals first, so a record cut short leaves this one as it was.
    int32_t enabled = 0, alt = 0, ctrl = 0, shift = 0, key = 0, win = 0, extended = 0;
    ar >> enabled >> alt >> ctrl >> shift >> key;
    const uint32_t schema = ar.GetObjectSchema();
    // Schema 1 records end after the key and schema 2 records after win; the fields not read stay
    // 0.
    if (schema > 1)
        ar >> win;
    if (schema > 2)
        ar >> extended;
    Set(ctrl, shift, alt, enabled, key, win, extended);
}
