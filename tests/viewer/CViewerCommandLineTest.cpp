// The viewer's switches: after '/' or '-', without regard to case; file names and unknown switches change nothing.
#include "viewer/CViewerCommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    QStringList arguments;
    bool bRegister, bUnregister, bEmbedding, bAutomation, bQuit;
};

class SwitchTable : public ::testing::TestWithParam<Case> {};

TEST_P(SwitchTable, RecognisesTheSwitches) {
    const Case& c = GetParam();
    const CViewerCommandLine line = CViewerCommandLine::Parse(c.arguments);
    EXPECT_EQ(line.bRegister, c.bRegister);
    EXPECT_EQ(line.bUnregister, c.bUnregister);
    EXPECT_EQ(line.bEmbedding, c.bEmbedding);
    EXPECT_EQ(line.bAutomation, c.bAutomation);
    EXPECT_EQ(line.bQuit, c.bQuit);
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, SwitchTable,
    ::testing::Values(
        Case{{}, false, false, false, false, false}, Case{{"/Register"}, true, false, false, false, false},
        Case{{"-regserver"}, true, false, false, false, false}, Case{{"/UNREGISTER"}, false, true, false, false, false},
        Case{{"-Unregserver"}, false, true, false, false, false},
        Case{{"-Embedding"}, false, false, true, false, false},
        Case{{"/automation", "-embedding"}, false, false, true, true, false},
        Case{{"--quit"}, false, false, false, false, true},
        // Not switches: no prefix, a lone prefix, a longer word, a file name.
        Case{{"Register", "/", "-", "/Registered", "--register", "file.orv"}, false, false, false, false, false}));

} // namespace
