/*
 * Edits the presenting options: two hot keys captured from key presses in line edits, the view
 * background colour, a frame rate shown in a slider and an edit kept in step, and two capture
 * switches. OnInitDialog copies the options into members, and FillControls writes the members into
 * the controls under the m_bFilling guard. User edits update the members and mark the page
 * modified. OnApply reads the controls once more and writes the members back, registering again
 * only the hot keys whose changed flag is set.
 */
#include "controller/CPgeOptHotKey.h"

#include "controller/CCoreAssist.h"
#include "controller/CPictureCtrl.h"
#include "platform/VirtualKeys.h"
#include "shared/COptions.h"

#include <QCheckBox>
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

// Keeps a rate within COptions' bounds; with the 4..50 range, 0 becomes 4 and 80 becomes 50.
int ClampFrameRate(int fps) {
    return std::clamp(fps, int(COptions::MinFramesPerSecond), int(COptions::MaxFramesPerSecond));
}

} // namespace

CPgeOptHotKey::CPgeOptHotKey(COptions& options, QWidget* parent)
    : CPreferencePage(options, TemplateId, QStringLiteral("Presenting"), parent) {
    // Unlike the other values, this is taken at construction; OnInitDialog does not read it again.
    m_bIncludeChildWindows = options.m_bIncludeChildWindows != 0;

    m_pStartPause = WithControlId(new QLineEdit(this), IdStartPauseEdit);
    m_pStop = WithControlId(new QLineEdit(this), IdStopEdit);
    m_pSwatch = WithControlId(new CPictureCtrl(this), IdBackgroundSwatch);
    m_pSwatch->setFixedSize(48, 20);
    m_pSwatch->setAccessibleName(QStringLiteral("Background of the view window"));
    m_pSlider = WithControlId(new QSlider(Qt::Horizontal, this), IdFrameSlider);
    m_pFrameEdit = WithControlId(new QLineEdit(this), IdFrameEdit);
    // Only digits can be typed, so a sign never reaches ReadNumber. An empty text fails ReadNumber
    // and leaves the rate as it was.
    m_pFrameEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    m_pFrameEdit->setMaximumWidth(48);
    m_pLayered = WithControlId(
        new QCheckBox(QStringLiteral("Includes any layered windows (translucent windows)"), this), IdLayeredCheck);
    m_pChildWindows =
        WithControlId(new QCheckBox(QStringLiteral("Include all child window while presenting Application."), this),
                      IdChildWindowsCheck);
    // The filter sees every key before the edit does, so a key press replaces the whole
    // combination instead of inserting text.
    for (QLineEdit* edit : {m_pStartPause, m_pStop})
        edit->installEventFilter(this);

    auto* form = new QFormLayout;
    form->addRow(WithControlId(new QLabel(QStringLiteral("Start/Pause Presenting:"), this), 1000), m_pStartPause);
    form->addRow(WithControlId(new QLabel(QStringLiteral("Stop Presenting:"), this), 1002), m_pStop);
    form->addRow(WithControlId(new QLabel(QStringLiteral("Background of the view window:"), this), 1010), m_pSwatch);
    auto* frames = new QHBoxLayout;
    frames->addWidget(m_pSlider, 1);
    frames->addWidget(m_pFrameEdit);
    frames->addWidget(WithControlId(new QLabel(QStringLiteral("frames/second"), this), 1015));
    form->addRow(WithControlId(new QLabel(QStringLiteral("Smoother Viewing:"), this), 1013), frames);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pLayered);
    layout->addWidget(m_pChildWindows);
    layout->addStretch(1);

    connect(m_pFrameEdit, &QLineEdit::textEdited, this, &CPgeOptHotKey::OnFrameEditChanged);
    connect(m_pSlider, &QSlider::sliderReleased, this, &CPgeOptHotKey::OnSliderReleased);
    // A move by keyboard or by a click on the groove ends at once, like a drag let go.
    connect(m_pSlider, &QSlider::valueChanged, this, [this] {
        // m_bFilling keeps the programmatic setValue calls from reaching this. isSliderDown skips
        // the steps of a drag, which sliderReleased handles once at its end.
        if (!m_bFilling && !m_pSlider->isSliderDown())
            OnSliderReleased();
    });
    connect(m_pSwatch, &CPictureCtrl::clicked, this, &CPgeOptHotKey::OnBackgroundClicked);
    for (QCheckBox* box : {m_pLayered})
        connect(box, &QCheckBox::clicked, this, [this] { SetModified(); });
}

bool CPgeOptHotKey::OnInitDialog() {
    CPreferencePage::OnInitDialog();
    CCoreAssist::MakeWindowLayered(window());
    m_hkStartPause = m_options.m_hkStartPause;
    m_hkStop = m_options.m_hkStop;
    // The display texts (and a conflict) are the options' records', which hold the registration.
    m_pStartPause->setText(m_options.m_hkStartPause.GetDisplayText());
    m_pStop->setText(m_options.m_hkStop.GetDisplayText());
    // A stored rate outside the bounds is clamped here, so the slider and edit never start out of
    // range.
    m_nFrameRate = ClampFrameRate(m_options.m_nFramesPerSecond);
    m_crBackground = m_options.m_crViewBackground;
    // setRange can move the value and emit valueChanged; the flag keeps the slider handler from
    // taking that as a user move.
    m_bFilling = true;
    m_pSlider->setRange(COptions::MinFramesPerSecond, COptions::MaxFramesPerSecond);
    m_bFilling = false;
    m_pSwatch->SetColor(m_crBackground);
    m_bCaptureLayered = m_options.m_bCaptureLayered != 0;
    FillControls();
    return true;
}

void CPgeOptHotKey::FillControls() {
    // With the flag set, the slider handler does nothing. setText does not emit textEdited, so
    // filling marks nothing modified.
    m_bFilling = true;
    m_pSlider->setValue(m_nFrameRate);
    m_pFrameEdit->setText(QString::number(m_nFrameRate));
    m_pLayered->setChecked(m_bCaptureLayered);
    m_pChildWindows->setChecked(m_bIncludeChildWindows);
    m_bFilling = false;
}

bool CPgeOptHotKey::HotKeyFromKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers, CHotKey& hotKey) {
    // Lone modifiers return false, so pressing Ctrl before the letter does not record a
    // combination of Ctrl alone.
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return false;
    default:
        break;
    }
    const platform::VirtualKey key = platform::VirtualKeyFromQtKey(qtKey, modifiers);
    // Reset first, so fields that Set does not take start from their defaults and none carry over
    // from an earlier combination.
    hotKey.SetDefaults();
    hotKey.Set(modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier),
               modifiers.testFlag(Qt::AltModifier), 1, key.code, modifiers.testFlag(Qt::MetaModifier), 0);
    hotKey.Validate();
    return true;
}

bool CPgeOptHotKey::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_pStartPause || watched == m_pStop) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            // Every key is the edit's own: no shortcut or default button takes it first.
            keyEvent->accept();
            return true;
        }
        // Captured into a local first, so a lone modifier leaves the page's key and its edit
        // untouched.
        CHotKey captured;
        if (HotKeyFromKeyEvent(keyEvent->key(), keyEvent->modifiers(), captured)) {
            const bool startPause = watched == m_pStartPause;
            CHotKey& target = startPause ? m_hkStartPause : m_hkStop;
            target = captured;
            (startPause ? m_bStartPauseChanged : m_bStopChanged) = true;
            static_cast<QLineEdit*>(watched)->setText(target.GetDisplayText());
            SetModified();
        }
        // True also for ignored modifiers, so no key press ever reaches the edit and its text is
        // set only here.
        return true;
    }
    return CPreferencePage::eventFilter(watched, event);
}

void CPgeOptHotKey::OnFrameEditChanged() {
    // ReadNumber fails on an empty text, so clearing the edit keeps the rate. A number is clamped,
    // and the slider is moved under m_bFilling so its handler does not refill the edit over what
    // is being typed: 80 stays in the edit while the slider and rate sit at the maximum.
    int fps = 0;
    if (!ReadNumber(m_pFrameEdit->text(), fps))
        return;
    m_nFrameRate = ClampFrameRate(fps);
    m_bFilling = true;
    m_pSlider->setValue(m_nFrameRate);
    m_bFilling = false;
    m_pFrameEdit->setFocus();
    SetModified();
}

void CPgeOptHotKey::OnSliderReleased() {
    // The boxes are read too, because FillControls below rewrites them from the members; a box
    // state not yet read would otherwise be undone. FillControls also sets the edit to the
    // slider's value.
    m_nFrameRate = m_pSlider->value();
    m_bCaptureLayered = m_pLayered->isChecked();
    m_bIncludeChildWindows = m_pChildWindows->isChecked();
    SetModified();
    FillControls();
}

void CPgeOptHotKey::OnBackgroundClicked() {
    if (!m_pSwatch->ChooseColor())
        return;
    m_crBackground = m_pSwatch->GetColor();
    SetModified();
}

bool CPgeOptHotKey::OnApply() {
    // Starts from the current rate, so an edit text that does not parse keeps it.
    int fps = m_nFrameRate;
    if (ReadNumber(m_pFrameEdit->text(), fps))
        m_nFrameRate = ClampFrameRate(fps);
    m_bCaptureLayered = m_pLayered->isChecked();
    m_bIncludeChildWindows = m_pChildWindows->isChecked();

    // Works only on a key whose flag is set. It drops the old registration under id, stores the
    // page's combination, and registers it again only when enabled. An unchanged key keeps its
    // registration.
    auto apply = [](bool& changed, const CHotKey& page, CHotKey& stored, int id) {
        if (!changed)
            return;
        stored.Unregister(id);
        stored = page;
        if (stored.m_bEnabled)
            stored.Register(id);
        changed = false;
    };
    apply(m_bStartPauseChanged, m_hkStartPause, m_options.m_hkStartPause, COptions::HotKeyStartPause);
    apply(m_bStopChanged, m_hkStop, m_options.m_hkStop, COptions::HotKeyStop);
    // The edits show the keys as registered now, with a conflict when the system refused one.
    m_pStartPause->setText(m_options.m_hkStartPause.GetDisplayText());
    m_pStop->setText(m_options.m_hkStop.GetDisplayText());

    m_options.m_nFramesPerSecond = m_nFrameRate;
    m_options.m_crViewBackground = m_crBackground;
    m_options.m_bCaptureLayered = m_bCaptureLayered ? 1 : 0;
    m_options.m_bIncludeChildWindows = m_bIncludeChildWindows ? 1 : 0;
    return CPreferencePage::OnApply();
}
