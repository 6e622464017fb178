// The observer interface of every drawing view. The model and the page-model manager keep their observers in lists
// they do not own and report changes through OnObserverUpdate; an observer may remove itself from the caller's list
// while it is being told.
//
// Hints (the parameter's meaning depends on them):
//   0    an action has just run (the parameter is the action) or, from the manager, the current page changed (the
//        parameter is the new current page model);
//   1000 repaint everything; 1001 repaint every visible shape; 1002 repaint the selection (never sent by the model);
//   3084 the manager goes away (parameter null);
//   3086 the observer leaves the model: an observer that still has a model removes itself from that model's list,
//        forgets the model and does nothing further.
#pragma once

namespace platform {
class SerializableObject;
}

namespace FOHint {
constexpr int ActionDone = 0;
constexpr int RepaintAll = 1000;
constexpr int RepaintVisible = 1001;
constexpr int RepaintSelection = 1002;
constexpr int ManagerGone = 3084;
constexpr int LeaveModel = 3086;
} // namespace FOHint

class CFOObserver {
public:
    virtual ~CFOObserver() = default;

    // pSource is the model or the page-model manager that calls; pParam is what the hint says (not owned). Returns
    // non-zero (TRUE).
    virtual int OnObserverUpdate(platform::SerializableObject* pSource, int nHint, void* pParam) = 0;
};
