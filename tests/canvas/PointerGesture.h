// Scripted mouse gestures for the canvas tests: Qt mouse events sent to the view's viewport, as the window system
// would deliver them (the gesture's button held between press and release), and the model's record bytes to compare an
// undone model with its former state.
#pragma once

#include "ViewTestSupport.h"

#include "platform/Archive.h"

#include <QMouseEvent>

#include <initializer_list>

class PointerGesture {
public:
    // The gesture's button is the left one unless another is given.
    explicit PointerGesture(CFODrawView& view, Qt::MouseButton button = Qt::LeftButton)
        : m_view(view), m_button(button) {}

    void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        m_held = m_button;
        Send(QEvent::MouseButtonPress, p, m_button, mods);
    }
    void Move(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) { Send(QEvent::MouseMove, p, Qt::NoButton, mods); }
    void Release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        m_held = Qt::NoButton;
        Send(QEvent::MouseButtonRelease, p, m_button, mods);
    }
    // Press at the first point, move through the others, release at the last.
    void Drag(std::initializer_list<QPoint> path, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPoint* p = path.begin();
        Press(*p, mods);
        for (const QPoint& q : path)
            if (&q != p)
                Move(q, mods);
        Release(*(path.end() - 1), mods);
    }

private:
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
        QWidget* target = m_view.viewport();
        QMouseEvent e(type, QPointF(p), QPointF(target->mapToGlobal(p)), button, m_held, mods);
        QCoreApplication::sendEvent(target, &e);
    }

    CFODrawView& m_view;
    Qt::MouseButton m_button;
    Qt::MouseButtons m_held = Qt::NoButton;
};

inline QByteArray RecordBytes(CFODataModel& model) {
    platform::Archive ar;
    model.Serialize(ar);
    return ar.Bytes();
}
