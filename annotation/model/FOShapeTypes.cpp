/*
 * Maps shape type numbers to the default box a new shape takes and to the string number of its
 * name or caption text, and maps those numbers to fixed English texts. FindType checks the
 * geometric range 51 to 71 first, then scans kTypes. FOGetTypeTextId falls back from there to
 * kTextOnlyTypes and then to the Custom text. Every stem except the radio caption ends in a %u
 * placeholder.
 */
#include "annotation/model/FOShapeTypes.h"

#include <map>

namespace {

struct TypeEntry {
    int type;
    // Offsets from the drop point. Every left and top is negative, so the box lies around the
    // point.
    FODefaultBox box;
    // A number for FOGetBuiltInTypeText. Some types share one, as 22, 33 and 35 share 28115.
    unsigned textId;
};

// The creation table: every type that creation by type number knows, with its default box and text.
constexpr TypeEntry kTypes[] = {
    {1, {-70, -70, 70, 70}, 28094},      {2, {-25, -10, 25, 11}, 28095},      {3, {-40, -10, 40, 11}, 28096},
    {4, {-70, -70, 70, 70}, 28097},      {5, {-40, -10, 40, 11}, 28098},      {6, {-40, -10, 40, 11}, 28099},
    {7, {-40, -10, 40, 55}, 28100},      {8, {-40, -10, 40, 11}, 28101},      {9, {-70, -70, 70, 70}, 28102},
    {10, {-50, -10, 50, 11}, 28103},     {11, {-10, -50, 11, 50}, 28104},     {12, {-40, -10, 40, 11}, 28105},
    {13, {-50, -10, 50, 11}, 28106},     {14, {-50, -10, 50, 11}, 28107},     {15, {-70, -70, 70, 70}, 28108},
    {16, {-100, -100, 100, 100}, 28109}, {17, {-100, -90, 100, 90}, 28110},   {18, {-100, -10, 100, 11}, 28111},
    {19, {-40, -20, 40, 20}, 28112},     {20, {-50, -10, 50, 11}, 28113},     {21, {-40, -10, 40, 11}, 28114},
    {22, {-70, -70, 70, 70}, 28115},     {23, {-70, -70, 70, 70}, 28116},     {24, {-100, -100, 100, 100}, 28117},
    {30, {-70, -70, 70, 70}, 28121},     {32, {-80, -20, 80, 20}, 28162},     {33, {-70, -70, 70, 70}, 28115},
    {35, {-70, -70, 70, 70}, 28115},     {37, {-100, -100, 100, 100}, 28179}, {40, {-150, -120, 150, 120}, 28392},
    {41, {-100, -100, 100, 100}, 28391}, {42, {-100, -75, 100, 75}, 28419},   {43, {-100, -100, 100, 100}, 28191},
    {90, {-70, -70, 70, 70}, 28390},
};

// Types that only the makers from data use: a text, no default box.
constexpr struct {
    int type;
    unsigned textId;
} kTextOnlyTypes[] = {
    {26, 28400}, {27, 28118}, {28, 28119}, {29, 28120}, {34, 28393}, {38, 28399},
    {89, 28158}, {91, 28122}, {92, 28396}, {93, 28395}, {94, 28394},
};

// The geometric shapes 51 to 71 share one box and the "Custom" text.
constexpr TypeEntry kGeometric = {FOShapeType::FirstGeometric, {-70, -70, 70, 70}, FOTypeText::Custom};

// The geometric range is tested before the table, and every type in it gets the one shared entry,
// whose type field is 51 whatever nType was. Example: 60 gives box -70, -70, 70, 70 and text
// 28163.
const TypeEntry* FindType(int nType) {
    if (nType >= FOShapeType::FirstGeometric && nType <= FOShapeType::LastGeometric)
        return &kGeometric;
    for (const TypeEntry& entry : kTypes) {
        if (entry.type == nType)
            return &entry;
    }
    return nullptr;
}

// Built once, on the first call, as a function-local static, and never changed. It does not go
// through the language texts.
const std::map<unsigned, QString>& BuiltInTexts() {
    static const std::map<unsigned, QString> s_texts = {
        {28094, QStringLiteral("StaticRect%u")},
        {28095, QStringLiteral("Static%u")},
        {28096, QStringLiteral("EditBox%u")},
        {28097, QStringLiteral("Frame%u")},
        {28098, QStringLiteral("Button%u")},
        {28099, QStringLiteral("CheckBox%u")},
        {28100, QStringLiteral("Radio%u")},
        {28101, QStringLiteral("ComboBox%u")},
        {28102, QStringLiteral("ListBox%u")},
        {28103, QStringLiteral("HScrollBar%u")},
        {28104, QStringLiteral("VScrollBar%u")},
        {28105, QStringLiteral("SpinEditBox%u")},
        {28106, QStringLiteral("ProgressCtrl%u")},
        {28107, QStringLiteral("SliderCtrl%u")},
        {28108, QStringLiteral("ListCtrl%u")},
        {28109, QStringLiteral("TabCtrl%u")},
        {28110, QStringLiteral("Calendar%u")},
        {28111, QStringLiteral("Separator%u")},
        {28112, QStringLiteral("RoundButton%u")},
        {28113, QStringLiteral("Marquee%u")},
        {28114, QStringLiteral("HotEditBox%u")},
        {28115, QStringLiteral("Image%u")},
        {28116, QStringLiteral("Ellipse%u")},
        {28117, QStringLiteral("Line%u")},
        {28118, QStringLiteral("Polygon%u")},
        {28119, QStringLiteral("BezierLine%u")},
        {28120, QStringLiteral("CloseBezier%u")},
        {28121, QStringLiteral("Rectangle%u")},
        {28122, QStringLiteral("Link%u")},
        {28158, QStringLiteral("Group%u")},
        {28162, QStringLiteral("HyLink%u")},
        {28163, QStringLiteral("Custom%u")},
        {28179, QStringLiteral("Free Line%u")},
        {28184, QStringLiteral("Radio0\r\nRadio1\r\nRadio2\r\nRadio3")},
        {28191, QStringLiteral("Paint Brush%u")},
        {28390, QStringLiteral("Port%u")},
        {28391, QStringLiteral("Dimension Line%u")},
        {28392, QStringLiteral("Round Rect%u")},
        {28393, QStringLiteral("Composite Shape%u")},
        {28394, QStringLiteral("Bezier Link%u")},
        {28395, QStringLiteral("Corner Link%u")},
        {28396, QStringLiteral("Up Right Link%u")},
        {28399, QStringLiteral("Close Free Line%u")},
        {28400, QStringLiteral("Poly Line%u")},
        {28419, QStringLiteral("Grid%u")},
    };
    return s_texts;
}

} // namespace

// For an unknown type, box keeps its old value.
bool FOGetDefaultBox(int nType, FODefaultBox& box) {
    const TypeEntry* pEntry = FindType(nType);
    if (!pEntry)
        return false;
    box = pEntry->box;
    return true;
}

// The radio caption test comes before the table, so type 7 with bCaption gives 28184; for every
// other type bCaption makes no difference. Example: type 26 is not in kTypes and gets 28400 from
// kTextOnlyTypes, while type 25 is in neither and gets 28163.
unsigned FOGetTypeTextId(int nType, bool bCaption) {
    if (bCaption && nType == FOShapeType::Radio)
        return FOTypeText::RadioCaption;
    if (const TypeEntry* pEntry = FindType(nType))
        return pEntry->textId;
    for (const auto& entry : kTextOnlyTypes) {
        if (entry.type == nType)
            return entry.textId;
    }
    return FOTypeText::Custom;
}

QString FOGetBuiltInTypeText(unsigned nStringId) {
    const auto& texts = BuiltInTexts();
    const auto it = texts.find(nStringId);
    return it != texts.end() ? it->second : QString();
}
