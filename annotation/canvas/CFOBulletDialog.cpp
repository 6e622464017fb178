/*
 * Lets the user pick a bullet type from a fixed list and a bullet colour, starting from the values
 * given to the constructor. The type is the combo box index itself, so reading the type returns
 * the current index and setting it clamps the value into 0..LastType. The colour is kept in
 * m_crColor and shown as a 16-pixel swatch on the colour button. That button opens a colour
 * picker, and the picker's answer returns through SetBulletColor.
 */
#include "annotation/canvas/CFOBulletDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

CFOBulletDialog::CFOBulletDialog(int nType, platform::COLORREF crColor, QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(tr("Text Bullet"));
    m_pType = new QComboBox(this);
    m_pType->setAccessibleName(tr("Bullet type"));
    // The order of these names is the type numbering: index 0 is none, and the eight entries cover
    // types 0 to LastType, so every clamped type has an item.
    const QString names[] = {tr("None"),           tr("Disc"),       tr("Square"),     tr("Diamond"),
                             tr("Square outline"), tr("Arrow head"), tr("Small disc"), tr("Four diamonds")};
    for (const QString& name : names)
        m_pType->addItem(name);
    m_pColor = new QPushButton(tr("Colour..."), this);
    m_pColor->setAccessibleName(tr("Bullet colour"));
    m_pColor->setToolTip(tr("Bullet colour"));
    connect(m_pColor, &QPushButton::clicked, this, &CFOBulletDialog::ChooseColor);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Bullet type:"), m_pType);
    form->addRow(tr("Bullet colour:"), m_pColor);
    form->addRow(buttons);

    // Called after the items exist, so the index is found. An out-of-range type such as 12 becomes
    // 7, and -1 becomes 0.
    SetBulletType(nType);
    SetBulletColor(crColor);
}

int CFOBulletDialog::GetBulletType() const {
    return m_pType->currentIndex();
}

void CFOBulletDialog::SetBulletType(int nType) {
    m_pType->setCurrentIndex(std::clamp(nType, 0, LastType));
}

void CFOBulletDialog::SetBulletColor(platform::COLORREF crColor) {
    m_crColor = crColor;
    QPixmap swatch(16, 16);
    swatch.fill(platform::ToQColor(crColor));
    m_pColor->setIcon(QIcon(swatch));
}

void CFOBulletDialog::ChooseColor() {
    const QColor chosen = QColorDialog::getColor(platform::ToQColor(m_crColor), this, tr("Bullet colour"));
    if (chosen.isValid())
        SetBulletColor(platform::COLORREF(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
}
