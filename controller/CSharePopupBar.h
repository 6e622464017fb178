// The share networks' pop-up bar: one 32 × 32 picture button per network (commands 32023-32032), one per row, each
// with the network's name as tooltip and accessible name. A click hands the network's command to the handler and
// closes the bar; so do Escape, a click elsewhere in the program and turning to another program.
#pragma once

#include <QFrame>

#include <functional>

class QToolBar;
class QToolButton;

class CSharePopupBar : public QFrame {
    Q_OBJECT
public:
    static constexpr unsigned FirstNetwork = 32023; // to 32032
    static constexpr int NetworkCount = 10;
    // The bar's preferred width: room for one button per row.
    static constexpr int PreferredWidth = 30;

    // The network's name ("Facebook" ... "Digg"); empty for other commands.
    static QString NetworkName(unsigned nCommand);

    using ShareHandler = std::function<void(unsigned command)>;
    explicit CSharePopupBar(ShareHandler onShare, QWidget* parent = nullptr);

    // Shows the bar with its top-left corner at a screen point.
    void PopupAt(const QPoint& global);

    QToolBar* Bar() const { return m_pBar; }
    QToolButton* Button(unsigned nCommand) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ShareHandler m_onShare;
    QToolBar* m_pBar;
};
