/*
 * Checks the options record's file format and its load and save rules against a temporary folder.
 * Image serializes a record into the bytes the file holds, so most cases compare whole images: a
 * fresh default record, one filled by Scribble, or one loaded from bytes that WriteFile put on
 * disk. Load is expected to leave values alone when no file is there. It resets every field to its
 * default when the file is damaged and moves that file aside. It fills fields added by later
 * schemas only when the stored schema has them. Save is expected to fail without touching the
 * existing file or the values in memory.
 */
#include "shared/COptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/resource.h>

namespace {

// The record as its file holds it.
QByteArray Image(COptions& o) {
    // Serialize writes into the archive here, so the image is byte for byte what Save puts in the
    // file, as RoundTripKeepsEveryField checks.
    platform::Archive ar;
    o.Serialize(ar);
    return ar.Bytes();
}

// A new record holds the defaults, so this is the image every damaged file must load as.
QByteArray DefaultImage() {
    COptions o;
    return Image(o);
}

// Non-default values in every field, so that a load that resets or skips a field shows.
void Scribble(COptions& o) {
    o.m_rcMainWindow = platform::Rect(-10, 20, 300, 400);
    o.m_bAutoHide = 0;
    o.m_nReserved32 = 7;
    o.m_nBarEdge = -2;
    o.m_nCloseAction = 1;
    o.m_nSkin = 34205;
    // The non-ASCII characters check that strings keep their full UTF-16 contents through the
    // file.
    o.m_strSkipVersion = QStringLiteral(u"2.1 \u00e9\u20ac");
    // RoundTripKeepsEveryField reads this back as virtual key 0x70 with m_bWin and m_bExtended
    // both 1.
    o.m_hkStartPause.Set(0, 1, 1, 1, 0x70, 1, 1);
    o.m_hkStop.Set(1, 0, 0, 0, 0x41, 0, 0);
    // Key 0 is already in the default store with value 1, so setting it to 0 makes the loaded
    // store differ from the default one.
    o.m_mapNotices.SetAt(0, 0);
    o.m_mapNotices.SetAt(3, 1);
    o.m_bCaptureLayered = 1;
    o.m_strPointerFile = QStringLiteral("/home/u/hand.png");
    o.m_nPointerSize = 100;
    o.m_crHighlight = platform::MakeRGB(1, 2, 3);
    o.m_strFontName = QStringLiteral("DejaVu Sans");
    o.m_nLineWidth = 12;
    o.m_rcViewerFrame = platform::Rect(1, 2, 3, 4);
    o.m_nFramesPerSecond = 33;
    o.m_crViewBackground = platform::MakeRGB(9, 9, 9);
    o.m_bSharePromptDone = 1;
    o.m_nExitsSincePrompt = 5;
    o.m_nSharePrompts = 2;
    o.m_bIncludeChildWindows = 0;
    o.m_nMarkerStyle = 3;
    o.m_nZoomState = 4;
    o.m_rcCaptureArea = platform::Rect(5, 6, 700, 800);
}

class COptionsTest : public ::testing::Test {
protected:
    // Every case writes into this fresh folder, which QTemporaryDir removes with the fixture, so
    // no case sees another case's file.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Folder() const { return m_dir.path(); }
    QString File() const { return m_dir.path() + "/AppOption.data"; }
    void WriteFile(const QByteArray& bytes) {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray ReadFile() const {
        QFile f(File());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Loads the bytes into a record holding non-default values and returns its image.
    QByteArray LoadedImage(const QByteArray& bytes) {
        WriteFile(bytes);
        COptions o;
        Scribble(o);
        // Load must overwrite every scribbled value: a field it skipped would keep its non-default
        // value, and the image would differ from the defaults.
        o.Load(Folder());
        return Image(o);
    }

    QTemporaryDir m_dir;
};

TEST_F(COptionsTest, FreshRecordFileIsByteExact) {
    COptions o;
    ASSERT_TRUE(o.Save(Folder()));
    // The default frame rate depends on the machine's processor count, so its byte is built from
    // DefaultFramesPerSecond. The rates in DefaultFrameRateFollowsProcessors are at most 15, which
    // fits one hex pair, and the three zero bytes after it complete the little-endian 32-bit
    // value.
    const QByteArray fps = QByteArray::number(COptions::DefaultFramesPerSecond(QThread::idealThreadCount()), 16)
                               .rightJustified(2, '0');
    const QByteArray expected = QByteArray::fromHex(
        "05000000" "00000000000000000000000000000000"
        "01000000" "00000000" "01000000" "01000000" "02000000" "00000000"
        "fffeff00"
        "01000000000000000100000001000000390000000000000000000000"
        "01000000000000000100000001000000300000000000000000000000"
        "0100" "00000000" "01000000"
        "00000000" "01000000" "01000000"
        "fffeff00"
        "40000000" "4b000000" "00000000" "60000000" "60000000" "19000000" "ff000000" "1c000000"
        "fffeff00"
        "01000000" "01000000" "00000000" "ff000000" "03000000" "28000000" "00000000" "01000000" "00000000" "01000000"
        "00000000000000000000000000000000"
        "01000000" "01000000" + fps + "000000" "00000000"
        "00000000" "00000000" "00000000"
        "01000000" "00000000"
        "00000000"
        "00000000000000000000000000000000");
    // The size check guards the literal itself, so a miscounted hex group fails here rather than
    // showing up as an unreadable byte difference.
    EXPECT_EQ(expected.size(), 278);
    EXPECT_EQ(ReadFile(), expected);
}

TEST_F(COptionsTest, RoundTripKeepsEveryField) {
    COptions o;
    Scribble(o);
    ASSERT_TRUE(o.Save(Folder() + "/"));  // a trailing '/' names the same folder
    const QByteArray saved = ReadFile();
    EXPECT_EQ(saved, Image(o));
    COptions back;
    back.Load(Folder());
    EXPECT_EQ(back.m_strSkipVersion, o.m_strSkipVersion);
    EXPECT_EQ(back.m_rcCaptureArea, o.m_rcCaptureArea);
    EXPECT_EQ(back.m_hkStartPause.m_nVirtualKey, 0x70);
    EXPECT_EQ(back.m_hkStartPause.m_bWin, 1);
    EXPECT_EQ(back.m_hkStartPause.m_bExtended, 1);
    EXPECT_EQ(Image(back), saved);
}

TEST_F(COptionsTest, DefaultFrameRateFollowsProcessors) {
    // Fewer than 2 processors give 5 frames, 2 and 3 give 6, and 4 or more give 15.
    const std::pair<int, int32_t> cases[] = {{0, 5}, {1, 5}, {2, 6}, {3, 6}, {4, 15}, {64, 15}};
    for (const auto& [processors, fps] : cases)
        EXPECT_EQ(COptions::DefaultFramesPerSecond(processors), fps) << processors;
}

TEST_F(COptionsTest, OlderSchemasKeepLaterFields) {
    COptions source;
    Scribble(source);
    const QByteArray full = Image(source);
    // Size of the record up to and including each schema's fields.
    const struct {
        int32_t schema;
        qsizetype size;
    } cases[] = {{1, 0}, {2, 12}, {3, 20}, {4, 24}};
    const qsizetype base = full.size() - 40;  // everything up to the view background
    // Schema 1 ends at the base. Schema 2 adds 12 bytes, schema 3 another 8 and schema 4 another
    // 4, which leaves the last 16 of the 40 bytes to schema 5 alone.
    for (const auto& c : cases) {
        // Cutting the image to a schema's size and stamping that schema into byte 0 makes a file
        // of that schema; the schema is the first little-endian int, so its low byte is enough.
        QByteArray file = full.left(base + c.size);
        file[0] = char(c.schema);
        WriteFile(file);
        COptions o;
        // These are values the file cannot supply for the older schemas, so Load must leave them
        // as they are.
        o.m_nSharePrompts = 99;
        o.m_nMarkerStyle = 98;
        o.m_nZoomState = 97;
        o.m_rcCaptureArea = platform::Rect(1, 1, 96, 96);
        o.Load(Folder());
        // After a load the record reports schema 5, whatever schema the file had.
        EXPECT_EQ(o.m_nSchema, 5);
        EXPECT_EQ(o.m_strFontName, source.m_strFontName) << c.schema;
        EXPECT_EQ(o.m_crViewBackground, source.m_crViewBackground) << c.schema;
        EXPECT_EQ(o.m_nSharePrompts, c.schema > 1 ? 2 : 99) << c.schema;
        EXPECT_EQ(o.m_nMarkerStyle, c.schema > 2 ? 3 : 98) << c.schema;
        EXPECT_EQ(o.m_nZoomState, c.schema > 3 ? 4 : 97) << c.schema;
        EXPECT_EQ(o.m_rcCaptureArea, platform::Rect(1, 1, 96, 96)) << c.schema;
    }
}

TEST_F(COptionsTest, FrameRateIsClampedOnLoad) {
    // Stored rates below 4 load as 4 and rates above 50 load as 50; 4 and 50 themselves pass
    // unchanged.
    const std::pair<int32_t, int32_t> cases[] = {{0, 4}, {-7, 4}, {3, 4}, {4, 4}, {50, 50}, {51, 50}, {100, 50}};
    for (const auto& [stored, loaded] : cases) {
        QByteArray file = DefaultImage();
        const qsizetype at = 230;  // fps offset when the strings are empty
        file[at] = char(stored & 0xFF);
        // The upper bytes are filled with the sign, so -7 is stored as F9 FF FF FF and reads back
        // as -7 before the clamp.
        file[at + 1] = file[at + 2] = file[at + 3] = char(stored < 0 ? 0xFF : 0);
        WriteFile(file);
        COptions o;
        o.Load(Folder());
        EXPECT_EQ(o.m_nFramesPerSecond, loaded) << stored;
    }
}

TEST_F(COptionsTest, StringLengthBoundary) {
    // 254 and 255 sit on either side of the switch between the short and the long length prefix,
    // which take 4 and 6 bytes here.
    for (const qsizetype length : {254, 255}) {
        COptions o;
        o.m_strSkipVersion = QString(length, u'v');
        ASSERT_TRUE(o.Save(Folder()));
        const QByteArray file = ReadFile();
        const QByteArray prefix = QByteArray::fromHex(length == 254 ? "fffefffe" : "fffeffffff00");
        EXPECT_EQ(file.mid(44, prefix.size()), prefix);
        // Each character takes two bytes, and the prefix replaces the 4 bytes an empty string
        // takes. So 254 gives 278 + 508 = 786 bytes and 255 gives 278 + 510 + 2 = 790.
        EXPECT_EQ(file.size(), 278 + 2 * length + prefix.size() - 4);
        COptions back;
        back.Load(Folder());
        EXPECT_EQ(back.m_strSkipVersion, o.m_strSkipVersion);
    }
}

TEST_F(COptionsTest, NoticeStoreOrder) {
    COptions o;
    // Offset 104 is where the notice store starts when the earlier strings are empty.
    EXPECT_EQ(Image(o).mid(104, 10), QByteArray::fromHex("0100" "00000000" "01000000"));

    // Bucket 0 holds 0, 272 and 1 (newest first); 16 is in bucket 1; changing 0's value keeps its place.
    o.m_mapNotices.SetAt(16, 2);
    // BucketOf shifts the key right by 4 and takes it modulo 17. So 0 and 1 give bucket 0, 16
    // gives 1, and 272 gives 17 % 17 = 0, which puts three keys in bucket 0, written before bucket
    // 1.
    o.m_mapNotices.SetAt(272, 3);
    o.m_mapNotices.SetAt(1, 4);
    o.m_mapNotices.SetAt(0, 5);
    EXPECT_EQ(Image(o).mid(104, 34), QByteArray::fromHex("0400"
                                                         "01000000" "04000000"
                                                         "10010000" "03000000"
                                                         "00000000" "05000000"
                                                         "10000000" "02000000"));
    // A key removed and inserted again is the newest of its bucket.
    o.m_mapNotices.RemoveKey(272);
    o.m_mapNotices.SetAt(272, 6);
    const std::vector<std::pair<int32_t, int32_t>> order = {{272, 6}, {1, 4}, {0, 5}, {16, 2}};
    EXPECT_EQ(o.m_mapNotices.Entries(), order);
    // -1 is shifted as the unsigned value 0xFFFFFFFF, not with its sign.
    EXPECT_EQ(CNoticeMap::BucketOf(-1), (0xFFFFFFFFu >> 4) % 17);
}

TEST_F(COptionsTest, LoadMergesNoticeStore) {
    COptions saved;
    // The saved file holds only key 7, so any other key present after the load comes from the
    // record that did the loading.
    saved.m_mapNotices.RemoveAll();
    saved.m_mapNotices.SetAt(7, 0);
    ASSERT_TRUE(saved.Save(Folder()));
    COptions o;  // holds {0 -> 1}
    o.m_mapNotices.SetAt(3, 9);
    o.Load(Folder());
    int32_t v = -1;
    EXPECT_TRUE(o.m_mapNotices.Lookup(0, v) && v == 1);
    EXPECT_TRUE(o.m_mapNotices.Lookup(3, v) && v == 9);
    EXPECT_TRUE(o.m_mapNotices.Lookup(7, v) && v == 0);
    // Three entries remain: Load adds the file's keys and keeps the keys the file lacks, rather
    // than replacing the store.
    EXPECT_EQ(o.m_mapNotices.GetCount(), 3);
}

TEST_F(COptionsTest, MissingFileKeepsValues) {
    COptions o;
    Scribble(o);
    const QByteArray before = Image(o);
    // An existing folder without the file, a folder that does not exist and an empty path each
    // leave the record untouched.
    o.Load(Folder());
    o.Load(Folder() + "/nowhere");
    o.Load(QString());
    EXPECT_EQ(Image(o), before);
}

// Every cut of a full file, and damaged contents, give all defaults (also for the fields read before the damage).
TEST_F(COptionsTest, DamagedFilesGiveDefaults) {
    COptions source;
    Scribble(source);
    const QByteArray full = Image(source);
    const QByteArray defaults = DefaultImage();
    // n runs from 0 up to one byte short of the record, so every possible cut is tried, an empty
    // file included.
    for (qsizetype n = 0; n < full.size(); ++n)
        ASSERT_EQ(LoadedImage(full.left(n)), defaults) << "cut at " << n;

    // Cut inside the font name, named for the case the notes single out.
    const qsizetype font = full.indexOf(QByteArray("D\0e\0j\0a\0V\0u", 11));
    // The font name is stored as UTF-16LE, so its bytes alternate with zero bytes; the 11 bytes
    // cover the six characters without the zero after the last one.
    ASSERT_GT(font, 0);
    // font + 5 ends the file inside the name, after its third character.
    EXPECT_EQ(LoadedImage(full.left(font + 5)), defaults);

    QByteArray hugeString = full;
    // The 4-byte length prefix of the skip-version string at offset 44 is replaced by an absurd
    // length, which must give defaults rather than a huge read.
    hugeString.replace(44, 4, QByteArray::fromHex("fffeffffffffffffff7f"));
    EXPECT_EQ(LoadedImage(hugeString), defaults);
    QByteArray hugeCount = DefaultImage();
    // The 2-byte notice count at offset 104 is replaced by a longer, absurd count.
    hugeCount.replace(104, 2, QByteArray::fromHex("ffff00000010"));
    EXPECT_EQ(LoadedImage(hugeCount), defaults);
    // A file one byte over MaxFileSize gives defaults even though all its bytes are zero.
    EXPECT_EQ(LoadedImage(QByteArray(COptions::MaxFileSize + 1, '\0')), defaults);

    // Trailing bytes after a complete record are ignored.
    EXPECT_EQ(LoadedImage(full + QByteArray(100, 'x')), full);
}

// A damaged file is not lost: it is kept beside as "AppOption.data.damaged" (the newest one), a sound file stays.
TEST_F(COptionsTest, DamagedFileIsKeptBeside) {
    // Load moves a damaged file to this name; the loop deletes it first so each case sees only its
    // own result.
    const QString kept = File() + ".damaged";
    const QByteArray full = DefaultImage();
    struct Case {
        const char* name;
        QByteArray bytes;
        bool damaged;
    };
    const Case cases[] = {
        {"cut short", full.left(full.size() / 2), true},
        {"over the size limit", QByteArray(COptions::MaxFileSize + 1, 'x'), true},
        {"a few bytes", full.left(10), true},
        {"sound", full, false},
        {"sound with trailing bytes", full + "tail", false},
    };
    for (const Case& c : cases) {
        QFile::remove(kept);
        if (c.damaged)
            EXPECT_EQ(LoadedImage(c.bytes), DefaultImage()) << c.name;
        else
            LoadedImage(c.bytes);
        QFile keptFile(kept);
        EXPECT_EQ(keptFile.exists(), c.damaged) << c.name;
        if (c.damaged) {
            ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly)) << c.name;
            EXPECT_EQ(keptFile.readAll(), c.bytes) << c.name;
            // The damaged file is moved, not copied, so AppOption.data is gone afterwards.
            EXPECT_FALSE(QFile::exists(File())) << c.name;
        } else {
            // A sound file, even one with trailing bytes, stays in place unchanged.
            EXPECT_EQ(ReadFile(), c.bytes) << c.name;
        }
    }
    // A kept file is replaced by the next damaged one.
    WriteFile("first");
    // "first" and "second" are far too short to be a record, so both loads find a damaged file.
    COptions().Load(Folder());
    WriteFile("second");
    COptions().Load(Folder());
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), QByteArray("second"));
}

TEST_F(COptionsTest, GarbageNeverCrashes) {
    // A fixed seed makes the 300 files the same on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    const QByteArray full = DefaultImage();
    for (int i = 0; i < 300; ++i) {
        // The default image is cut to a random length of up to 40 bytes past its end, and then 1
        // to 8 random positions are overwritten with random bytes.
        QByteArray bytes = full.left(qsizetype(random() % (full.size() + 40)));
        const int flips = int(random() % 8) + 1;
        for (int k = 0; k < flips && !bytes.isEmpty(); ++k)
            bytes[qsizetype(random() % bytes.size())] = char(random());
        WriteFile(bytes);
        COptions o;
        o.Load(Folder());
        // Whatever the bytes, the loaded rate stays within the clamp range and the schema is the
        // current one.
        EXPECT_GE(o.m_nFramesPerSecond, 4);
        EXPECT_LE(o.m_nFramesPerSecond, 50);
        EXPECT_EQ(o.m_nSchema, 5);
    }
}

TEST_F(COptionsTest, FailedSaveKeepsOldFileAndValues) {
    COptions o;
    ASSERT_TRUE(o.Save(Folder()));
    const QByteArray old = ReadFile();
    Scribble(o);
    const QByteArray values = Image(o);

    // A folder that does not exist makes Save return false.
    EXPECT_FALSE(o.Save(Folder() + "/missing-folder"));

    // A disk that takes no more than 100 bytes: the write fails part-way.
    rlimit saved{};
    // RLIMIT_FSIZE limits the size of any file this process writes; the old limit is saved so it
    // can be restored.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Past that limit the kernel sends SIGXFSZ, whose default action ends the process; ignoring it
    // makes the write fail with an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = o.Save(Folder());
    // The limit and the handler are restored before the checks, so the reads below and the later
    // tests run without the 100-byte limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    // The file from the first Save is still there, byte for byte.
    EXPECT_EQ(ReadFile(), old);
    // The scribbled values in memory survive the failed save as well.
    EXPECT_EQ(Image(o), values);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{"AppOption.data"});  // no temporary file left
}

}  // namespace
