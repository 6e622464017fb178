// The update check against a local HTTP server: what the client fetches, follows and refuses, what a check reads
// from the update information file, and when the main dialog announces it.
#include "controller/CAutoUpdate.h"
#include "controller/CDlgUpgrade.h"
#include "controller/CHLinkCtrl.h"
#include "controller/CInet.h"
#include "widgets/WebAddress.h"
#include "shared/COptions.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"
#include "text/IniFile.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
using Answer = TestHttpServer::Answer;

// The product section names version V9.0.0, which is above the V1.0.0 the checks run with, so
// reading this file finds a new version. Its lines end in CRLF.
const QByteArray kUpdateFile = "[Orvanta]\r\nVersion=V9.0.0\r\nReleaseDate=2027-03-01\r\n"
                               "NewVerFile=https://example.org/get\r\nHistoryLink=https://example.org/news\r\n";

// A client that gives up quickly: the server in these tests answers at once or never.
struct QuickClient : CInet {
    // Timeouts of 1 s and pauses of zero let the refusing and retrying cases end quickly. Open
    // comes before any Download.
    QuickClient() {
        m_nReceiveTimeoutSeconds = 1;
        m_nConnectTimeoutSeconds = 1;
        m_nRetryPauseMs = 0;
        m_nNotTherePauseMs = 0;
        Open(false);
    }
    // Download is given the address variable itself; after the call, m_strLastAddress shows the
    // address the client ended on, so a redirect can be checked.
    int Get(QString address, QByteArray* body = nullptr) {
        QByteArray buffer;
        qint64 size = 0;
        const int result = Download(address, buffer, size, true, true);
        m_strLastAddress = address;
        if (body)
            *body = buffer;
        return result;
    }
    QString m_strLastAddress;
};
} // namespace

TEST(UpdateClient, FetchesFollowsRelativeRedirectsAndAddsTheScheme) {
    // The 302 gives a relative location, which the client must resolve against the server's base
    // before it fetches.
    TestHttpServer server([](const QByteArray& path) {
        if (path == "/product/update.ini")
            return TestHttpServer::Status(302, "Location: /files/update.ini\r\n");
        return TestHttpServer::Ok(kUpdateFile);
    });
    QuickClient client;
    QByteArray body;
    EXPECT_EQ(client.Get(server.Base() + "/product/update.ini", &body), CInet::Fetched);
    EXPECT_EQ(body, kUpdateFile);
    EXPECT_EQ(client.m_strLastAddress, server.Base() + "/files/update.ini");
    EXPECT_EQ(server.Requests("/files/update.ini"), 1);

    // Without a scheme the address is taken as http.
    EXPECT_EQ(client.Get(QString::fromLatin1(server.Base().mid(7)) + "/files/update.ini"), CInet::Fetched);
}

TEST(UpdateClient, RefusesWhatItMustNotFetch) {
    struct Case {
        const char* name;
        Answer answer;
        int result;
    };
    // A declared length of 3,000,000 bytes is used as more than the client takes.
    const QByteArray huge = QByteArray::number(3'000'000);
    // An Answer is built from the raw bytes sent, then whether the body goes on without end, then
    // whether the server stays silent.
    const Case cases[] = {
        {"announced too large", {"HTTP/1.0 200 OK\r\nContent-Length: " + huge + "\r\n\r\n"}, CInet::TooLarge},
        {"endless body without length", {"HTTP/1.0 200 OK\r\n\r\n", true}, CInet::TooLarge},
        {"endless body under a small length", {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n", true},
         CInet::Fetched},
        {"redirect to a local file", TestHttpServer::Status(302, "Location: file:///etc/passwd\r\n"),
         CInet::BadAddress},
        {"redirect to ftp", TestHttpServer::Status(301, "Location: ftp://127.0.0.1/x\r\n"), CInet::BadAddress},
        {"authentication", TestHttpServer::Status(401), CInet::AuthRequired},
        {"not there", TestHttpServer::Status(404), CInet::NotThere},
        {"malformed answer", {"garbage without a status line\r\n\r\n"}, CInet::Failed},
        {"silent server", {{}, false, true}, CInet::Failed},
        {"empty body", TestHttpServer::Ok({}), CInet::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server([&](const QByteArray&) { return c.answer; });
        QuickClient client;
        QByteArray body;
        EXPECT_EQ(client.Get(server.Base() + "/product/update.ini", &body), c.result);
        // Whatever the result, no more than 10 bytes are kept, the length the one fetched case
        // declares.
        EXPECT_LE(body.size(), 10);
    }
}

TEST(UpdateClient, NotThereIsTriedThreeTimesAndOtherSchemesNever) {
    // Every request gets 404, so the request count shows how often the client tried.
    TestHttpServer server([](const QByteArray&) { return TestHttpServer::Status(404); });
    QuickClient client;
    EXPECT_EQ(client.Get(server.Base() + "/product/update.ini"), CInet::NotThere);
    EXPECT_EQ(server.Requests("/product/update.ini"), 3);

    // Addresses with other schemes are refused before any request is made.
    for (const char* address : {"ftp://127.0.0.1/update.ini", "file:///etc/passwd", "mailto:a@b"})
        EXPECT_EQ(client.Get(QString::fromLatin1(address)), CInet::BadAddress) << address;
    // The scheme test ignores letter case; an address without any scheme is not known.
    EXPECT_TRUE(CInet::HasKnownScheme(QStringLiteral("HTTPS://x")));
    EXPECT_FALSE(CInet::HasKnownScheme(QStringLiteral("example.org/x")));
}

TEST(UpdateCheck, ReadsTheFileAsTheAnnouncementNeedsIt) {
    struct Case {
        const char* file;
        bool updateRead, newsRead, newVersion, notify;
    };
    // The cases cover an equal version (v1.0.0 against V1.0.0) that is not new, Notify=FALSE
    // switching the notice off, an info section on its own, both sections, and text that is not
    // ini.
    const Case cases[] = {
        {"[Orvanta]\nVersion=v1.0.0", true, false, false, true},
        {"[Orvanta]\nVersion=V2.2.0\nNotify=FALSE", true, false, true, false},
        {"[Info]\nValid=True\nInfoID=7\nNewInfo=hello", false, true, false, true},
        {"[Orvanta]\nVersion=V2.2.0\n[Info]\nValid=true", true, false, true, true},
        {"not an ini file at all", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        bool updateRead = false;
        bool newsRead = false;
        const UpdateInfo info = CAutoUpdate::ReadInformation(IniFile::Parse(c.file), QStringLiteral("Orvanta"),
                                                             QStringLiteral("V1.0.0"), updateRead, newsRead);
        EXPECT_EQ(updateRead, c.updateRead);
        EXPECT_EQ(newsRead, c.newsRead);
        EXPECT_EQ(info.bNewVersion, c.newVersion);
        EXPECT_EQ(info.bNotify, c.notify);
    }
}

TEST(UpdateCheck, RunsOnAWorkerAndReportsOnlyAfterItFinished) {
    TestHttpServer server([](const QByteArray& path) {
        return path == "/product/update.ini" ? TestHttpServer::Ok(kUpdateFile) : TestHttpServer::Status(404);
    });
    CAutoUpdate checker;
    // With no pauses, the 404 retries of the missing-file run end quickly.
    checker.Client().m_nRetryPauseMs = 0;
    checker.Client().m_nNotTherePauseMs = 0;
    int reads = 0;
    QObject::connect(&checker, &CAutoUpdate::UpdateRead, [&] { ++reads; });
    checker.Run(true, QStringLiteral("Orvanta"), QString::fromLatin1(server.Base() + "/product/update.ini"),
                QStringLiteral("V1.0.0"));
    // A second check while one runs is not started.
    checker.Run(true, QStringLiteral("Orvanta"), QString::fromLatin1(server.Base() + "/other.ini"),
                QStringLiteral("V1.0.0"));
    // Only the first Run's address was fetched; the second Run came while the first was running
    // and asked for nothing.
    ASSERT_TRUE(test::WaitUntil([&] { return reads == 1; }));
    EXPECT_FALSE(checker.IsRunning());
    EXPECT_TRUE(checker.GetInfo().bNewVersion);
    EXPECT_EQ(checker.GetInfo().strDownloadAddress, QStringLiteral("https://example.org/get"));
    EXPECT_EQ(checker.GetInfo().strReleaseDate, QStringLiteral("2027-03-01"));
    EXPECT_EQ(server.Requests("/other.ini"), 0);

    // A missing file ends the check without a word.
    checker.Run(true, QStringLiteral("Orvanta"), QString::fromLatin1(server.Base() + "/missing.ini"),
                QStringLiteral("V1.0.0"));
    // A missing file gives no UpdateRead signal, so reads stays at the first run's 1.
    ASSERT_TRUE(test::WaitUntil([&] { return !checker.IsRunning(); }));
    EXPECT_EQ(reads, 1);
}

TEST(UpdateCheck, StoppingEndsACheckWaitingForASilentServerAndNoneStartsAfterwards) {
    // The server takes the request and never answers; the client's own limits are minutes.
    TestHttpServer server([](const QByteArray&) { return TestHttpServer::Answer{{}, false, true}; });
    CAutoUpdate checker;
    int reads = 0;
    QObject::connect(&checker, &CAutoUpdate::UpdateRead, [&] { ++reads; });
    const QString address = QString::fromLatin1(server.Base() + "/silent.ini");
    checker.Run(true, QStringLiteral("Orvanta"), address, QStringLiteral("V1.0.0"));
    ASSERT_TRUE(test::WaitUntil([&] { return server.Requests("/silent.ini") == 1; }));
    ASSERT_TRUE(checker.IsRunning());
    // Stop has to interrupt the client's wait; after it, a new Run starts nothing.
    checker.Stop();  // returns once the worker has ended
    EXPECT_FALSE(checker.IsRunning());
    checker.Run(true, QStringLiteral("Orvanta"), address, QStringLiteral("V1.0.0"));
    EXPECT_FALSE(checker.IsRunning());
    // Gives any queued UpdateRead signal the chance to arrive before reads is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(server.Requests("/silent.ini"), 1);
}

TEST(UpdateClient, ACancelledClientFetchesNothingMore) {
    TestHttpServer server([](const QByteArray&) { return TestHttpServer::Ok("[Orvanta]\nVersion=V9.0.0\n"); });
    CInet client;
    client.Open(false);
    // Cancel before Download: the call fails without sending a request.
    client.Cancel();
    QString address = QString::fromLatin1(server.Base() + "/update.ini");
    QByteArray buffer;
    qint64 size = 0;
    EXPECT_EQ(client.Download(address, buffer, size, true, true), CInet::Failed);
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(server.Requests("/update.ini"), 0);
}

TEST(UpdateCheck, TheAddressIsASettingAndEmptyByDefault) {
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("Config.ini"));
    QString address;
    QString page;
    // Reading from a file that does not exist leaves the address empty.
    CAutoUpdate::ReadSettings(address, page, config);
    EXPECT_TRUE(address.isEmpty());
    ASSERT_TRUE(IniFile::WriteString(config, QStringLiteral("Update"), QStringLiteral("Address"),
                                     QStringLiteral("https://updates.example.org/product/update.ini")));
    CAutoUpdate::ReadSettings(address, page, config);
    EXPECT_EQ(address, QStringLiteral("https://updates.example.org/product/update.ini"));
}

TEST(UpdateAnnouncement, ShowsWhatThePresenterAskedForOrANewUnskippedRelease) {
    UpdateInfo fresh;
    fresh.bNewVersion = true;
    fresh.strReleaseDate = QStringLiteral("2027-03-01");
    UpdateInfo quiet = fresh;
    quiet.bNotify = false;
    UpdateInfo current;
    struct Case {
        const UpdateInfo& info;
        bool asked;
        const char* skipped;
        bool shown;
    };
    // Being asked shows the notice even without a new version or with Notify off. A skipped date
    // hides only the release with that same date.
    const Case cases[] = {
        {fresh, false, "", true},          {fresh, false, "2027-03-01", false},
        {fresh, false, "2026-01-01", true}, {quiet, false, "", false},
        {quiet, true, "", true},           {current, false, "", false},
        {current, true, "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShouldAnnounceUpdate(c.info, c.asked, QString::fromLatin1(c.skipped)), c.shown)
            << c.asked << ' ' << c.skipped;
}

TEST(UpdateAnnouncement, SkippingARememberThatReleaseAndLinksCloseTheDialog) {
    std::vector<QUrl> opened;
    SetAddressOpenerForTest([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    UpdateInfo info;
    info.bNewVersion = true;
    info.strReleaseDate = QStringLiteral("2027-03-01");
    info.strDownloadAddress = QStringLiteral("file:///bin/sh");  // a tampered file: never opened
    COptions options;
    // The timer runs inside the modal dialog's own event loop and presses Skip there.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CDlgUpgrade*>(w))
                dialog->SkipButton()->click();
    });
    EXPECT_EQ(AnnounceUpdate(info, false, options, QString(), nullptr), QDialog::Accepted);
    EXPECT_EQ(options.m_strSkipVersion, QStringLiteral("2027-03-01"));
    // The second call, for the release just skipped, returns -1, as no dialog is shown.
    EXPECT_EQ(AnnounceUpdate(info, false, options, QString(), nullptr), -1);

    CDlgUpgrade dialog;
    dialog.m_strDownloadAddress = QStringLiteral("https://example.org/get");
    dialog.show();
    // Following the link closes the dialog with ResultOpened and hands the address to the test
    // opener. The only address recorded is this one, so the file address above was never opened.
    dialog.DownloadLink()->Navigate();
    EXPECT_EQ(dialog.result(), CDlgUpgrade::ResultOpened);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/get")));
    // Removes the test opener so later tests open nothing through it.
    SetAddressOpenerForTest({});
}
