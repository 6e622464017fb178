// The root of every undoable edit. An action performs itself (Execute), makes a new action that undoes it
// (GetUndoAction) and one that repeats it (GetRedoAction), and names itself by a type number and a short text
// (Sprint) for menus and the status bar. The undo core (CFODataModelBase) records actions on its rings and replays
// the inverses and copies; the canvas reads an action's type, shapes and invalid rectangle after it ran.
//
// Actions are plain heap objects; whoever holds one deletes it through the virtual destructor. Each class has a
// run-time class (name and base, for kind tests); actions are never archived, so none can be created by name.
#pragma once

#include "platform/Archive.h"
#include "platform/Geometry.h"

#include <QString>

class CFOCompList;

// Action type numbers. They reach the canvas, which repaints by them: they never move.
namespace FOActionType {
constexpr int Macro = -1; // the macro bases
constexpr int AddComp = 1;
constexpr int AddComps = 2;
constexpr int RemoveComp = 3;
constexpr int RemoveComps = 4;
constexpr int MoveComp = 5;
constexpr int MoveComps = 6;
constexpr int Scale = 7;
constexpr int Align = 8;
constexpr int AddLink = 9;
constexpr int RemoveLink = 10;
constexpr int BreakLink = 11;
constexpr int JoinLink = 12;
constexpr int OrderSingle = 13;
constexpr int Order = 14;
constexpr int SizeSpot = 18;
constexpr int ScaleExtend = 26;
constexpr int AddSpot = 29;
constexpr int RemoveSpot = 30;
constexpr int DirectMacro = 33;
constexpr int MoveAnchor = 36;
constexpr int MoveExtAnchor = 37;
constexpr int ShapeBool = 38;
constexpr int ShapeInt = 39;
constexpr int ShapeString = 40;
constexpr int ShapeFloat = 41;
constexpr int ShapeDouble = 42;
constexpr int ShapeDWord = 43;
constexpr int ShapeDateTime = 44;
constexpr int ShapeColor = 45;
constexpr int MoveThirdAnchor = 47;
constexpr int MoveFourAnchor = 48;
constexpr int MoveFiveAnchor = 49;
constexpr int MultiShapeProp = 55;
constexpr int MultiModelProp = 70;
constexpr int ModelProp = 71; // one canvas-property change inside a model-property macro
} // namespace FOActionType

class CFOBaseAction : public platform::SerializableObject {
    ORV_DECLARE_ABSTRACT(CFOBaseAction)

public:
    CFOBaseAction() = default;
    CFOBaseAction(const CFOBaseAction&) = delete;
    CFOBaseAction& operator=(const CFOBaseAction&) = delete;
    ~CFOBaseAction() override = default;

    // Actions are never stored: nothing is written or read.
    void Serialize(platform::Archive& ar) override;

    virtual int GetType() const = 0;
    // Performs the action; false when it could not (the undo core then records nothing). The base does nothing.
    virtual bool Execute();
    // New actions owned by the caller: one that undoes this one, one that repeats it. Only executed actions are asked.
    virtual CFOBaseAction* GetUndoAction() const = 0;
    virtual CFOBaseAction* GetRedoAction() const = 0;
    // The action's description (a language text).
    virtual void Sprint(QString& text) const = 0;
    QString GetDescription() const;
    virtual bool HasEffect() const { return m_bHasEffect; }

protected:
    bool m_bHasEffect = true;
};

// The union of every shape's point bounds grown on each side by that shape's extra margin, head to tail; empty for an
// empty list. The list holds CFODrawShape objects.
platform::Rect GetShapeListRect(const CFOCompList& list);
