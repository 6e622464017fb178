// The viewer's model manager: the kit's page-model manager whose new pages are the viewer's page models, set up with
// the viewer's canvas. The main frame owns one, which the view works with; the document owns a second one, which
// only the document's own operations touch.
//
// The ink overlay of the platform's tablet ink has no counterpart here: setting the current page is the kit's.
//
// User-interface thread only.
#pragma once

#include "annotation/model/CFOMultiPageModelManager.h"

class CExtDataManager : public CFOMultiPageModelManager {
    ORV_DECLARE_SERIAL(CExtDataManager)

public:
    // The canvas a new page starts with; the view sizes it to the captured picture later.
    static constexpr int InitialCanvasSide = 400;

    CExtDataManager();
    ~CExtDataManager() override;

    // A new CExtDataModel, not listed, owned by the caller: no page-break lines (2008), a canvas of 400 by 400 at
    // the origin, the options' view background around the canvas (2051), a white canvas (2050), no page shadow and no
    // tab-order marks on the shapes in design mode.
    CFOMultiPageModel* CreateModel() override;
};
