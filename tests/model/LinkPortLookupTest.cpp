// Pasted links find the ports they name, and a read record's links theirs, by a few name reads per port and link end,
// not by a walk of every port for every end: a paste of n linked shapes reads the names of the ports a few times.
#include "annotation/model/CFODataModel.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

// Counts the reads of its name.
class CountingPort : public CFOPortShape {
public:
    bool GetPropValue(FO_VALUE& value, int nPropId) const override {
        if (nPropId == FOProp::ObjectName)
            ++s_nNameReads;
        return CFOPortShape::GetPropValue(value, nPropId);
    }
    static inline int s_nNameReads = 0;
};

class LinkPortLookup : public ::testing::Test {
protected:
    static constexpr int kLinks = 300;
    static void SetUpTestSuite() { RegisterModelClasses(); }
    void SetUp() override {
        for (int i = 0; i < kLinks; ++i) {
            auto* link = new CFOLinkShape;
            link->SetPointsFromArray({Point(10 * i, 0), Point(10 * i, 200)});
            const QString names[2] = {QStringLiteral("S%1").arg(i), QStringLiteral("E%1").arg(i)};
            for (int e = 0; e < 2; ++e) {
                auto* rect = new CFORectShape;
                rect->Create(Rect(10 * i, 200 * e, 10 * i + 40, 200 * e + 30), QString());
                CFOPortShape* port = rect->CreatePortAtRel(new CountingPort, 0.5, e ? 0.0 : 1.0);
                port->SetPropValue(FOProp::ObjectName, FOStringValue(names[e]));
                ports.push_back(port);
                list.AddTail(rect);
            }
            link->SetStartPortName(names[0]);
            link->SetEndPortName(names[1]);
            list.AddTail(link);
            links.push_back(link);
        }
    }
    CFODataModel model;
    CFOCompList list;
    std::vector<CFOPortShape*> ports;
    std::vector<CFOLinkShape*> links;
};

TEST_F(LinkPortLookup, EachLinkEndFindsItsPortByAFewNameReads) {
    struct Case {
        const char* name;
        std::function<void()> relink;
    };
    const Case cases[] = {
        {"pasted", [&] { model.RelinkPastedShapes(list); }},
        {"read from a record", [&] { model.FixupLinks(list); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (CFOLinkShape* link : links) {
            link->ConnectStart(nullptr);
            link->ConnectEnd(nullptr);
        }
        CountingPort::s_nNameReads = 0;
        c.relink();
        for (int i = 0; i < kLinks; ++i) {
            EXPECT_EQ(links[size_t(i)]->GetStartPort(), ports[size_t(2 * i)]);
            EXPECT_EQ(links[size_t(i)]->GetEndPort(), ports[size_t(2 * i + 1)]);
        }
        // A walk of the ports for each end would read 2 x kLinks names for each of the 2 x kLinks ends.
        EXPECT_LE(CountingPort::s_nNameReads, 4 * 2 * kLinks);
    }
}

} // namespace
