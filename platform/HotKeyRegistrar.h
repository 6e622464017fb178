// System-wide hot keys: a registrar grabs key combinations for the whole desktop under ids chosen by the caller and
// reports a press of one through activated(id). The program installs one registrar for the process (the X11 one at
// start); the hot-key records register through the installed one, and with none installed every registration fails.
// UI thread only.
#pragma once

#include <QObject>

namespace platform {

class HotKeyRegistrar : public QObject {
    Q_OBJECT
public:
    // Modifier bits, as the records pass them.
    static constexpr unsigned ModAlt = 1;
    static constexpr unsigned ModControl = 2;
    static constexpr unsigned ModShift = 4;
    static constexpr unsigned ModWin = 8;
    static constexpr unsigned ModAll = ModAlt | ModControl | ModShift | ModWin;

    explicit HotKeyRegistrar(QObject* parent = nullptr) : QObject(parent) {}
    // A registrar being destroyed while installed uninstalls itself.
    ~HotKeyRegistrar() override;

    // Grabs the combination of the modifier bits and the virtual key under the id, in place of what the id held
    // (which is released even when the new combination cannot be had). False when the combination cannot be had:
    // another program (or another id) holds it, the key is 0 or has no key on this keyboard, or the modifier bits
    // are not ours.
    virtual bool Register(int id, unsigned modifiers, int virtualKey) = 0;
    // Releases the id's combination; false when the id holds none.
    virtual bool Unregister(int id) = 0;
    // Reports (activated) the presses that have arrived, now: for a caller whose event loop does not read the
    // registrar's input for a while. Nothing by default.
    virtual void ReadPending() {}

    // The process-wide registrar (not owned); null until one is installed.
    static HotKeyRegistrar* Installed();
    static void Install(HotKeyRegistrar* registrar);

signals:
    void activated(int id);
};

} // namespace platform
