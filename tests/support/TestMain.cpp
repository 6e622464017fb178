// Test entry point: every folder a test could write to (home, XDG config, state, data, runtime) points into a
// fresh temporary directory, so no test touches the user's real files; then a QApplication exists for the tests
// that need one (offscreen or on the test display, as the test's environment says). A paint started inside a paint
// fails the test that caused it.
#include "support/NestedPaintGuard.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

int main(int argc, char** argv) {
    QTemporaryDir root(QDir::tempPath() + "/orv-test-XXXXXX");
    if (!root.isValid())
        return 2;
    auto point = [&](const char* var, const char* sub) {
        const QString path = root.path() + "/" + sub;
        QDir().mkpath(path);
        ::chmod(path.toLocal8Bit().constData(), 0700);
        ::setenv(var, path.toLocal8Bit().constData(), 1);
    };
    point("HOME", "home");
    point("XDG_CONFIG_HOME", "config");
    point("XDG_STATE_HOME", "state");
    point("XDG_CACHE_HOME", "cache");
    point("XDG_RUNTIME_DIR", "runtime");
    // Programs named *_x11_tests run on the X display, all others on Qt's offscreen platform.
    const bool needsDisplay = argc > 0 && std::string_view(argv[0]).find("_x11_tests") != std::string_view::npos;
    // Under the test display the session bus was started with the harness's data folder: the display's tests keep
    // it (the bus starts programs from its service files). Unit tests get their own, so that the programs they start
    // in parallel never rewrite or remove the service file another test reads.
    if (!needsDisplay || !std::getenv("ORV_TEST_DISPLAY") || !std::getenv("XDG_DATA_HOME"))
        point("XDG_DATA_HOME", "data");
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    ::setenv("QT_QPA_PLATFORM", needsDisplay ? "xcb" : "offscreen", 1);

    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // An X test program started without a display (plain ctest outside the harness) reports itself skipped.
    if (needsDisplay && !std::getenv("DISPLAY")) {
        std::fprintf(stderr, "No X display: run these tests under tests/x11/with-display.\n");
        return 77;
    }
    test::FailTestsOnNestedPaint();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
