// The text-bullet dialog of the canvas's bullet command: the bullet type of a text's lines (none and the seven marks
// the text shape draws) and the bullet colour. It opens with the first selected shape's values; OK confirms them.
#pragma once

#include "platform/GdiObjects.h"
#include "platform/Geometry.h"

#include <QDialog>

class QComboBox;
class QPushButton;

class CFOBulletDialog : public QDialog {
    Q_OBJECT

public:
    // The bullet types offered: 0 (none) to LastType.
    static constexpr int LastType = 7;

    CFOBulletDialog(int nType, platform::COLORREF crColor, QWidget* pParent = nullptr);

    int GetBulletType() const;
    platform::COLORREF GetBulletColor() const { return m_crColor; }
    // For the tests and the colour picker's answer: the colour shown and returned.
    void SetBulletColor(platform::COLORREF crColor);
    void SetBulletType(int nType);

private:
    void ChooseColor();

    QComboBox* m_pType = nullptr;
    QPushButton* m_pColor = nullptr;
    platform::COLORREF m_crColor = 0;
};
