// The colour-or-picture swatch of the preference pages: it shows either a plain colour or a picture stretched over
// its whole area, and reports clicks (the pages open the colour dialog or the picture grid on a click). It takes the
// keyboard focus like a button: Space or Enter is a click.
//
// The picture is read from the file when it is set, with the image type its extension names; a file that cannot be
// read leaves the swatch showing the parent's background only. UI thread only.
#pragma once

#include "platform/Geometry.h"

#include <QImage>
#include <QString>
#include <QWidget>

class CPictureCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CPictureCtrl(QWidget* parent = nullptr);

    // Shows the colour; picture mode off; repaints at once.
    void SetColor(platform::COLORREF color);
    // Shows the picture of the file; picture mode on, the previous picture dropped; repaints at once.
    void SetPicture(const QString& path);

    platform::COLORREF GetColor() const { return m_crColor; }
    const QString& GetPicturePath() const { return m_strPath; }
    bool IsPictureMode() const { return m_bPictureMode; }
    const QImage& GetPicture() const { return m_picture; }

    // Opens the colour dialog (starting at black); a colour chosen is shown. True when one was chosen.
    bool ChooseColor();

    // The text after the last '.', empty when there is none.
    static QString GetFileExtension(const QString& path);
    // The file read with the image type its extension names (no guessing from the contents); null when it cannot be.
    static QImage LoadPicture(const QString& path);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    platform::COLORREF m_crColor = 0xFFFFFF;
    QString m_strPath;
    QImage m_picture;
    bool m_bPictureMode = false;
};
