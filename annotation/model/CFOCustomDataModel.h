// The undo core as the model carries it (its second base): a finished action is reported by showing its text in the
// main window's status bar and then telling the model (ActionDone), which notifies its observers.
//
// The status bar is reached through a process-wide handler that the program's main window installs; without one the
// text goes nowhere.
#pragma once

#include "annotation/model/CFODataModelBase.h"

#include <QString>

#include <functional>

class CFOCustomDataModel : public CFODataModelBase {
public:
    using MessageTextHandler = std::function<void(const QString&)>;

    CFOCustomDataModel() = default;
    ~CFOCustomDataModel() override = default;

    // The action's text (Sprint) goes to the status bar, then ActionDone(action).
    void OnActionDone(CFOBaseAction* pAction) override;
    // The model's part of the report (its observers are told with hint 0 and the action).
    virtual void ActionDone(CFOBaseAction* pAction) = 0;

    // The main window's status text; an empty handler drops the texts. Returns the previous handler.
    static MessageTextHandler SetMessageTextHandler(MessageTextHandler handler);
};
