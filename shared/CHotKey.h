// One global hot key of the controller: modifiers, key, whether it is in use and whether its last registration
// succeeded. The key is kept as a Windows virtual-key code (platform/VirtualKeys.h) so the options file reads the
// same everywhere. Registration goes through the installed platform::HotKeyRegistrar; UI thread only.
//
// A record whose key is 0 is never registered: on X11 keycode 0 is AnyKey, so its grab would take every key pressed
// with those modifiers. Validate disables such a record even when it has modifiers.
#pragma once

#include "platform/Archive.h"

#include <QString>

#include <cstdint>

class CHotKey : public platform::SerializableObject {
    ORV_DECLARE_SERIAL(CHotKey)
public:
    static constexpr uint32_t Schema = platform::RuntimeClass::VersionableSchema | 3;
    // Size of the record as stored: seven int32.
    static constexpr int RecordSize = 28;

    CHotKey();
    // Not copyable by construction: a copy would carry the registration of the original. Assign instead.
    CHotKey(const CHotKey&) = delete;
    // Copies the combination (enabled, modifiers, key, extended flag); the registration flags stay this record's.
    CHotKey& operator=(const CHotKey& other);

    void SetDefaults();
    void Set(int32_t bCtrl, int32_t bShift, int32_t bAlt, int32_t bEnabled, int32_t nVirtualKey, int32_t bWin,
             int32_t bExtended);
    // Enables the record, then disables it when the combination cannot serve as a hot key. TRUE.
    bool Validate();
    // TRUE without asking the system when disabled or already registered; else the registration's result, which
    // also sets the conflict and registered flags.
    bool Register(int id);
    // Releases the id; the registered flag drops when the system reports success.
    bool Unregister(int id);
    // "Ctrl + Shift + 9", with " (Conflict)" after a failed registration; empty when disabled.
    QString GetDisplayText() const;

    void Serialize(platform::Archive& ar) override;

    int32_t m_bEnabled;
    int32_t m_bCtrl;
    int32_t m_bShift;
    int32_t m_bAlt;
    int32_t m_bWin;
    int32_t m_nVirtualKey;
    int32_t m_bExtended;
    int32_t m_bNoConflict;
    int32_t m_bRegistered;
};
