/*
 * Builds the "Cursor" preference page: a picture control that opens a pop-up grid of pointer
 * pictures, two size rows that each pair a slider with a digits-only edit, a highlight shape combo
 * and a colour swatch. OnInitDialog fills the grid from the folder, picks the starting path and
 * loads the option values into the page's own members. Each control's handler then updates those
 * members and calls SetModified. The m_bFilling flag marks updates made by the code itself so the
 * slider handlers ignore them, and only OnApply writes the members back into the options.
 */
#include "controller/CDlgPointer.h"

#include "controller/CPictureCtrl.h"
#include "platform/Folders.h"
#include "shared/COptions.h"
#include "text/StringTable.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The validator accepts only digits, including the empty string, so a size can never be typed as
// negative; ReadNumber still decides whether the text counts as a number.
QLineEdit* NumberEdit(QWidget* parent, int id) {
    auto* edit = WithControlId(new QLineEdit(parent), id);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaximumWidth(48);
    return edit;
}

} // namespace

CDlgPointer::CDlgPointer(COptions& options, const QString& pointerFolder, QWidget* parent)
    : CPreferencePage(options, TemplateId, QStringLiteral("Cursor"), parent), m_popup(this),
      m_strFolder(pointerFolder.isEmpty() ? DefaultPointerFolder() : pointerFolder) {
    m_popup.hide(); // a window of its own once created, never a child shown with the page
    m_pPicture = WithControlId(new CPictureCtrl(this), IdPicture);
    m_pPicture->setFixedSize(CellSize, CellSize);
    m_pPicture->setToolTip(QStringLiteral("Click to choose another graphics."));
    m_pPicture->setAccessibleName(QStringLiteral("Graphics"));
    m_pShape = WithControlId(new QComboBox(this), IdShapeCombo);
    m_pPointerSlider = WithControlId(new QSlider(Qt::Horizontal, this), IdPointerSlider);
    m_pHighlightSlider = WithControlId(new QSlider(Qt::Horizontal, this), IdHighlightSlider);
    m_pSwatch = WithControlId(new CPictureCtrl(this), IdHighlightSwatch);
    m_pSwatch->setFixedSize(48, 20);
    m_pSwatch->setAccessibleName(QStringLiteral("Color"));
    m_pPointerEdit = NumberEdit(this, IdPointerEdit);
    m_pHighlightEdit = NumberEdit(this, IdHighlightEdit);

    auto sizeRow = [this](QSlider* slider, QLineEdit* edit, int unitId) {
        auto* row = new QHBoxLayout;
        row->addWidget(slider, 1);
        row->addWidget(edit);
        row->addWidget(WithControlId(new QLabel(QStringLiteral("pixels"), this), unitId));
        return row;
    };
    auto* pointer = new QFormLayout;
    pointer->addRow(WithControlId(new QLabel(QStringLiteral("Graphics:"), this), 1291), m_pPicture);
    pointer->addRow(WithControlId(new QLabel(QStringLiteral("Size:"), this), 1299),
                    sizeRow(m_pPointerSlider, m_pPointerEdit, 1302));
    auto* highlight = new QFormLayout;
    highlight->addRow(WithControlId(new QLabel(QStringLiteral("Shape:"), this), 1343), m_pShape);
    highlight->addRow(WithControlId(new QLabel(QStringLiteral("Size:"), this), 1280),
                      sizeRow(m_pHighlightSlider, m_pHighlightEdit, 1289));
    highlight->addRow(WithControlId(new QLabel(QStringLiteral("Color:"), this), 1293), m_pSwatch);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pointer);
    layout->addLayout(highlight);
    layout->addStretch(1);

    connect(m_pPicture, &CPictureCtrl::clicked, this, &CDlgPointer::ShowPopup);
    connect(m_pSwatch, &CPictureCtrl::clicked, this, &CDlgPointer::OnSwatchClicked);
    connect(&m_popup, &CImageTypeWnd::chosen, this, &CDlgPointer::OnPictureChosen);
    connect(m_pPointerEdit, &QLineEdit::textEdited, this, &CDlgPointer::OnPointerEditChanged);
    connect(m_pHighlightEdit, &QLineEdit::textEdited, this, &CDlgPointer::OnHighlightEditChanged);
    for (QSlider* slider : {m_pPointerSlider, m_pHighlightSlider}) {
        connect(slider, &QSlider::sliderReleased, this, [this, slider] { OnSliderReleased(slider); });
        // Keyboard steps and clicks on the slider's track change the value without a drag, so they
        // are taken at once; during a drag the value is taken on release. Values set while
        // m_bFilling is true, or before OnInitDialog finishes, are ignored.
        connect(slider, &QSlider::valueChanged, this, [this, slider] {
            if (!m_bFilling && m_bInitialized && !slider->isSliderDown())
                OnSliderReleased(slider);
        });
    }
    connect(m_pShape, &QComboBox::activated, this, [this] { SetModified(); });
}

// The resource folder is joined directly with "pointer"; no separator is added here.
QString CDlgPointer::DefaultPointerFolder() {
    return platform::ResourceFolder() + QStringLiteral("pointer");
}

QString CDlgPointer::GetHighlightShapeName(int shape) {
    switch (shape) {
    case 0:
        return GetText(QStringLiteral("2007"), QStringLiteral("Circle"));
    case 1:
        return GetText(QStringLiteral("2008"), QStringLiteral("Ellipse"));
    case 2:
        return GetText(QStringLiteral("2009"), QStringLiteral("Square"));
    case 3:
        return GetText(QStringLiteral("2010"), QStringLiteral("Rectangle"));
    default:
        return {};
    }
}

bool CDlgPointer::OnInitDialog() {
    CPreferencePage::OnInitDialog();
    CImageTypeControl& grid = m_popup.Control();
    grid.bInit(CellSize, CellSize, m_strFolder, true);
    m_popup.Create(grid.GetBounds(), this, NotifyId, 0);
    m_popup.setWindowTitle(m_pPicture->accessibleName());
    m_popup.setAccessibleName(m_pPicture->accessibleName());
    // The page's own path starts as the stored one; a stored path the grid does not hold becomes the first picture
    // here only, and a match in other letter case becomes the file's exact path.
    m_strPath = m_options.m_strPointerFile;
    grid.SelectByPath(m_strPath);
    if (grid.GetCount() > 0)
        m_strPath = grid.GetSelectedPath();
    // Items are added in shape order, so an item's index equals its shape number, which OnApply
    // relies on when it stores currentIndex.
    for (int shape = 0; shape < 4; ++shape)
        m_pShape->addItem(GetHighlightShapeName(shape), shape);
    LoadValues();
    m_bInitialized = true;
    return true;
}

void CDlgPointer::LoadValues() {
    // A stored type outside 0..3 finds no item and leaves the combo with no selection; OnApply
    // then keeps the stored type.
    m_pShape->setCurrentIndex(m_pShape->findData(int(m_options.m_nHighlightType)));
    // Falls back to the grid's selection when OnInitDialog left no path.
    if (m_strPath.isEmpty())
        m_strPath = m_popup.Control().GetSelectedPath();
    m_pPicture->SetPicture(m_strPath);
    m_nPointerSize = m_options.m_nPointerSize;
    m_nHighlightSize = m_options.m_nHighlightSize;
    m_crHighlight = m_options.m_crHighlight;
    // setRange can move the current value into the new range and emit valueChanged; the flag keeps
    // the slider handler from treating that as a user change.
    m_bFilling = true;
    m_pHighlightSlider->setRange(MinHighlightSize, MaxHighlightSize);
    m_pPointerSlider->setRange(MinPointerSize, MaxPointerSize);
    m_bFilling = false;
    m_pSwatch->SetColor(m_crHighlight);
    FillControls();
}

// Copies both sizes into the sliders and edits while m_bFilling is set. A slider clamps a value
// outside its range, but the edit shows the value as it is: a highlight size of 300 shows 300
// beside a slider at 128.
void CDlgPointer::FillControls() {
    m_bFilling = true;
    m_pPointerSlider->setValue(m_nPointerSize);
    m_pHighlightSlider->setValue(m_nHighlightSize);
    m_pPointerEdit->setText(QString::number(m_nPointerSize));
    m_pHighlightEdit->setText(QString::number(m_nHighlightSize));
    m_bFilling = false;
}

void CDlgPointer::ShowPopup() {
    if (m_popup.Control().GetCount() == 0)
        return;
    // The picture in use is the one marked, whatever was selected when the pop-up last closed.
    m_popup.Control().SelectByPath(m_strPath);
    // Opens at the picture's lower-left corner in screen coordinates, so the grid appears just
    // below the picture.
    m_popup.Popup(m_pPicture->mapToGlobal(QPoint(0, m_pPicture->height())));
}

void CDlgPointer::OnPictureChosen(int, int) {
    const QString path = m_popup.Control().GetSelectedPath();
    // A choice with no path, or whose file no longer exists, is ignored and the current picture
    // stays.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    m_strPath = path;
    m_pPicture->SetPicture(path);
    SetModified();
}

void CDlgPointer::OnPointerEditChanged() {
    if (!m_bInitialized)
        return;
    int size = 0;
    if (!ReadNumber(m_pPointerEdit->text(), size))
        return;
    // Example: typing 200 stores 128 and moves the slider to 128, while the edit keeps showing 200
    // until a slider is used again; typing 5 stores 32.
    m_nPointerSize = std::clamp(size, MinPointerSize, MaxPointerSize);
    m_bFilling = true;
    m_pPointerSlider->setValue(m_nPointerSize);
    m_bFilling = false;
    SetModified();
    m_pPointerEdit->setFocus();
}

void CDlgPointer::OnHighlightEditChanged() {
    if (!m_bInitialized)
        return;
    int size = 0;
    if (!ReadNumber(m_pHighlightEdit->text(), size))
        return;
    // Unlike the pointer size, the typed value is kept unclamped: a typed 300 stays 300.
    m_nHighlightSize = size;
    m_bFilling = true;
    m_pHighlightSlider->setValue(size); // the slider shows the nearest position in its range
    m_bFilling = false;
    SetModified();
    m_pHighlightEdit->setFocus();
}

void CDlgPointer::OnSliderReleased(QSlider* slider) {
    if (slider == m_pPointerSlider)
        m_nPointerSize = slider->value();
    else
        m_nHighlightSize = slider->value();
    // Rewrites both edits from the sizes, so an edit still showing an out-of-range number typed
    // earlier now shows the slider's value.
    FillControls();
    SetModified();
}

void CDlgPointer::OnSwatchClicked() {
    // When ChooseColor returns false, the colour and the modified state stay unchanged.
    if (!m_pSwatch->ChooseColor())
        return;
    m_crHighlight = m_pSwatch->GetColor();
    SetModified();
}

bool CDlgPointer::OnApply() {
    // The edits are read again so the stored sizes follow their text even where it was clamped for
    // the slider; text that is not a number leaves the page value as it is.
    int size = 0;
    if (ReadNumber(m_pPointerEdit->text(), size))
        m_nPointerSize = size;
    if (ReadNumber(m_pHighlightEdit->text(), size))
        m_nHighlightSize = size;
    m_options.m_strPointerFile = m_strPath;
    if (m_pShape->currentIndex() >= 0)
        m_options.m_nHighlightType = m_pShape->currentIndex();
    m_options.m_nHighlightSize = m_nHighlightSize;
    m_options.m_crHighlight = m_crHighlight;
    // Only the pointer size is clamped on the way out: a typed 200 reaches the options as 128,
    // while the highlight size is stored as held.
    m_options.m_nPointerSize = std::clamp(m_nPointerSize, MinPointerSize, MaxPointerSize);
    return CPreferencePage::OnApply();
}

void CDlgPointer::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept(); // the sheet would close
        return;
    }
    CPreferencePage::keyPressEvent(event);
}

void CDlgPointer::closeEvent(QCloseEvent* event) {
    // The pop-up is a window of its own, so it is closed here rather than along with the page.
    m_popup.close();
    CPreferencePage::closeEvent(event);
}
