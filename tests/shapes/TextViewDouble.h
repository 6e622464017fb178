// A stand-in for the drawing view in the text-shape tests: a plain QWidget as the view's window, a zoom factor, a
// painting that maps logical units to the window as the view does, a recording in-place editor (RecordingTextEditor;
// the canvas tests open the real one), and the view's end of a text edit (a changed text is stored, the box fitted,
// the edit ended, the view's reference dropped).
#pragma once

#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/CFOViewServices.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/DeviceContext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cmath>
#include <memory>
#include <vector>

// Holds what the shape gives its editor; the text typed is what SetWindowText last set.
class RecordingTextEditor : public FOTextEditor {
public:
    void SetEditStyle(int nStyle) override { style = nStyle; }
    int GetEditStyle() const override { return style; }
    void SetWindowText(const QString& value) override { text = value; }
    QString GetWindowText() const override { return text; }
    void SetStartText(const QString& value) override { text = startText = value; }
    void SetSel(int nStart, int nEnd) override { selStart = nStart, selEnd = nEnd; }
    void GetSel(int& nStart, int& nEnd) const override { nStart = selStart, nEnd = selEnd; }
    void SetLook(const FOTextEditorLook& value) override { look = value; }
    platform::Rect GetEditorRect() const override { return rect; }
    void MoveEditor(const platform::Rect& value, const platform::Rect& textValue) override {
        rect = value;
        textRect = textValue;
    }
    void SetHandlers(std::function<void()> changed, std::function<void()> end) override {
        textChanged = std::move(changed);
        endEdit = std::move(end);
    }

    int style = 0;
    QString text;
    QString startText;
    int selStart = 0;
    int selEnd = 0;
    FOTextEditorLook look;
    platform::Rect rect;
    platform::Rect textRect;
    std::function<void()> textChanged;
    std::function<void()> endEdit;
};

class TextViewDouble : public CFOViewServices {
public:
    explicit TextViewDouble(double zoom = 1.0) : m_zoom(zoom), m_window(std::make_unique<QWidget>()) {
        m_window->resize(800, 600);
        m_window->show();
    }

    // The window editors open in; none: the view cannot open one.
    virtual QWidget* GetViewWindow() const { return m_window.get(); }
    void InvalidateView(bool) override { ++invalidations; }
    void InvalidateLogicalRect(const platform::Rect&, bool) override { ++invalidations; }
    double GetZoomScale() const override { return m_zoom; }
    void ShowShapeCursor(const QCursor&) override {}
    void ShowMessage(const QString& text) override { messages.push_back(text); }

    FOTextEditor* OpenTextEditor(CFODrawShape*, const platform::Rect& rect, const FOTextEditorLook& look) override {
        if (!GetViewWindow())
            return nullptr;
        m_recorder = std::make_unique<RecordingTextEditor>();
        m_recorder->rect = rect;
        m_recorder->look = look;
        return m_recorder.get();
    }
    void CloseTextEditor(FOTextEditor* pEditor) override {
        if (pEditor == m_recorder.get())
            m_recorder.reset();
    }

    // The view's end of an edit: nothing when none is open.
    void EndTextEdit() override {
        ++endCalls;
        CFOStaticShape* shape = m_edit;
        if (!shape)
            return;
        m_edit = nullptr;
        const QString text = shape->GetEditor() ? shape->GetEditor()->GetWindowText() : shape->GetCaption();
        if (text != shape->GetCaption()) {
            committed.push_back(text);
            shape->SetPropValue(FOProp::Caption, FOStringValue(text));
        }
        QImage image(8, 8, QImage::Format_RGB32);
        platform::DeviceContext dc(&image);
        Prepare(dc);
        shape->AutoSize(&dc);
        shape->EndEdit();
        shape->Release();
    }

    // Opens the editor as the view's double-click does: the view holds a reference while editing.
    bool BeginEdit(CFOStaticShape* shape) {
        shape->AddRef();
        m_edit = shape;
        if (shape->StartEdit(this))
            return true;
        m_edit = nullptr;
        shape->Release();
        return false;
    }

    // The view's mapping: logical units scaled by the zoom into window pixels.
    void Prepare(platform::DeviceContext& dc) const {
        dc.SetMapMode(platform::MM_ANISOTROPIC);
        dc.SetWindowExt(100, 100);
        const int extent = static_cast<int>(std::lround(100 * m_zoom));
        dc.SetViewportExt(extent, extent);
    }

    // Paints the shape into a window-sized picture (which places an open editor).
    QImage Paint(CFOStaticShape* shape) const {
        QImage image(m_window->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        platform::DeviceContext dc(&image);
        Prepare(dc);
        shape->OnDraw(&dc);
        return image;
    }

    // Runs what was posted: queued notifications, then the deletions they caused.
    static void Settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CFOStaticShape* Editing() const { return m_edit; }

    int invalidations = 0;
    int endCalls = 0;
    std::vector<QString> committed;
    std::vector<QString> messages;

private:
    double m_zoom;
    std::unique_ptr<QWidget> m_window;
    CFOStaticShape* m_edit = nullptr;
    std::unique_ptr<RecordingTextEditor> m_recorder;
};
