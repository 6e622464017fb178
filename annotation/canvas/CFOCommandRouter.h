// Command routing shared by the drawing view, the viewer's frame and the controller's dialog: a command id maps to a
// handler and, optionally, an update handler that says whether the command is enabled, checked and how it is named.
//
// - Dispatch is the path of a posted or accelerator command: the update handler runs first and a disabled command is
//   dropped. Execute is a direct call and bypasses the update handler.
// - An id this router does not know goes to the next router (SetNext), so a frame can route its commands through the
//   active view first and then itself.
// - Qt actions carry their command id (QAction::data); Bind connects an action's trigger to Dispatch, and
//   UpdateActions (an idle pass, or a menu's aboutToShow) copies every bound action's state from its update handler.
//   A bound action that is destroyed is forgotten; the router never owns actions or handlers' targets.
//
// User-interface thread only. A handler may add or remove commands (the maps are not iterated while it runs).
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;

// What an update handler decides about one command.
struct CFOCmdUI {
    int id = 0;
    bool enabled = true;
    bool checked = false;
    bool checkSet = false; // SetCheck was called: the action becomes checkable
    QString text;
    bool textSet = false;

    void Enable(bool bOn = true) { enabled = bOn; }
    void SetCheck(bool bOn = true) {
        checked = bOn;
        checkSet = true;
    }
    void SetText(const QString& s) {
        text = s;
        textSet = true;
    }
};

class CFOCommandRouter {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CFOCmdUI&)>;

    CFOCommandRouter() = default;
    // Disconnects the bound actions, which may outlive the router.
    ~CFOCommandRouter();
    CFOCommandRouter(const CFOCommandRouter&) = delete;
    CFOCommandRouter& operator=(const CFOCommandRouter&) = delete;

    // Adds or replaces a command. Without an update handler the command is always enabled.
    void Add(int id, Handler handler, UpdateHandler update = {});
    void Remove(int id);
    // Whether this router or one after it handles the id.
    bool Handles(int id) const;

    // The router consulted for ids not handled here (not owned; null ends the chain).
    void SetNext(CFOCommandRouter* pNext) { m_pNext = pNext; }
    CFOCommandRouter* GetNext() const { return m_pNext; }

    // The state the update handler gives; an unknown id is reported disabled.
    CFOCmdUI Query(int id) const;
    // A posted or accelerator command: runs the handler only when the update handler leaves it enabled. True when a
    // handler ran.
    bool Dispatch(int id);
    // A direct call: the handler without its update handler. True when a handler ran.
    bool Execute(int id);

    // The action carries the id (setData) and dispatches it when triggered.
    void Bind(QAction* pAction, int id);
    // Every bound action takes the enabled, checked and text state of its command.
    void UpdateActions();

private:
    struct Entry {
        Handler handler;
        UpdateHandler update;
    };
    const Entry* Find(int id, const CFOCommandRouter** pOwner) const;

    std::map<int, Entry> m_commands;
    std::vector<QPointer<QAction>> m_actions;
    std::vector<QMetaObject::Connection> m_connections;
    CFOCommandRouter* m_pNext = nullptr;
};
