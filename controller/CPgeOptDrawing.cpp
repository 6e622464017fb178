/*
 * Keeps three drawing options as 0/1 ints copied from COptions in the constructor. It shows them
 * in check boxes when the page is first initialised. On Apply it copies the boxes back into the
 * ints and then into the options. Digital ink is stored inverted, because its box asks to not use
 * the technology.
 */
#include "controller/CPgeOptDrawing.h"

#include "shared/COptions.h"

#include <QCheckBox>
#include <QVBoxLayout>

CPgeOptDrawing::CPgeOptDrawing(COptions& options, QWidget* parent)
    : CPreferencePage(options, TemplateId, QStringLiteral("Drawing"), parent),
      m_bHideCursor(options.m_bSmallToolCursor ? 1 : 0), m_bDrawOver(options.m_bDrawOverShapes ? 1 : 0),
      m_bNoInk(options.m_bDigitalInk ? 0 : 1) {
    m_pNoInk = new QCheckBox(QStringLiteral("&Not use the digital ink technology"), this);
    m_pHideCursor = new QCheckBox(QStringLiteral("Not show the drawing cursor"), this);
    m_pDrawOver = new QCheckBox(QStringLiteral("&Draw over the shape without drag it"), this);
    m_pNoInk->setProperty("ctrlId", int(IdNoInkCheck));
    m_pHideCursor->setProperty("ctrlId", int(IdHideCursorCheck));
    m_pDrawOver->setProperty("ctrlId", int(IdDrawOverCheck));
    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {m_pNoInk, m_pHideCursor, m_pDrawOver}) {
        layout->addWidget(box);
        // A click only marks the page modified, which lets the sheet enable Apply; the boxes
        // themselves are read only in OnApply.
        connect(box, &QCheckBox::clicked, this, [this] { SetModified(); });
    }
    layout->addStretch(1);
}

bool CPgeOptDrawing::OnInitDialog() {
    CPreferencePage::OnInitDialog();
    // Runs after the base has localised the texts. setChecked does not emit clicked, so filling
    // the boxes never marks the page modified.
    m_pNoInk->setChecked(m_bNoInk != 0);
    m_pHideCursor->setChecked(m_bHideCursor != 0);
    m_pDrawOver->setChecked(m_bDrawOver != 0);
    return true;
}

bool CPgeOptDrawing::OnApply() {
    m_bNoInk = m_pNoInk->isChecked() ? 1 : 0;
    m_bHideCursor = m_pHideCursor->isChecked() ? 1 : 0;
    m_bDrawOver = m_pDrawOver->isChecked() ? 1 : 0;
    m_options.m_bDrawOverShapes = m_bDrawOver;
    m_options.m_bDigitalInk = m_bNoInk ? 0 : 1;
    m_options.m_bSmallToolCursor = m_bHideCursor;
    return CPreferencePage::OnApply();
}
