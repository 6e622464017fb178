// The Font bar's boxes show the format of the text being edited, and their lists open at it: the size in use is the
// list's current item, in view, as a combo box's list opens at what the box shows.
#include "viewer/CTKFloatCommandBars.h"

#include "annotation/canvas/CFOCommandRouter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontComboBox>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ShownSize {
    int points;
    bool listed; // one of the list's sizes
};

void PrintTo(const ShownSize& shown, std::ostream* out) {
    *out << shown.points << (shown.listed ? " pt, listed" : " pt, not listed");
}

class FontBarSizeList : public ::testing::TestWithParam<ShownSize> {};

TEST_P(FontBarSizeList, OpensAtTheSizeInUse) {
    const ShownSize shown = GetParam();
    QWidget frame;
    CFOCommandRouter router;
    CTKFloatCommandBars bars(&frame);
    CTKFloatCommandBars::FontBoxHandlers handlers;
    handlers.queryFormat = [&](CTKFloatCommandBars::CharFormat& format) {
        format.face = bars.GetFontNameBox()->itemText(bars.GetFontNameBox()->count() - 1);
        format.height = shown.points * 20;
        return true;
    };
    ASSERT_TRUE(bars.CreateFontBar(router, std::move(handlers)));
    bars.GetFontBar()->show();
    bars.UpdateFontBar();

    QComboBox* sizes = bars.GetFontSizeBox();
    const QString text = QString::number(shown.points);
    EXPECT_EQ(sizes->currentText(), text);
    sizes->showPopup();
    QAbstractItemView* list = sizes->view();
    ASSERT_TRUE(list->isVisible());
    if (!shown.listed) {
        EXPECT_FALSE(list->selectionModel()->hasSelection()) << "a size the list lacks is selected";
        sizes->hidePopup();
        return;
    }
    const QModelIndex current = list->currentIndex();
    EXPECT_EQ(current.data().toString(), text) << "the list opens at another size";
    EXPECT_TRUE(list->selectionModel()->isSelected(current));
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(current))) << "the size in use out of view";
    sizes->hidePopup();

    // The face list, too, opens at the face in use (the list's last here).
    QFontComboBox* faces = bars.GetFontNameBox();
    faces->showPopup();
    EXPECT_EQ(faces->view()->currentIndex().row(), faces->count() - 1);
    EXPECT_TRUE(faces->view()->viewport()->rect().contains(faces->view()->visualRect(faces->view()->currentIndex())));
    faces->hidePopup();
}

// 28 and 72 lie below the list's first page; 13 is no size of the list.
INSTANTIATE_TEST_SUITE_P(Sizes, FontBarSizeList,
                         ::testing::Values(ShownSize{8, true}, ShownSize{28, true}, ShownSize{72, true},
                                           ShownSize{13, false}),
                         [](const ::testing::TestParamInfo<ShownSize>& info) {
                             return "Points" + std::to_string(info.param.points);
                         });

} // namespace
