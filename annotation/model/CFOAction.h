// A single (non-macro) action bound to a model: what it touched is kept as its invalid rectangle (logical units),
// set by its Execute, for the canvas to repaint. The model is not owned.
#pragma once

#include "annotation/model/CFOBaseAction.h"

class CFODataModel;

class CFOAction : public CFOBaseAction {
    ORV_DECLARE_ABSTRACT(CFOAction)

public:
    explicit CFOAction(CFODataModel* pModel);
    ~CFOAction() override = default;

    virtual void SetModel(CFODataModel* pModel) { m_pModel = pModel; }
    virtual CFODataModel* GetModel() const { return m_pModel; }

    // The invalid rectangle becomes the union of the model's link-shape bounds and the rectangle.
    void SetInvalidRect(const platform::Rect& rect);
    const platform::Rect& GetInvalidRect() const { return m_rcInvalid; }

protected:
    CFODataModel* m_pModel;
    platform::Rect m_rcInvalid;
};
