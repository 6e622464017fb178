// A text control that behaves like a web link: underlined, coloured by its state (normal, visited, hover), with
// the hand cursor, opening its address in the browser when clicked. Only web addresses (http, https) are opened.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include <functional>

class CHLinkCtrl : public QLabel {
    Q_OBJECT
public:
    enum State { Normal = 0, Visited = 1, Hover = 2 };

    explicit CHLinkCtrl(QWidget* parent = nullptr);

    void SetURL(const QString& address) { m_strURL = address; }
    const QString& GetURL() const { return m_strURL; }
    void SetLinkColor(const QColor& colour);
    void SetHoverTracking(bool on) { m_bHoverTracking = on; }
    void SetUseArrowCursor(bool on);

    State GetState() const { return m_nState; }
    QColor CurrentColor() const;

    // Opens the address (wait cursor meanwhile), calls the click callback whatever the result, and becomes visited
    // when the address was opened; true when it was.
    bool Navigate();

    // Called after every click; none when empty.
    std::function<void()> m_onClick;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SetHover(bool hover);
    void ApplyLook();

    QString m_strURL;
    QColor m_normal{0, 0, 0xFF};
    QColor m_visited{0x80, 0, 0x80};
    QColor m_hover{0xFF, 0, 0};
    bool m_bHoverTracking = true;
    bool m_bUseArrow = false;
    State m_nState = Normal;
    State m_nSavedState = Normal;
};
