/*
 * Reports finished actions: the action's Sprint text goes to a process-wide handler, which
 * SetMessageTextHandler swaps, and then the model's ActionDone runs.
 */
#include "annotation/model/CFOCustomDataModel.h"

#include "annotation/model/CFOBaseAction.h"
#include "text/StringTable.h"

#include <utility>

namespace {
CFOCustomDataModel::MessageTextHandler& MessageText() {
    // A function-local static, built on first use, so it exists before any handler is set.
    static CFOCustomDataModel::MessageTextHandler s_handler;
    return s_handler;
}
} // namespace

CFOCustomDataModel::MessageTextHandler CFOCustomDataModel::SetMessageTextHandler(MessageTextHandler handler) {
    return std::exchange(MessageText(), std::move(handler));
}

void CFOCustomDataModel::OnActionDone(CFOBaseAction* pAction) {
    if (!pAction)
        return;
    QString text;
    pAction->Sprint(text);
    // The action's text is shown as it stands, never used as a format.
    if (const MessageTextHandler& handler = MessageText())
        handler(text);
    ActionDone(pAction);
}
