// The page model: its page properties, the page-field texts and their template, the record and the copy (page fields,
// page properties, damaged input), and the page-list item.
#include "annotation/model/CFOMultiPageModel.h"
#include "annotation/model/CFOMultiPageModelManager.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOBaseProperties.h"
#include "annotation/shapes/FOGlobalData.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for the page-model tests; it holds no state, only the helpers that build a filled page
// and write it to bytes.
class PageModel : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every test here works with the model classes
    // already registered.
    static void SetUpTestSuite() { RegisterModelClasses(); }

    // A page as the manager makes it, with every page field set.
    static void Fill(CFOMultiPageModel& page) {
        // Fill writes through the page-properties object the page itself holds, so later reads of
        // the page see these values.
        CFOPageProperties* props = page.GetPageProperties();
        props->SetPageNumber(1000);
        props->SetModelID(QStringLiteral("Page0"));
        props->SetMarked(true);
        props->SetItemRect(platform::Rect(1, 2, 3, 4));
        props->SetPageColor(0x123456);
        // A name with a non-ASCII letter and a negative value check that text and sign both
        // survive the record.
        page.SetPageName(QString::fromUtf8("Übersicht"));
        page.SetPageValue(-7);
    }

    // Store writes the page into a fresh archive and returns only the bytes; readers rebuild an
    // archive from them.
    static QByteArray Store(CFOMultiPageModel& page) {
        platform::Archive ar;
        page.Serialize(ar);
        return ar.Bytes();
    }
};

} // namespace

// A new page already holds page properties under id 5030, so the getter and the lookup by id
// return the same object.
TEST_F(PageModel, StartsWithPagePropertiesAndNothingToSave) {
    CFOMultiPageModel page;
    ASSERT_NE(page.GetPageProperties(), nullptr);
    EXPECT_EQ(page.GetPageProperties()->GetId(), 5030);
    EXPECT_EQ(page.FindProperties(5030), page.GetPageProperties());
    EXPECT_NE(page.GetFormProperties(), nullptr);
    EXPECT_FALSE(page.IsModified());
    EXPECT_EQ(page.GetPageValue(), 0);
    EXPECT_EQ(page.GetManager(), nullptr);
    EXPECT_EQ(page.GetModelID(), QString());
}

// Each '&' code is checked, with number 1000, name Page0 and total 1: "Page &p of &P" gives "Page
// 1000 of Total 1", and an unknown code such as &x drops the '&' but keeps the letter.
TEST_F(PageModel, TemplateExpandsEveryFieldCode) {
    CFOMultiPageModel page;
    page.GetPageProperties()->SetPageNumber(1000);
    page.GetPageProperties()->SetModelID(QStringLiteral("Page0"));
    page.SetPageTotal(1);
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Page &p of &P", "Page 1000 of Total 1"},
        {"&&", "&"},
        {"a&xb", "axb"},
        {"[&n]", "[Page0]"},
        {"&f|&e", "File|File Extension"},
        {"&&p", "&p"},    // the escaped '&' does not start a code
        {"end&", "end&"}, // a lone '&' at the end stays
        {"", ""},
    };
    // The input string is streamed with a failure so that the broken case is named.
    for (const auto& c : cases)
        EXPECT_EQ(page.ExpandTemplate(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    EXPECT_EQ(page.GetFileAndExtText(), "File and Ext");
    // Time and date change from run to run, so only their digit pattern is checked, not their
    // values.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d{1,2}:\\d{1,2}$"))
                    .match(page.ExpandTemplate(QStringLiteral("&t")))
                    .hasMatch());
    const QString date = page.ExpandTemplate(QStringLiteral("&d"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2}$")).match(date).hasMatch())
        << date.toStdString();
    EXPECT_EQ(page.GetDateText2().size(), page.GetDateText().size());

    // The number prints as unsigned.
    page.GetPageProperties()->SetPageNumber(-1);
    // A number of -1 comes out as 4294967295, so the text treats the stored number as a 32-bit
    // unsigned value.
    EXPECT_EQ(page.GetPageNumberText(), "4294967295");
}

TEST_F(PageModel, RecordKeepsPageFieldsAndDropsTheMarkedFlag) {
    CFOMultiPageModel page;
    Fill(page);
    const QByteArray bytes = Store(page);

    CFOMultiPageModel loaded;
    platform::Archive in(bytes);
    loaded.Serialize(in);
    // Nothing left in the archive means the read took exactly the bytes the write produced.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(loaded.GetPageName(), QString::fromUtf8("Übersicht"));
    EXPECT_EQ(loaded.GetPageValue(), -7);
    const CFOPageProperties* props = loaded.GetPageProperties();
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->GetPageNumber(), 1000);
    EXPECT_EQ(props->GetModelID(), "Page0");
    EXPECT_EQ(props->GetItemRect(), platform::Rect(1, 2, 3, 4));
    EXPECT_EQ(props->GetPageColor(), 0x123456u);
    // Fill set the marked flag, yet it reads back false: the record does not carry it.
    EXPECT_FALSE(props->IsMarked());
    // The record's page properties replaced the fresh ones: no second 5030 object.
    EXPECT_EQ(loaded.GetPropertiesCount(), page.GetPropertiesCount());
}

// A cut record must throw and leave the page's own name, value and page number untouched.
TEST_F(PageModel, DamagedRecordLeavesThePageAsItWas) {
    CFOMultiPageModel source;
    Fill(source);
    source.SetPageName(QStringLiteral("stored"));
    const QByteArray bytes = Store(source);

    // Every cut of the record, the last one inside the page value.
    for (qsizetype n : {qsizetype(0), qsizetype(10), bytes.size() / 2, bytes.size() - 6, bytes.size() - 1}) {
        CFOMultiPageModel page;
        page.SetPageName(QStringLiteral("kept"));
        page.SetPageValue(5);
        page.GetPageProperties()->SetPageNumber(1003);
        platform::Archive in(bytes.left(n));
        // Each field the page had before the read is checked afterwards, after the
        // ArchiveException.
        EXPECT_THROW(page.Serialize(in), platform::ArchiveException) << n;
        EXPECT_EQ(page.GetPageName(), "kept") << n;
        EXPECT_EQ(page.GetPageValue(), 5) << n;
        ASSERT_NE(page.GetPageProperties(), nullptr) << n;
        EXPECT_EQ(page.GetPageProperties()->GetPageNumber(), 1003) << n;
    }
}

TEST_F(PageModel, RecordWithoutUsablePagePropertiesGetsFreshOnes) {
    // A record whose 5030 object is missing, or is not page properties, still gives a page with page properties.
    for (bool bForeign : {false, true}) {
        CFOMultiPageModel source;
        // RemoveProperties returns true here because a new page holds the 5030 object.
        ASSERT_TRUE(source.RemoveProperties(5030));
        if (bForeign)
            source.AddPropertiesTake(std::make_unique<CFOBaseProperties>(5030));
        const QByteArray bytes = Store(source);

        CFOMultiPageModel page;
        page.GetPageProperties()->SetPageNumber(1004);
        platform::Archive in(bytes);
        page.Serialize(in);
        ASSERT_NE(page.GetPageProperties(), nullptr) << bForeign;
        // Defaults, as a new page has them.
        EXPECT_EQ(page.GetPageNumberText(), "0") << bForeign;
    }
}

TEST_F(PageModel, CloneCopiesPageFieldsAndProperties) {
    CFOMultiPageModel page;
    Fill(page);
    CFOMultiPageModelManager owner;
    CFOMultiPageModelManager* manager = &owner;
    // The manager is set before cloning so the copy can be checked for the same manager pointer.
    page.SetManager(manager);
    std::unique_ptr<CFOMultiPageModel> copy(page.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRuntimeClass(), &CFOMultiPageModel::classInfo);
    EXPECT_EQ(copy->GetPageName(), page.GetPageName());
    EXPECT_EQ(copy->GetPageValue(), -7);
    EXPECT_EQ(copy->GetManager(), manager);
    ASSERT_NE(copy->GetPageProperties(), nullptr);
    // The copy's page properties are a separate object with equal contents, so changing one page
    // does not reach the other.
    EXPECT_NE(copy->GetPageProperties(), page.GetPageProperties());
    EXPECT_TRUE(copy->GetPageProperties()->IsEqual(*page.GetPageProperties()));
    EXPECT_FALSE(copy->IsModified());
}

// The keep-inside option is taken by the base model's copy, not by the page model's (a page keeps its own).
TEST_F(PageModel, CopyLeavesTheKeepInsideOption) {
    CFOMultiPageModel page;
    page.SetKeepInside(true);
    std::unique_ptr<CFOMultiPageModel> copy(page.Clone());
    ASSERT_NE(copy, nullptr);
    // Clone of a page does not carry keep-inside, CopyFrom leaves the target's own setting, and
    // the base model's Clone does carry it.
    EXPECT_FALSE(copy->IsKeepInside());
    CFOMultiPageModel target;
    target.SetKeepInside(true);
    target.CopyFrom(CFOMultiPageModel());
    EXPECT_TRUE(target.IsKeepInside());

    CFODataModel model;
    model.SetKeepInside(true);
    std::unique_ptr<CFODataModel> modelCopy(model.Clone());
    EXPECT_TRUE(modelCopy->IsKeepInside());
}

TEST_F(PageModel, ItemDrawsThumbnailFrameAndLabelByMarkedFlag) {
    // An opaque green fill marks every pixel the drawing did not touch.
    constexpr QRgb kBackground = 0xFF00FF00;
    const platform::Rect item(10, 10, 130, 150);
    // The expected label colour is read from the shared global data rather than fixed in the test.
    const QRgb caption = platform::ToQColor(FOGlobalData::GetInstance().clrActiveCaption).rgb();
    for (bool bMarked : {false, true}) {
        CFOMultiPageModel page;
        page.GetPageProperties()->SetItemRect(item);
        page.GetPageProperties()->SetMarked(bMarked);
        page.GetPageProperties()->SetModelID(QStringLiteral("Page0"));
        QImage image(160, 170, QImage::Format_RGB32);
        image.fill(kBackground);
        {
            platform::DeviceContext dc(&image);
            page.DrawItem(&dc, 1);
        }
        // Thumbnail (16, 16)-(124, 106): black frame, paper inside, shadow below-right.
        EXPECT_EQ(image.pixel(16, 16), 0xFF000000u) << bMarked;
        EXPECT_EQ(image.pixel(123, 105), 0xFF000000u) << bMarked;
        // Inside the frame the thumbnail is filled with the off-white paper colour.
        EXPECT_EQ(image.pixel(60, 60), qRgb(255, 254, 248)) << bMarked;
        // The pixel just below and right of the frame differs from the background, which shows the
        // shadow was drawn.
        EXPECT_NE(image.pixel(125, 107), kBackground) << bMarked;
        // Marked look: the navy frame at (14, 14) and the label rectangle (12, 110)-(128, 148) in the caption colour.
        EXPECT_EQ(image.pixel(14, 14), bMarked ? qRgb(0, 0, 0x80) : kBackground) << bMarked;
        EXPECT_EQ(image.pixel(12, 147), bMarked ? caption : kBackground) << bMarked;
    }
}
