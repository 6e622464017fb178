// Tests that leave the process as they found it. The annotation keeps settings for the whole process: the default
// draw style that new shapes take, which the viewer's tools write when one is armed or picked. A test that arms a
// tool changes it, and the next test run in the same process would build its shapes with the leftover (a solid
// rectangle tool leaves filled shapes behind it).
//
// KeptProcessState takes those settings when it is made and puts them back when it goes. ProcessStateTest holds one
// for the whole of each test: made before the fixture's members and SetUp, gone after TearDown and the members (the
// views they hold included), so a fixture derived from it needs nothing of its own for them. A helper object that a
// plain TEST makes its world with holds a KeptProcessState as its first member.
#pragma once

#include "annotation/shapes/FODrawStyle.h"

#include <gtest/gtest.h>

namespace test {

class KeptProcessState {
public:
    KeptProcessState() { FOGetDefaultDrawStyle(m_drawStyle); }
    ~KeptProcessState() { FOSetDefaultDrawStyle(m_drawStyle); }
    KeptProcessState(const KeptProcessState&) = delete;
    KeptProcessState& operator=(const KeptProcessState&) = delete;

private:
    FODrawStyle m_drawStyle;
};

class ProcessStateTest : public ::testing::Test {
private:
    KeptProcessState m_kept;
};

} // namespace test
