// The viewer's application core: the one process-wide object that holds the viewer's options record, its folders,
// the tablet flag and the numbered-marker counters, and the daily log (through its bases). Created on the first
// GetInstance call and destroyed at process exit. User-interface thread only.
//
// The viewer only reads the options file; the controller writes it. SaveOptions therefore never writes here: the
// viewer changes its options in memory (pointer settings, drawing tools) and keeps the file as the controller left
// it.
#pragma once

#include "shared/CProgramCore.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <mutex>

namespace platform {
class DeviceContext;
class StylusDevices;
struct Rect;
} // namespace platform

class CCoreAssist : public CProgramCore {
public:
    // The largest number a numbered marker shows before it starts again at 1, and the letters it runs through.
    static constexpr int MaxMarkerNumber = 99;
    static constexpr int MarkerLetterCount = 26;

    static CCoreAssist& GetInstance();
    ~CCoreAssist() override;

    // Never writes the options file (see the top of this file); TRUE.
    bool SaveOptions(bool bSave) override;

    // Whether this is a tablet computer (one with a stylus input device), read once by bInitialize.
    bool IsTablet() const { return m_bTablet; }

    // The label of the next numbered marker, by the marker style of the options: styles 0 and 2 number 1..99 and
    // then 1 again, styles 1 and 3 (and any other value) letter A..Z and then A again, each from its own counter.
    // With bAdvance the counter of the style moves on; without it neither counter changes (a preview).
    QString NextMarkerText(bool bAdvance);
    // Both counters back to the start: the next labels are 1 and A.
    void ResetMarkerCounters();
    int GetNumberCounter() const { return m_nNumberCounter; }
    int GetLetterCounter() const { return m_nLetterCounter; }

    // The font height (negative, logical units) of a label that fills the rectangle: two thirds of its height
    // (truncated) taken as points and converted with the context's vertical pixels per inch, rounded as the
    // platform's MulDiv rounds. A null context counts as the screen (96 pixels per inch).
    static int GetMarkerFontHeight(platform::DeviceContext* pDC, const platform::Rect& rect);

    // The shortcut-keys balloon of a notice (CCoreAssistShortcuts.cpp) at a screen point: a balloon still open is
    // closed first, so there is one at a time; it stays until the user closes it (nTimeoutMs 0). Nothing for a
    // notice without text.
    void ShowShortcutKeys(int nNotice, const QPoint& point, bool bFlag, QWidget* pParent, int nTimeoutMs);
    // The title and text of a notice's balloon, from the language file with the built-in English as default; false
    // and both empty for a notice other than 1.
    static bool BuildShortcutKeysText(int nNotice, QString& strTitle, QString& strText);
    // The open balloon, or null.
    QWidget* GetShortcutBalloon() const { return m_pBalloon.data(); }

protected:
    CCoreAssist(); // tests derive from the core to get a fresh one
    void InitializeProgram() override;
    // Where the tablet flag comes from; null (the default) asks the X display's input devices. For tests.
    void SetStylusDevices(std::unique_ptr<platform::StylusDevices> devices);

private:
    std::unique_ptr<platform::StylusDevices> m_pStylusDevices;
    bool m_bTablet = false;
    // The state of the numbered markers: how many numbers and letters were given out since the last start again.
    int m_nNumberCounter = 0;
    int m_nLetterCounter = 0;
    // Taken only around replacing the balloon.
    std::mutex m_balloonLock;
    QPointer<QWidget> m_pBalloon;
};
