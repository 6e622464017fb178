// A macro bound to a model, with an invalid rectangle of its own (set by the Execute of the macros that cover their
// shapes; empty otherwise). The model is not owned.
#pragma once

#include "annotation/model/CFOBaseActionMacro.h"

class CFODataModel;

class CFOActionMacro : public CFOBaseActionMacro {
    ORV_DECLARE_ABSTRACT(CFOActionMacro)

public:
    explicit CFOActionMacro(CFODataModel* pModel);
    ~CFOActionMacro() override = default;

    virtual void SetModel(CFODataModel* pModel) { m_pModel = pModel; }
    virtual CFODataModel* GetModel() const { return m_pModel; }

    // The children run with the page's links left out of their own rectangles (CFOAction::LinksAreaHold).
    bool Execute() override;

    // The invalid rectangle becomes the union of the model's link-shape bounds and the rectangle; the rectangle alone
    // inside an enclosing macro's run.
    void SetInvalidRect(const platform::Rect& rect);
    const platform::Rect& GetMacroInvalidRect() const { return m_rcInvalid; }

protected:
    CFODataModel* m_pModel;
    platform::Rect m_rcInvalid;
};
