// The model manager: page numbers and model ids, the current page and what the observers are told, removing and
// inserting pages, the modified flag, the record (round trip, clashing numbers, hostile input) and its file.
#include "ModelTestSupport.h"

#include "annotation/model/CFOMultiPageModel.h"
#include "annotation/model/CFOMultiPageModelManager.h"
#include "annotation/model/ModelClasses.h"
#include "platform/Archive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the manager's calls; may leave the manager (or make another observer leave) while it is told.
class ManagerObserver : public CFOObserver {
public:
    // One notification as received, keeping the three arguments the manager passed so that tests
    // can check the hint and param of each one.
    struct Call {
        platform::SerializableObject* source;
        int hint;
        void* param;
    };

    // Records the call before any removal, so a leaving observer still counts its own last update.
    // With pLeave set, it removes pRemove, or itself when pRemove is null, from that manager while
    // the manager is still calling its observers.
    int OnObserverUpdate(platform::SerializableObject* pSource, int nHint, void* pParam) override {
        calls.push_back({pSource, nHint, pParam});
        if (pLeave)
            pLeave->RemoveObserver(pRemove ? pRemove : this);
        // The manager's NotifyObservers hands this value back; the observer test sets 7 on one
        // observer to tell its result from the default 1.
        return nResult;
    }

    // Calls in the order received; the tests clear it between steps to count only the calls of the
    // step that follows.
    std::vector<Call> calls;
    CFOMultiPageModelManager* pLeave = nullptr; // leave this manager during each update
    CFOObserver* pRemove = nullptr;             // ... removing this observer instead of itself
    int nResult = 1;
};

// Registers the model classes once for the suite, before any test writes or reads a record of
// pages.
class ModelManager : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }

    // A page number lives in the page properties, while the model id is read from the page itself.
    static int Number(const CFOMultiPageModel* page) { return page->GetPageProperties()->GetPageNumber(); }
    static QString Id(const CFOMultiPageModel* page) { return page->GetModelID(); }

    // The pages in list order by model id.
    static QStringList Order(const CFOMultiPageModelManager& manager) {
        // Comparing this list with a QStringList checks both the order of the pages and any
        // repeated ids.
        QStringList ids;
        for (int i = 0; i < manager.GetModelCount(); ++i)
            ids << Id(manager.GetModelAt(i));
        return ids;
    }

    // A default-built Archive is written to; reading uses the Archive constructor that takes the
    // bytes.
    static QByteArray Store(CFOMultiPageModelManager& manager) {
        platform::Archive ar;
        manager.Serialize(ar);
        return ar.Bytes();
    }
};

} // namespace

TEST_F(ModelManager, FirstPageIsPage1000NamedPage0CurrentAndMarked) {
    ManagerObserver view; // outlives the manager, which tells it when it goes
    CFOMultiPageModelManager manager;
    // The observer is added before the first page, so the adding of that page is its first call.
    manager.AddObserver(&view);

    CFOMultiPageModel* first = manager.AddFirstModel();
    ASSERT_NE(first, nullptr);
    // An empty manager numbers its first page 1000 and gives it the id Page0.
    EXPECT_EQ(Number(first), 1000);
    EXPECT_EQ(Id(first), "Page0");
    EXPECT_TRUE(first->GetPageProperties()->IsMarked());
    EXPECT_EQ(first->GetManager(), &manager);
    EXPECT_EQ(manager.GetCurrentModel(), first);
    EXPECT_EQ(manager.FindModel(1000), first);
    // Adding a page sets the modified flag, and each add tells the observers once with hint 0 and
    // the new current page.
    EXPECT_TRUE(manager.IsModified());
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0].source, &manager);
    EXPECT_EQ(view.calls[0].hint, 0);
    EXPECT_EQ(view.calls[0].param, first);

    // An empty text yields Page followed by the first free index; Page0 is taken, so this page is
    // Page1. Its number is the next free one, 1001.
    CFOMultiPageModel* second = manager.AddNewModel(QString());
    EXPECT_EQ(Number(second), 1001);
    EXPECT_EQ(Id(second), "Page1");
    EXPECT_EQ(manager.GetCurrentModel(), second);
    ASSERT_EQ(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[1].param, second);

    // A given text is used as it is, even when taken.
    EXPECT_EQ(Id(manager.AddNewModel(QStringLiteral("Page0"))), "Page0");
    // With two pages named Page0, the lookup returns the first one in list order, and the match is
    // case-sensitive.
    EXPECT_EQ(manager.FindModelById(QStringLiteral("Page0")), first);
    EXPECT_EQ(manager.FindModelById(QStringLiteral("page0")), nullptr);
    // The pages are 1000, 1001 and 1002, so the numbers on either side find nothing.
    EXPECT_EQ(manager.FindModel(999), nullptr);
    EXPECT_EQ(manager.FindModel(1003), nullptr);
}

TEST_F(ModelManager, NumbersAndIdsTakeTheFirstFreeOne) {
    CFOMultiPageModelManager manager;
    // An empty manager offers 1000.
    EXPECT_EQ(manager.GetNewPageNumber(), 1000);
    CFOMultiPageModel* a = manager.AddNewModel(QStringLiteral("A"));
    CFOMultiPageModel* b = manager.AddNewModel(QStringLiteral("B"));
    manager.AddNewModel(QStringLiteral("C"));
    // Renumbering a page frees its old number.
    b->GetPageProperties()->SetPageNumber(1005);
    // Pages 1000, 1005 and 1002.
    EXPECT_EQ(manager.GetNewPageNumber(), 1001);
    // Number 999 does not count against the search, which starts at 1000; moving a off 1000 makes
    // 1000 free again.
    a->GetPageProperties()->SetPageNumber(999);
    EXPECT_EQ(manager.GetNewPageNumber(), 1000);

    // With false, the base text comes back as it is while it is free; with true, an index is
    // always added, starting at 0.
    EXPECT_EQ(manager.GetUniqueModelId(QStringLiteral("Sheet"), false), "Sheet");
    EXPECT_EQ(manager.GetUniqueModelId(QStringLiteral("Sheet"), true), "Sheet0");
    manager.AddNewModel(QStringLiteral("Sheet"));
    manager.AddNewModel(QStringLiteral("Sheet0"));
    // With Sheet and Sheet0 both taken, the first free index is 1.
    EXPECT_EQ(manager.GetUniqueModelId(QStringLiteral("Sheet"), false), "Sheet1");
    // An empty base falls back to Page.
    EXPECT_EQ(manager.GetUniqueModelId(QString(), false), "Page");
}

TEST_F(ModelManager, ObserversAreToldAndMayLeaveDuringTheirUpdate) {
    ManagerObserver leaving, other, last;
    RecordingObserver pageView;
    auto manager = std::make_unique<CFOMultiPageModelManager>();
    // The repeated add and the null one are ignored, so five calls leave three observers.
    manager->AddObserver(&leaving);
    manager->AddObserver(&leaving);
    manager->AddObserver(nullptr);
    manager->AddObserver(&other);
    manager->AddObserver(&last);
    EXPECT_EQ(manager->GetObserverCount(), 3);

    // The first leaves during its update and makes the second leave too: the second is not called.
    leaving.pLeave = manager.get();
    leaving.pRemove = &other;
    last.nResult = 7;
    // NotifyObservers returns 7, the value that last gave.
    EXPECT_EQ(manager->NotifyObservers(1000, nullptr), 7);
    EXPECT_EQ(leaving.calls.size(), 1u);
    EXPECT_TRUE(other.calls.empty());
    EXPECT_EQ(last.calls.size(), 1u);
    // Now it leaves itself.
    leaving.pRemove = nullptr;
    manager->NotifyObservers(1000, nullptr);
    manager->NotifyObservers(1000, nullptr);
    EXPECT_EQ(leaving.calls.size(), 2u);
    EXPECT_EQ(last.calls.size(), 3u);
    EXPECT_EQ(manager->GetObserverCount(), 1);

    // Going away: 3084 with null, before the pages are deleted.
    manager->AddFirstModel()->AddObserver(&pageView);
    last.calls.clear();
    // Destroying the manager sends its remaining observer one call with hint 3084 and a null
    // param, and the page observer receives LeaveModel.
    manager.reset();
    ASSERT_EQ(last.calls.size(), 1u);
    EXPECT_EQ(last.calls[0].hint, 3084);
    EXPECT_EQ(last.calls[0].param, nullptr);
    ASSERT_EQ(pageView.calls.size(), 1u);
    EXPECT_EQ(pageView.calls[0].hint, FOHint::LeaveModel);
    // With no observers and no pages, the result is 0.
    CFOMultiPageModelManager empty;
    EXPECT_EQ(empty.NotifyObservers(0, nullptr), 0);
}

TEST_F(ModelManager, SelectingPagesMakesThemCurrentAndTellsTheObservers) {
    ManagerObserver view; // outlives the manager, which tells it when it goes
    CFOMultiPageModelManager manager;
    // On an empty manager every select fails, and the queries give null, false or 0 instead of
    // failing.
    EXPECT_FALSE(manager.SelectFirstModel());
    EXPECT_FALSE(manager.SelectLastModel());
    EXPECT_FALSE(manager.SelectCurrentModel());
    EXPECT_FALSE(manager.IsFirstModel(nullptr));
    EXPECT_EQ(manager.GetMaxFormBottom(), 0);
    EXPECT_EQ(manager.TakeMarkedModel(), nullptr);

    CFOMultiPageModel* a = manager.AddNewModel(QStringLiteral("A"));
    CFOMultiPageModel* b = manager.AddNewModel(QStringLiteral("B"));
    // The observer is added after both pages, so their adds are not among its calls.
    manager.AddObserver(&view);
    // Captureless lambdas convert to the plain function pointers held in this table.
    const struct {
        bool (*select)(CFOMultiPageModelManager&);
        CFOMultiPageModel* expected;
    } cases[] = {
        {[](CFOMultiPageModelManager& m) { return m.SelectFirstModel(); }, a},
        {[](CFOMultiPageModelManager& m) { return m.SelectLastModel(); }, b},
        {[](CFOMultiPageModelManager& m) { return m.SelectModel(1000); }, a},
        {[](CFOMultiPageModelManager& m) { return m.SelectModelById(QStringLiteral("B")); }, b},
        {[](CFOMultiPageModelManager& m) { return m.SelectCurrentModel(); }, b},
    };
    // Each successful select tells the observers once, even SelectCurrentModel on the page that is
    // already current.
    for (const auto& c : cases) {
        view.calls.clear();
        EXPECT_TRUE(c.select(manager));
        EXPECT_EQ(manager.GetCurrentModel(), c.expected);
        ASSERT_EQ(view.calls.size(), 1u);
        EXPECT_EQ(view.calls[0].hint, 0);
        EXPECT_EQ(view.calls[0].param, c.expected);
    }
    view.calls.clear();
    // Number 1002 does not exist, since only 1000 and 1001 do, and the ids are case-sensitive. A
    // failed select tells no one and leaves the current page as it was.
    EXPECT_FALSE(manager.SelectModel(1002));
    EXPECT_FALSE(manager.SelectModelById(QStringLiteral("a")));
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(manager.GetCurrentModel(), b);
    EXPECT_TRUE(manager.IsFirstModel(a));
    EXPECT_FALSE(manager.IsFirstModel(b));

    // Both pages were marked when they were added; the first marked one is taken and cleared.
    EXPECT_EQ(manager.TakeMarkedModel(), a);
    EXPECT_FALSE(a->GetPageProperties()->IsMarked());
    EXPECT_EQ(manager.TakeMarkedModel(), b);
    EXPECT_EQ(manager.TakeMarkedModel(), nullptr);

    // The bottom of a's form is unknown here, so the expected value is the larger of the two
    // bottoms.
    b->SetFormRect(platform::Rect(0, 0, 100, 700));
    EXPECT_EQ(manager.GetMaxFormBottom(), std::max(700, a->GetFormRect().bottom));

    // RemoveAllModels forgets the current page with the pages; the observers stay.
    manager.RemoveAllModels();
    EXPECT_EQ(manager.GetModelCount(), 0);
    EXPECT_EQ(manager.GetCurrentModel(), nullptr);
    EXPECT_FALSE(manager.SelectCurrentModel());
    // The observer added earlier is still registered.
    EXPECT_EQ(manager.GetObserverCount(), 1);

    // EnsureModel adds a page to an empty manager; with pages it makes the first current without telling anyone.
    CFOMultiPageModel* ensured = manager.EnsureModel();
    ASSERT_NE(ensured, nullptr);
    // A page added to an empty manager takes number 1000 again.
    EXPECT_EQ(Number(ensured), 1000);
    manager.AddNewModel(QString());
    view.calls.clear();
    // AddNewModel made the second page current; EnsureModel switches back to the first page and
    // returns it.
    EXPECT_EQ(manager.EnsureModel(), ensured);
    EXPECT_EQ(manager.GetCurrentModel(), ensured);
    // The ensured page is still marked, since no TakeMarkedModel has run since it was added.
    EXPECT_TRUE(ensured->GetPageProperties()->IsMarked());
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(ModelManager, RemoveModelMakesTheNeighbourCurrentAndDeletesThePage) {
    struct Case {
        const char* removed;
        const char* current;
        QStringList left;
    };
    // The page before the removed one becomes current, or the page after it when the first page is
    // removed.
    const Case cases[] = {
        {"A", "B", {"B", "C"}},
        {"B", "A", {"A", "C"}},
        {"C", "B", {"A", "B"}},
    };
    for (const Case& c : cases) {
        ManagerObserver view;
        RecordingObserver pageView;
        CFOMultiPageModelManager manager;
        for (const char* id : {"A", "B", "C"})
            manager.AddNewModel(QString::fromLatin1(id));
        manager.AddObserver(&view);
        // The flag is cleared first, so the check below shows that RemoveModel sets it.
        manager.SetModifiedFlag(false);
        CFOMultiPageModel* removed = manager.FindModelById(QString::fromLatin1(c.removed));
        removed->AddObserver(&pageView);

        CFOMultiPageModel* next = manager.RemoveModel(removed);
        ASSERT_NE(next, nullptr) << c.removed;
        EXPECT_EQ(Id(next), c.current) << c.removed;
        EXPECT_EQ(manager.GetCurrentModel(), next);
        EXPECT_EQ(Order(manager), c.left) << c.removed;
        EXPECT_TRUE(manager.IsModified());
        ASSERT_EQ(view.calls.size(), 1u);
        EXPECT_EQ(view.calls[0].param, next);
        // The page went away: its own observer was told to let go.
        ASSERT_EQ(pageView.calls.size(), 1u);
        EXPECT_EQ(pageView.calls[0].hint, FOHint::LeaveModel);
    }

    CFOMultiPageModelManager manager;
    CFOMultiPageModel* only = manager.AddFirstModel();
    CFOMultiPageModel stranger;
    // The only page is not removed, nor is a null page or a page that belongs to no manager. Each
    // of these returns null and leaves the count as it was.
    EXPECT_EQ(manager.RemoveModel(only), nullptr);
    EXPECT_EQ(manager.RemoveModel(nullptr), nullptr);
    manager.AddNewModel(QString());
    EXPECT_EQ(manager.RemoveModel(&stranger), nullptr);
    EXPECT_EQ(manager.GetModelCount(), 2);
}

TEST_F(ModelManager, InsertNewModelPlacesThePageAfterTheGivenOne) {
    CFOMultiPageModelManager manager;
    CFOMultiPageModel* a = manager.AddNewModel(QStringLiteral("A"));
    manager.AddNewModel(QStringLiteral("B"));
    CFOMultiPageModel stranger;

    // X goes right after A; numbers 1000 and 1001 are taken, so X gets 1002 and becomes current.
    CFOMultiPageModel* x = manager.InsertNewModel(a, QStringLiteral("X"));
    EXPECT_EQ(Order(manager), QStringList({"A", "X", "B"}));
    EXPECT_EQ(Number(x), 1002);
    EXPECT_EQ(manager.GetCurrentModel(), x);
    // A page that is not in the list, or a null one, makes the new page go at the end; the empty
    // text gives Page0, which is free here.
    manager.InsertNewModel(&stranger, QStringLiteral("Y"));
    manager.InsertNewModel(nullptr, QString());
    EXPECT_EQ(Order(manager), QStringList({"A", "X", "B", "Y", "Page0"}));
}

TEST_F(ModelManager, ModifiedFlagCoversThePages) {
    CFOMultiPageModelManager manager;
    CFOMultiPageModel* a = manager.AddFirstModel();
    a->SetModifiedFlag(true);
    // Clearing the manager's flag clears the flags of its pages too, and a page set modified
    // afterwards makes the manager report modified.
    manager.SetModifiedFlag(false);
    EXPECT_FALSE(a->IsModified());
    EXPECT_FALSE(manager.IsModified());
    a->SetModifiedFlag(true);
    EXPECT_TRUE(manager.IsModified());
}

TEST_F(ModelManager, RecordRoundTripAppendsPagesWithUniqueNumbers) {
    CFOMultiPageModelManager source;
    source.AddFirstModel();
    // The page name is set apart from the model id and must come back after loading.
    source.AddNewModel(QStringLiteral("Notes"))->SetPageName(QStringLiteral("n"));
    const QByteArray bytes = Store(source);

    ManagerObserver view;
    CFOMultiPageModelManager loaded;
    // The page already there shows that loading appends to the list and renumbers pages whose
    // numbers clash.
    CFOMultiPageModel* existing = loaded.AddFirstModel();
    loaded.AddObserver(&view);
    platform::Archive in(bytes);
    loaded.Serialize(in);
    // Nothing is left unread, so the record holds exactly the pages.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(Order(loaded), QStringList({"Page0", "Page0", "Notes"}));
    // The loaded page 1000 clashed with the page already there and took the first free number.
    EXPECT_EQ(Number(loaded.GetModelAt(0)), 1000);
    EXPECT_EQ(Number(loaded.GetModelAt(1)), 1001);
    EXPECT_EQ(Number(loaded.GetModelAt(2)), 1002);
    EXPECT_EQ(loaded.GetModelAt(2)->GetPageName(), "n");
    for (int i = 0; i < loaded.GetModelCount(); ++i)
        EXPECT_EQ(loaded.GetModelAt(i)->GetManager(), &loaded);
    // Loading keeps the current page and tells no observer.
    EXPECT_EQ(loaded.GetCurrentModel(), existing);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(ModelManager, HostileRecordsFailAndLeaveTheListAsItWas) {
    CFOMultiPageModelManager source;
    CFOMultiPageModel* page = source.AddFirstModel();
    source.AddNewModel(QString());
    const QByteArray good = Store(source);

    std::vector<std::pair<std::string, QByteArray>> records;
    // Each of these records must throw ArchiveException: a record cut short, a page count that is
    // negative or far beyond what follows, a null page, the same page twice, or an object of
    // another class.
    records.push_back({"cut", good.left(good.size() - 3)});
    records.push_back({"cut in the first page", good.left(40)});
    {
        platform::Archive ar;
        ar << int32_t(-1);
        records.push_back({"negative count", ar.Bytes()});
    }
    {
        platform::Archive ar;
        ar << int32_t(0x7FFFFFFF);
        ar.WriteObject(page);
        records.push_back({"huge count", ar.Bytes()});
    }
    {
        platform::Archive ar;
        ar << int32_t(1);
        ar.WriteObject(nullptr);
        records.push_back({"null page", ar.Bytes()});
    }
    {
        // The same page twice: the second is a reference to the first, which must not be owned twice.
        platform::Archive ar;
        ar << int32_t(2);
        ar.WriteObject(page);
        ar.WriteObject(page);
        records.push_back({"page referenced twice", ar.Bytes()});
    }
    {
        CFOPageProperties props;
        platform::Archive ar;
        ar << int32_t(1);
        ar.WriteObject(&props);
        records.push_back({"not a page", ar.Bytes()});
    }
    // Each record is read into a manager that already holds one page. After the throw, that page
    // is still the only page and still current.
    for (const auto& [name, bytes] : records) {
        CFOMultiPageModelManager manager;
        CFOMultiPageModel* kept = manager.AddFirstModel();
        platform::Archive in(bytes);
        EXPECT_THROW(manager.Serialize(in), platform::ArchiveException) << name;
        ASSERT_EQ(manager.GetModelCount(), 1) << name;
        EXPECT_EQ(manager.GetModelAt(0), kept) << name;
        EXPECT_EQ(manager.GetCurrentModel(), kept) << name;
    }
}

TEST_F(ModelManager, FileRoundTripAndFailures) {
    // QTemporaryDir deletes its folder when it goes out of scope, taking the files written here
    // with it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pages.dat"));

    CFOMultiPageModelManager source;
    source.AddFirstModel();
    source.AddNewModel(QStringLiteral("Second"));
    ASSERT_TRUE(source.SaveToFile(path));

    CFOMultiPageModelManager loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(Order(loaded), QStringList({"Page0", "Second"}));

    // A damaged file fails and adds nothing; the old file survives a save that cannot be made.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const QString damaged = dir.filePath(QStringLiteral("damaged.dat"));
    {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Only the first half of the saved bytes is written; the QFile closes at the end of the
        // block, before the load.
        out.write(bytes.left(bytes.size() / 2));
    }
    CFOMultiPageModelManager manager;
    EXPECT_FALSE(manager.LoadFromFile(damaged));
    // The failed load adds no page.
    EXPECT_EQ(manager.GetModelCount(), 0);
    EXPECT_FALSE(manager.LoadFromFile(dir.filePath(QStringLiteral("missing.dat"))));
    // The folder does not exist, so the file cannot be created and the save reports failure.
    EXPECT_FALSE(manager.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/pages.dat"))));

    // An empty file loads with nothing read.
    const QString empty = dir.filePath(QStringLiteral("empty.dat"));
    {
        // Opening for writing creates the file with zero length.
        QFile out(empty);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    // A file of zero length loads as success and adds no page.
    EXPECT_TRUE(manager.LoadFromFile(empty));
    EXPECT_EQ(manager.GetModelCount(), 0);
}
