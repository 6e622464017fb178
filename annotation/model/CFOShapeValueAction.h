// The eight single property actions are one template: a change of one property of one shape carried as an FO_VALUE
// under the tag of its kind of value (CFOShapePropAction does the work). A kind (FOBoolKind ... FOColorKind) names
// the C++ value type, the FO_VALUE member, the tag, the action's type number, its text, its class name and the value
// the new and old values start as; the classes keep their names as aliases (CFOShapeIntAction ...). The constructor
// takes the model and the shape; whoever builds the action then sets the property id and the new value.
//
//   class                   type  text               initial value
//   CFOShapeBoolAction       38   "BOOL Action"      TRUE
//   CFOShapeIntAction        39   "INT Action"       -1
//   CFOShapeStringAction     40   "String Action"    empty
//   CFOShapeFloatAction      41   "float Action"     0
//   CFOShapeDoubleAction     42   "double Action"    0
//   CFOShapeDWordAction      43   "DWord Action"     0
//   CFOShapeDateTimeAction   44   "DateTime Action"  the current local time
//   CFOShapeColorAction      45   "Color Action"     0 (black)
#pragma once

#include "annotation/model/CFOShapePropAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/FO_VALUE.h"

// A kind whose value is an FO_VALUE member as it is.
template <class T, T FO_VALUE::*Member, int nTag, int nActionType, unsigned nText> struct FOMemberKind {
    using Value = T;
    static constexpr int Tag = nTag;
    static constexpr int ActionType = nActionType;
    static constexpr unsigned Text = nText;
    static void Put(FO_VALUE& value, const T& x) { value.*Member = x; }
    static T Get(const FO_VALUE& value) { return value.*Member; }
};

struct FOBoolKind
    : FOMemberKind<int32_t, &FO_VALUE::m_bValue, FOValueKind::Bool, FOActionType::ShapeBool, FOActionText::BoolAction> {
    using Value = bool;
    static constexpr const char* ClassName = "CFOShapeBoolAction";
    static void Put(FO_VALUE& value, bool x) { value.m_bValue = x ? 1 : 0; }
    static bool Get(const FO_VALUE& value) { return value.m_bValue != 0; }
    static void Initialise(FO_VALUE& value) { value.m_bValue = 1; }
};
struct FOIntKind
    : FOMemberKind<int32_t, &FO_VALUE::m_nValue, FOValueKind::Int, FOActionType::ShapeInt, FOActionText::IntAction> {
    static constexpr const char* ClassName = "CFOShapeIntAction";
    static void Initialise(FO_VALUE& value) { value.m_nValue = -1; }
};
struct FOStringKind : FOMemberKind<QString, &FO_VALUE::m_strValue, FOValueKind::String, FOActionType::ShapeString,
                                   FOActionText::StringAction> {
    static constexpr const char* ClassName = "CFOShapeStringAction";
    static void Initialise(FO_VALUE&) {}
};
struct FOFloatKind : FOMemberKind<float, &FO_VALUE::m_fValue, FOValueKind::Float, FOActionType::ShapeFloat,
                                  FOActionText::FloatAction> {
    static constexpr const char* ClassName = "CFOShapeFloatAction";
    static void Initialise(FO_VALUE& value) { value.m_fValue = 0.0f; }
};
struct FODoubleKind : FOMemberKind<double, &FO_VALUE::m_dValue, FOValueKind::Double, FOActionType::ShapeDouble,
                                   FOActionText::DoubleAction> {
    static constexpr const char* ClassName = "CFOShapeDoubleAction";
    static void Initialise(FO_VALUE& value) { value.m_dValue = 0.0; }
};
struct FODWordKind : FOMemberKind<uint32_t, &FO_VALUE::m_dwValue, FOValueKind::DWord, FOActionType::ShapeDWord,
                                  FOActionText::DWordAction> {
    static constexpr const char* ClassName = "CFOShapeDWordAction";
    static void Initialise(FO_VALUE& value) { value.m_dwValue = 0; }
};
struct FODateTimeKind : FOMemberKind<FOValueDateTime, &FO_VALUE::m_dtValue, FOValueKind::DateTime,
                                     FOActionType::ShapeDateTime, FOActionText::DateTimeAction> {
    using Value = FODateTime;
    static constexpr const char* ClassName = "CFOShapeDateTimeAction";
    static void Put(FO_VALUE& value, const FODateTime& x) { value.m_dtValue = x; }
    static FODateTime Get(const FO_VALUE& value) { return value.m_dtValue; }
    static void Initialise(FO_VALUE& value) { value.m_dtValue = FODateTime::GetCurrentTime(); }
};
struct FOColorKind : FOMemberKind<platform::COLORREF, &FO_VALUE::m_crValue, FOValueKind::Color,
                                  FOActionType::ShapeColor, FOActionText::ColorAction> {
    static constexpr const char* ClassName = "CFOShapeColorAction";
    static void Initialise(FO_VALUE& value) { value.m_crValue = 0; }
};

// The value under the kind's tag, in the kind's member (the other members as an FO_VALUE starts).
template <class Kind> FO_VALUE FOMakeValue(const typename Kind::Value& x) {
    FO_VALUE value;
    value.m_nType = Kind::Tag;
    Kind::Put(value, x);
    return value;
}

template <class Kind> class CFOShapeValueAction : public CFOShapePropAction {
public:
    using Value = typename Kind::Value;
    static const platform::RuntimeClass classInfo;
    const platform::RuntimeClass* GetRuntimeClass() const override { return &classInfo; }

    CFOShapeValueAction(CFODataModel* pModel, CFODrawShape* pShape)
        : CFOShapePropAction(pModel, pShape, Kind::Tag, Initial()) {}

    int GetType() const override { return Kind::ActionType; }
    void Sprint(QString& text) const override { text = FOGetActionText(Kind::Text); }

    void SetNewValue(const Value& x) { Kind::Put(m_newValue, x); }
    Value GetNewValue() const { return Kind::Get(m_newValue); }
    Value GetOldValue() const { return Kind::Get(m_oldValue); }

protected:
    CFOShapePropAction* NewAction() const override { return new CFOShapeValueAction(m_pModel, m_pShape); }

private:
    static FO_VALUE Initial() {
        FO_VALUE value;
        Kind::Initialise(value);
        return value;
    }
};

// Abstract as the archive sees them (no factory): the actions are never stored.
template <class Kind>
const platform::RuntimeClass CFOShapeValueAction<Kind>::classInfo{Kind::ClassName, 0, &CFOShapePropAction::classInfo,
                                                                  nullptr};

using CFOShapeBoolAction = CFOShapeValueAction<FOBoolKind>;
using CFOShapeIntAction = CFOShapeValueAction<FOIntKind>;
using CFOShapeStringAction = CFOShapeValueAction<FOStringKind>;
using CFOShapeFloatAction = CFOShapeValueAction<FOFloatKind>;
using CFOShapeDoubleAction = CFOShapeValueAction<FODoubleKind>;
using CFOShapeDWordAction = CFOShapeValueAction<FODWordKind>;
using CFOShapeDateTimeAction = CFOShapeValueAction<FODateTimeKind>;
using CFOShapeColorAction = CFOShapeValueAction<FOColorKind>;

// Calls f(Kind{}) for the kind whose tag is nTag; false for a tag outside the eight kinds.
template <class F> bool FOForValueKind(int nTag, F&& f) {
    const auto one = [&](auto kind) {
        if (decltype(kind)::Tag != nTag)
            return false;
        f(kind);
        return true;
    };
    return one(FOBoolKind{}) || one(FOIntKind{}) || one(FOStringKind{}) || one(FOFloatKind{}) || one(FODoubleKind{}) ||
           one(FODWordKind{}) || one(FODateTimeKind{}) || one(FOColorKind{});
}
