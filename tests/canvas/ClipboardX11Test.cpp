// The clipboard between processes on the real X display: shapes copied in one process paste in another, and a
// hostile owner of the clipboard offering "Annotation Shape" (truncated, huge counts, foreign classes) makes a paste
// that adds nothing while the pasting view keeps working.
//
// The other process is this test program started again in peer mode (ORV_CLIPBOARD_PEER names what it offers): it
// puts its data on the clipboard, prints "ready" and serves the clipboard until its input closes.
#include "ViewTestSupport.h"

#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFORectShape.h"
#include "platform/Archive.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

using platform::Point;
using platform::Rect;

constexpr const char* kPeerVariable = "ORV_CLIPBOARD_PEER";

// The records a hostile client offers under our format's name.
QByteArray HostileRecord(const QString& kind) {
    platform::Archive ar;
    if (kind == "huge-count") {
        ar << int32_t(0x7FFFFFFF) << uint16_t(0xFFFF);
    } else if (kind == "foreign-class") {
        CFORectShape rect;
        ar << int32_t(1);
        ar.WriteObject(rect.GetCompProperties());
    } else if (kind == "truncated") {
        CFORectShape rect;
        rect.Create(Rect(0, 0, 10, 10), QString());
        ar << int32_t(1);
        ar.WriteObject(&rect);
        return ar.Bytes().left(ar.Bytes().size() / 2);
    }
    return ar.Bytes();
}

// A process of this program in peer mode, started and ended by the test.
class Peer {
public:
    explicit Peer(const QString& what) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kPeerVariable, what);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ClipboardPeer.Serve"});
    }
    ~Peer() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }
    bool WaitReady() {
        return test::WaitUntil(
            [&] {
                m_output += m_process.readAllStandardOutput();
                return m_output.contains("ready");
            },
            30000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// Waits until this process sees the peer's data on the clipboard.
bool WaitForOffer(const QString& format) {
    return test::WaitUntil(
        [&] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return data && data->hasFormat(format) && QGuiApplication::clipboard()->ownsClipboard() == false;
        },
        30000);
}

TEST(ClipboardPeer, Serve) {
    const QString what = qEnvironmentVariable(kPeerVariable);
    if (what.isEmpty())
        GTEST_SKIP() << "runs only as the other process of the clipboard tests";
    ViewFixture f;
    if (what == "shapes") {
        auto* a = Add<CFORectShape>(*f.model, Rect(10, 20, 60, 70));
        auto* b = Add<CFORectShape>(*f.model, Rect(100, 20, 130, 50));
        ASSERT_TRUE(f.view->AddToSelection(a));
        ASSERT_TRUE(f.view->AddToSelection(b));
        f.view->OnEditCopy();
    } else {
        auto* data = new QMimeData;
        data->setData(FOGetShapeClipFormat(), HostileRecord(what));
        QGuiApplication::clipboard()->setMimeData(data);
    }
    ASSERT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
    std::printf("ready\n");
    std::fflush(stdout);
    // Serve the clipboard until the test closes our input.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    bool bClosed = false;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            bClosed = true;
    });
    test::WaitUntil([&] { return bClosed; }, 120000);
}

TEST(ClipboardX11, ShapesCopiedInOneProcessPasteInAnother) {
    Peer peer(QStringLiteral("shapes"));
    ASSERT_TRUE(peer.WaitReady());
    ASSERT_TRUE(WaitForOffer(FOGetShapeClipFormat()));
    ViewFixture f;
    f.view->pointer = Point(5, 5);
    CFOCmdUI ui;
    f.view->OnUpdateEditPaste(ui);
    EXPECT_TRUE(ui.enabled);
    f.view->OnEditPaste();
    ASSERT_EQ(f.model->GetShapes().GetCount(), 2);
    auto pos = f.model->GetShapes().GetHeadPosition();
    EXPECT_EQ(f.model->GetShapes().GetNext(pos)->GetBoundRect(), Rect(22, 32, 72, 82));
    EXPECT_EQ(f.model->GetShapes().GetNext(pos)->GetBoundRect(), Rect(112, 32, 142, 62));
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    // Other programs get the picture.
    const QImage picture = QGuiApplication::clipboard()->image();
    EXPECT_EQ(picture.size(), QSize(123, 53));
}

TEST(ClipboardX11, AHostileOwnerOfThePrivateFormatPastesNothing) {
    for (const QString kind : {"truncated", "huge-count", "foreign-class"}) {
        SCOPED_TRACE(kind.toStdString());
        Peer peer(kind);
        ASSERT_TRUE(peer.WaitReady());
        ASSERT_TRUE(WaitForOffer(FOGetShapeClipFormat()));
        ViewFixture f;
        f.view->OnEditPaste();
        EXPECT_EQ(f.model->GetShapes().GetCount(), 0);
        EXPECT_EQ(f.model->GetUndoCount(), 0);
        // The view still works: its own copy and paste go through.
        auto* rect = Add<CFORectShape>(*f.model, Rect(10, 10, 20, 20));
        ASSERT_TRUE(f.view->AddToSelection(rect));
        f.view->OnEditCopy();
        f.view->OnEditPaste();
        EXPECT_EQ(f.model->GetShapes().GetCount(), 2);
    }
}

} // namespace
