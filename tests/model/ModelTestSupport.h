// What the model and undo tests share: a small concrete shape (a rectangle of four points) that knows whether it is
// still alive, a recording observer, and simple actions that record what they did into a journal.
#pragma once

#include "annotation/model/CFOAction.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/CFOObserver.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

// A rectangle shape; the set of live test shapes tells whether one has been deleted.
class TestShape : public CFODrawShape {
public:
    explicit TestShape(const platform::Rect& rect) {
        const platform::Point corners[4] = {
            {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
        SetPointsPtr(corners, 4);
        SetInt(FOProp::ShadowOffsetX, 0);
        SetInt(FOProp::ShadowOffsetY, 0);
        UpdateArea();
        Alive().insert(this);
    }
    ~TestShape() override { Alive().erase(this); }

    static std::set<const TestShape*>& Alive() {
        static std::set<const TestShape*> s_alive;
        return s_alive;
    }
    static bool IsAlive(const TestShape* p) { return Alive().count(p) != 0; }

    void SetInt(int nPropId, int32_t v) {
        FO_VALUE value;
        value.m_nType = FOValueKind::Int;
        value.m_nValue = v;
        SetPropValue(nPropId, value);
    }
    void SetFlag(int nPropId, bool b) {
        FO_VALUE value;
        value.m_nType = FOValueKind::Bool;
        value.m_bValue = b ? 1 : 0;
        SetPropValue(nPropId, value);
    }
    int GetInt(int nPropId) const {
        FO_VALUE value;
        GetPropValue(value, nPropId);
        return value.m_nValue;
    }
    int TabOrder() const { return GetInt(FOProp::TabOrder); }
};

// Records every update; may leave the model (or make another observer leave) during an update.
class RecordingObserver : public CFOObserver {
public:
    struct Call {
        platform::SerializableObject* source;
        int hint;
        void* param;
    };

    int OnObserverUpdate(platform::SerializableObject* pSource, int nHint, void* pParam) override {
        calls.push_back({pSource, nHint, pParam});
        if (pLeaveFrom)
            pLeaveFrom->RemoveObserver(pAlsoRemove ? pAlsoRemove : this);
        if (nHint == FOHint::LeaveModel && pModelToForget) {
            pModelToForget->RemoveObserver(this);
            pModelToForget = nullptr;
        }
        return 1;
    }

    std::vector<Call> calls;
    CFODataModel* pLeaveFrom = nullptr;     // leave this model during the next update
    CFOObserver* pAlsoRemove = nullptr;     // ... removing this observer instead of itself
    CFODataModel* pModelToForget = nullptr; // a view's answer to 3086
};

// Appends text to a journal when it runs; its inverse appends "undo " + text. Fails when told to.
class JournalAction : public CFOAction {
public:
    // bInverseFails: the inverse fails when it runs; bCopyFails: the copy does.
    JournalAction(std::vector<std::string>* journal, std::string text, bool bFails = false, bool bInverseFails = false,
                  bool bCopyFails = false)
        : CFOAction(nullptr), m_journal(journal), m_text(std::move(text)), m_bFails(bFails),
          m_bInverseFails(bInverseFails), m_bCopyFails(bCopyFails) {
        ++Live();
    }
    ~JournalAction() override { --Live(); }

    static int& Live() {
        static int s_live = 0;
        return s_live;
    }

    int GetType() const override { return 1000; }
    bool Execute() override {
        if (m_bFails)
            return false;
        m_journal->push_back(m_text);
        return true;
    }
    CFOBaseAction* GetUndoAction() const override {
        const bool bUndoText = m_text.rfind("undo ", 0) == 0;
        return new JournalAction(m_journal, bUndoText ? m_text.substr(5) : "undo " + m_text, m_bInverseFails,
                                 m_bInverseFails, m_bCopyFails);
    }
    CFOBaseAction* GetRedoAction() const override {
        return new JournalAction(m_journal, m_text, m_bCopyFails, m_bInverseFails, m_bCopyFails);
    }
    void Sprint(QString& text) const override { text = QString::fromStdString(m_text); }

    void SetFails(bool b) { m_bFails = b; }

private:
    std::vector<std::string>* m_journal;
    std::string m_text;
    bool m_bFails;
    bool m_bInverseFails;
    bool m_bCopyFails;
};
