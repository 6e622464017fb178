/*
 * Holds the process-wide registrar in one static pointer, which Install overwrites without
 * deleting the previous registrar.
 */
#include "platform/HotKeyRegistrar.h"

namespace platform {

namespace {
HotKeyRegistrar* s_installed = nullptr;
}

HotKeyRegistrar::~HotKeyRegistrar() {
    // A registrar installed since then stays installed.
    if (s_installed == this)
        s_installed = nullptr;
}

HotKeyRegistrar* HotKeyRegistrar::Installed() {
    return s_installed;
}

void HotKeyRegistrar::Install(HotKeyRegistrar* registrar) {
    s_installed = registrar;
}

} // namespace platform
