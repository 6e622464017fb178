#include "platform/X11HotKeyRegistrar.h"

#include "platform/VirtualKeys.h"

#include <QPointer>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#define XK_MISCELLANY
#include <X11/keysymdef.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace platform {

namespace {

template <class T> struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <class T> using XcbPtr = std::unique_ptr<T, FreeDeleter<T>>;

// The X modifiers a combination may carry; CapsLock and NumLock are never part of one.
constexpr uint16_t kComboMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

uint16_t ToXModifiers(unsigned modifiers) {
    uint16_t mask = 0;
    if (modifiers & HotKeyRegistrar::ModAlt)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & HotKeyRegistrar::ModControl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & HotKeyRegistrar::ModShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & HotKeyRegistrar::ModWin)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

struct Grab {
    xcb_keycode_t keycode;
    uint16_t modifiers;
};

struct Registration {
    unsigned modifiers = 0;
    int virtualKey = 0;
    uint16_t xModifiers = 0;
    std::vector<xcb_keycode_t> keycodes;
    std::vector<Grab> grabs; // the grabs this registration holds now
};

} // namespace

struct X11HotKeyRegistrar::Private {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_key_symbols_t* symbols = nullptr;
    uint16_t numLockMask = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    std::map<int, Registration> registrations;

    bool Connected() const { return connection && !xcb_connection_has_error(connection) && symbols; }

    std::vector<xcb_keycode_t> KeycodesOf(xcb_keysym_t keysym) const {
        std::vector<xcb_keycode_t> result;
        XcbPtr<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols, keysym));
        for (const xcb_keycode_t* code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code)
            if (std::find(result.begin(), result.end(), *code) == result.end())
                result.push_back(*code);
        return result;
    }

    // The modifier bit that NumLock's key sets (usually Mod2); 0 when no key is NumLock.
    uint16_t FindNumLockMask() const {
        const std::vector<xcb_keycode_t> numLock = KeycodesOf(XK_Num_Lock);
        if (numLock.empty())
            return 0;
        XcbPtr<xcb_get_modifier_mapping_reply_t> reply(
            xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
        if (!reply)
            return 0;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
        const int perModifier = reply->keycodes_per_modifier;
        if (!codes || xcb_get_modifier_mapping_keycodes_length(reply.get()) < 8 * perModifier)
            return 0;
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                if (code != 0 && std::find(numLock.begin(), numLock.end(), code) != numLock.end())
                    return static_cast<uint16_t>(1u << modifier);
            }
        return 0;
    }

    std::vector<uint16_t> LockVariants() const {
        std::vector<uint16_t> variants{0, XCB_MOD_MASK_LOCK};
        if (numLockMask != 0 && numLockMask != XCB_MOD_MASK_LOCK) {
            variants.push_back(numLockMask);
            variants.push_back(numLockMask | XCB_MOD_MASK_LOCK);
        }
        return variants;
    }

    // Grabs every keycode of the registration with every lock variant. All or nothing: when the server refuses
    // one grab (another client holds it), the grabs made so far are released and false comes back.
    bool GrabAll(Registration& reg) {
        struct Pending {
            Grab grab;
            xcb_void_cookie_t cookie;
        };
        std::vector<Pending> pending;
        for (xcb_keycode_t keycode : reg.keycodes)
            for (uint16_t variant : LockVariants()) {
                const uint16_t mods = reg.xModifiers | variant;
                pending.push_back({{keycode, mods},
                                   xcb_grab_key_checked(connection, 1, root, mods, keycode, XCB_GRAB_MODE_ASYNC,
                                                        XCB_GRAB_MODE_ASYNC)});
            }
        bool refused = false;
        for (const Pending& p : pending) {
            // Every cookie is checked, so no error is left behind for the event queue.
            XcbPtr<xcb_generic_error_t> error(xcb_request_check(connection, p.cookie));
            if (error)
                refused = true;
            else
                reg.grabs.push_back(p.grab);
        }
        if (refused) {
            UngrabAll(reg);
            return false;
        }
        return !reg.grabs.empty();
    }

    void UngrabAll(Registration& reg) {
        for (const Grab& grab : reg.grabs)
            xcb_ungrab_key(connection, grab.keycode, root, grab.modifiers);
        reg.grabs.clear();
        xcb_flush(connection);
    }

    // Whether another id of this registrar already holds one of the registration's keys with its modifiers (the
    // server would not tell: a client may grab the same key twice).
    bool TakenByOtherId(int id, const Registration& reg) const {
        for (const auto& [otherId, other] : registrations) {
            if (otherId == id || other.xModifiers != reg.xModifiers)
                continue;
            for (xcb_keycode_t keycode : reg.keycodes)
                if (std::find(other.keycodes.begin(), other.keycodes.end(), keycode) != other.keycodes.end())
                    return true;
        }
        return false;
    }

    // After the keyboard or modifier mapping changed: the keycodes of the keys and NumLock's bit may differ now.
    // A registration whose grab is refused this time stays registered but holds no grab.
    void Regrab() {
        for (auto& [id, reg] : registrations)
            UngrabAll(reg);
        numLockMask = FindNumLockMask();
        for (auto& [id, reg] : registrations) {
            reg.keycodes = KeycodesOf(VirtualKeyToKeysym(reg.virtualKey));
            GrabAll(reg);
        }
    }
};

X11HotKeyRegistrar::X11HotKeyRegistrar(const char* displayName, QObject* parent)
    : HotKeyRegistrar(parent), d(std::make_unique<Private>()) {
    int screenNumber = 0;
    d->connection = xcb_connect(displayName, &screenNumber);
    if (xcb_connection_has_error(d->connection))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(d->connection));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    if (it.rem <= 0 || !it.data)
        return;
    d->root = it.data->root;
    d->symbols = xcb_key_symbols_alloc(d->connection);
    if (!d->symbols)
        return;
    d->numLockMask = d->FindNumLockMask();
    d->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(d->connection), QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, &X11HotKeyRegistrar::ReadEvents);
}

X11HotKeyRegistrar::~X11HotKeyRegistrar() {
    d->notifier.reset();
    if (d->Connected())
        for (auto& [id, reg] : d->registrations)
            d->UngrabAll(reg);
    if (d->symbols)
        xcb_key_symbols_free(d->symbols);
    if (d->connection)
        xcb_disconnect(d->connection);
}

bool X11HotKeyRegistrar::IsConnected() const {
    return d->Connected();
}

bool X11HotKeyRegistrar::Register(int id, unsigned modifiers, int virtualKey) {
    if (!d->Connected())
        return false;
    auto existing = d->registrations.find(id);
    if (existing != d->registrations.end()) {
        if (existing->second.modifiers == modifiers && existing->second.virtualKey == virtualKey &&
            !existing->second.grabs.empty())
            return true;
        d->UngrabAll(existing->second);
        d->registrations.erase(existing);
    }

    // Key 0 would become keycode 0, X's AnyKey: a grab of every key with these modifiers. Never.
    const uint32_t keysym = virtualKey != 0 ? VirtualKeyToKeysym(virtualKey) : 0;
    if (keysym == 0 || (modifiers & ~ModAll) != 0)
        return false;
    Registration reg;
    reg.modifiers = modifiers;
    reg.virtualKey = virtualKey;
    reg.xModifiers = ToXModifiers(modifiers);
    reg.keycodes = d->KeycodesOf(keysym);
    if (reg.keycodes.empty() || d->TakenByOtherId(id, reg) || !d->GrabAll(reg))
        return false;
    d->registrations.emplace(id, std::move(reg));
    ReadEventsLater();
    return true;
}

bool X11HotKeyRegistrar::Unregister(int id) {
    auto it = d->registrations.find(id);
    if (it == d->registrations.end())
        return false;
    if (d->Connected())
        d->UngrabAll(it->second);
    d->registrations.erase(it);
    ReadEventsLater();
    return true;
}

// Waiting for a reply may have moved events from the socket into the connection's queue, where the socket notifier
// cannot see them.
void X11HotKeyRegistrar::ReadEventsLater() {
    QMetaObject::invokeMethod(this, &X11HotKeyRegistrar::ReadEvents, Qt::QueuedConnection);
}

void X11HotKeyRegistrar::ReadEvents() {
    if (!d->Connected()) {
        if (d->notifier)
            d->notifier->setEnabled(false);
        return;
    }
    std::vector<int> pressed;
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(d->connection)}) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
            if (press->event != d->root)
                continue;
            const uint16_t mods = press->state & kComboMask & ~d->numLockMask;
            for (const auto& [id, reg] : d->registrations)
                if (reg.xModifiers == mods && !reg.grabs.empty() &&
                    std::find(reg.keycodes.begin(), reg.keycodes.end(), press->detail) != reg.keycodes.end())
                    pressed.push_back(id);
        } else if (type == XCB_MAPPING_NOTIFY) {
            auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event.get());
            xcb_refresh_keyboard_mapping(d->symbols, mapping);
            if (mapping->request == XCB_MAPPING_KEYBOARD || mapping->request == XCB_MAPPING_MODIFIER)
                d->Regrab();
        }
    }
    if (xcb_connection_has_error(d->connection) && d->notifier)
        d->notifier->setEnabled(false);

    // A receiver may unregister ids or destroy the registrar.
    QPointer<X11HotKeyRegistrar> self(this);
    for (int id : pressed) {
        emit activated(id);
        if (!self)
            return;
    }
}

} // namespace platform
