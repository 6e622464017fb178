// The view double of the shapes' tests with the real in-place editor: OpenTextEditor makes a CFOTextEdit in the
// double's window as the drawing view does, CloseTextEditor closes it.
#pragma once

#include "annotation/canvas/CFOTextEdit.h"
#include "shapes/TextViewDouble.h"

#include <QPointer>

class EditorViewDouble : public TextViewDouble {
public:
    using TextViewDouble::TextViewDouble;

    FOTextEditor* OpenTextEditor(CFODrawShape* pOwner, const platform::Rect& rect,
                                 const FOTextEditorLook& look) override {
        m_editor = CFOTextEdit::Open(pOwner, GetViewWindow(), rect, look);
        return m_editor.data();
    }
    void CloseTextEditor(FOTextEditor* pEditor) override {
        if (CFOTextEdit* editor = m_editor.data(); editor && editor == pEditor)
            editor->Close();
    }

    // The editor open or last opened; null once deleted.
    CFOTextEdit* Editor() const { return m_editor.data(); }

private:
    QPointer<CFOTextEdit> m_editor;
};
