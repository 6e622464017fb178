// The base of the single-shape actions whose type number and text are fixed by their class (resizing one shape,
// moving one point): the class names them once, here, instead of answering GetType and Sprint itself. The base has
// no run-time class of its own: its actions are shape actions as the kind tests see them.
#pragma once

#include "annotation/model/CFOShapeAction.h"
#include "annotation/model/FOActionTexts.h"

template <int nType, unsigned nText> class CFOShapeStepAction : public CFOShapeAction {
public:
    using CFOShapeAction::CFOShapeAction;

    int GetType() const override { return nType; }
    void Sprint(QString& text) const override { text = FOGetActionText(nText); }
};
