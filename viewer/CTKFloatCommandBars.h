// The main frame's command bars: the floating "Font" tool bar shown while a text box is edited, the frame's
// keyboard shortcuts (accelerator table 2) and the pictures of the frame's commands.
//
// - The Font bar is a tool window of its own: it only floats, starts hidden, and is placed by the frame next to the
//   text box being edited. Its font boxes and buttons reach the view through the command router it is given and the
//   two font-box callbacks; UpdateFontBar runs the update handlers (the boxes show the selection's format).
// - The shortcuts are QActions on the frame that dispatch through the router; EnableShortcuts(false) takes their
//   keys away (the text editor then gets every key), EnableShortcuts(true) gives them back. The window system's key
//   map offers shortcut matching no keypad keys (Ctrl with the keypad's plus comes as Ctrl with plus), so the keys
//   of the numeric keypad are taken here, from the key events of the frame's widgets, before any shortcut.
//
// UI thread only. The bars and actions are children of the frame; the router must outlive this object.
#pragma once

#include <QIcon>
#include <QObject>

#include <functional>
#include <map>
#include <vector>

class CFOCommandRouter;
class QAction;
class QComboBox;
class QFontComboBox;
class QToolBar;
class QWidget;

class CTKFloatCommandBars : public QObject {
    Q_OBJECT

public:
    // The format the font boxes show: face name and height in twips (-1: no size).
    struct CharFormat {
        QString face;
        int height = -1;
    };
    struct FontBoxHandlers {
        std::function<void(const QString&)> onFaceName;
        std::function<void(int)> onHeightTwips;
        // The selection's format; false when nothing is selected (the boxes keep what they show).
        std::function<bool(CharFormat&)> queryFormat;
    };

    explicit CTKFloatCommandBars(QWidget* pFrame);
    ~CTKFloatCommandBars() override;

    // Makes the "Font" bar (tool bar 151); its buttons dispatch through the router. False when it cannot be made.
    bool CreateFontBar(CFOCommandRouter& router, FontBoxHandlers handlers);
    QToolBar* GetFontBar() const { return m_pFontBar; }
    QFontComboBox* GetFontNameBox() const { return m_pFontName; }
    QComboBox* GetFontSizeBox() const { return m_pFontSize; }
    // The bar's buttons take their state from the router; the boxes show the selection's format.
    void UpdateFontBar();

    // The accelerator table's keys as actions on the frame, dispatching through the router.
    void LoadAccelerators(CFOCommandRouter& router);
    void EnableShortcuts(bool bEnable);
    bool AreShortcutsEnabled() const { return m_bShortcuts; }
    QAction* GetShortcutAction(int nCommand) const;

    // The pictures of the icon bar's commands (the image manager); a null icon for others.
    QIcon GetImage(int nCommand) const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* e) override;

private:
    static void ShowInBox(QComboBox& box, const QString& strText);

    QWidget* m_pFrame;
    CFOCommandRouter* m_pRouter = nullptr;
    QToolBar* m_pFontBar = nullptr;
    QFontComboBox* m_pFontName = nullptr;
    QComboBox* m_pFontSize = nullptr;
    FontBoxHandlers m_fontHandlers;
    std::vector<QAction*> m_fontActions;
    std::map<int, QAction*> m_shortcuts;
    bool m_shortcutsLoaded = false;
    bool m_bShortcuts = true;
    std::map<int, QIcon> m_images;
};
