// Pen and brush caches, the support data's bitmaps and textures, and the default draw style.
#include "annotation/shapes/CFOBrushCache.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOPenCache.h"
#include "annotation/shapes/FODrawStyle.h"
#include "annotation/shapes/FOGlobalData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

constexpr COLORREF kRed = 0x0000FF;

// Whether pixel x of row y of a monochrome bitmap is a 0 bit (the context's text colour).
bool IsForeground(const QImage& mono, int x, int y) {
    return mono.pixelIndex(x, y) == 0;
}

} // namespace

TEST(CFOPenCache, SameKeySharesOnePenAndWidthMinusOneIsAKeyOfItsOwn) {
    CFOPenCache* cache = CFOPenCache::GetInstance();
    ASSERT_EQ(cache, CFOPenCache::GetInstance());
    const auto pen = cache->GetPen(1, 3, kRed);
    const int count = cache->GetCount();
    EXPECT_EQ(pen, cache->GetPen(1, 3, kRed));
    EXPECT_EQ(count, cache->GetCount());

    const auto minusOne = cache->GetPen(1, -1, kRed);
    EXPECT_NE(pen, minusOne);
    // One more entry (or a fresh start, when the cache was full).
    EXPECT_EQ(count < CFOPenCache::MaxEntries ? count + 1 : 1, cache->GetCount());
    EXPECT_EQ(1, minusOne->Width());
    EXPECT_NE(minusOne, cache->GetPen(1, 1, kRed)); // same pen value, another key
}

// Every colour of a drawing is a key of its own: however many there are, the cache stays bounded, and a pen handed
// out before the cache started again stays valid with its holder.
TEST(CFOPenCache, ManyColoursKeepTheCacheBoundedAndHeldPensValid) {
    CFOPenCache* cache = CFOPenCache::GetInstance();
    const auto held = cache->GetPen(PS_DASH, 3, 0x123456);
    const Pen copy = *held;
    int largest = 0;
    for (COLORREF c = 0; c < COLORREF(3 * CFOPenCache::MaxEntries); ++c) {
        const auto pen = cache->GetPen(PS_SOLID, 2, c);
        ASSERT_EQ(pen->Color(), c);
        largest = std::max(largest, cache->GetCount());
    }
    EXPECT_LE(largest, CFOPenCache::MaxEntries);
    EXPECT_EQ(*held, copy);
    // Asked again, the key gets an equal pen, kept from then on.
    const auto again = cache->GetPen(PS_DASH, 3, 0x123456);
    EXPECT_EQ(*again, copy);
    EXPECT_EQ(again, cache->GetPen(PS_DASH, 3, 0x123456));
}

TEST(CFOPenCache, MakesPlainAndGeometricPensByStyleAndWidth) {
    CFOPenCache* cache = CFOPenCache::GetInstance();
    const auto thin = cache->GetPen(PS_DASH, 1, kRed);
    EXPECT_FALSE(thin->IsExtended());
    EXPECT_EQ(PS_DASH, thin->Style());
    EXPECT_EQ(kRed, thin->Color());

    const auto wide = cache->GetPen(PS_DASH, 2, kRed);
    EXPECT_TRUE(wide->IsExtended());
    EXPECT_TRUE(wide->IsGeometric());
    EXPECT_EQ(PS_USERSTYLE, wide->Style());
    EXPECT_EQ(Pen::Cap::Square, wide->EndCap());
    EXPECT_EQ(Pen::Join::Miter, wide->LineJoin());
    EXPECT_EQ((std::vector<uint32_t>{4, 8}), wide->UserDashes());
    EXPECT_EQ((std::vector<uint32_t>{2 * 5, 3 * 5, 1, 3 * 5, 1, 3 * 5}),
              cache->GetPen(PS_DASHDOTDOT, 5, kRed)->UserDashes());
    EXPECT_EQ((std::vector<uint32_t>{1, 12}), cache->GetPen(PS_DOT, 4, kRed)->UserDashes());

    // Solid and no-pen stay plain at any width.
    EXPECT_FALSE(cache->GetPen(PS_SOLID, 7, kRed)->IsExtended());
    EXPECT_EQ(7, cache->GetPen(PS_SOLID, 7, kRed)->Width());
    EXPECT_TRUE(cache->GetPen(PS_NULL, 3, kRed)->IsNull());
}

TEST(CFOPenCache, KeysOutOfRangeGiveTheNullPen) {
    CFOPenCache* cache = CFOPenCache::GetInstance();
    for (auto [style, width] : {std::pair{6, 1}, {-1, 1}, {99, 3}, {PS_DASH, -2}, {PS_SOLID, INT32_MIN}})
        EXPECT_TRUE(cache->GetPen(style, width, kRed)->IsNull()) << style << " " << width;
    EXPECT_FALSE(cache->GetPen(PS_SOLID, CFOPenObject::MaxPenWidth, kRed)->IsNull());
}

// A style record takes any line width; a pen wider than the cache's bound draws at the bound instead of vanishing,
// dashed as a pen of the bound's width, while the key stays as it was asked for.
TEST(CFOPenCache, WidthsPastTheBoundDrawAtTheBound) {
    CFOPenCache* cache = CFOPenCache::GetInstance();
    const uint32_t w = CFOPenObject::MaxPenWidth;
    for (int width : {CFOPenObject::MaxPenWidth + 1, 5000, INT32_MAX}) {
        const auto solid = cache->GetPen(PS_SOLID, width, kRed);
        EXPECT_FALSE(solid->IsNull()) << width;
        EXPECT_EQ(solid->Width(), CFOPenObject::MaxPenWidth) << width;
        EXPECT_EQ(solid->Color(), kRed) << width;
        const auto dashed = cache->GetPen(PS_DASH, width, kRed);
        EXPECT_EQ(dashed->Width(), CFOPenObject::MaxPenWidth) << width;
        EXPECT_EQ(dashed->UserDashes(), (std::vector<uint32_t>{2 * w, 4 * w})) << width;
        EXPECT_EQ(CFOPenObject(PS_SOLID, width, kRed).GetWidth(), width);
    }

    CFOCompProperties::SetCacheLookup(CFOCompProperties::DefaultCacheLookup());
    CFOCompProperties style;
    ASSERT_TRUE(style.SetPenWidth(5000));
    ASSERT_NE(style.GetPen(), nullptr);
    EXPECT_EQ(style.GetPen()->Width(), CFOPenObject::MaxPenWidth);
    EXPECT_EQ(style.GetShadowPen()->Width(), CFOPenObject::MaxPenWidth);
}

TEST(CFOBrushCache, MakesTheBrushOfEachFillTypeRange) {
    CFOBrushCache* cache = CFOBrushCache::GetInstance();
    const Brush* solid = cache->GetBrush(1, kRed);
    EXPECT_EQ(solid, cache->GetBrush(1, kRed));
    EXPECT_NE(solid, cache->GetBrush(1, 0x00FF00));
    EXPECT_EQ(Brush::Kind::Solid, solid->GetKind());
    EXPECT_EQ(kRed, solid->Color());

    EXPECT_TRUE(cache->GetBrush(0, kRed)->IsNull());
    const Brush* hatch = cache->GetBrush(36, kRed);
    EXPECT_EQ(Brush::Kind::Hatch, hatch->GetKind());
    EXPECT_EQ(HS_HORIZONTAL, hatch->HatchStyle());
    EXPECT_EQ(HS_DIAGCROSS, cache->GetBrush(41, kRed)->HatchStyle());

    // Fill type 3 is pattern entry 0: a solid top row (0 bits), the rest background.
    const Brush* pattern = cache->GetBrush(3, kRed);
    ASSERT_EQ(Brush::Kind::Pattern, pattern->GetKind());
    const QImage& bits = pattern->PatternImage();
    ASSERT_EQ(QSize(8, 8), bits.size());
    for (int x = 0; x < 8; ++x) {
        EXPECT_TRUE(IsForeground(bits, x, 0));
        EXPECT_FALSE(IsForeground(bits, x, 1));
    }

    const Brush* grid = cache->GetBrush(105, kRed);
    ASSERT_EQ(Brush::Kind::Pattern, grid->GetKind());
    EXPECT_EQ(QSize(48, 48), grid->PatternImage().size());
    EXPECT_EQ(QSize(32, 32), cache->GetBrush(111, kRed)->PatternImage().size());

    // Painted fills and anything out of range: the hollow brush, never a read past a table.
    for (int type : {42, 50, 61, 62, 91, 92, 99, 112, 140, 141, 100000, -1, -3, INT32_MIN, INT32_MAX})
        EXPECT_TRUE(cache->GetBrush(type, kRed)->IsNull()) << type;
}

TEST(FOGlobalData, PatternAndGridBitmapsFollowTheirBits) {
    FOGlobalData& data = FOGlobalData::GetInstance();
    // Entry 30: rows F3 F9 FC 7E ... (bit 7 the left pixel).
    const QImage& entry30 = data.GetSmallPatternBitmap(30);
    EXPECT_FALSE(IsForeground(entry30, 0, 0));
    EXPECT_TRUE(IsForeground(entry30, 4, 0));
    EXPECT_TRUE(IsForeground(entry30, 0, 3)); // 0x7E: left pixel 0
    EXPECT_EQ(&entry30, &FOGetSmallPatternBitmap(30));
    EXPECT_TRUE(data.GetSmallPatternBitmap(41).isNull());
    EXPECT_TRUE(data.GetSmallPatternBitmap(-1).isNull());

    // 105: rows 0 and 1 are eight foreground then eight background pixels, the rest background.
    const QImage& dashed = data.GetPatternBitmap(105);
    for (int x = 0; x < 48; ++x) {
        EXPECT_EQ((x / 8) % 2 == 0, IsForeground(dashed, x, 0)) << x;
        EXPECT_EQ((x / 8) % 2 == 0, IsForeground(dashed, x, 1)) << x;
        EXPECT_FALSE(IsForeground(dashed, x, 2)) << x;
    }
    // 102: a grid, pixel 7 of every row and all of row 0.
    const QImage& grid = data.GetPatternBitmap(102);
    EXPECT_TRUE(IsForeground(grid, 7, 30));
    EXPECT_FALSE(IsForeground(grid, 6, 30));
    EXPECT_TRUE(IsForeground(grid, 40, 0));
    // 111: pixel 6 in rows 0..3 of every eight, row 1 in F0 bytes.
    const QImage& dashedGrid = data.GetPatternBitmap(111);
    EXPECT_TRUE(IsForeground(dashedGrid, 6, 11));
    EXPECT_FALSE(IsForeground(dashedGrid, 6, 12));
    EXPECT_TRUE(IsForeground(dashedGrid, 28, 1));
    EXPECT_FALSE(IsForeground(dashedGrid, 27, 1));
    EXPECT_TRUE(data.GetPatternBitmap(99).isNull());
    EXPECT_TRUE(data.GetPatternBitmap(112).isNull());
}

TEST(FOGlobalData, LoadsTheThirtyTexturesOnce) {
    FOGlobalData& data = FOGlobalData::GetInstance();
    EXPECT_TRUE(FOLoadGlobalResources());
    ASSERT_TRUE(data.ResourcesLoaded());
    std::vector<qint64> keys;
    for (int k = 0; k < FOGlobalData::TextureCount; ++k) {
        const QImage& texture = data.GetTexture(k);
        ASSERT_FALSE(texture.isNull()) << k;
        EXPECT_EQ(k < 24 ? 128 : 42, texture.width()) << k;
        keys.push_back(texture.cacheKey());
    }
    EXPECT_EQ(28023, FOGlobalData::TextureResourceId(23));
    EXPECT_EQ(28079, FOGlobalData::TextureResourceId(24));
    EXPECT_EQ(28084, FOGlobalData::TextureResourceId(29));
    EXPECT_EQ(0, FOGlobalData::TextureResourceId(30));
    EXPECT_TRUE(data.GetTexture(30).isNull());

    EXPECT_TRUE(data.LoadResources()); // nothing reloaded
    for (int k = 0; k < FOGlobalData::TextureCount; ++k)
        EXPECT_EQ(keys[size_t(k)], data.GetTexture(k).cacheKey()) << k;
}

TEST(FOGlobalData, PaletteAndDerivedColours) {
    FOGlobalData& data = FOGlobalData::GetInstance();
    EXPECT_EQ(MakeRGB(0, 0, 0), data.m_palette[0]);
    EXPECT_EQ(MakeRGB(0, 0, 51), data.m_palette[1]);
    EXPECT_EQ(MakeRGB(42, 0, 0), data.m_palette[36]);
    EXPECT_EQ(MakeRGB(255, 255, 255), data.m_palette[251]);
    EXPECT_EQ(0xFF0000u, data.clrBlue);
    EXPECT_EQ(MakeRGB(uint8_t(GetR(data.clrBtnFace) * 73 / 100), uint8_t(GetG(data.clrBtnFace) * 76 / 100),
                      uint8_t(GetB(data.clrBtnFace) * 89 / 100)),
              data.clrDarkFace);
    EXPECT_EQ(FW_BOLD, data.m_fontBold.weight);
    EXPECT_EQ(2700, data.m_fontVertical.escapement);
    EXPECT_GT(data.cxScreen, 0);
}

TEST(FODrawStyle, DefaultsAndReplacingTheDefaultStyle) {
    const FODrawStyle fresh;
    EXPECT_EQ(3, fresh.m_nLineWidth);
    EXPECT_EQ(40, fresh.m_nReserved);
    EXPECT_EQ(12, fresh.m_nFontSize);
    EXPECT_EQ(0, fresh.m_nFillType);
    EXPECT_TRUE(fresh.m_strFaceName.isEmpty());

    FODrawStyle saved;
    FOGetDefaultDrawStyle(saved);
    FODrawStyle style;
    style.m_crLineColor = kRed;
    style.m_nLineWidth = 9;
    style.m_nFillType = 44;
    style.m_strFaceName = QStringLiteral("Serif");
    FOSetDefaultDrawStyle(style);
    FODrawStyle out;
    FOGetDefaultDrawStyle(out);
    EXPECT_EQ(style, out);
    FOSetDefaultDrawStyle(saved);
}
