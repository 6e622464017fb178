// The viewer link without a viewer: every command over the message channel reports failure and writes no block, Exit
// still gives 0, and a link with no bus and no display has no link at all.
#include "controller/CViewerChannel.h"
#include "controller/CViewerLink.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ViewerChannel;

TEST(CViewerChannel, WithoutAViewerEveryCommandFailsAndExitGivesZero) {
    CViewerChannel channel(nullptr);
    EXPECT_EQ(channel.FindViewerWindow(), 0u);
    SetPointerParams pointer;
    const std::vector<std::function<int32_t()>> commands = {
        [&] { return channel.Start(0, 0, 0, 0, 0, 0); }, [&] { return channel.Stop(); },
        [&] { return channel.Pause(); },                 [&] { return channel.Draw(true); },
        [&] { return channel.Zoomin(); },                [&] { return channel.Zoomout(); },
        [&] { return channel.SwitchtoMonitor(1, 2); },   [&] { return channel.AreaChange(0, 0, 10, 10); },
        [&] { return channel.SetPointer(pointer); },     [&] { return channel.ReloadOptions(); },
        [&] { return channel.SetZoomFit(1); },           [&] { return channel.ClearAnnotation(); },
        [&] { return channel.ZoomToBetterView(1); },
    };
    for (std::size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ(commands[i](), ResultFalse) << "command " << i;
    EXPECT_EQ(channel.Exit(), ResultOk);
}

TEST(CViewerLink, WithoutBusAndDisplayThereIsNoLink) {
    CViewerLink link(nullptr, QDBusConnection(QStringLiteral("no-bus")));
    EXPECT_FALSE(link.ConnectViewer());
    EXPECT_FALSE(link.HasLink());
    EXPECT_EQ(link.Start(0, 0, 0, 0, 0, 0), ResultFalse);
    EXPECT_EQ(link.Exit(), ResultOk);
}

} // namespace
