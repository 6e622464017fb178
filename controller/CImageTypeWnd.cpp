/*
 * Turns the grid model into a widget driven by keys and the mouse, either embedded or as a
 * frameless pop-up. Input goes to CImageTypeControl, which calls back NotifySelection, OnChosen
 * and OnCancelled. The widget then emits chosen or cancelled with the notify id given to Create. A
 * pop-up hides on a choice, a cancel, a loss of activation, or a press in another window of the
 * program. An accessibility factory exposes the grid as a list whose items are its pictures,
 * created on demand and cached per index.
 */
#include "controller/CImageTypeWnd.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWindow>

#include <map>

namespace {

// One picture of the grid as assistive tools see it: a list item named by its file, selected while it is the grid's
// selection, pressed to choose it.
class CellInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Holding the window through a QPointer makes the pointer null once the window is destroyed,
    // so every later query sees an invalid cell.
    CellInterface(CImageTypeWnd* window, int index) : m_pWindow(window), m_nIndex(index) {}

    // A cell is also invalid once its index is no longer below the grid's count.
    bool isValid() const override { return m_pWindow && m_nIndex < m_pWindow->Control().GetCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_pWindow ? m_pWindow->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_pWindow.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        const QString& path = m_pWindow->Control().GetPaths().at(m_nIndex);
        switch (t) {
        case QAccessible::Name:
            // The name drops only the last extension: "sun.day.png" gives "sun.day"; the
            // description is the full path.
            return QFileInfo(path).completeBaseName();
        case QAccessible::Description:
            return path;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect cell = m_pWindow->Control().GetCell(m_nIndex).m_rect;
        return QRect(m_pWindow->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid() || !m_pWindow->isVisible()) {
            state.invisible = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        const bool selected = m_pWindow->Control().GetSelectedId() == m_nIndex;
        state.selected = selected;
        // A cell counts as focused only while it is the selection and the grid window has the
        // keyboard focus.
        state.focused = selected && m_pWindow->hasFocus();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        if (actionName != pressAction() || !isValid())
            return;
        // Selecting first makes the chosen cell the selection before the owner is told of the
        // choice.
        m_pWindow->Control().SelectById(m_nIndex);
        m_pWindow->Control().Choose(m_nIndex);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<CImageTypeWnd> m_pWindow;
    int m_nIndex;
};

// The grid window: a list of its pictures.
class GridInterface : public QAccessibleWidget {
public:
    explicit GridInterface(CImageTypeWnd* window) : QAccessibleWidget(window, QAccessible::List) {}
    ~GridInterface() override {
        // Each cell interface registered by child is removed together with the grid's interface.
        for (const auto& [index, id] : m_cells)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Grid()->Control().GetCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Each index is registered once, so repeated queries return the same object, and
        // indexOfChild can find it by comparing pointers.
        auto found = m_cells.find(index);
        if (found != m_cells.end())
            return QAccessible::accessibleInterface(found->second);
        auto* cell = new CellInterface(Grid(), index);
        // Registering hands the interface to Qt's cache, which keeps it under the returned id.
        m_cells[index] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : m_cells)
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = Grid()->mapFromGlobal(QPoint(x, y));
        // A point over no cell gives -1, which child turns into nullptr.
        return child(Grid()->Control().HitTest(p.x(), p.y()));
    }
    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        // An unnamed grid is named after its window title.
        if (t == QAccessible::Name && text.isEmpty())
            text = Grid()->windowTitle();
        return text;
    }

private:
    CImageTypeWnd* Grid() const { return static_cast<CImageTypeWnd*>(widget()); }

    mutable std::map<int, QAccessible::Id> m_cells;
};

QAccessibleInterface* GridAccessible(const QString&, QObject* object) {
    if (auto* window = qobject_cast<CImageTypeWnd*>(object))
        return new GridInterface(window);
    return nullptr;
}

} // namespace

CImageTypeWnd::CImageTypeWnd(QWidget* parent) : QWidget(parent), m_pControl(std::make_unique<CImageTypeControl>()) {
    // The static initialiser installs the factory once per process, on the first construction.
    static const bool accessibleInstalled = (QAccessible::installFactory(GridAccessible), true);
    Q_UNUSED(accessibleInstalled);
    setFocusPolicy(Qt::StrongFocus);
    // Paint fills the whole bounds, so Qt need not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CImageTypeWnd::~CImageTypeWnd() = default;

void CImageTypeWnd::NotifySelection() {
    // Nothing is sent while accessibility is off or the window is hidden; Popup therefore calls
    // this after showing.
    if (!QAccessible::isActive() || !isVisible())
        return;
    const int id = m_pControl->GetSelectedId();
    if (id < 0 || id >= m_pControl->GetCount())
        return;
    QAccessibleEvent selection(this, QAccessible::Selection);
    // The child id is the cell index, matching GridInterface::child.
    selection.setChild(id);
    QAccessible::updateAccessibility(&selection);
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(id);
        QAccessible::updateAccessibility(&focus);
    }
}

bool CImageTypeWnd::Create(const QRect& rect, QWidget* owner, int notifyId, int selectedId, bool popup) {
    m_pOwner = owner;
    m_nNotifyId = notifyId;
    m_bPopup = popup;
    if (popup) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // Made a window while its owner may be switching pages with painting held back (a tab widget does that); the
        // held-back painting passes to the new window, and nothing would turn it on again: the window would show
        // whatever lay below it.
        setUpdatesEnabled(true);
        qApp->installEventFilter(this);
    }
    // SetOwner comes before Layout, because Layout reads the pop-up flag that SetOwner stores.
    m_pControl->SetOwner(this, selectedId, popup);
    setGeometry(rect);
    // The bounds start at the widget's own origin, while rect places the widget in its parent or
    // on screen.
    m_pControl->SetBounds(QRect(QPoint(0, 0), rect.size()));
    m_pControl->Layout();
    // Created hidden; a pop-up appears through Popup.
    hide();
    return true;
}

void CImageTypeWnd::OnChosen(int id) {
    if (m_bPopup)
        hide();
    emit chosen(id, m_nNotifyId);
}

void CImageTypeWnd::OnCancelled(int id) {
    if (m_bPopup)
        hide();
    emit cancelled(id, m_nNotifyId);
}

void CImageTypeWnd::paintEvent(QPaintEvent*) {
    // Painted off-screen first, then copied, so the cells never flicker.
    QPixmap buffer(size());
    // The pixmap is null when the widget has no size, and then the grid is painted directly.
    if (buffer.isNull()) {
        QPainter direct(this);
        m_pControl->Paint(direct);
        return;
    }
    {
        QPainter painter(&buffer);
        m_pControl->Paint(painter);
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}

void CImageTypeWnd::resizeEvent(QResizeEvent* event) {
    // A resize repositions the cells; the column and row counts stay as bInit set them.
    m_pControl->SetBounds(rect());
    m_pControl->Layout();
    QWidget::resizeEvent(event);
}

void CImageTypeWnd::mousePressEvent(QMouseEvent* event) {
    // Any button takes the focus, but only the left one starts tracking.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    m_bTracking = true; // the widget keeps the mouse until the button is released
    const QPoint p = event->position().toPoint();
    m_pControl->TrackAt(p.x(), p.y());
}

void CImageTypeWnd::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bTracking)
        return;
    const QPoint p = event->position().toPoint();
    // Dragging with the button held moves the selection from cell to cell; outside all cells it
    // stays where it was.
    m_pControl->TrackAt(p.x(), p.y());
}

void CImageTypeWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_bTracking)
        return;
    m_bTracking = false;
    const QPoint p = event->position().toPoint();
    // A release over no cell chooses nothing, and the selection left by the drag remains.
    const int id = m_pControl->HitTest(p.x(), p.y());
    if (id >= 0) {
        m_pControl->SelectById(id);
        m_pControl->Choose(id);
    }
}

void CImageTypeWnd::mouseDoubleClickEvent(QMouseEvent*) {
    // Overriding this replaces QWidget's default, which would call mousePressEvent. The second
    // press of a double click therefore starts no tracking, and its release chooses nothing, so a
    // double click gives one choice.
    setFocus(Qt::MouseFocusReason);
}

void CImageTypeWnd::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_pControl->MoveSelection(key))
        return;
    // Enter chooses only in a pop-up that has pictures; elsewhere it falls through to be accepted
    // and dropped.
    if (m_bPopup && m_pControl->GetCount() > 0) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_pControl->Choose(m_pControl->GetSelectedId());
            return;
        }
    }
    if (m_bPopup && key == Qt::Key_Escape) {
        // Escape cancels even an empty pop-up, passing the selected id of 0.
        m_pControl->Cancel(m_pControl->GetSelectedId());
        return;
    }
    event->accept(); // other keys are ignored, and go no further
}

void CImageTypeWnd::changeEvent(QEvent* event) {
    // A pop-up that loses activation (the presenter went elsewhere) hides, choosing nothing.
    if (m_bPopup && event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        hide();
    QWidget::changeEvent(event);
}

bool CImageTypeWnd::eventFilter(QObject* watched, QEvent* event) {
    // A press anywhere else in the program hides the pop-up, as a click outside a pop-up does.
    if (m_bPopup && isVisible() && event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A press inside the pop-up itself, whose window is this, keeps it open.
        if (widget && widget->window() != this)
            hide();
    }
    // The filter never consumes the press, so the clicked widget still gets it.
    return QWidget::eventFilter(watched, event);
}

bool CImageTypeWnd::event(QEvent* event) {
    // The arrow keys and Tab stay with the grid instead of moving the focus.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // In keyPressEvent, Tab is no arrow key and neither Enter nor Escape, so it ends up
            // accepted and does nothing.
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::event(event);
}

bool CPopupImageTypeWnd::Create(const QRect& rect, QWidget* owner, int notifyId, int selectedId) {
    return CImageTypeWnd::Create(rect, owner, notifyId, selectedId, true);
}

void CPopupImageTypeWnd::Popup(const QPoint& topLeft) {
    move(topLeft);
    show();
    raise();
    // Activation and focus send keys to the grid and let changeEvent hide the pop-up once it loses
    // activation.
    activateWindow();
    setFocus(Qt::PopupFocusReason);
    // Called after show because NotifySelection sends nothing while the window is hidden.
    NotifySelection();
}
