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

    // The invalid rectangle becomes the union of the model's link-shape bounds and the rectangle; the rectangle alone
    // while a macro runs its children (a LinksAreaHold is alive).
    void SetInvalidRect(const platform::Rect& rect);
    const platform::Rect& GetInvalidRect() const { return m_rcInvalid; }

    // Alive while a macro runs its children: the macro covers the page's links once (its own rectangle, or the one
    // a direct macro reads after its children ran), so that a child does not walk the page for them; a macro of n
    // children on a page of n links would otherwise walk n times. Holds nest.
    class LinksAreaHold {
    public:
        LinksAreaHold();
        ~LinksAreaHold();
        LinksAreaHold(const LinksAreaHold&) = delete;
        LinksAreaHold& operator=(const LinksAreaHold&) = delete;
        static bool IsHeld();
        // The page's link-shape bounds, or an empty rectangle while a hold is alive or without a model.
        static platform::Rect LinksArea(const CFODataModel* pModel);
    };

protected:
    CFODataModel* m_pModel;
    platform::Rect m_rcInvalid;
};
