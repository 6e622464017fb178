// A controller's command path by message, run as a process of its own by the X tests:
//   orv_message_client
// sends Start (an area start of (100, 100)-(500, 400) on the monitor chosen before) to the viewer's window, found by
// its class, from an endpoint of its own, prints "reply Start <result>" (or "error Start" when the viewer did not
// answer), then prints "ready" and keeps its endpoint until it is killed or its input closes.
#include "platform/MessageChannel.h"
#include "shared/ViewerCommandBlocks.h"

#include "support/RunUntilInputCloses.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

void Print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    using namespace ViewerChannel;
    QCoreApplication app(argc, argv);
    platform::MessageEndpoint endpoint;
    const platform::WindowId viewer = platform::FindWindowByClass(ViewerWindowClass);
    const platform::MessageId command = platform::RegisterMessage(CommandMessage);
    if (!endpoint.IsValid() || !viewer || !command) {
        Print("error no viewer");
        return 1;
    }
    {
        const auto block = WriteStartBlock({1, 0, 100, 100, 500, 400});
        const auto result = block ? endpoint.Send(viewer, command, CodeStart, 0, std::chrono::seconds(10))
                                  : std::nullopt;
        Print(result ? QStringLiteral("reply Start %1").arg(*result) : QStringLiteral("error Start"));
    }
    Print("ready");

    return test::RunUntilInputCloses(app);
}
