// A macro of one child per link on a page of many links (Delete breaking every link end, and its undo) takes the
// area of the page's links once, not once per child: the links are walked a few times, not as many times as there
// are children. The macro's rectangle still covers every link.
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFODirectActionMacro.h"
#include "annotation/model/CFOLinkActions.h"
#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOGeometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

// Counts the questions for its margin, which every reckoning of a link's area asks once.
class CountingLink : public CFOLinkShape {
public:
    int GetExtraMargin() const override {
        ++s_nAsked;
        return CFOLinkShape::GetExtraMargin();
    }
    static inline int s_nAsked = 0;
};

class MacroLinkArea : public ::testing::Test {
protected:
    static constexpr int kLinks = 300;
    static void SetUpTestSuite() { RegisterModelClasses(); }
    void SetUp() override {
        for (int i = 0; i < kLinks; ++i) {
            CFORectShape* ends[2] = {new CFORectShape, new CFORectShape};
            ends[0]->Create(Rect(10 * i, 0, 10 * i + 40, 30), QString());
            ends[1]->Create(Rect(10 * i, 200, 10 * i + 40, 230), QString());
            auto* link = new CountingLink;
            link->SetPointsFromArray({Point(10 * i, 0), Point(10 * i, 200)});
            link->ConnectStart(ends[0]->GetPortAt(0));
            link->ConnectEnd(ends[1]->GetPortAt(0));
            for (CFODrawShape* shape : {static_cast<CFODrawShape*>(ends[0]), static_cast<CFODrawShape*>(ends[1]),
                                        static_cast<CFODrawShape*>(link)})
                ASSERT_TRUE(model.AddShape(shape));
            links.push_back(link);
        }
    }
    // Both ends of every link broken in one step, as Delete of the linked shapes does.
    std::unique_ptr<CFODirectActionMacro> BreakEveryEnd() {
        auto macro = std::make_unique<CFODirectActionMacro>(&model);
        for (CFOLinkShape* link : links)
            for (const int nEnd : {FOLinkEnd::Start, FOLinkEnd::End})
                macro->AddAction(new CFOBreakLinkAction(&model, link, nEnd));
        return macro;
    }
    CFODataModel model;
    std::vector<CFOLinkShape*> links;
};

TEST_F(MacroLinkArea, AStepOfAChildPerLinkAsksForEachLinksAreaAFewTimes) {
    struct Case {
        const char* name;
        std::function<bool()> step;
    };
    const Case cases[] = {
        {"the ends broken",
         [&] {
             auto macro = BreakEveryEnd();
             if (!model.Execute(macro.get(), true))
                 return false;
             macro.release(); // the undo core's
             return true;
         }},
        {"undone", [&] { return model.Undo() != nullptr; }},
        {"redone", [&] { return model.Redo() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingLink::s_nAsked = 0;
        ASSERT_TRUE(c.step());
        // Each child reckons its own link before and after; the macro the page's links once or twice. A child that
        // walked the page would ask kLinks times for each of its 2 x kLinks children.
        EXPECT_LE(CountingLink::s_nAsked, 10 * kLinks);
    }
}

TEST_F(MacroLinkArea, TheStepsRectangleCoversEveryLink) {
    auto macro = BreakEveryEnd();
    ASSERT_TRUE(macro->Execute());
    Rect area;
    macro->GetInvalidRect(area);
    for (const CFOLinkShape* link : links) {
        const Rect own = FOGetShapeInvalidRect(*link);
        EXPECT_EQ(FOUnionRect(area, own), area);
    }
}

} // namespace
