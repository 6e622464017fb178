// A fake hot-key registrar installed as the process's for as long as it lives, for tests of code that registers the
// presenter's hot keys through the options it is given (the program's own options are the process's: CCoreAssist).
// When it goes, those options' hot keys are unregistered before the registrar is taken away, whatever the test did or
// where it stopped: a key left marked as registered is never registered again, and the next test in the process
// would see no registration at all.
#pragma once

#include "shared/COptions.h"
#include "support/FakeHotKeyRegistrar.h"

namespace test {

class InstalledFakeHotKeys {
public:
    explicit InstalledFakeHotKeys(COptions& options) : m_options(options) {
        platform::HotKeyRegistrar::Install(&registrar);
    }
    ~InstalledFakeHotKeys() {
        m_options.UnregisterHotKeys();
        platform::HotKeyRegistrar::Install(nullptr);
    }
    InstalledFakeHotKeys(const InstalledFakeHotKeys&) = delete;
    InstalledFakeHotKeys& operator=(const InstalledFakeHotKeys&) = delete;

    platform::FakeHotKeyRegistrar registrar;

private:
    COptions& m_options;
};

} // namespace test
