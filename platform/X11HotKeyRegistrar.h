// Global hot keys on X11: passive key grabs on the root window, on a connection of the registrar's own (so a grab
// lives exactly as long as the registrar, and Qt's connection is left alone). A combination is grabbed for every
// keycode that produces the key's symbol, each also with CapsLock and NumLock on; a grab another client already
// holds is refused by the server, and the registration fails as a conflict. A key press arriving on the root for a
// registered combination, whatever CapsLock and NumLock say, emits activated(id).
#pragma once

#include "platform/HotKeyRegistrar.h"

#include <memory>

namespace platform {

class X11HotKeyRegistrar : public HotKeyRegistrar {
    Q_OBJECT
public:
    // Connects to the display named (null: $DISPLAY). Without a connection every registration fails.
    explicit X11HotKeyRegistrar(const char* displayName = nullptr, QObject* parent = nullptr);
    // Releases every grab and closes the connection.
    ~X11HotKeyRegistrar() override;

    bool IsConnected() const;

    bool Register(int id, unsigned modifiers, int virtualKey) override;
    bool Unregister(int id) override;
    void ReadPending() override { ReadEvents(); }

private:
    void ReadEvents();
    void ReadEventsLater();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
