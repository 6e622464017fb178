/*
 * Each router keeps a map from command id to a handler and an optional update handler, and
 * resolves an id by walking the m_pNext chain until some router holds it. Query runs the found
 * update handler on a fresh CFOCmdUI, and Dispatch runs Execute only when that result is enabled.
 * UpdateActions pushes each bound action's Query result onto the action. Bound actions are tracked
 * through QPointer, and their trigger connections are kept so the destructor can cut them.
 */
#include "annotation/canvas/CFOCommandRouter.h"

#include <QAction>

#include <algorithm>

// The trigger lambdas capture this, so their connections are cut before the router goes.
CFOCommandRouter::~CFOCommandRouter() {
    for (const QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
}

// Replaces any entry for the id in this router only; routers later in the chain are untouched.
void CFOCommandRouter::Add(int id, Handler handler, UpdateHandler update) {
    m_commands[id] = Entry{std::move(handler), std::move(update)};
}

void CFOCommandRouter::Remove(int id) {
    m_commands.erase(id);
}

const CFOCommandRouter::Entry* CFOCommandRouter::Find(int id, const CFOCommandRouter** pOwner) const {
    // The chain is walked iteratively; a router met twice (a loop) ends the search.
    std::vector<const CFOCommandRouter*> seen;
    // The first router in the chain that holds the id wins, so a view's entry hides the frame's
    // entry for the same id. pOwner is written only on a hit.
    for (const CFOCommandRouter* r = this; r; r = r->m_pNext) {
        if (std::find(seen.begin(), seen.end(), r) != seen.end())
            break;
        seen.push_back(r);
        const auto it = r->m_commands.find(id);
        if (it != r->m_commands.end()) {
            if (pOwner)
                *pOwner = r;
            return &it->second;
        }
    }
    return nullptr;
}

bool CFOCommandRouter::Handles(int id) const {
    return Find(id, nullptr) != nullptr;
}

CFOCmdUI CFOCommandRouter::Query(int id) const {
    CFOCmdUI ui;
    ui.id = id;
    const Entry* e = Find(id, nullptr);
    // An unknown id is reported disabled, which is what makes Dispatch drop it.
    if (!e) {
        ui.enabled = false;
        return ui;
    }
    // A known id without an update handler keeps the defaults: enabled, not checked, text unset.
    if (e->update) {
        const UpdateHandler update = e->update; // a copy: the handler may change the router
        update(ui);
    }
    return ui;
}

bool CFOCommandRouter::Dispatch(int id) {
    if (!Query(id).enabled)
        return false;
    return Execute(id);
}

bool CFOCommandRouter::Execute(int id) {
    const Entry* e = Find(id, nullptr);
    if (!e || !e->handler)
        return false;
    // Copied before the call for the same reason as in Query: the handler may replace or remove
    // its own entry, destroying the map node e points into while it runs.
    const Handler handler = e->handler;
    handler();
    return true;
}

void CFOCommandRouter::Bind(QAction* pAction, int id) {
    if (!pAction)
        return;
    pAction->setData(id);
    // The action is the connection's context, so the connection ends when the action is destroyed.
    // The destructor disconnects the rest, so a surviving action cannot call into a destroyed
    // router.
    m_connections.push_back(QObject::connect(pAction, &QAction::triggered, pAction, [this, id]() { Dispatch(id); }));
    m_actions.emplace_back(pAction);
}

void CFOCommandRouter::UpdateActions() {
    std::erase_if(m_actions, [](const QPointer<QAction>& a) { return a.isNull(); });
    // The loop runs over a copy, so an update handler that binds more actions cannot reallocate
    // the vector under it.
    const std::vector<QPointer<QAction>> actions = m_actions;
    for (const QPointer<QAction>& a : actions) {
        if (!a)
            continue;
        const CFOCmdUI ui = Query(a->data().toInt());
        a->setEnabled(ui.enabled);
        // Checkability is only ever switched on. An action made checkable stays so even if later
        // updates stop calling SetCheck.
        if (ui.checkSet) {
            a->setCheckable(true);
            a->setChecked(ui.checked);
        }
        if (ui.textSet)
            a->setText(ui.text);
    }
}
