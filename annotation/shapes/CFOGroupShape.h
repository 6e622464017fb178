// The group: a shape that holds a list of member shapes and stands for them in the model. It draws its members, is
// hit where one of them is hit, and moves them with itself; its frame (its four points) is the members' bounds. It
// fits the frame again when members come or go and, through the model's edit steps (FitFrameAround, or FitFrame once
// for a property step over many members), when one of them changes its geometry.
// The model's GroupShapes moves shapes into a group and UngroupShape hands them back. As a ports shape it may carry
// connection ports (the composite of the model's composite makers does), placed relative to the frame.
//
// Design notes:
// - The group keeps one reference on each member (its member list's). Changing a property of the group changes its
//   members' too (the property change passes it on).
// - Scaling scales the members with the frame (fitting a composite to a rectangle needs it); rotating and point
//   editing move the frame only, as the model's group operations never need them.
//
// Record: the ports-shape record, then the member list's record (each member's own record, bottom first). The member
// list is typed: its record takes draw shapes only, so an entry of another class of the shape family (a line end, an
// area) fails the read, as does a member list that names the group itself or a group around it; an entry that names
// a shape the record gave before (a back-reference: again in this list, in another group, on the page) is dropped,
// the shape staying with its first holder. So every shape has one holder, and the groups of a page form trees.
//
// Cost: building the area, fitting the frame and placing the group are each linear in the members (and their
// pieces); adding a member costs what that member does. Hit-tests and the area's bounds ask the members and build no
// area of the group's own; one is built only when its pieces themselves are asked for.
#pragma once

#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/CFOTypedShapeObList.h"

#include <cstdint>
#include <memory>
#include <unordered_set>

class CFOGroupShape : public CFODrawPortsShape {
    ORV_DECLARE_SERIAL(CFOGroupShape)

public:
    static constexpr int KitType = 89;
    using MemberList = CFOTypedShapeObList<CFODrawShape*>;

    // A draw shape of kit type 89 without members.
    CFOGroupShape();
    // The draw-shape copy of the source, with copies of its members.
    CFOGroupShape(const CFOGroupShape& source);
    ~CFOGroupShape() override;

    void Serialize(platform::Archive& ar) override;
    CFODrawShape* Clone() const override;

    const MemberList& GetMembers() const { return m_members; }
    int GetMemberCount() const { return m_members.GetCount(); }
    // Appends the shape (the group takes a reference) and fits the frame to the members. A member already there, the
    // group itself, or a group that holds it at any depth, is not added: a group holds each member once and never
    // contains itself. What the members give the frame and the margin is taken as of the last placing, with the new
    // member joined to it, so that a join asks the new member alone (adding N members costs in step with N, not N
    // squared).
    void AddMember(CFODrawShape* pShape);
    // Whether the shape is a member, or a member of a member group at any depth.
    bool Holds(const CFODrawShape* pShape) const;
    // Takes the shape out of the group (its reference released) and fits the frame; false when it is no member.
    bool RemoveMember(CFODrawShape* pShape);
    // After the shape changed its geometry: when it is a member at any depth, the member groups on the way to it fit
    // their frames to their members again, innermost first, and then this group does (as after AddMember); false,
    // nothing changed, when the group does not hold it.
    bool FitFrameAround(const CFODrawShape* pShape);
    // The four points become the corners of the union of the members' bounds; the ports follow. A frame already
    // there stays as it is, and a rectangular frame keeps its stored points and takes a transform that maps them
    // there, so that an edit undone leaves the group's record as it was. Member groups count as they stand: whoever
    // changed shapes deeper down fits their groups first (FitFrameAround does).
    void FitFrame();

    // Replaces the members by those of a member-list record (the member list's record alone, as the group's record
    // ends with it); false, the members kept, when the record cannot be read.
    bool LoadMembers(const QByteArray& record);

    // The frame becomes the rectangle's four corners (the members, when there are any, fit it again).
    void Create(const platform::Rect& rect, QString caption) override;
    void SetView(CFOViewServices* pView) override;
    void SetModel(CFODataModel* pModel) override;
    // The members' first areas, in order.
    void BuildArea(CFOArea& area) override;
    // Either area is hit where a member's first area is hit; the bounds are the union of the members' (none when no
    // member has a piece). Both ask the members, member groups asking theirs, without building the group's area:
    // gathering it copies every piece of each level below.
    bool HitTestArea(int nSecond, int x, int y, int tolerance) const override;
    platform::Rect GetAreaBoundRect() override;
    // Each member's whole drawing, bottom first, then the ports (when shown).
    void OnDraw(platform::DeviceContext* pDC) override;
    // The group's own margin, widened to reach every member's drawing (its bounds grown by its own margin) past the
    // group's bounds and frame: the model decides by the group's bounds and margin alone whether to draw it, and the
    // repaint areas of its steps take them, so a member drawn wider than the group is never cut at the group's edge.
    // As of the last placing (UpdatePositionRect): a member restyled through the model's steps refits its groups.
    // Held to MaxExtraMargin, as every shape's margin is.
    int GetExtraMargin() const override;
    // The frame, the ports and every member; then each group it holds, innermost first, and the group fit their
    // frames to where their members went when the frames were on the members' bounds before (a member need not go
    // as a plain shift: a shape without points stays, a link of no length places its heads anew, a member held twice
    // moves twice). A frame that was not (as a record gave it) moves as it is.
    void Offset(int dx, int dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;

protected:
    // A group of another kit type (the composite).
    explicit CFOGroupShape(int nKitType);
    // The members' bounds, as BuildArea leaves them, without building the area: a group refits at every member
    // added or edited, and only a hit-test needs the pieces.
    void UpdatePositionRect() override;

private:
    // The union of the members' drawing, each member's bounds grown by its margin (wide enough that no sum
    // overflows), and how far it reaches past a rectangle on its farthest side (0 inside it).
    class DrawnReach {
    public:
        void Add(const platform::Rect& bounds, int nMargin);
        int64_t Past(const platform::Rect& r) const;

    private:
        bool m_bAny = false;
        int64_t m_left = INT64_MAX, m_top = INT64_MAX, m_right = INT64_MIN, m_bottom = INT64_MIN;
    };

    // The move of Offset, with no fit: the frame, and every member at any depth.
    void OffsetHeld(int dx, int dy);
    // The fit after a move: every group held at any depth, after the groups it holds, then this one (each one whose
    // frame OffsetHeld found on its members' bounds).
    void FitHeldFrames();
    bool FrameIs(const PointArray& corners) const;
    // The transform taking the stored rectangle's corners exactly to the corners (in their order); false, nothing
    // changed, when there is none.
    bool MapFrameTo(const PointArray& corners);
    // The bounds follow the members, and every port is placed on them again by its relative position (the frame's
    // own moves and the members' may disagree; the members' bounds are the group's).
    void PlacePortsOnFrame();
    // UpdateArea of each member: a member read or copied has no area yet, and the group's is made of theirs.
    void UpdateMemberAreas();
    // Unites the bounds of the members' pieces, member groups' members at any depth, into bounds (bAny: it holds
    // some already).
    void UniteMemberAreaBounds(platform::Rect& bounds, bool& bAny);

    MemberList m_members;
    // As of the last UpdatePositionRect: whether the area has pieces, and their bounds; how far the members' drawing
    // reaches past the bounds and the frame.
    bool m_bAreaHasPieces = false;
    platform::Rect m_rcArea;
    int m_nMemberReach = 0;
    // What the members give the fit and the placing: the union of their bounds (the frame), of their areas' bounds
    // and of their drawing, as of the member list's change count nChanges (valid once summed).
    struct MemberSums {
        bool bValid = false;
        uint64_t nChanges = 0;
        bool bAnyMember = false;
        platform::Rect rcBounds;
        bool bAnyPieces = false;
        platform::Rect rcArea;
        DrawnReach drawn;
        // Joins one more member, as the last in order.
        void Add(const CFODrawShape* pMember);
    };
    // The sums over every member, in order.
    void SumMembers();
    // Whether the shape is a member: a long list answers from the member set, made again when the list changed
    // other than by AddMember.
    bool IsMember(const CFODrawShape* pShape);
    static constexpr int MemberSetFrom = 16;

    MemberSums m_sums;
    // Set while a fit or a placing may take m_sums as they stand (AddMember joined the new member to them, or the fit
    // summed the members already); every other fit and placing sums the members again (a member may have changed).
    bool m_bSumsHeld = false;
    // Set by OffsetHeld for FitHeldFrames: the frame was on the members' bounds before the move.
    bool m_bFitAfterMove = false;
    std::unique_ptr<std::unordered_set<const CFODrawShape*>> m_pMemberSet;
    uint64_t m_nMemberSetChanges = 0;
};

// The composite of the model's composite makers: a group of kit type 34 that carries connection ports.
class CFOCompositeShape : public CFOGroupShape {
    ORV_DECLARE_SERIAL(CFOCompositeShape)

public:
    static constexpr int KitType = 34;

    CFOCompositeShape();
    CFOCompositeShape(const CFOCompositeShape& source);
    ~CFOCompositeShape() override;
    CFODrawShape* Clone() const override;
};
