// Adding and removing a link shape (CFOLinkShape) together with its connections: the add action connects the link to
// its two ports and puts it on top of the model; the remove action disconnects it and takes it out. Each is the
// other's undo, so adding a link is one undoable step ("Add Shape"), and so is removing one ("Remove Shape").
//
// Breaking and joining one end of a link: the break action takes one end of a link off the port it is attached to,
// and is the step with which a removal lets go of the links of the shapes it takes away (the view's delete macro
// holds one per attached end, before the removal); the join action puts the end back on that port, as its undo. The
// link stays in the model either way.
//
// Ownership: as every shape action, the action holds one reference on its link; it also holds one on each port it
// names, which a removed owner shape would otherwise take with it.
#pragma once

#include "annotation/model/CFOShapeAction.h"

#include <vector>

class CFOLinkShape;
class CFOPortShape;

class CFOLinkEndsAction : public CFOShapeAction {
    ORV_DECLARE_ABSTRACT(CFOLinkEndsAction)

public:
    CFOLinkEndsAction(CFODataModel* pModel, CFOLinkShape* pLink);
    // Releases the ports.
    ~CFOLinkEndsAction() override;

    CFOLinkShape* GetLink() const;
    // The port the link ends on (starts at); a reference is held, the former port's released.
    void SetEndPort(CFOPortShape* pPort);
    void SetStartPort(CFOPortShape* pPort);
    CFOPortShape* GetEndPort() const { return m_pEndPort; }
    CFOPortShape* GetStartPort() const { return m_pStartPort; }

protected:
    // The counterpart action on the same link and ports.
    template <class Action> CFOBaseAction* MakeWithEnds() const;

private:
    CFOPortShape* m_pStartPort = nullptr; // one reference
    CFOPortShape* m_pEndPort = nullptr;   // one reference
};

class CFOAddLinkAction : public CFOLinkEndsAction {
    ORV_DECLARE_ABSTRACT(CFOAddLinkAction)

public:
    using CFOLinkEndsAction::CFOLinkEndsAction;

    int GetType() const override { return FOActionType::AddLink; }
    // Connects both ends, lays the route and adds the link on top; false, the link disconnected again, when the
    // model refused it.
    bool Execute() override;
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;
};

class CFORemoveLinkAction : public CFOLinkEndsAction {
    ORV_DECLARE_ABSTRACT(CFORemoveLinkAction)

public:
    using CFOLinkEndsAction::CFOLinkEndsAction;

    int GetType() const override { return FOActionType::RemoveLink; }
    // Disconnects both ends and takes the link out of the model; false when it was not in it.
    bool Execute() override;
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;
};

// Many links removed (or added back) as one step, each as its own remove (add) action above does it, in list order;
// a removal closes the page's tab numbers up once for the batch. Clear All takes the page's links with one. The undo
// adds the links back (removes them) newest first, as the undos of the single actions run.
class CFOLinksAction : public CFOAction {
    ORV_DECLARE_ABSTRACT(CFOLinksAction)

public:
    CFOLinksAction(CFODataModel* pModel, bool bRemove);
    ~CFOLinksAction() override;

    // Appends the link with the ports it is attached to now.
    void AddLink(CFOLinkShape* pLink);
    int GetLinkCount() const { return int(m_links.size()); }
    bool IsRemoval() const { return m_bRemove; }

    int GetType() const override { return m_bRemove ? FOActionType::RemoveLink : FOActionType::AddLink; }
    // False, with nothing changed, when a link is listed twice or is not on the page (already on it, to add).
    bool Execute() override;
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

private:
    // The first nCount links leave the page in one batch and are disconnected from their ports.
    void TakeOff(size_t nCount) const;

    bool m_bRemove;
    std::vector<CFOLinkEndsAction*> m_links; // owned; CFORemoveLinkAction or CFOAddLinkAction by m_bRemove
};

// Which end of a link an end action concerns.
namespace FOLinkEnd {
constexpr int Start = 0;
constexpr int End = 1;
} // namespace FOLinkEnd

// One end of a link and the port it is (to be) attached to.
class CFOLinkPortAction : public CFOShapeAction {
    ORV_DECLARE_ABSTRACT(CFOLinkPortAction)

public:
    // nEnd is FOLinkEnd::Start or FOLinkEnd::End.
    CFOLinkPortAction(CFODataModel* pModel, CFOLinkShape* pLink, int nEnd);
    // Releases the port.
    ~CFOLinkPortAction() override;

    CFOLinkShape* GetLink() const;
    int GetEnd() const { return m_nEnd; }
    CFOPortShape* GetPort() const { return m_pPort; }

protected:
    // A reference is held on the port, the former one's released.
    void SetPort(CFOPortShape* pPort);
    // The end goes onto the port (off its port for null), the link's recorded port name of that end follows, the
    // route is laid again; the invalid rectangle covers the link before and after.
    void ConnectLinkEnd(CFOPortShape* pPort);

private:
    int m_nEnd;
    CFOPortShape* m_pPort = nullptr; // one reference
};

class CFOBreakLinkAction : public CFOLinkPortAction {
    ORV_DECLARE_ABSTRACT(CFOBreakLinkAction)

public:
    using CFOLinkPortAction::CFOLinkPortAction;

    int GetType() const override { return FOActionType::BreakLink; }
    // Notes the port the end is attached to and takes the end off it; false when the end is attached to none.
    bool Execute() override;
    // Joins the end to the port it was taken off.
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;
};

class CFOJoinLinkAction : public CFOLinkPortAction {
    ORV_DECLARE_ABSTRACT(CFOJoinLinkAction)

public:
    CFOJoinLinkAction(CFODataModel* pModel, CFOLinkShape* pLink, int nEnd, CFOPortShape* pPort);

    int GetType() const override { return FOActionType::JoinLink; }
    // Attaches the end to the port; false without a link or a port.
    bool Execute() override;
    // Breaks the end again.
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;
};
