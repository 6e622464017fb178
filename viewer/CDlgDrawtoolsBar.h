// The drawing tool bar: two rows of buttons in the floating "Drawing Tools" pane of the main frame. The tools bar
// chooses the drawing tools (with drop-downs for the line's arrow kinds, the brush kinds and the marker styles); the
// commands bar holds zoom, pan, export, history, pen colour, line width, line style and the shortcut keys. Each
// button's command goes to the view through IDrawToolsTarget; the width, style and arrow picks are handled here and
// stored in the options record (in memory: the viewer never writes the options file).
// After each command and pick the keys go back to the view (ReturnKeyboard): arrows and Delete act on the
// selection again without a click on the view first.
//
// The bars wrap their buttons to the pane's width; when the rows they need differ from the bar's height by 11
// pixels or more, paneResizeRequested asks the frame to grow or shrink the pane by that much.
//
// UI thread only. The options record and the target outlive the bar (the frame owns all three).
#pragma once

#include "platform/Geometry.h"

#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class CControlButtonArrow;
class CFOLineTypeWnd;
class CFOLineWidthWnd;
class COptions;
class IDrawToolsTarget;
class QMenu;
class QTimer;
class QToolButton;

class CDlgDrawtoolsBar : public QWidget {
    Q_OBJECT

public:
    static constexpr unsigned DialogId = 303;
    static constexpr int ButtonSize = 22;
    static constexpr int IconSize = 16;
    static constexpr int ResizeThreshold = 11;

    CDlgDrawtoolsBar(COptions& options, IDrawToolsTarget* pTarget, QWidget* pParent = nullptr);
    ~CDlgDrawtoolsBar() override;

    void SetTarget(IDrawToolsTarget* pTarget) { m_pTarget = pTarget; }
    // Localises the bar's texts (dialog 303); true.
    bool OnInitDialog();
    // Makes both bars once (the frame calls it when it places itself on the audience monitor), then Relayout.
    void CreateBars();
    bool AreBarsMade() const { return m_bBarsMade; }
    // Lays both bars out and tells the pane its size limits (paneLimitsChanged), then fits the pane.
    void Relayout();
    // The pane fitting for the bar's size cx by cy (nothing for sizes up to 15 by 31 or before the bars exist).
    void OnSize(int cx, int cy);
    // The difference the pane needs: h1 + h2 - cy, or 0 when it is under the threshold either way.
    static int FitDifference(int h1, int h2, int cy);

    // The picks (they store the option, close their drop-down and have the view restyle).
    void OnLineWidthPicked(int nWidth);
    void OnLineStylePicked(int nStyle);
    // The width dialog opened at the width; on OK the option takes its value (held to 1..30).
    void OnMoreLineWidth(int nWidth);
    // Commands 564..571: arrow kind (command - 563), then the line tool.
    void OnArrowCommand(int nCommand);

    // Every button takes the state of its command's update handler (enabled, checked). It runs while the bar shows,
    // after each command the bar sends and at each change of its pane's visibility, as tool bars update when the
    // program is idle.
    void UpdateButtons();

    // The button of a command on either bar, or in a drop-down (arrow buttons); null when none has it.
    QToolButton* FindButton(int nCommand) const;
    // The drop-down menu of a split or pop-up button (null before the bars exist or for plain buttons).
    QMenu* FindDropDown(int nCommand) const;
    QWidget* GetToolsBar() const { return m_pToolsBar; }
    QWidget* GetCommandsBar() const { return m_pCommandsBar; }
    CFOLineWidthWnd* GetLineWidthPicker() const { return m_pWidthPicker; }
    CFOLineTypeWnd* GetLineTypePicker() const { return m_pTypePicker; }
    // The width dialog: answers the chosen width or nothing on Cancel. Tests replace the modal dialog.
    void SetWidthDialog(std::function<std::optional<int>(int)> dialog) { m_widthDialog = std::move(dialog); }

    // The text of a command: its tool tip (the part of the string table's text after the line break) or the
    // built-in one.
    static QString ToolTipText(int nCommand);
    // Puts the bar's built-in English texts into the string table (once), under their command numbers; texts
    // already there are kept.
    static void RegisterTexts();
    // The name of a command's picture in the programs' picture set; empty for commands without one.
    static QString PictureName(int nCommand);

signals:
    // The pane should change its height by the difference (the frame resizes its floating frame).
    void paneResizeRequested(int nHeightDifference);
    // The pane's smallest and largest size for the bars laid out in one row.
    void paneLimitsChanged(const QSize& minimum, const QSize& maximum);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // Esc in the bar returns the view to select mode; Enter does nothing.
    bool eventFilter(QObject* pWatched, QEvent* e) override;

private:
    QWidget* MakeBar(const int* pCommands, int nCount);
    QToolButton* MakeButton(QWidget* pBar, int nCommand);
    void MakeDropDown(QToolButton* pButton, int nCommand, bool bToolsBar);
    void Send(int nCommand);
    void WatchKeys(QWidget* pWidget);

    COptions& m_options;
    IDrawToolsTarget* m_pTarget;
    QWidget* m_pToolsBar = nullptr;
    QWidget* m_pCommandsBar = nullptr;
    CFOLineWidthWnd* m_pWidthPicker = nullptr; // owned by its drop-down
    CFOLineTypeWnd* m_pTypePicker = nullptr;
    QMenu* m_pWidthDropDown = nullptr;
    QMenu* m_pTypeDropDown = nullptr;
    std::function<std::optional<int>(int)> m_widthDialog;
    QTimer* m_pIdleUpdate = nullptr;
    platform::COLORREF m_crShown = 0xFFFFFFFFu; // the colour the pen colour's picture shows
    int32_t m_bBarsMade = 0;
};
