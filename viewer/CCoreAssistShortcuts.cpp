// The shortcut-keys balloon: the keys of the drawing tools and of the view, each a language text whose default is
// the key, one or two tabs, what it does and a line break (an empty line ends a group). The balloon is the one the
// controller's notices use: it closes on a left click, on a key or on its close box, and on nothing else.
#include "viewer/CCoreAssist.h"

#include "text/StringTable.h"
#include "widgets/CBalloonHelp.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace {

struct ShortcutLine {
    const char* key;
    const char* text; // the default: label, tabs, description, line breaks
};

constexpr ShortcutLine kShortcutLines[] = {
    {"91", "Escape\t\tSwitch to select mode\n"},
    {"89", "Ctrl+Del\tDelete all\n\n"},
    {"73", "Space\t\tCycles through the available shapes\n"},
    {"74", "Tab\t\tCycles through the available line style or brush style\n"},
    {"72", "Right/Left\tCycles through the available colors\n\n"},
    {"71", "Up/Down\t\tIncrease/decreases the size of the drawing brush\n"},
    {"75", "Ctrl+Wheel\tZoom in/Zoom out\nCtrl++/-\tZoom in/Zoom out\nH\t\tGrab Hand\n\n"},
    {"76", "L\t\tDraw straight lines\n"},
    {"77", "O\t\tDraw polylines\n"},
    {"78", "P\t\tDraw free-form lines\n"},
    {"79", "B\t\tDraw using a brush\n"},
    {"80", "T\t\tInsert text\n"},
    {"81", "R\t\tDraw rectangles\n"},
    {"82", "E\t\tDraw ellipses\n"},
    {"83", "Shift+R\t\tDraw solid rectangles\n"},
    {"84", "Shift+E\t\tDraw solid ellipses\n\n"},
    {"85", "1-8\t\tChoose the brush color\n"},
    {"86", "Backspace\tRemoves the last drawn\n"},
    {"87", "Shift\t\tForces horizontal/vertical drawing\n"},
    {"94", "Ctrl+E\t\tEraser\n"},
    {"88", "F3\t\tRepeat the previous function\n"},
    {"90", "F1\t\tHelp"},
};

} // namespace

bool CCoreAssist::BuildShortcutKeysText(int nNotice, QString& strTitle, QString& strText) {
    strTitle.clear();
    strText.clear();
    if (nNotice != 1)
        return false;
    strTitle = GetText(QStringLiteral("70"), QStringLiteral("Shortcut Keys of Screen Drawing"));
    for (const ShortcutLine& line : kShortcutLines)
        strText += GetMultiLineText(QLatin1String(line.key), QString::fromUtf8(line.text));
    return true;
}

void CCoreAssist::ShowShortcutKeys(int nNotice, const QPoint& point, bool, QWidget* pParent, int nTimeoutMs) {
    QString title;
    QString text;
    if (!BuildShortcutKeysText(nNotice, title, text))
        return;
    const std::lock_guard<std::mutex> lock(m_balloonLock);
    if (m_pBalloon) {
        m_pBalloon->close();
        delete m_pBalloon.data();
    }
    auto* balloon = new CBalloonHelp;
    if (QApplication::style())
        balloon->SetIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    const uint32_t options =
        CBalloonHelp::BH_CLOSE_ON_LEFT_UP | CBalloonHelp::BH_CLOSE_ON_KEY | CBalloonHelp::BH_CLOSE_BUTTON;
    if (!balloon->Create(title, text, platform::Point(point.x(), point.y()), options, pParent, QString(),
                         uint32_t(std::max(nTimeoutMs, 0)))) {
        delete balloon;
        return;
    }
    // Gone once the user closed it; a new one replaces one still open.
    QObject::connect(balloon, &CBalloonHelp::closed, balloon, &QObject::deleteLater);
    m_pBalloon = balloon;
}
