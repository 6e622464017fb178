// A drawing view that does nothing: no window to paint or open an editor in, zoom 100 %, messages dropped. For the
// tests of shapes and pages that need a view to be told of, not one that shows them.
#pragma once

#include "annotation/shapes/CFOViewServices.h"

namespace test {

class NullViewServices : public CFOViewServices {
public:
    void InvalidateView(bool) override {}
    void InvalidateLogicalRect(const platform::Rect&, bool) override {}
    double GetZoomScale() const override { return 1.0; }
    void EndTextEdit() override {}
    void ShowShapeCursor(const QCursor&) override {}
    FOTextEditor* OpenTextEditor(CFODrawShape*, const platform::Rect&, const FOTextEditorLook&) override {
        return nullptr;
    }
    void CloseTextEditor(FOTextEditor*) override {}
    void ShowMessage(const QString&) override {}
};

} // namespace test
