#include "viewer/CTKFloatCommandBars.h"

#include "annotation/canvas/CFOCommandRouter.h"
#include "text/StringTable.h"
#include "viewer/ViewerCommandIds.h"
#include "widgets/ToolPictures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>

namespace {

// The Font bar's built-in English texts, in the string table under the bar's and the commands' numbers, so that a
// language file's [String] texts replace them; texts already there are kept.
void RegisterFontBarTexts() {
    static const bool s_registered = [] {
        RegisterDefaultStrings({
            {unsigned(ViewerRes::FontBar), QStringLiteral("Font")},
            {unsigned(ViewerCmd::FontName), QStringLiteral("Font")},
            {unsigned(ViewerCmd::FontSize), QStringLiteral("Font Size")},
            {unsigned(ViewerCmd::Bold), QStringLiteral("B")},
            {unsigned(ViewerCmd::Italic), QStringLiteral("I")},
            {unsigned(ViewerCmd::Underline), QStringLiteral("U")},
            {unsigned(ViewerCmd::AlignLeft), QStringLiteral("Left")},
            {unsigned(ViewerCmd::AlignCenter), QStringLiteral("Center")},
            {unsigned(ViewerCmd::AlignRight), QStringLiteral("Right")},
        });
        return true;
    }();
    (void)s_registered;
}

// The first line of a command's string: its status text; the tool tip is the part after a line break when there is
// one, else the same.
QString ToolTipOf(int nCommand) {
    const QString text = GetString(unsigned(nCommand));
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    return lineBreak < 0 ? text : text.mid(lineBreak + 1);
}

} // namespace

CTKFloatCommandBars::CTKFloatCommandBars(QWidget* pFrame) : QObject(pFrame), m_pFrame(pFrame) {
    // The icon bar's pictures (41148 and 34055 are icon-bar commands the viewer itself never issues), from the
    // programs' own set.
    const std::pair<int, const char*> pictures[] = {
        {ViewerCmd::ZoomIn25, "zoom-in"},
        {ViewerCmd::ZoomOut25, "zoom-out"},
        {ViewerCmd::Zoom100, "original-size"},
        {41148, "fit-width"},
        {ViewerCmd::ZoomToFitScreen, "fit-screen"},
        {34055, "select"},
        {ViewerCmd::AutoPan, "pan"},
    };
    for (const auto& [id, name] : pictures)
        m_images[id] = widgets::ToolPicture(QLatin1String(name));
}

CTKFloatCommandBars::~CTKFloatCommandBars() = default;

// The box shows the text, and its list, when opened, the item of that text (selected, scrolled into view) as a combo
// box's list does (whatever the letters' case); a text the list lacks selects no item.
void CTKFloatCommandBars::ShowInBox(QComboBox& box, const QString& strText) {
    box.setCurrentIndex(box.findText(strText, Qt::MatchFixedString));
    box.setEditText(strText);
}

bool CTKFloatCommandBars::CreateFontBar(CFOCommandRouter& router, FontBoxHandlers handlers) {
    if (m_pFontBar)
        return true;
    m_pRouter = &router;
    m_fontHandlers = std::move(handlers);
    RegisterFontBarTexts();
    m_pFontBar = new QToolBar(GetString(unsigned(ViewerRes::FontBar)), m_pFrame);
    // Only floating: a tool window of its own that never docks, hidden until a text box is edited. It never takes
    // the keyboard: a click on it leaves the keys in the text box being edited.
    m_pFontBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus);
    m_pFontBar->setAttribute(Qt::WA_ShowWithoutActivating);
    m_pFontBar->setObjectName(QStringLiteral("FontBar"));
    m_pFontBar->setMovable(false);
    m_pFontBar->setFloatable(false);

    m_pFontName = new QFontComboBox(m_pFontBar);
    m_pFontName->setEditable(true);
    m_pFontName->setToolTip(ToolTipOf(ViewerCmd::FontName));
    m_pFontBar->addWidget(m_pFontName);
    connect(m_pFontName, &QComboBox::textActivated, this, [this](const QString& face) {
        if (m_fontHandlers.onFaceName)
            m_fontHandlers.onFaceName(face);
    });

    m_pFontSize = new QComboBox(m_pFontBar);
    m_pFontSize->setEditable(true);
    m_pFontSize->setValidator(new QIntValidator(1, 1638, m_pFontSize));
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_pFontSize->addItem(QString::number(size));
    m_pFontSize->setToolTip(ToolTipOf(ViewerCmd::FontSize));
    m_pFontBar->addWidget(m_pFontSize);
    connect(m_pFontSize, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        const int points = text.toInt(&ok);
        if (ok && m_fontHandlers.onHeightTwips)
            m_fontHandlers.onHeightTwips(points * 20);
    });

    const std::pair<int, const char*> buttons[] = {
        {ViewerCmd::Bold, "text-bold"},
        {ViewerCmd::Italic, "text-italic"},
        {ViewerCmd::Underline, "text-underline"},
        {ViewerCmd::AlignLeft, "align-left"},
        {ViewerCmd::AlignCenter, "align-center"},
        {ViewerCmd::AlignRight, "align-right"},
    };
    for (const auto& [id, icon] : buttons) {
        QAction* action = m_pFontBar->addAction(widgets::ToolPicture(QLatin1String(icon)), ToolTipOf(id));
        action->setCheckable(true);
        router.Bind(action, id);
        m_fontActions.push_back(action);
    }
    m_pFontBar->hide();
    return true;
}

void CTKFloatCommandBars::UpdateFontBar() {
    if (!m_pFontBar || !m_pRouter)
        return;
    for (QAction* action : m_fontActions) {
        const CFOCmdUI ui = m_pRouter->Query(action->data().toInt());
        action->setEnabled(ui.enabled);
        action->setChecked(ui.checked);
    }
    CharFormat format;
    if (!m_fontHandlers.queryFormat || !m_fontHandlers.queryFormat(format))
        return;
    const QSignalBlocker blockName(m_pFontName);
    const QSignalBlocker blockSize(m_pFontSize);
    ShowInBox(*m_pFontName, format.face);
    ShowInBox(*m_pFontSize, format.height < 0 ? QString() : QString::number(format.height / 20));
}

void CTKFloatCommandBars::LoadAccelerators(CFOCommandRouter& router) {
    if (m_shortcutsLoaded)
        return;
    m_shortcutsLoaded = true;
    m_pRouter = &router;
    for (const ViewerAccelerator& accelerator : ViewerAccelerators()) {
        auto* action = new QAction(m_pFrame);
        action->setShortcut(QKeySequence(accelerator.key));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setData(accelerator.command);
        const int id = accelerator.command;
        // Dispatch, not Bind: the action's own enabled state never hides the key.
        connect(action, &QAction::triggered, this, [this, id] {
            if (m_pRouter)
                m_pRouter->Dispatch(id);
        });
        m_pFrame->addAction(action);
        m_shortcuts[id] = action;
    }
    EnableShortcuts(m_bShortcuts);
    // The keypad's keys (see the header): their key events, whichever widget of the frame has the keyboard.
    qApp->installEventFilter(this);
}

bool CTKFloatCommandBars::eventFilter(QObject* pWatched, QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
        return QObject::eventFilter(pWatched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    auto* widget = qobject_cast<QWidget*>(pWatched);
    if (!m_bShortcuts || !m_pRouter || !(key->modifiers() & Qt::KeypadModifier) || !widget ||
        widget->window() != m_pFrame)
        return QObject::eventFilter(pWatched, e);
    for (const ViewerAccelerator& accelerator : ViewerAccelerators()) {
        if (accelerator.key != key->keyCombination())
            continue;
        // Taken: no shortcut looks at the key, and its press (each repeat too) runs the command, as an accelerator's.
        e->accept();
        if (e->type() == QEvent::KeyPress)
            m_pRouter->Dispatch(accelerator.command);
        return true;
    }
    return QObject::eventFilter(pWatched, e);
}

void CTKFloatCommandBars::EnableShortcuts(bool bEnable) {
    m_bShortcuts = bEnable;
    for (const ViewerAccelerator& accelerator : ViewerAccelerators()) {
        const auto it = m_shortcuts.find(accelerator.command);
        if (it != m_shortcuts.end())
            it->second->setShortcut(bEnable ? QKeySequence(accelerator.key) : QKeySequence());
    }
}

QAction* CTKFloatCommandBars::GetShortcutAction(int nCommand) const {
    const auto it = m_shortcuts.find(nCommand);
    return it == m_shortcuts.end() ? nullptr : it->second;
}

QIcon CTKFloatCommandBars::GetImage(int nCommand) const {
    const auto it = m_images.find(nCommand);
    return it == m_images.end() ? QIcon() : it->second;
}
