// The "Drawing" page of the preference sheet: digital ink (the box says "not use", so it shows the option inverted),
// hiding the drawing cursor, and drawing over a shape without dragging it. The values are taken from the options when
// the page is made and written back on Apply.
#pragma once

#include "controller/CPreferencePage.h"

class QCheckBox;

class CPgeOptDrawing : public CPreferencePage {
    Q_OBJECT
public:
    static constexpr unsigned TemplateId = 369;
    enum : int { IdNoInkCheck = 1213, IdDrawOverCheck = 1411, IdHideCursorCheck = 1441 };

    explicit CPgeOptDrawing(COptions& options, QWidget* parent = nullptr);

    bool OnApply() override;

    QCheckBox* NoInkCheck() const { return m_pNoInk; }
    QCheckBox* HideCursorCheck() const { return m_pHideCursor; }
    QCheckBox* DrawOverCheck() const { return m_pDrawOver; }

protected:
    bool OnInitDialog() override;

private:
    int m_bHideCursor;
    int m_bDrawOver;
    int m_bNoInk;
    QCheckBox* m_pNoInk;
    QCheckBox* m_pHideCursor;
    QCheckBox* m_pDrawOver;
};
