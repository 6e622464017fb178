// The "Presenting" page of the preference sheet: the two global hot keys, the view background colour, the frame rate
// (slider and edit kept together, 4..50 frames a second), and the layered-window and child-window capture switches.
//
// A hot-key edit never receives the keys typed into it: every key (but a lone Shift, Ctrl, Alt or Windows key)
// becomes the new combination with the modifiers held at that moment; with no modifier, Backspace, Delete, Space and
// Escape clear the key (disabled, shown empty). Apply registers again only the keys that changed; a key that another
// program holds shows " (Conflict)" after its name from then on.
#pragma once

#include "controller/CPreferencePage.h"
#include "platform/Geometry.h"
#include "shared/CHotKey.h"

class CPictureCtrl;
class QCheckBox;
class QLineEdit;
class QSlider;

class CPgeOptHotKey : public CPreferencePage {
    Q_OBJECT
public:
    static constexpr unsigned TemplateId = 105;
    static constexpr int HelpContextId = 4011;
    enum : int {
        IdStartPauseEdit = 1001,
        IdStopEdit = 1003,
        IdBackgroundSwatch = 1011,
        IdFrameSlider = 1012,
        IdFrameEdit = 1016,
        IdLayeredCheck = 1017,
        IdChildWindowsCheck = 1412,
    };

    explicit CPgeOptHotKey(COptions& options, QWidget* parent = nullptr);

    bool OnApply() override;

    // The new combination for a key pressed in a hot-key edit; false for a lone modifier key (nothing changes).
    static bool HotKeyFromKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers, CHotKey& hotKey);

    const CHotKey& GetStartPauseKey() const { return m_hkStartPause; }
    const CHotKey& GetStopKey() const { return m_hkStop; }
    int GetFrameRate() const { return m_nFrameRate; }
    QLineEdit* StartPauseEdit() const { return m_pStartPause; }
    QLineEdit* StopEdit() const { return m_pStop; }
    QLineEdit* FrameEdit() const { return m_pFrameEdit; }
    QSlider* FrameSlider() const { return m_pSlider; }

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    int HelpContext() const override { return HelpContextId; }

private:
    void FillControls();
    void OnFrameEditChanged();
    void OnSliderReleased();
    void OnBackgroundClicked();

    CHotKey m_hkStartPause;
    CHotKey m_hkStop;
    bool m_bStartPauseChanged = false;
    bool m_bStopChanged = false;
    int m_nFrameRate = 15;
    platform::COLORREF m_crBackground = 0;
    bool m_bCaptureLayered = false;
    bool m_bIncludeChildWindows = true;

    QLineEdit* m_pStartPause = nullptr;
    QLineEdit* m_pStop = nullptr;
    CPictureCtrl* m_pSwatch = nullptr;
    QSlider* m_pSlider = nullptr;
    QLineEdit* m_pFrameEdit = nullptr;
    QCheckBox* m_pLayered = nullptr;
    QCheckBox* m_pChildWindows = nullptr;
    bool m_bFilling = false;
};
