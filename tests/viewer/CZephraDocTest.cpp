// The viewer's document: a new document holds one empty page (1000) in its own manager, the modified flag is the
// manager's, deleting the contents removes the pages, and the document record (format number, then the manager)
// reads back byte for byte; a damaged record fails as a value and leaves the pages as they were.
#include "viewer/CZephraDoc.h"
#include "annotation/model/FOShapeTypes.h"
#include "platform/Archive.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CExtDataModel.h"
#include "viewer/ViewerClasses.h"

#include <gtest/gtest.h>

namespace {

class ViewerDocument : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterViewerClasses(); }
    CZephraDoc doc;
};

TEST_F(ViewerDocument, NewDocumentHasOneEmptyViewerPage) {
    ASSERT_TRUE(doc.OnNewDocument());
    CExtDataManager* pManager = doc.GetDataManager();
    ASSERT_EQ(pManager->GetModelCount(), 1);
    EXPECT_NE(dynamic_cast<CExtDataModel*>(pManager->GetCurrentModel()), nullptr);
    EXPECT_EQ(pManager->GetCurrentModel()->GetPageProperties()->GetPageNumber(), 1000);
    EXPECT_EQ(pManager->GetCurrentModel()->GetShapeCount(), 0);

    // A second new document starts empty again, with page 1000.
    pManager->GetCurrentModel()->CreateShape(FOShapeType::Rect, platform::Rect(0, 0, 20, 20), QString());
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(pManager->GetModelCount(), 1);
    EXPECT_EQ(pManager->GetCurrentModel()->GetShapeCount(), 0);
    EXPECT_EQ(pManager->GetCurrentModel()->GetPageProperties()->GetPageNumber(), 1000);
}

TEST_F(ViewerDocument, ModifiedFlagIsTheManagers) {
    doc.OnNewDocument();
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.GetDataManager()->IsModified());
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.IsModified());
    doc.GetDataManager()->SetModifiedFlag(true);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ViewerDocument, DeleteContentsRemovesEveryPage) {
    doc.OnNewDocument();
    doc.DeleteContents();
    EXPECT_EQ(doc.GetDataManager()->GetModelCount(), 0);
    EXPECT_EQ(doc.GetDataManager()->GetCurrentModel(), nullptr);
}

TEST_F(ViewerDocument, RecordReadsBackByteForByteAndTheFormatNumberReturnsTo1) {
    doc.OnNewDocument();
    doc.GetDataManager()->GetCurrentModel()->CreateShape(FOShapeType::Ellipse, platform::Rect(5, 5, 60, 40), QString());
    platform::Archive store;
    ASSERT_TRUE(doc.Serialize(store));
    EXPECT_EQ(store.Bytes().left(4), QByteArray::fromHex("01000000"));

    CZephraDoc loaded;
    platform::Archive load(store.Bytes());
    ASSERT_TRUE(loaded.Serialize(load));
    EXPECT_EQ(load.Remaining(), 0);
    ASSERT_EQ(loaded.GetDataManager()->GetModelCount(), 1);
    EXPECT_EQ(loaded.GetDataManager()->GetModelAt(0)->GetShapeCount(), 1);
    platform::Archive again;
    ASSERT_TRUE(loaded.Serialize(again));
    EXPECT_EQ(again.Bytes(), store.Bytes());

    // Another format number is read, and the class's number is 1 again afterwards.
    QByteArray other = store.Bytes();
    other[0] = 7;
    CZephraDoc otherDoc;
    platform::Archive loadOther(other);
    EXPECT_TRUE(otherDoc.Serialize(loadOther));
    EXPECT_EQ(CZephraDoc::GetFormatNumber(), 1);
}

TEST_F(ViewerDocument, DamagedRecordFailsAndKeepsThePages) {
    doc.OnNewDocument();
    platform::Archive store;
    ASSERT_TRUE(doc.Serialize(store));
    for (qsizetype cut : {qsizetype(0), qsizetype(2), qsizetype(6), store.Bytes().size() - 1}) {
        CZephraDoc target;
        target.OnNewDocument();
        platform::Archive load(store.Bytes().left(cut));
        EXPECT_FALSE(target.Serialize(load)) << cut;
        EXPECT_EQ(target.GetDataManager()->GetModelCount(), 1) << cut;
        EXPECT_EQ(CZephraDoc::GetFormatNumber(), 1);
    }
}

} // namespace
