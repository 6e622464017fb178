// The "Cursor" page of the preference sheet: the pointer picture (chosen in a pop-up grid of the PNG files of the
// pointer folder) and its size (32..128), and the highlight's shape, size and colour.
//
// Everything is edited in the page's own values and reaches the options only on Apply: a stored picture that is not
// in the grid (or none) is shown as the grid's first picture, but the options keep their path until Apply, so Cancel
// leaves them as they were. A stored path that names a grid file in other letter case selects that file, and Apply
// stores the file's own path (the viewer opens the pointer by its exact name).
//
// The highlight size edit moves its slider (20..128) but is stored as typed; the viewer bounds it when drawing.
// Esc and Enter do nothing on this page (they would close the sheet). UI thread only.
#pragma once

#include "controller/CImageTypeWnd.h"
#include "controller/CPreferencePage.h"
#include "platform/Geometry.h"

class CPictureCtrl;
class QComboBox;
class QLineEdit;
class QSlider;

class CDlgPointer : public CPreferencePage {
    Q_OBJECT
public:
    static constexpr unsigned TemplateId = 321;
    static constexpr int HelpContextId = 4008;
    static constexpr int CellSize = 48;
    static constexpr int NotifyId = 2;
    static constexpr int MinPointerSize = 32;
    static constexpr int MaxPointerSize = 128;
    static constexpr int MinHighlightSize = 20;
    static constexpr int MaxHighlightSize = 128;
    enum : int {
        IdHighlightSlider = 1281,
        IdHighlightEdit = 1288,
        IdPicture = 1292,
        IdHighlightSwatch = 1294,
        IdPointerSlider = 1300,
        IdPointerEdit = 1301,
        IdShapeCombo = 1344,
    };

    // pointerFolder: the folder of the pointer pictures; empty for the "pointer" folder of the resource folder.
    explicit CDlgPointer(COptions& options, const QString& pointerFolder = QString(), QWidget* parent = nullptr);

    bool OnApply() override;

    // "Circle", "Ellipse", "Square", "Rectangle" for 0..3 (language texts 2007-2010); empty otherwise.
    static QString GetHighlightShapeName(int shape);
    static QString DefaultPointerFolder();

    const QString& GetPicturePath() const { return m_strPath; }
    CPopupImageTypeWnd& Popup() { return m_popup; }
    CPictureCtrl* PictureControl() const { return m_pPicture; }
    QLineEdit* PointerSizeEdit() const { return m_pPointerEdit; }
    QSlider* PointerSizeSlider() const { return m_pPointerSlider; }
    QLineEdit* HighlightSizeEdit() const { return m_pHighlightEdit; }
    QSlider* HighlightSizeSlider() const { return m_pHighlightSlider; }
    QComboBox* ShapeCombo() const { return m_pShape; }

    // Shows the pop-up below the picture control.
    void ShowPopup();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    int HelpContext() const override { return HelpContextId; }

private:
    void LoadValues();
    void FillControls();
    void OnPictureChosen(int id, int notifyId);
    void OnPointerEditChanged();
    void OnHighlightEditChanged();
    void OnSliderReleased(QSlider* slider);
    void OnSwatchClicked();

    CPopupImageTypeWnd m_popup;
    CPictureCtrl* m_pPicture;
    QComboBox* m_pShape;
    QSlider* m_pPointerSlider;
    QSlider* m_pHighlightSlider;
    CPictureCtrl* m_pSwatch;
    QLineEdit* m_pPointerEdit;
    QLineEdit* m_pHighlightEdit;
    int m_nPointerSize = 64;
    int m_nHighlightSize = 96;
    platform::COLORREF m_crHighlight = 0xFF;
    QString m_strPath;
    QString m_strFolder;
    bool m_bInitialized = false;
    bool m_bFilling = false;
};
