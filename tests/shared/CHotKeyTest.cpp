/*
 * Tests for the hotkey record: its defaults, how Validate decides whether a combination may stay
 * enabled, registration through whatever HotKeyRegistrar is installed, the display text,
 * assignment, and the archived record layout. The registration tests install a fake registrar for
 * each test and remove it afterwards, so the record always talks to the fake and never to the
 * system. Registration results show up in two flags: m_bRegistered marks a registration that
 * succeeded, and m_bNoConflict is cleared by a refusal and set again by a later success. Archive
 * tests build the expected bytes with the same Archive writer, so they check field order and count
 * rather than byte encoding.
 */
#include "shared/CHotKey.h"

#include "platform/Archive.h"
#include "platform/HotKeyRegistrar.h"
#include "platform/VirtualKeys.h"
#include "support/FakeHotKeyRegistrar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vk = platform::vk;
using platform::HotKeyRegistrar;

namespace {

// A record with the combination given, as the preference page would build it.
struct Combo {
    // Fields run ctrl, shift, alt, win, key, but Set takes win after key, so SetCombo does the
    // reordering.
    int32_t ctrl, shift, alt, win, key;
};
// Maps a Combo onto Set(ctrl, shift, alt, enabled, key, win, extended); a new record starts
// enabled and not extended.
void SetCombo(CHotKey& hk, const Combo& c, int32_t enabled = 1, int32_t extended = 0) {
    hk.Set(c.ctrl, c.shift, c.alt, enabled, c.key, c.win, extended);
}

TEST(CHotKey, DefaultsAreEnabledCtrlShiftWithoutKey) {
    CHotKey hk;
    EXPECT_EQ(hk.m_bEnabled, 1);
    EXPECT_EQ(hk.m_bCtrl, 1);
    EXPECT_EQ(hk.m_bShift, 1);
    EXPECT_EQ(hk.m_bAlt, 0);
    EXPECT_EQ(hk.m_bWin, 0);
    EXPECT_EQ(hk.m_nVirtualKey, 0);
    EXPECT_EQ(hk.m_bExtended, 0);
    EXPECT_EQ(hk.m_bNoConflict, 1);
    EXPECT_EQ(hk.m_bRegistered, 0);
}

// Space, Back, Escape and Delete count only with a modifier, key 0 never counts, and letters or F1
// count on their own.
TEST(CHotKey, ValidateDisablesCombinationsThatCannotServe) {
    struct Case {
        Combo combo;
        int32_t enabledAfter;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, vk::Space}, 0},
        {{0, 1, 0, 0, vk::Space}, 1},
        {{0, 0, 0, 0, vk::Back}, 0},
        {{0, 0, 0, 0, vk::Escape}, 0},
        {{0, 0, 0, 0, vk::Delete}, 0},
        {{0, 0, 0, 1, vk::Escape}, 1},
        {{0, 0, 1, 0, vk::Delete}, 1},
        {{0, 0, 0, 0, 0}, 0},
        // Key 0 with modifiers would grab every key pressed with them: disabled too.
        {{1, 1, 0, 0, 0}, 0},
        {{0, 0, 1, 1, 0}, 0},
        {{0, 0, 0, 0, 'A'}, 1},
        {{0, 0, 0, 0, vk::F1}, 1},
        {{1, 1, 0, 0, '9'}, 1},
    };
    for (const Case& c : cases) {
        // Each case starts both disabled and enabled, which shows that Validate recomputes
        // m_bEnabled instead of only clearing it.
        for (int32_t enabledBefore : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "key " << c.combo.key << " ctrl " << c.combo.ctrl << " shift "
                                            << c.combo.shift << " alt " << c.combo.alt << " win " << c.combo.win);
            CHotKey hk;
            SetCombo(hk, c.combo, enabledBefore);
            EXPECT_TRUE(hk.Validate());
            EXPECT_EQ(hk.m_bEnabled, c.enabledAfter);
        }
    }
}

class CHotKeyRegistration : public testing::Test {
protected:
    // TearDown clears the install again, so tests that expect no registrar, such as the one that
    // asserts Installed() is null, do not see this fake.
    void SetUp() override { HotKeyRegistrar::Install(&registrar); }
    void TearDown() override { HotKeyRegistrar::Install(nullptr); }

    platform::FakeHotKeyRegistrar registrar;
};

TEST_F(CHotKeyRegistration, RegistersTheModifierBitsAndKey) {
    struct Case {
        Combo combo;
        unsigned modifiers;
    };
    // 15 is the four modifier bits together; the last case shows that a key with no modifier is
    // registered with mask 0.
    const Case cases[] = {
        {{1, 1, 0, 0, '9'}, HotKeyRegistrar::ModControl | HotKeyRegistrar::ModShift},
        {{0, 0, 1, 0, vk::F1}, HotKeyRegistrar::ModAlt},
        {{0, 0, 0, 1, 'E'}, HotKeyRegistrar::ModWin},
        {{1, 1, 1, 1, 'Q'}, 15},
        {{0, 0, 0, 0, vk::F1 + 11}, 0},
    };
    // Each case gets a new id, so the fake keeps every registration and each one is looked up by
    // its own id.
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo.key);
        CHotKey hk;
        SetCombo(hk, c.combo);
        EXPECT_TRUE(hk.Register(id));
        EXPECT_EQ(hk.m_bRegistered, 1);
        EXPECT_EQ(hk.m_bNoConflict, 1);
        // ASSERT rather than EXPECT, because at() would throw for a missing id.
        ASSERT_EQ(registrar.Registrations().count(id), 1u);
        EXPECT_EQ(registrar.Registrations().at(id).modifiers, c.modifiers);
        EXPECT_EQ(registrar.Registrations().at(id).virtualKey, c.combo.key);
        ++id;
    }
}

// A disabled record reports success without registering, and a record that is already registered
// does not call the registrar a second time.
TEST_F(CHotKeyRegistration, DisabledOrAlreadyRegisteredAsksNothing) {
    CHotKey disabled;
    SetCombo(disabled, {1, 1, 0, 0, '9'}, 0);
    EXPECT_TRUE(disabled.Register(1));
    EXPECT_EQ(disabled.m_bRegistered, 0);

    CHotKey twice;
    SetCombo(twice, {1, 1, 0, 0, '0'});
    EXPECT_TRUE(twice.Register(2));
    EXPECT_TRUE(twice.Register(2));
    EXPECT_EQ(registrar.RegisterCalls(), 1);
    EXPECT_EQ(registrar.Registrations().size(), 1u);
}

TEST_F(CHotKeyRegistration, RefusedRegistrationIsAConflictUntilOneSucceeds) {
    // The fake refuses this exact modifier-and-key pair, just as a hotkey held by another program
    // would be refused.
    registrar.HoldElsewhere(HotKeyRegistrar::ModControl | HotKeyRegistrar::ModShift, '9');
    CHotKey hk;
    SetCombo(hk, {1, 1, 0, 0, '9'});
    EXPECT_FALSE(hk.Register(1));
    EXPECT_EQ(hk.m_bNoConflict, 0);
    EXPECT_EQ(hk.m_bRegistered, 0);
    EXPECT_EQ(hk.GetDisplayText(), "Ctrl + Shift + 9 (Conflict)");

    // Unregistering leaves the conflict shown.
    EXPECT_FALSE(hk.Unregister(1));
    EXPECT_EQ(hk.m_bNoConflict, 0);

    // Changing only the key is enough: the next successful Register sets m_bNoConflict back to 1
    // and removes the suffix.
    hk.m_nVirtualKey = '8';
    EXPECT_TRUE(hk.Register(1));
    EXPECT_EQ(hk.m_bNoConflict, 1);
    EXPECT_EQ(hk.GetDisplayText(), "Ctrl + Shift + 8");
}

// The key-0 check comes before the registrar is called, and it still counts as a conflict.
TEST_F(CHotKeyRegistration, KeyZeroIsNeverRegistered) {
    CHotKey hk; // enabled, Ctrl+Shift, key 0: as a record read from a file before validation
    EXPECT_FALSE(hk.Register(1));
    EXPECT_EQ(registrar.RegisterCalls(), 0);
    EXPECT_EQ(hk.m_bRegistered, 0);
    EXPECT_EQ(hk.m_bNoConflict, 0);
}

// With no registrar installed, Register fails like a refusal, and Unregister fails without
// changing any flag.
TEST(CHotKey, WithoutAnInstalledRegistrarRegistrationFailsAsAConflict) {
    ASSERT_EQ(HotKeyRegistrar::Installed(), nullptr);
    CHotKey hk;
    SetCombo(hk, {1, 1, 0, 0, '9'});
    EXPECT_FALSE(hk.Register(1));
    EXPECT_EQ(hk.m_bNoConflict, 0);
    EXPECT_EQ(hk.m_bRegistered, 0);
    // The flag is forced on so that the test can show a failed Unregister does not clear it.
    hk.m_bRegistered = 1;
    EXPECT_FALSE(hk.Unregister(1));
    EXPECT_EQ(hk.m_bRegistered, 1);
}

// A successful Unregister removes the entry from the registrar and clears m_bRegistered, while the
// conflict flag stays as it was.
TEST_F(CHotKeyRegistration, UnregisterClearsOnlyTheRegisteredFlag) {
    CHotKey hk;
    SetCombo(hk, {1, 1, 0, 0, '9'});
    ASSERT_TRUE(hk.Register(1));
    hk.m_bNoConflict = 0; // the flag is the record's own; Unregister leaves it
    EXPECT_TRUE(hk.Unregister(1));
    EXPECT_EQ(hk.m_bRegistered, 0);
    EXPECT_EQ(hk.m_bNoConflict, 0);
    EXPECT_TRUE(registrar.Registrations().empty());

    // An id the system does not hold: the flags stay as they are.
    hk.m_bRegistered = 1;
    // Id 2 was never registered, so the registrar refuses and m_bRegistered stays 1.
    EXPECT_FALSE(hk.Unregister(2));
    EXPECT_EQ(hk.m_bRegistered, 1);
}

// Assignment copies the seven archived fields but keeps the target's own m_bRegistered and
// m_bNoConflict, which belong to the system registration of the target.
TEST_F(CHotKeyRegistration, AssignmentKeepsTheTargetsRegistrationFlags) {
    CHotKey target;
    SetCombo(target, {1, 1, 0, 0, '9'});
    ASSERT_TRUE(target.Register(1));

    CHotKey source;
    source.Set(0, 1, 1, 0, vk::Home, 1, 1);
    source.m_bNoConflict = 0;
    source.m_bRegistered = 0;
    target = source;
    EXPECT_EQ(target.m_bEnabled, 0);
    EXPECT_EQ(target.m_bCtrl, 0);
    EXPECT_EQ(target.m_bShift, 1);
    EXPECT_EQ(target.m_bAlt, 1);
    EXPECT_EQ(target.m_bWin, 1);
    EXPECT_EQ(target.m_nVirtualKey, vk::Home);
    EXPECT_EQ(target.m_bExtended, 1);
    EXPECT_EQ(target.m_bRegistered, 1);
    EXPECT_EQ(target.m_bNoConflict, 1);

    CHotKey& self = target;
    // Assigning a record to itself leaves both the key and the registration flag unchanged.
    target = self;
    EXPECT_EQ(target.m_nVirtualKey, vk::Home);
    EXPECT_EQ(target.m_bRegistered, 1);
}

// Names follow a fixed order, Windows, Ctrl, Shift, Alt and then the key, joined by " + ". A
// disabled record shows an empty text even when it has a conflict.
TEST(CHotKey, DisplayTexts) {
    struct Case {
        Combo combo;
        int32_t enabled, extended, noConflict;
        const char* text;
    };
    // The extended flag changes the name: Return with the flag is "Num Enter", Home without the
    // flag is "Num 7", and Home with the flag is "Home".
    const Case cases[] = {
        {{1, 1, 0, 0, '9'}, 1, 0, 1, "Ctrl + Shift + 9"},
        {{1, 1, 0, 0, '9'}, 1, 0, 0, "Ctrl + Shift + 9 (Conflict)"},
        {{1, 1, 0, 0, '9'}, 0, 0, 0, ""},
        {{1, 1, 1, 1, vk::F1 + 4}, 1, 0, 1, "Windows + Ctrl + Shift + Alt + F5"},
        {{0, 0, 0, 1, 'E'}, 1, 0, 1, "Windows + E"},
        {{0, 0, 1, 0, vk::Return}, 1, 1, 1, "Alt + Num Enter"},
        {{0, 0, 1, 0, vk::Return}, 1, 0, 1, "Alt + Enter"},
        {{1, 0, 0, 0, vk::Home}, 1, 0, 1, "Ctrl + Num 7"},
        {{1, 0, 0, 0, vk::Home}, 1, 1, 1, "Ctrl + Home"},
        {{0, 1, 0, 0, vk::Space}, 1, 0, 1, "Shift + Space"},
        {{0, 0, 0, 0, vk::F1}, 1, 0, 0, "F1 (Conflict)"},
        {{0, 0, 0, 0, vk::Numpad0 + 5}, 1, 0, 1, "Num 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CHotKey hk;
        SetCombo(hk, c.combo, c.enabled, c.extended);
        hk.m_bNoConflict = c.noConflict;
        EXPECT_EQ(hk.GetDisplayText(), QString::fromLatin1(c.text));
    }
}

// Writes the values through Archive itself, so the expected bytes use whatever integer encoding
// Archive uses.
QByteArray Int32s(std::initializer_list<int32_t> values) {
    platform::Archive ar;
    for (int32_t v : values)
        ar << v;
    return ar.Bytes();
}

// Distinct values show the record order on disk: enabled, alt, ctrl, shift, key, win, extended.
// The registration flags are not written.
TEST(CHotKeyRecord, StoresSevenInt32InRecordOrder) {
    CHotKey hk;
    hk.Set(/*ctrl*/ 3, /*shift*/ 4, /*alt*/ 2, /*enabled*/ 1, /*key*/ 5, /*win*/ 6, /*extended*/ 7);
    hk.m_bNoConflict = 0;
    hk.m_bRegistered = 1;
    platform::Archive ar;
    hk.Serialize(ar);
    EXPECT_EQ(ar.Bytes().size(), CHotKey::RecordSize);
    EXPECT_EQ(ar.Bytes(), Int32s({1, 2, 3, 4, 5, 6, 7}));

    CHotKey defaults;
    defaults.Set(1, 1, 0, 1, 0x39, 0, 0);
    platform::Archive ar2;
    defaults.Serialize(ar2);
    // These fixed bytes pin the layout independently of Archive's own writer.
    EXPECT_EQ(ar2.Bytes(), QByteArray::fromHex("01000000000000000100000001000000390000000000000000000000"));
}

// The schema decides how many fields are read. For example, schema 1 reads five int32 (20 of 32
// bytes, leaving 12) and sets win and extended to 0 instead of keeping 9.
TEST(CHotKeyRecord, LoadsTheFieldsItsSchemaHas) {
    struct Case {
        uint32_t schema;
        int32_t win, extended;
        qsizetype left;
    };
    const Case cases[] = {
        {1, 0, 0, 12}, {2, 6, 0, 8}, {3, 6, 7, 4}, {0xFFFFFFFFu, 6, 7, 4}, // serialised directly: all seven
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        // The trailing 99 is never read; it is there so that Remaining shows exactly how much the
        // load consumed.
        platform::Archive ar(Int32s({1, 2, 3, 4, 5, 6, 7, 99}));
        ar.SetObjectSchema(c.schema);
        CHotKey hk;
        hk.Set(9, 9, 9, 9, 9, 9, 9);
        hk.m_bRegistered = 1;
        hk.m_bNoConflict = 0;
        hk.Serialize(ar);
        EXPECT_EQ(hk.m_bEnabled, 1);
        EXPECT_EQ(hk.m_bAlt, 2);
        EXPECT_EQ(hk.m_bCtrl, 3);
        EXPECT_EQ(hk.m_bShift, 4);
        EXPECT_EQ(hk.m_nVirtualKey, 5);
        EXPECT_EQ(hk.m_bWin, c.win);
        EXPECT_EQ(hk.m_bExtended, c.extended);
        EXPECT_EQ(hk.m_bRegistered, 1);
        EXPECT_EQ(hk.m_bNoConflict, 0);
        EXPECT_EQ(ar.Remaining(), c.left);
    }
}

// A load without a schema reads all seven fields, 28 bytes.
TEST(CHotKeyRecord, DirectLoadReadsAll28Bytes) {
    platform::Archive ar(Int32s({1, 0, 1, 1, 0x30, 1, 1}));
    CHotKey hk;
    hk.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0);
    EXPECT_EQ(hk.m_nVirtualKey, 0x30);
    EXPECT_EQ(hk.m_bWin, 1);
    EXPECT_EQ(hk.m_bExtended, 1);
}

// A record cut short throws before any field is assigned, so every value set earlier survives.
TEST(CHotKeyRecord, RecordCutShortFailsAndLeavesTheRecord) {
    platform::Archive ar(Int32s({0, 1, 0, 0, 0x41, 1})); // 24 bytes of 28
    CHotKey hk;
    hk.Set(1, 1, 0, 1, 0x39, 0, 0);
    EXPECT_THROW(hk.Serialize(ar), platform::ArchiveException);
    EXPECT_EQ(hk.m_bEnabled, 1);
    EXPECT_EQ(hk.m_bAlt, 0);
    EXPECT_EQ(hk.m_nVirtualKey, 0x39);
    EXPECT_EQ(hk.m_bWin, 0);
}

// WriteObject stores the class with the record, so ReadObjectAs can rebuild a CHotKey. The
// unique_ptr owns the object that comes back.
TEST(CHotKeyRecord, RoundTripsAsATypedObject) {
    CHotKey hk;
    hk.Set(0, 1, 1, 1, vk::F1 + 2, 1, 1);
    platform::Archive out;
    out.WriteObject(&hk);

    platform::Archive in(out.Bytes());
    std::unique_ptr<CHotKey> back(in.ReadObjectAs<CHotKey>());
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetRuntimeClass()->className, "CHotKey");
    EXPECT_EQ(back->GetDisplayText(), "Windows + Shift + Alt + F3");
    EXPECT_EQ(back->m_bExtended, 1);
    EXPECT_EQ(in.Remaining(), 0);
}

} // namespace
