// The page-field texts of the plain data model and the header and footer template built from them: the page number
// and total the model was given, "Page" and the number as the page name, and the page model's own number and name
// where it replaces them.
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOMultiPageModel.h"
#include "annotation/model/ModelClasses.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class DataModelPageTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
};

TEST_F(DataModelPageTexts, TemplateExpandsTheModelsOwnFields) {
    CFODataModel model;
    model.SetPageNumber(0);
    model.SetPageTotal(3);
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Page &p of &P", "Page 0 of Total 3"},
        {"[&n]", "[Page 0]"},
        {"&f|&e", "File|File Extension"},
        {"&&p a&xb", "&p axb"},
        {"end&", "end&"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.ExpandTemplate(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(model.GetFileAndExtText(), "File and Ext");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d{1,2}:\\d{1,2}$"))
                    .match(model.ExpandTemplate(QStringLiteral("&t")))
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2}$"))
                    .match(model.ExpandTemplate(QStringLiteral("&D")))
                    .hasMatch());

    // The numbers print as unsigned, and follow the model's settings.
    model.SetPageNumber(-1);
    model.SetPageTotal(12);
    EXPECT_EQ(model.GetPageNumberText(), "4294967295");
    EXPECT_EQ(model.GetPageNameText(), "Page 4294967295");
    EXPECT_EQ(model.ExpandTemplate(QStringLiteral("&P")), "Total 12");
}

TEST_F(DataModelPageTexts, APageModelGivesItsOwnNumberAndNameThroughTheSameTemplate) {
    CFOMultiPageModel page;
    page.SetPageNumber(7); // the data model's number, which the page model does not use
    page.GetPageProperties()->SetPageNumber(1000);
    page.GetPageProperties()->SetModelID(QStringLiteral("Page0"));
    page.SetPageTotal(1);
    CFODataModel& asModel = page;
    EXPECT_EQ(asModel.ExpandTemplate(QStringLiteral("&n: page &p of &P")), "Page0: page 1000 of Total 1");
}

} // namespace
