// The pointer-picture grid: its layout from the number of pictures, the arrow keys' wrap-around (also over a partly
// filled last row and an empty grid), the folder's PNG files in any letter case, and the selection by path.
#include "controller/CImageTypeControl.h"
#include "controller/CImageTypeWnd.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A folder of n pictures named p0.png, p1.png ... (and a file that is not a picture).
class PictureFolder {
public:
    // Writes n red 8×8 PNG files through one QImage, then an empty notes.txt that a grid reading
    // this folder is expected to leave out of its count.
    explicit PictureFolder(int n) {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        for (int i = 0; i < n; ++i)
            image.save(dir.filePath(QStringLiteral("p%1.png").arg(i)), "PNG");
        QFile other(dir.filePath(QStringLiteral("notes.txt")));
        // Opening for writing is enough to create the empty file; it is closed when the QFile goes
        // out of scope.
        other.open(QIODevice::WriteOnly);
    }
    QString Path() const { return dir.path(); }
    QString File(int i) const { return dir.filePath(QStringLiteral("p%1.png").arg(i)); }
    // Public so that a test can add files of its own (see the UPPER.PNG copy); the QTemporaryDir
    // removes the folder and everything in it when the PictureFolder is destroyed.
    QTemporaryDir dir;
};

struct LayoutCase {
    int pictures, columns, rows, width, height;
};

class PictureGridLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PictureGridLayout, ColumnsRowsAndPopupSize) {
    const LayoutCase c = GetParam();
    PictureFolder folder(c.pictures);
    CImageTypeControl grid;
    // The two 48s are the cell width and height, as the expected cell rectangles below show.
    ASSERT_TRUE(grid.bInit(48, 48, folder.Path(), true));
    EXPECT_EQ(grid.GetCount(), c.pictures);
    EXPECT_EQ(grid.GetColumns(), c.columns);
    EXPECT_EQ(grid.GetRows(), c.rows);
    // Bounds are checked before Layout is called, so bInit alone must already size the grid.
    // Example for 5 pictures in 3 columns and 2 rows: width 8 + 3·48 + 8 = 160, height 18 + 2·48 +
    // 8 = 122.
    EXPECT_EQ(grid.GetBounds().width(), c.width);
    EXPECT_EQ(grid.GetBounds().height(), c.height);
    grid.Layout();
    if (c.pictures > 0) {
        // The last cell: its column and row from its index, the cells 10 pixels lower in a pop-up.
        const int last = c.pictures - 1;
        // Example with 5 pictures: last = 4 sits in column 4 % 3 = 1 and row 4 / 3 = 1, giving
        // QRect(56, 66, 48, 48).
        EXPECT_EQ(grid.GetCell(last).m_rect, QRect(8 + (last % c.columns) * 48, 18 + (last / c.columns) * 48, 48, 48));
        EXPECT_EQ(grid.GetCell(last).m_nId, last);
    }
}

// The expected column counts are 1, 3, 3 and 4 for 1, 5, 9 and 10 pictures. The zero case expects
// zero columns, zero rows and an empty size, and it skips the last-cell check.
INSTANTIATE_TEST_SUITE_P(Counts, PictureGridLayout,
                         ::testing::Values(LayoutCase{5, 3, 2, 160, 122}, LayoutCase{9, 3, 3, 160, 170},
                                           LayoutCase{1, 1, 1, 64, 74}, LayoutCase{10, 4, 3, 208, 170},
                                           LayoutCase{0, 0, 0, 0, 0}));

TEST(PictureGrid, ArrowKeysWrapAndStayOnPictures) {
    struct Move {
        int pictures, from, key, to;
    };
    // Each row is one key press on a fresh grid. Left and Right step by index across row ends, and
    // Right from the last cell goes to 0. Up and Down stay in the column, wrap to its other end
    // and skip the empty cells of a short last row. Left from cell 0 is expected to stay on 0.
    const Move moves[] = {
        {9, 8, Qt::Key_Right, 0},
        {9, 8, Qt::Key_Down, 2},
        {9, 0, Qt::Key_Left, 0},
        {9, 3, Qt::Key_Left, 2},
        {9, 2, Qt::Key_Right, 3},
        {9, 1, Qt::Key_Up, 7},
        {9, 4, Qt::Key_Up, 1},
        {9, 4, Qt::Key_Down, 7},
        // Five pictures in three columns: the last row holds cells 3 and 4 only.
        {5, 4, Qt::Key_Right, 0},
        {5, 2, Qt::Key_Down, 2},
        {5, 2, Qt::Key_Up, 2},
        {5, 1, Qt::Key_Up, 4},
        {5, 4, Qt::Key_Down, 1},
    };
    for (const Move& m : moves) {
        PictureFolder folder(m.pictures);
        CImageTypeControl grid;
        grid.bInit(48, 48, folder.Path(), true);
        grid.SelectById(m.from);
        // MoveSelection is expected to return true even when the selection does not change, as in
        // the {5, 2, Key_Down, 2} row.
        EXPECT_TRUE(grid.MoveSelection(m.key));
        EXPECT_EQ(grid.GetSelectedId(), m.to) << m.pictures << " pictures, from " << m.from << " key " << m.key;
    }
}

TEST(PictureGrid, EmptyOrMissingFolderGivesAGridThatIgnoresKeys) {
    PictureFolder empty(0);
    // A subfolder that does not exist must behave exactly like an empty folder.
    for (const QString& folder : {empty.Path(), empty.Path() + "/missing"}) {
        CImageTypeControl grid;
        grid.bInit(48, 48, folder, true);
        EXPECT_EQ(grid.GetCount(), 0);
        EXPECT_TRUE(grid.GetBounds().isEmpty());
        for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
            EXPECT_FALSE(grid.MoveSelection(key));
        EXPECT_TRUE(grid.GetSelectedPath().isEmpty());
        // With nothing to fall back to, SelectByPath reports false here, unlike the true it
        // returns for an unmatched path in a filled grid.
        EXPECT_FALSE(grid.SelectByPath("/any.png"));
    }
}

TEST(PictureGrid, PngFilesInAnyCaseAndSelectionByPath) {
    PictureFolder folder(2);
    QFile::copy(folder.File(0), folder.dir.filePath("UPPER.PNG"));
    CImageTypeControl grid;
    grid.bInit(48, 48, folder.Path(), true);
    // Three, not four: the two p*.png files plus UPPER.PNG, while notes.txt is left out.
    ASSERT_EQ(grid.GetCount(), 3);
    // The grid lists the upper-case name ahead of p0.png and p1.png.
    EXPECT_EQ(QFileInfo(grid.GetPaths().at(0)).fileName(), "UPPER.PNG");

    // A match in other letter case selects the file (false: no fallback); no match selects the first (true).
    EXPECT_FALSE(grid.SelectByPath(folder.File(1).toUpper()));
    EXPECT_EQ(grid.GetSelectedPath(), folder.File(1));
    EXPECT_TRUE(grid.SelectByPath("/elsewhere/p1.png"));
    EXPECT_EQ(grid.GetSelectedId(), 0);
}

TEST(PictureGrid, WindowChoosesOnReleaseOverACellAndEnterOrEscapeInThePopup) {
    PictureFolder folder(4);
    CPopupImageTypeWnd window;
    window.Control().bInit(48, 48, folder.Path(), true);
    // The third argument, 2, comes back as the second value of every chosen signal.
    window.Create(window.Control().GetBounds(), nullptr, 2, 0);
    std::vector<std::pair<int, int>> chosen;
    int cancelled = 0;
    QObject::connect(&window, &CImageTypeWnd::chosen, [&](int id, int notify) { chosen.push_back({id, notify}); });
    QObject::connect(&window, &CImageTypeWnd::cancelled, [&] { ++cancelled; });
    window.show();

    const QPoint cell3 = window.Control().GetCell(3).m_rect.center();
    QMouseEvent press(QEvent::MouseButtonPress, cell3, window.mapToGlobal(cell3), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, cell3, window.mapToGlobal(cell3), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(&window, &press);
    // The choice is made on release over the same cell that took the press.
    QCoreApplication::sendEvent(&window, &release);
    QCoreApplication::processEvents();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], std::make_pair(3, 2));
    // Choosing hides the window.
    EXPECT_FALSE(window.isVisible());

    // The selection is still cell 3 from the click, so Left moves to 2 and Enter chooses 2.
    window.show();
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, {});
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, {});
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, {});
    QCoreApplication::sendEvent(&window, &left);
    QCoreApplication::sendEvent(&window, &enter);
    QCoreApplication::processEvents();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1].first, 2);
    window.show();
    QCoreApplication::sendEvent(&window, &escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(cancelled, 1);
    // Escape emits cancelled only; no further chosen signal is added.
    EXPECT_EQ(chosen.size(), 2u);
}

TEST(PictureGrid, PopupMadeWhileItsOwnerHoldsBackPaintingStillPaints) {
    // A tab widget holds back painting while it switches pages; the Cursor page makes its pop-up then.
    PictureFolder folder(3);
    QWidget owner;
    owner.setUpdatesEnabled(false);
    // The popup is a child of owner, so Qt deletes it along with owner at the end of the test.
    auto* popup = new CPopupImageTypeWnd(&owner);
    popup->Control().bInit(48, 48, folder.Path(), true);
    popup->Create(popup->Control().GetBounds(), &owner, 2, 0);
    owner.setUpdatesEnabled(true);
    // Although it has a parent, the popup must be a window of its own and must end with painting
    // enabled once the owner re-enables its updates.
    EXPECT_TRUE(popup->isWindow());
    EXPECT_TRUE(popup->updatesEnabled());
}

TEST(PictureGrid, AssistiveToolsSeeAListOfNamedPicturesAndPressOneToChooseIt) {
    PictureFolder folder(4);
    CPopupImageTypeWnd window;
    window.setAccessibleName(QStringLiteral("Graphics"));
    window.Control().bInit(48, 48, folder.Path(), true);
    // The last argument, 1, is the id that starts selected, which is why only item 1 reports
    // selected below.
    window.Create(window.Control().GetBounds(), nullptr, 2, 1);
    std::vector<int> chosen;
    QObject::connect(&window, &CImageTypeWnd::chosen, [&](int id, int) { chosen.push_back(id); });
    window.Popup(QPoint(20, 30));

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Graphics"));
    ASSERT_EQ(list->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* item = list->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        // Item names are the file names without the .png extension.
        EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("p%1").arg(i));
        EXPECT_EQ(item->state().selected, i == 1) << i;
        // Item rectangles are the cell rectangles moved into screen coordinates, so childAt with a
        // global point finds the same item.
        EXPECT_EQ(item->rect(), QRect(window.mapToGlobal(window.Control().GetCell(i).m_rect.topLeft()),
                                      window.Control().GetCell(i).m_rect.size()));
        EXPECT_EQ(list->indexOfChild(item), i);
        EXPECT_EQ(list->childAt(item->rect().center().x(), item->rect().center().y()), item);
    }

    QAccessibleInterface* third = list->child(3);
    ASSERT_NE(third->actionInterface(), nullptr);
    // The press action behaves like a click: it emits chosen, selects the item and hides the list.
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen, std::vector<int>{3});
    EXPECT_EQ(window.Control().GetSelectedId(), 3);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(third->state().invisible);
    window.Popup(QPoint(20, 30));
    // After reopening, the selection reflects the pressed item, not the id passed to Create.
    EXPECT_TRUE(third->state().selected);
    EXPECT_FALSE(list->child(1)->state().selected);
}

} // namespace
