// The drawing tool bar. The button pictures are drawn here (16 x 16, in the colours of the tools); the bars are
// plain widgets that wrap their buttons to the width they get, so the pane can be narrow and tall or wide and low.
#include "viewer/CDlgDrawtoolsBar.h"

#include "shared/COptions.h"
#include "shared/Language.h"
#include "text/StringTable.h"
#include "viewer/CControlButtonArrow.h"
#include "viewer/CFOLineTypeWnd.h"
#include "viewer/CFOLineWidthWnd.h"
#include "viewer/IDrawToolsTarget.h"
#include "viewer/ViewerTools.h"
#include "widgets/ToolPictures.h"

#include <QEvent>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace C = ViewerToolCommand;

namespace {

// The tools bar's buttons, left to right, wrapped by ButtonRow.
constexpr int kToolsCommands[] = {C::SelectMode,  C::Pen,     C::Brush,          C::Line,         C::Polyline,
                                  C::Rectangle,   C::Ellipse, C::SolidRectangle, C::SolidEllipse, C::Text,
                                  C::NumbersTool, C::Eraser,  C::ClearAll};
// The commands bar's buttons; AutoPan and Redo are followed by a gap.
constexpr int kCommandsCommands[] = {C::ZoomIn25, C::ZoomOut25, C::AutoPan,   C::Export,   C::Undo,
                                     C::Redo,     C::PenColor,  C::LineWidth, C::LineType, C::ShortcutKeys};
constexpr int kMarkerStyleCount = 4;

// One built-in text: command number and its default text, registered by RegisterTexts.
struct BuiltInText {
    int command;
    const char* text;
};
// The system's own texts, spelling included: the built-in texts of the bar's commands and of its pop-ups, in the
// string table under the command numbers, so that a language file's [String] texts replace them.
constexpr BuiltInText kTexts[] = {
    {C::SelectMode, "Select"},
    {C::Pen, "Pen"},
    {C::Brush, "Brush"},
    {C::Line, "Line"},
    {C::Polyline, "Polyline"},
    {C::Rectangle, "Rectangle"},
    {C::Ellipse, "Ellipse"},
    {C::SolidRectangle, "Solid Rectangle"},
    {C::SolidEllipse, "Solid Ellipse"},
    {C::Text, "Text"},
    {C::NumbersTool, "Numbers"},
    {C::Eraser, "Eraser"},
    {C::ClearAll, "Clear All"},
    {C::ZoomIn25, "Zoom +25%"},
    {C::ZoomOut25, "Zoom -25%"},
    {C::AutoPan, "Pan"},
    {C::Export, "Export"},
    {C::Undo, "Undo"},
    {C::Redo, "Redo"},
    {C::PenColor, "Pen Color"},
    {C::LineWidth, "Line Width"},
    {C::LineType, "Line Type"},
    {C::ShortcutKeys, "Shortcut Keys"},
    {C::HighlighterBrush, "Higlihter Brush"},
    {C::UpwardDiagonal, "Upward Diagonal"},
    {C::DownwardDiagonal, "Downward Diagonal"},
    {C::DiagonalCross, "Diagonal Cross"},
    {C::FirstMarkerStyle, "Numbers 1, 2, 3"},
    {C::FirstMarkerStyle + 1, "Letters A, B, C"},
    {C::FirstMarkerStyle + 2, "Square Numbers 1, 2, 3"},
    {C::FirstMarkerStyle + 3, "Square Letters A, B, C"},
    {C::ResetNumbers, "Restart Numbering"},
    {C::MoreColors, "More Colors..."},
};

// Buttons followed by a gap on the commands bar.
bool GapAfter(int nCommand) {
    // The 6-pixel gap is applied only on the commands bar (MakeBar).
    return nCommand == C::AutoPan || nCommand == C::Redo;
}

// A COLORREF has red in its low byte, then green, then blue: 0x2A2AA5 gives red 0xA5, green 0x2A,
// blue 0x2A.
QColor Rgb(platform::COLORREF cr) {
    return QColor(int(cr & 0xFF), int((cr >> 8) & 0xFF), int((cr >> 16) & 0xFF));
}

// The programs' own picture of each command (resources/pictures/<name>.svg).
struct CommandPicture {
    int command;
    const char* name;
};
constexpr CommandPicture kPictures[] = {
    {C::SelectMode, "select"},
    {C::Pen, "pen"},
    {C::Brush, "brush"},
    {C::Line, "line"},
    {C::Polyline, "polyline"},
    {C::Rectangle, "rectangle"},
    {C::Ellipse, "ellipse"},
    {C::SolidRectangle, "solid-rectangle"},
    {C::SolidEllipse, "solid-ellipse"},
    {C::Text, "text"},
    {C::NumbersTool, "numbers"},
    {C::Eraser, "eraser"},
    {C::ClearAll, "clear-all"},
    {C::ZoomIn25, "zoom-in"},
    {C::ZoomOut25, "zoom-out"},
    {C::AutoPan, "pan"},
    {C::Export, "export"},
    {C::Undo, "undo"},
    {C::Redo, "redo"},
    {C::PenColor, "pen-color"},
    {C::LineWidth, "line-width"},
    {C::LineType, "line-type"},
    {C::ShortcutKeys, "shortcut-keys"},
    {C::HighlighterBrush, "brush-highlighter"},
    {C::UpwardDiagonal, "brush-upward-diagonal"},
    {C::DownwardDiagonal, "brush-downward-diagonal"},
    {C::DiagonalCross, "brush-diagonal-cross"},
    {C::FirstMarkerStyle, "marker-numbers"},
    {C::FirstMarkerStyle + 1, "marker-letters"},
    {C::FirstMarkerStyle + 2, "marker-square-numbers"},
    {C::FirstMarkerStyle + 3, "marker-square-letters"},
    {C::ResetNumbers, "marker-restart"},
    {C::MoreColors, "more-colors"},
};

// The picture of a command; the pen colour's shows the drawing colour in a band along its foot.
QIcon CommandIcon(int nCommand, platform::COLORREF crDrawing) {
    // No picture name gives a null icon, and MakeButton then shows the button's text.
    const QString name = CDlgDrawtoolsBar::PictureName(nCommand);
    if (name.isEmpty())
        return QIcon();
    if (nCommand != C::PenColor)
        return widgets::ToolPicture(name);
    QIcon icon;
    // Drawn at the base size and at twice it, for high-density screens. If either pixmap is
    // missing, the whole icon is null.
    for (int size : {CDlgDrawtoolsBar::IconSize, 2 * CDlgDrawtoolsBar::IconSize}) {
        QPixmap pixmap = widgets::ToolPixmap(name, size);
        if (pixmap.isNull())
            return QIcon();
        QPainter p(&pixmap);
        const int band = size / 4;
        // With size 16 the band is 4: the rectangle is x 2, y 12, 12 wide and 3 high. With size 32
        // it is x 4, y 24, 24 wide and 6 high.
        p.fillRect(QRect(size / 8, size - band, size - size / 4, band - size / 16), Rgb(crDrawing));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A row of buttons that wraps to the width it gets.
class ButtonRow : public QWidget {
public:
    // Height-for-width lets the pane's layout ask how tall the row is at a given width.
    explicit ButtonRow(QWidget* pParent) : QWidget(pParent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void Add(QToolButton* pButton, bool bGapAfter) { m_buttons.push_back({pButton, bGapAfter}); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return Place(w, false); }
    QSize sizeHint() const override { return QSize(OneRowWidth(), CDlgDrawtoolsBar::ButtonSize); }
    QSize minimumSizeHint() const override { return QSize(CDlgDrawtoolsBar::ButtonSize, CDlgDrawtoolsBar::ButtonSize); }
    // A very wide Place puts every button in one row. An empty row has height 0, and then the
    // width is 0 too.
    int OneRowWidth() const { return Place(1000000, false) > 0 ? RowWidth() : 0; }

protected:
    // The buttons are placed only here; heightForWidth just measures.
    void resizeEvent(QResizeEvent*) override { Place(width(), true); }

private:
    struct Item {
        QToolButton* button;
        bool gap;
    };
    // The sum of the buttons' widths and their gaps, including a gap after the last button.
    int RowWidth() const {
        int w = 0;
        for (const Item& item : m_buttons)
            w += item.button->minimumSize().width() + (item.gap ? 6 : 0);
        return w;
    }
    // The height the buttons take in rows of the width; with bMove they are placed there.
    int Place(int w, bool bMove) const {
        // Buttons are measured by minimumSize, which setFixedSize makes their real size.
        int x = 0, y = 0, rowHeight = 0;
        for (const Item& item : m_buttons) {
            const QSize s = item.button->minimumSize();
            // A new row starts only when the row already has a button, so a button wider than w
            // still sits alone on its own row. With w 60 and 24-wide buttons, the third wraps
            // because 48 + 24 > 60.
            if (x > 0 && x + s.width() > w) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            if (bMove)
                item.button->setGeometry(x, y, s.width(), s.height());
            x += s.width() + (item.gap ? 6 : 0);
            rowHeight = std::max(rowHeight, s.height());
        }
        // The total height is the sum of each row's tallest button.
        return y + rowHeight;
    }
    std::vector<Item> m_buttons;
};

// The name an arrow button of the line's drop-down is read out by (it shows no caption).
QString ArrowName(int nKind) {
    return QStringLiteral("Arrow %1").arg(nKind);
}

// The name a colour swatch is read out by: the colour as RGB hex, "#rrggbb".
QString ColorName(platform::COLORREF cr) {
    return Rgb(cr).name();
}

// The colour selector of the pen-colour drop-down: the colour keys' colours and a few more.
class ColorGrid : public QWidget {
public:
    // The ColorTable colours followed by eight more, eight to a row: swatch 9 goes to row 1,
    // column 1.
    ColorGrid(std::function<void(platform::COLORREF)> onPick, QWidget* pParent) : QWidget(pParent) {
        auto* grid = new QGridLayout(this);
        grid->setSpacing(2);
        grid->setContentsMargins(4, 4, 4, 4);
        std::vector<platform::COLORREF> colours(ViewerTools::ColorTable.begin(), ViewerTools::ColorTable.end());
        for (platform::COLORREF cr :
             {0xFFFFFFu, 0xC0C0C0u, 0x808080u, 0x404040u, 0x2A2AA5u, 0xCBC0FFu, 0x90EE90u, 0xE6D8ADu})
            colours.push_back(cr);
        for (size_t i = 0; i < colours.size(); ++i) {
            auto* button = new QToolButton(this);
            button->setFixedSize(18, 18);
            button->setAutoRaise(true);
            button->setProperty("orvColor", QVariant::fromValue(colours[i]));
            QPixmap swatch(14, 14);
            swatch.fill(Rgb(colours[i]));
            button->setIcon(QIcon(swatch));
            button->setAccessibleName(ColorName(colours[i]));
            button->setToolTip(button->accessibleName());
            const platform::COLORREF cr = colours[i];
            // Each swatch keeps its own copy of onPick and its colour.
            QObject::connect(button, &QToolButton::clicked, this, [onPick, cr] { onPick(cr); });
            grid->addWidget(button, int(i / 8), int(i % 8));
        }
    }
};

} // namespace

CDlgDrawtoolsBar::CDlgDrawtoolsBar(COptions& options, IDrawToolsTarget* pTarget, QWidget* pParent)
    : QWidget(pParent), m_options(options), m_pTarget(pTarget) {
    // The default "More..." dialog: an integer from 1 to MaxLineWidth starting at the current
    // width, or nullopt when it is cancelled.
    m_widthDialog = [this](int nWidth) -> std::optional<int> {
        bool bOk = false;
        const int value = QInputDialog::getInt(this, ToolTipText(C::LineWidth), ToolTipText(C::LineWidth), nWidth, 1,
                                               ViewerTools::MaxLineWidth, 1, &bOk);
        return bOk ? std::optional<int>(value) : std::nullopt;
    };
}

CDlgDrawtoolsBar::~CDlgDrawtoolsBar() = default;

// A linear search of kPictures; an empty name when the command has none.
QString CDlgDrawtoolsBar::PictureName(int nCommand) {
    for (const CommandPicture& picture : kPictures) {
        if (picture.command == nCommand)
            return QString::fromLatin1(picture.name);
    }
    return QString();
}

void CDlgDrawtoolsBar::RegisterTexts() {
    // Runs once per process. Because it registers defaults, a text the program registered earlier
    // for the same number keeps its own text.
    static const bool s_registered = [] {
        std::map<unsigned, QString> table;
        for (const BuiltInText& t : kTexts)
            table.emplace(unsigned(t.command), QString::fromLatin1(t.text));
        RegisterDefaultStrings(table);
        return true;
    }();
    (void)s_registered;
}

QString CDlgDrawtoolsBar::ToolTipText(int nCommand) {
    RegisterTexts();
    const QString text = GetString(unsigned(nCommand));
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    // The part after the first line break, else the whole text: "Pen\nDraw freehand" gives "Draw
    // freehand".
    return lineBreak >= 0 ? text.mid(lineBreak + 1) : text;
}

bool CDlgDrawtoolsBar::OnInitDialog() {
    LocalizeDialog(this, DialogId);
    return true;
}

// The command goes to the target, which then takes back the keyboard. The buttons are refreshed
// even when there is no target.
void CDlgDrawtoolsBar::Send(int nCommand) {
    if (m_pTarget) {
        m_pTarget->OnDrawToolsCommand(nCommand);
        m_pTarget->ReturnKeyboard();
    }
    UpdateButtons();
}

// The buttons' state comes from the target's UpdateCommand. Only direct children of the two bars
// are asked, so drop-down items are not.
void CDlgDrawtoolsBar::UpdateButtons() {
    // The pen colour's picture follows the drawing colour, however it was changed (keys, wheel, pickers).
    if (QToolButton* penColor = FindButton(C::PenColor); penColor && m_crShown != m_options.m_crDrawing) {
        m_crShown = m_options.m_crDrawing;
        penColor->setIcon(CommandIcon(C::PenColor, m_crShown));
    }
    if (!m_pTarget)
        return;
    for (QWidget* bar : {m_pToolsBar, m_pCommandsBar}) {
        if (!bar)
            continue;
        for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            const int command = button->property("orvCommand").toInt();
            // The width and style pickers are the bar's own: always there to open.
            if (command == C::LineWidth || command == C::LineType)
                continue;
            bool bEnabled = true;
            bool bChecked = false;
            m_pTarget->UpdateCommand(command, bEnabled, bChecked);
            button->setEnabled(bEnabled);
            // Only a command whose handler checks it shows pressed; the others are plain push buttons.
            if (bChecked)
                button->setCheckable(true);
            button->setChecked(bChecked);
            button->setCheckable(bChecked);
        }
    }
}

void CDlgDrawtoolsBar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    UpdateButtons();
    // A 250 ms timer, made once and owned by the bar, polls the state while the bar is visible;
    // hideEvent stops it.
    if (!m_pIdleUpdate) {
        m_pIdleUpdate = new QTimer(this);
        m_pIdleUpdate->setInterval(250);
        connect(m_pIdleUpdate, &QTimer::timeout, this, &CDlgDrawtoolsBar::UpdateButtons);
    }
    m_pIdleUpdate->start();
}

void CDlgDrawtoolsBar::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (m_pIdleUpdate)
        m_pIdleUpdate->stop();
}

QToolButton* CDlgDrawtoolsBar::MakeButton(QWidget* pBar, int nCommand) {
    auto* button = new QToolButton(pBar);
    // The property links the button to its command for FindButton and UpdateButtons.
    button->setProperty("orvCommand", nCommand);
    const QIcon icon = CommandIcon(nCommand, m_options.m_crDrawing);
    const QString text = ToolTipText(nCommand);
    button->setIcon(icon);
    button->setIconSize(QSize(IconSize, IconSize));
    button->setFixedSize(ButtonSize, ButtonSize);
    button->setAutoRaise(true);
    // The text names the button for tool tips and screen readers; it is drawn only when there is no picture.
    button->setText(text);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    // NoFocus keeps clicks on the bar from taking the keyboard away from the view.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, nCommand] { Send(nCommand); });
    return button;
}

QWidget* CDlgDrawtoolsBar::MakeBar(const int* pCommands, int nCount) {
    auto* bar = new ButtonRow(this);
    // The tools bar is recognised by the array's address. Only the tools bar gets the Brush and
    // Numbers drop-downs, and only the commands bar gets gaps.
    const bool bToolsBar = pCommands == kToolsCommands;
    for (int i = 0; i < nCount; ++i) {
        QToolButton* button = MakeButton(bar, pCommands[i]);
        MakeDropDown(button, pCommands[i], bToolsBar);
        bar->Add(button, !bToolsBar && GapAfter(pCommands[i]));
    }
    return bar;
}

void CDlgDrawtoolsBar::MakeDropDown(QToolButton* pButton, int nCommand, bool bToolsBar) {
    // The menu is a child of the button. The button widens by 12 for the split part of
    // MenuButtonPopup and by 8 for InstantPopup's arrow.
    auto menuOf = [this, pButton](QToolButton::ToolButtonPopupMode mode) {
        auto* menu = new QMenu(pButton);
        pButton->setMenu(menu);
        pButton->setPopupMode(mode);
        // The split part needs room beside the picture.
        pButton->setFixedSize(ButtonSize + (mode == QToolButton::MenuButtonPopup ? 12 : 8), ButtonSize);
        return menu;
    };
    // Each item carries its command as data and sends it just like a bar button.
    auto addCommands = [this](QMenu* menu, std::initializer_list<int> commands) {
        for (int id : commands) {
            QAction* action = menu->addAction(CommandIcon(id, m_options.m_crDrawing), ToolTipText(id));
            action->setData(id);
            connect(action, &QAction::triggered, this, [this, id] { Send(id); });
        }
    };
    switch (nCommand) {
    case C::Line: {
        QMenu* menu = menuOf(QToolButton::MenuButtonPopup);
        auto* holder = new QWidget(menu);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(2, 2, 2, 2);
        column->setSpacing(0);
        // One preview button per arrow kind, stacked in a column inside a single widget action. A
        // click closes the menu and goes through OnArrowCommand rather than Send.
        for (int kind = 1; kind <= ViewerTools::MaxArrowKind; ++kind) {
            auto* arrow = new CControlButtonArrow(kind, holder);
            arrow->setProperty("orvCommand", arrow->GetCommand());
            arrow->setAccessibleName(ArrowName(kind));
            arrow->setToolTip(arrow->accessibleName());
            column->addWidget(arrow);
            connect(arrow, &QToolButton::clicked, this, [this, menu, arrow] {
                menu->close();
                OnArrowCommand(arrow->GetCommand());
            });
        }
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(holder);
        menu->addAction(action);
        break;
    }
    case C::Brush:
        if (bToolsBar)
            addCommands(menuOf(QToolButton::MenuButtonPopup),
                        {C::HighlighterBrush, C::UpwardDiagonal, C::DownwardDiagonal, C::DiagonalCross});
        break;
    case C::NumbersTool:
        if (bToolsBar) {
            QMenu* menu = menuOf(QToolButton::MenuButtonPopup);
            addCommands(
                menu, {C::FirstMarkerStyle, C::FirstMarkerStyle + 1, C::FirstMarkerStyle + 2, C::FirstMarkerStyle + 3});
            menu->addSeparator();
            addCommands(menu, {C::ResetNumbers});
        }
        break;
    case C::LineWidth: {
        // The picker is set from the options each time the drop-down opens, so a width changed
        // elsewhere shows.
        m_pWidthDropDown = menuOf(QToolButton::InstantPopup);
        m_pWidthPicker = new CFOLineWidthWnd(m_pWidthDropDown);
        m_pWidthPicker->setAccessibleName(ToolTipText(C::LineWidth));
        m_pWidthPicker->SetCurrent(m_options.m_nLineWidth);
        auto* action = new QWidgetAction(m_pWidthDropDown);
        action->setDefaultWidget(m_pWidthPicker);
        m_pWidthDropDown->addAction(action);
        connect(m_pWidthPicker, &CFOLineWidthWnd::widthPicked, this, &CDlgDrawtoolsBar::OnLineWidthPicked);
        connect(m_pWidthPicker, &CFOLineWidthWnd::moreRequested, this, &CDlgDrawtoolsBar::OnMoreLineWidth);
        connect(m_pWidthDropDown, &QMenu::aboutToShow, this,
                [this] { m_pWidthPicker->SetCurrent(m_options.m_nLineWidth); });
        break;
    }
    case C::LineType: {
        m_pTypeDropDown = menuOf(QToolButton::InstantPopup);
        m_pTypePicker = new CFOLineTypeWnd(m_pTypeDropDown);
        m_pTypePicker->setAccessibleName(ToolTipText(C::LineType));
        m_pTypePicker->SetCurrent(m_options.m_nDashStyle);
        auto* action = new QWidgetAction(m_pTypeDropDown);
        action->setDefaultWidget(m_pTypePicker);
        m_pTypeDropDown->addAction(action);
        connect(m_pTypePicker, &CFOLineTypeWnd::stylePicked, this, &CDlgDrawtoolsBar::OnLineStylePicked);
        connect(m_pTypeDropDown, &QMenu::aboutToShow, this,
                [this] { m_pTypePicker->SetCurrent(m_options.m_nDashStyle); });
        break;
    }
    case C::PenColor: {
        QMenu* menu = menuOf(QToolButton::MenuButtonPopup);
        auto* grid = new ColorGrid(
            [this, menu](platform::COLORREF cr) {
                menu->close();
                if (m_pTarget) {
                    m_pTarget->OnColorPicked(cr);
                    m_pTarget->ReturnKeyboard();
                }
            },
            menu);
        grid->setProperty("orvCommand", C::ColorSelector);
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(grid);
        menu->addAction(action);
        addCommands(menu, {C::MoreColors});
        // The button shows the drawing colour as it is when the drop-down opens.
        connect(menu, &QMenu::aboutToShow, this,
                [this, pButton] { pButton->setIcon(CommandIcon(C::PenColor, m_options.m_crDrawing)); });
        break;
    }
    default:
        break;
    }
}

// Only widgets that exist now are watched; widgets made later are not.
void CDlgDrawtoolsBar::WatchKeys(QWidget* pWidget) {
    pWidget->installEventFilter(this);
    for (QWidget* child : pWidget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void CDlgDrawtoolsBar::CreateBars() {
    // The bars are made once. The key watch needs them to exist, and Relayout then sizes them.
    if (m_bBarsMade)
        return;
    m_pToolsBar = MakeBar(kToolsCommands, int(std::size(kToolsCommands)));
    m_pCommandsBar = MakeBar(kCommandsCommands, int(std::size(kCommandsCommands)));
    m_pToolsBar->show();
    m_pCommandsBar->show();
    WatchKeys(this);
    m_bBarsMade = 1;
    Relayout();
}

void CDlgDrawtoolsBar::Relayout() {
    if (!m_pToolsBar || !m_pCommandsBar)
        return;
    auto* tools = static_cast<ButtonRow*>(m_pToolsBar);
    const int w1 = tools->OneRowWidth();
    const int h1 = tools->heightForWidth(1000);
    // The pane may shrink to 16 wide and twice the tools bar's height at width 1000. It may grow
    // to one tools row plus 16 and up to 800 high.
    emit paneLimitsChanged(QSize(16, 2 * h1), QSize(w1 + 16, 800));
    OnSize(width(), height());
}

int CDlgDrawtoolsBar::FitDifference(int h1, int h2, int cy) {
    // The difference between the height the bars need and the height they have, ignored below
    // ResizeThreshold. Heights 48 and 24 in 60 give 12.
    const int d = h1 + h2 - cy;
    return std::abs(d) >= ResizeThreshold ? d : 0;
}

void CDlgDrawtoolsBar::OnSize(int cx, int cy) {
    // Nothing is done before the bars exist or at tiny sizes. The tools bar is placed above the
    // commands bar, each at the full width.
    if (!m_bBarsMade || cx <= 15 || cy <= 31)
        return;
    const int h1 = m_pToolsBar->heightForWidth(cx);
    const int h2 = m_pCommandsBar->heightForWidth(cx);
    m_pToolsBar->setGeometry(0, 0, cx, h1);
    m_pCommandsBar->setGeometry(0, h1, cx, h2);
    // A positive difference asks the pane to grow, a negative one to shrink.
    if (const int d = FitDifference(h1, h2, cy))
        emit paneResizeRequested(d);
}

void CDlgDrawtoolsBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    OnSize(width(), height());
}

bool CDlgDrawtoolsBar::eventFilter(QObject* pWatched, QEvent* e) {
    // The drop-downs are children of the buttons and so watched too, but an open one handles its own keys: Esc
    // closes it with the armed tool kept, Enter picks its item.
    if (const auto* w = qobject_cast<QWidget*>(pWatched); w && w->window()->windowType() == Qt::Popup)
        return QWidget::eventFilter(pWatched, e);
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            // Escape anywhere in the bar arms the select tool and is consumed. Return and Enter
            // are swallowed so that they reach nothing.
            Send(C::SelectMode);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(pWatched, e);
}

void CDlgDrawtoolsBar::OnLineWidthPicked(int nWidth) {
    // The options change even without a view; the target is told only when it has one.
    m_options.m_nLineWidth = std::clamp(nWidth, 1, ViewerTools::MaxLineWidth);
    if (m_pWidthDropDown)
        m_pWidthDropDown->close();
    if (m_pTarget && m_pTarget->HasView()) {
        m_pTarget->OnLineWidthPicked();
        m_pTarget->ReturnKeyboard();
    }
}

void CDlgDrawtoolsBar::OnLineStylePicked(int nStyle) {
    m_options.m_nDashStyle = nStyle;
    if (m_pTypeDropDown)
        m_pTypeDropDown->close();
    if (m_pTarget && m_pTarget->HasView()) {
        m_pTarget->OnDashPicked();
        m_pTarget->ReturnKeyboard();
    }
}

void CDlgDrawtoolsBar::OnMoreLineWidth(int nWidth) {
    // Nothing happens without a view. When the dialog is cancelled, the width stays the same but
    // the keyboard still goes back.
    if (!m_pTarget || !m_pTarget->HasView() || !m_widthDialog)
        return;
    const std::optional<int> chosen = m_widthDialog(nWidth);
    if (chosen) {
        m_options.m_nLineWidth = std::clamp(*chosen, 1, ViewerTools::MaxLineWidth);
        m_pTarget->OnLineWidthPicked();
    }
    m_pTarget->ReturnKeyboard();
}

void CDlgDrawtoolsBar::OnArrowCommand(int nCommand) {
    // Commands outside the arrow range are ignored. FirstArrowButton gives arrow type 1, which
    // reverses CControlButtonArrow::GetCommand.
    if (nCommand < C::FirstArrowButton || nCommand > C::LastArrowButton)
        return;
    m_options.m_nArrowType = nCommand - (C::FirstArrowButton - 1);
    if (m_pTarget && m_pTarget->HasView()) {
        m_pTarget->OnArrowPicked();
        m_pTarget->ReturnKeyboard();
    }
}

QToolButton* CDlgDrawtoolsBar::FindButton(int nCommand) const {
    // A recursive search in findChildren order that returns the first match; null when no button
    // carries the command.
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (button->property("orvCommand").toInt() == nCommand)
            return button;
    }
    // The drop-downs are children of their buttons' menus, which are children of the buttons.
    return nullptr;
}

QMenu* CDlgDrawtoolsBar::FindDropDown(int nCommand) const {
    QToolButton* button = FindButton(nCommand);
    // The button's menu, or null when it has no button or no menu.
    return button ? button->menu() : nullptr;
}
