/*
 * Encodes and decodes the archive byte format on an in-memory QByteArray. Storing writes
 * little-endian values at m_pos into room that MakeRoom grows by doubling, and Bytes cuts the
 * array to what was written; loading reads from m_pos, and Need refuses any read past the end.
 * Both directions number classes and objects in one sequence starting at 1, so a later occurrence
 * is written as a short back-reference to that number. ReadObject keeps the object table, the
 * nesting depth and the current schema consistent, and on any throw it rolls them back and deletes
 * the object it created.
 */
#include "platform/Archive.h"

#include "platform/Windows1252.h"

#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace platform {

namespace {

// Tags of the object stream.
constexpr uint16_t kNullTag = 0x0000;
// A word of 0xFFFF starts a new class (schema, name length, name); a word with the 0x8000 bit
// refers back to a class by its low 15 bits; 0x7FFF is followed by a uint32 for numbers too large
// for a word, with bit 31 marking a class; any other word below 0x7FFF is an object's number.
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;

// A storing archive never grows beyond this; records are far smaller.
constexpr qsizetype kMaxStoreBytes = 0x7FFFFFFF;

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, const RuntimeClass*> classes;
};

// A function-local static exists before its first use, so ClassRegistration objects in other files
// can register during static initialisation, whatever order those files are initialised in.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Goes through Read, so a short input throws EndOfFile, and the bytes are taken as little-endian
// on any host.
template <class T> T GetLE(Archive& ar) {
    unsigned char buf[sizeof(T)];
    ar.Read(buf, sizeof(T));
    return qFromLittleEndian<T>(buf);
}

}  // namespace

// ---- run-time classes and registry ----

bool RuntimeClass::IsDerivedFrom(const RuntimeClass* other) const {
    // A null class stands for any class, so a read that expects null accepts everything.
    if (!other)
        return true;
    for (const RuntimeClass* c = this; c; c = c->base) {
        if (c == other)
            return true;
    }
    return false;
}

void SerializableObject::Serialize(Archive&) {}

bool SerializableObject::IsKindOf(const RuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

bool ClassRegistry::Register(const RuntimeClass* cls) {
    if (!cls || !cls->className)
        return false;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // emplace keeps an existing entry; registering the same RuntimeClass again still reports
    // success.
    const auto [it, inserted] = r.classes.emplace(cls->className, cls);
    return inserted || it->second == cls;
}

const RuntimeClass* ClassRegistry::Find(std::string_view className) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.classes.find(std::string(className));
    return it == r.classes.end() ? nullptr : it->second;
}

// ---- bytes ----

Archive::Archive() : m_mode(Store) {}

Archive::Archive(const QByteArray& data) : m_mode(Load), m_data(data) {}

void Archive::Need(qsizetype count) const {
    if (count < 0 || count > Remaining())
        throw ArchiveException(ArchiveException::EndOfFile);
}

const QByteArray& Archive::Bytes() const {
    // Only a storing archive is cut back, dropping the spare room beyond m_pos; a loading archive
    // returns its whole input.
    if (IsStoring() && m_data.size() != m_pos)
        m_data.truncate(m_pos);
    // The caller may keep a copy sharing these bytes: the next write detaches first.
    m_out = nullptr;
    m_outEnd = 0;
    return m_data;
}

// Room for count more bytes at m_pos, which then counts as written.
char* Archive::MakeRoom(qsizetype count) {
    if (!IsStoring())
        throw ArchiveException(ArchiveException::Generic);
    // The count is compared with what is left below the limit, so m_pos + count cannot overflow.
    if (count < 0 || count > kMaxStoreBytes - m_pos)
        throw ArchiveException(ArchiveException::WriteFailed);
    if (count > m_data.size() - m_pos) {
        // Doubling keeps a record of many small values linear; the room beyond m_pos is cut off by Bytes.
        const qsizetype room = std::max<qsizetype>(4096, std::min(m_data.size(), kMaxStoreBytes - m_data.size()));
        try {
            m_data.resize(std::min(std::max(m_pos + count, m_data.size() + room), kMaxStoreBytes));
        } catch (const std::bad_alloc&) {
            throw ArchiveException(ArchiveException::WriteFailed);
        }
    }
    // Refreshed after every call, because resize may move the bytes, and data() gives an unshared
    // buffer. So the direct writes of PutFixed and Extend never land in a copy that Bytes handed
    // out.
    m_out = m_data.data();
    m_outEnd = m_data.size();
    char* p = m_out + m_pos;
    m_pos += count;
    return p;
}

void Archive::Write(const void* data, qsizetype count) {
    unsigned char* p = Extend(count);
    if (count > 0)
        std::memcpy(p, data, size_t(count));
}

void Archive::Reserve(qsizetype count) {
    // Does nothing on a loading archive, for a non-positive or too large count, or when the room
    // already suffices: it is only a hint.
    if (!IsStoring() || count <= 0 || count > kMaxStoreBytes - m_pos || count <= m_data.size() - m_pos)
        return;
    try {
        m_data.reserve(m_pos + count); // exactly this much, where resizing would round up
        m_data.resize(m_pos + count);
    } catch (const std::bad_alloc&) {
        return; // the writes that follow grow the room as they need
    }
    m_out = m_data.data();
    m_outEnd = m_data.size();
}

void Archive::Read(void* data, qsizetype count) {
    if (!IsLoading())
        throw ArchiveException(ArchiveException::Generic);
    // On failure m_pos stays where it was.
    Need(count);
    if (count > 0)
        std::memcpy(data, m_data.constData() + m_pos, size_t(count));
    m_pos += count;
}

Archive& Archive::operator>>(uint8_t& v) {
    Read(&v, 1);
    return *this;
}
Archive& Archive::operator>>(uint16_t& v) {
    v = GetLE<uint16_t>(*this);
    return *this;
}
Archive& Archive::operator>>(int16_t& v) {
    v = GetLE<int16_t>(*this);
    return *this;
}
Archive& Archive::operator>>(uint32_t& v) {
    v = GetLE<uint32_t>(*this);
    return *this;
}
Archive& Archive::operator>>(int32_t& v) {
    v = GetLE<int32_t>(*this);
    return *this;
}
Archive& Archive::operator>>(int64_t& v) {
    v = GetLE<int64_t>(*this);
    return *this;
}
Archive& Archive::operator>>(uint64_t& v) {
    v = GetLE<uint64_t>(*this);
    return *this;
}
Archive& Archive::operator>>(float& v) {
    const uint32_t bits = GetLE<uint32_t>(*this);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}
Archive& Archive::operator>>(double& v) {
    const uint64_t bits = GetLE<uint64_t>(*this);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

// ---- strings ----

Archive& Archive::operator<<(const QString& s) {
    // The length counts UTF-16 units, so a character outside the Basic Multilingual Plane takes
    // two.
    const qsizetype n = s.size();
    if (n >= 0xFFFFFFFF)
        throw ArchiveException(ArchiveException::WriteFailed);
    *this << uint8_t(0xFF) << uint16_t(0xFFFE);
    // Example: 300 units are written as FF FE FF FF 2C 01, followed by 600 bytes. Lengths of
    // 0xFFFE and more are written as FF, then the uint16 FFFF, then a uint32.
    if (n <= 254) {
        *this << uint8_t(n);
    } else if (n <= 0xFFFD) {
        *this << uint8_t(0xFF) << uint16_t(n);
    } else {
        *this << uint8_t(0xFF) << uint16_t(0xFFFF) << uint32_t(n);
    }
    const QChar* chars = s.constData();
    // On a little-endian host QString's storage already has the stored form, so it is copied in
    // one write; on other hosts each unit is converted separately.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        Write(chars, n * qsizetype(sizeof(QChar))); // the characters as they are stored: little-endian UTF-16
    } else {
        for (qsizetype i = 0; i < n; ++i)
            *this << uint16_t(chars[i].unicode());
    }
    return *this;
}

// The length prefix: a byte below 0xFF, else a uint16 below 0xFFFF, else a uint32 (0xFFFFFFFF would announce a
// 64-bit length, which no record of ours can need). A uint16 0xFFFE in the first position is the Unicode tag, after
// which the length follows again.
uint32_t Archive::ReadStringLength(bool* unicode) {
    *unicode = false;
    uint8_t b;
    *this >> b;
    // Example: FF FE 05 gives 5 with *unicode set, while 0A alone gives 10 single-byte characters.
    if (b < 0xFF)
        return b;
    uint16_t w;
    *this >> w;
    if (w == 0xFFFE) {
        *unicode = true;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    if (w < 0xFFFF)
        return w;
    uint32_t d;
    *this >> d;
    if (d == 0xFFFFFFFFu)
        throw ArchiveException(ArchiveException::BadLength);
    return d;
}

Archive& Archive::operator>>(QString& s) {
    bool unicode = false;
    const uint32_t n = ReadStringLength(&unicode);
    const qsizetype unit = unicode ? 2 : 1;
    // Checked before anything is allocated. For example, 1000 Unicode units with 1500 bytes left
    // fail, because only 1500 / 2 = 750 units fit; so a forged length can cause neither a huge
    // allocation nor an over-read.
    if (qsizetype(n) > Remaining() / unit)
        throw ArchiveException(ArchiveException::BadLength);
    const char* p = m_data.constData() + m_pos;
    if (unicode) {
        QString out(qsizetype(n), Qt::Uninitialized);
        QChar* dst = out.data();
        for (uint32_t i = 0; i < n; ++i)
            dst[i] = QChar(char16_t(qFromLittleEndian<quint16>(p + 2 * qsizetype(i))));
        s = std::move(out);
    } else {
        s = DecodeWindows1252(QByteArrayView(p, qsizetype(n)));
    }
    m_pos += qsizetype(n) * unit;
    return *this;
}

// ---- counts ----

void Archive::WriteCount(uint32_t count) {
    // Example: 70000 is written as FF FF then 70 11 01 00; counts below 0xFFFF take two bytes.
    if (count < 0xFFFF) {
        *this << uint16_t(count);
        return;
    }
    *this << uint16_t(0xFFFF);
    // Only 0xFFFFFFFF itself reaches the 64-bit form, which ReadCount refuses.
    if (count < 0xFFFFFFFFu) {
        *this << count;
        return;
    }
    *this << uint32_t(0xFFFFFFFFu) << uint64_t(count);
}

uint32_t Archive::ReadCount() { return ReadCount(1); }

uint32_t Archive::ReadCount(qsizetype minElementSize) {
    uint16_t w;
    *this >> w;
    uint32_t count = w;
    if (w == 0xFFFF) {
        *this >> count;
        if (count == 0xFFFFFFFFu)
            throw ArchiveException(ArchiveException::BadLength);
    }
    // Example: 1000 elements of 8 bytes with 4000 bytes left fail, because only 500 fit. A
    // minElementSize of zero or less skips this check.
    if (minElementSize > 0 && qsizetype(count) > Remaining() / minElementSize)
        throw ArchiveException(ArchiveException::BadLength);
    return count;
}

// ---- objects ----

uint32_t Archive::GetObjectSchema() {
    const uint32_t schema = m_objectSchema;
    m_objectSchema = 0xFFFFFFFFu;
    return schema;
}

void Archive::WriteClass(const RuntimeClass* cls) {
    // Find returns 0 for a pointer that has not been written yet, because numbering starts at 1.
    if (const uint32_t index = m_storeMap.Find(cls)) {
        // Example: class number 3 is written as the word 0x8003; from 0x7FFF on, it is written as
        // the word 0x7FFF followed by 0x80000000 | number.
        if (index < kBigObjectTag) {
            *this << uint16_t(kClassTag | index);
        } else {
            *this << kBigObjectTag << uint32_t(kBigClassTag | index);
        }
        return;
    }
    const qsizetype nameLength = qsizetype(std::strlen(cls->className));
    if (nameLength > MaxClassNameLength)
        throw ArchiveException(ArchiveException::BadClass);
    *this << kNewClassTag << uint16_t(cls->schema & ~RuntimeClass::VersionableSchema) << uint16_t(nameLength);
    Write(cls->className, nameLength);
    // Classes and objects share m_mapCount, so the numbers match the load table, where ReadClass
    // and ReadObject add entries in the same order.
    m_storeMap.Insert(cls, m_mapCount++);
}

void Archive::WriteObject(const SerializableObject* object) {
    if (!IsStoring())
        throw ArchiveException(ArchiveException::Generic);
    if (!object) {
        *this << kNullTag;
        return;
    }
    // An object written before, even one whose Serialize is still running, becomes a
    // back-reference; number 5 is written as the word 0x0005.
    if (const uint32_t index = m_storeMap.Find(object)) {
        if (index < kBigObjectTag) {
            *this << uint16_t(index);
        } else {
            *this << kBigObjectTag << index;
        }
        return;
    }
    const RuntimeClass* cls = object->GetRuntimeClass();
    if (!cls || !cls->create)
        throw ArchiveException(ArchiveException::BadClass);
    WriteClass(cls);
    // The object is numbered before its Serialize runs, so an object that reaches itself through
    // its members writes a back-reference instead of recursing.
    m_storeMap.Insert(object, m_mapCount++);
    // Serialize is not const in the framework's design; storing does not change the object.
    const_cast<SerializableObject*>(object)->Serialize(*this);
}

void Archive::AddLoadEntry(const RuntimeClass* cls, SerializableObject* object) {
    // The check comes before the push, so the table holds the null entry plus at most
    // MaxLoadEntries entries.
    if (m_loadTable.size() > MaxLoadEntries)
        throw ArchiveException(ArchiveException::BadIndex);
    m_loadTable.push_back(LoadEntry{cls, object});
}

// Returns the class of a new object that follows, with its schema; or null with *objectTag set for a reference to
// an object already read (0 = null).
const RuntimeClass* Archive::ReadClass(const RuntimeClass* expected, uint32_t* schema, uint32_t* objectTag) {
    uint16_t w;
    *this >> w;
    uint32_t tag;
    // Both forms become one 32-bit tag, with bit 31 marking a class: the word 0x8003 gives
    // 0x80000003, 0x0005 gives 5, and 0xFFFF gives 0x80007FFF.
    if (w == kBigObjectTag)
        *this >> tag;
    else
        tag = (uint32_t(w & kClassTag) << 16) | (w & ~kClassTag);

    // Without the class bit, the tag is an object number, which ReadObject checks.
    if (!(tag & kBigClassTag)) {
        *objectTag = tag;
        return nullptr;
    }

    const RuntimeClass* cls = nullptr;
    if (w == kNewClassTag) {
        uint16_t storedSchema, nameLength;
        *this >> storedSchema >> nameLength;
        if (nameLength > MaxClassNameLength)
            throw ArchiveException(ArchiveException::BadClass);
        char name[MaxClassNameLength + 1];
        Read(name, nameLength);
        cls = ClassRegistry::Find(std::string_view(name, nameLength));
        if (!cls)
            throw ArchiveException(ArchiveException::BadClass);
        // A stored schema that differs from the class's own is accepted only for a versionable
        // class. It is remembered, so later back-references to the class report it too. For
        // example, a class of schema VersionableSchema | 2 accepts a stored schema of 1.
        if ((cls->schema & ~RuntimeClass::VersionableSchema) != storedSchema) {
            if (!(cls->schema & RuntimeClass::VersionableSchema))
                throw ArchiveException(ArchiveException::BadSchema);
            m_schemaMap[cls] = storedSchema;
        }
        // A class takes a table entry with no object, which mirrors the numbering in WriteClass.
        AddLoadEntry(cls, nullptr);
        *schema = storedSchema;
    } else {
        const uint32_t index = tag & ~kBigClassTag;
        // A class back-reference must name a class entry; index 0, an object's entry or an index
        // past the end of the table fail.
        if (index == 0 || index >= m_loadTable.size() || !m_loadTable[index].cls || m_loadTable[index].object)
            throw ArchiveException(ArchiveException::BadIndex);
        cls = m_loadTable[index].cls;
        const auto it = m_schemaMap.find(cls);
        *schema = it != m_schemaMap.end() ? it->second : (cls->schema & ~RuntimeClass::VersionableSchema);
    }
    if (!cls->IsDerivedFrom(expected))
        throw ArchiveException(ArchiveException::BadClass);
    return cls;
}

void Archive::ForgetLoadedObject(const SerializableObject* object) {
    if (!object)
        return;
    // Every entry naming the object is cleared, and ReadObject refuses a nonzero tag whose entry
    // has no object.
    for (LoadEntry& entry : m_loadTable)
        if (entry.object == object)
            entry.object = nullptr;
}

bool Archive::IsBeingLoaded(const SerializableObject* object) const {
    return object && std::find(m_loading.begin(), m_loading.end(), object) != m_loading.end();
}

SerializableObject* Archive::ReadObject(const RuntimeClass* expected, bool* created) {
    if (!IsLoading())
        throw ArchiveException(ArchiveException::Generic);
    if (created)
        *created = false;
    if (expected && expected->create)
        ClassRegistry::Register(expected);
    // Checked before anything is read, so a deeply nested forged record fails before the stack
    // grows further.
    if (m_depth >= MaxNesting)
        throw ArchiveException(ArchiveException::BadLength);

    // Saved so that a failure can drop every entry this call and its nested calls added, and
    // restore the schema of the enclosing object.
    const size_t tableSize = m_loadTable.size();
    const uint32_t savedSchema = m_objectSchema;
    SerializableObject* object = nullptr;
    ++m_depth;
    try {
        uint32_t schema = 0;
        uint32_t objectTag = 0;
        const RuntimeClass* cls = ReadClass(expected, &schema, &objectTag);
        if (!cls) {
            // Tag 0 is a stored null and returns null. Any other tag must name an entry that holds
            // an object, so class entries and forgotten objects fail.
            if (objectTag >= m_loadTable.size() || (objectTag != 0 && !m_loadTable[objectTag].object))
                throw ArchiveException(ArchiveException::BadIndex);
            SerializableObject* found = m_loadTable[objectTag].object;
            if (found && !found->IsKindOf(expected))
                throw ArchiveException(ArchiveException::BadClass);
            --m_depth;
            return found;
        }
        if (!cls->create)
            throw ArchiveException(ArchiveException::BadClass);
        object = cls->create();
        // The factory must make exactly the class that the tag named; anything else is deleted
        // before the throw.
        if (!object || object->GetRuntimeClass() != cls) {
            delete object;
            object = nullptr;
            throw ArchiveException(ArchiveException::BadClass);
        }
        // The object is entered in the table before its Serialize runs, so its members may refer
        // back to it.
        AddLoadEntry(cls, object);
        // Set for this object's own Serialize, then restored, so the enclosing Serialize gets its
        // own value back.
        m_objectSchema = schema;
        m_loading.push_back(object);
        object->Serialize(*this);
        m_loading.pop_back();
        m_objectSchema = savedSchema;
    } catch (...) {
        // The object is on m_loading only when the throw came from its Serialize; a throw from
        // ReadClass or from the factory leaves it off.
        if (!m_loading.empty() && m_loading.back() == object)
            m_loading.pop_back();
        --m_depth;
        m_objectSchema = savedSchema;
        // Drops the entries of this call and of its nested calls, so no back-reference can reach
        // the object deleted next; deleting null does nothing when the failure came before any
        // object was created.
        m_loadTable.resize(tableSize);
        delete object;
        throw;
    }
    --m_depth;
    if (created)
        *created = true;
    return object;
}

}  // namespace platform
