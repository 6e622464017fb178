// Adding and removing a link shape (CFOLinkShape) together with its connections: the add action connects the link to
// its two ports and puts it on top of the model; the remove action disconnects it and takes it out. Each is the
// other's undo, so adding a link is one undoable step ("Add Shape"), and so is removing one ("Remove Shape").
//
// Ownership: as every shape action, the action holds one reference on its link; it also holds one on each of the
// two ports, which a removed owner shape would otherwise take with it.
#pragma once

#include "annotation/model/CFOShapeAction.h"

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
