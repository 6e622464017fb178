// The framework archive: the byte format every record of the system is stored in (options file, shape and model
// records, clipboard data). Little-endian integers, counted strings (Unicode tag, 1/3/7-byte lengths, single-byte
// strings read as Windows-1252), element counts, and typed objects carrying class tags (schema and class name) with
// back-references to classes and objects already written.
//
// An archive works on bytes in memory: a storing archive collects them (the caller writes them to a file, atomically),
// a loading archive reads from a byte array that the caller read whole. Reading is bounded by what is left: a count or
// a length larger than the remaining bytes fails with ArchiveException, never an over-read or a huge allocation.
//
// Errors are thrown as ArchiveException, which is not a std::exception: a Serialize body lets it pass and the record's
// owner catches it, as the framework's archive errors are handled.
//
// Class registration (read this before adding an archivable class). A loading archive creates objects only of
// registered classes. ORV_IMPLEMENT_SERIAL registers its class at static initialisation, but the linker drops an
// object file of a static library that nothing references, and its registration with it. So the rule is:
// - every library that defines archivable classes has one function `void Register<Library>Classes()` (e.g.
//   `RegisterAnnotationClasses()`) that calls `platform::ClassRegistry::Register(&CFoo::classInfo)` for each of them
//   (taking the address pulls the class's object file into the link);
// - programs and test mains call the registration function of every library whose records they load, before loading.
// Registering twice is harmless. The class a reader asks for in ReadObject is registered on the way, so reading a class
// by its exact name always works; classes derived from it need the registration function.
//
// Abstract classes (no factory) use ORV_DECLARE_ABSTRACT / ORV_IMPLEMENT_ABSTRACT: they can be asked for as the
// expected base of a read, but a class tag naming one fails with BadClass.
//
// Ownership while loading. A successful ReadObject hands a newly created object to its caller (the caller owns it;
// `created` tells a new object from a back-reference, which the caller does not own). When a read fails, each
// ReadObject call destroys (by `delete`) the object it created itself and throws on; objects that nested ReadObject
// calls had already handed to the failing object's Serialize belong to that object, so its destructor must release
// what it holds (a Serialize attaches each object it reads to its members at once, or holds it by RAII). Entries of
// the failing call are taken out of the object table, so no back-reference can reach a destroyed object.
//
// Limits against hostile input: the object table holds at most MaxLoadEntries classes and objects, objects nest at
// most MaxNesting deep, class names are at most MaxClassNameLength characters; beyond that the read fails.
#pragma once

#include "platform/PointerIndex.h"

#include <QByteArray>
#include <QtEndian>
#include <QString>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ArchiveException {
public:
    enum Cause {
        Generic,
        EndOfFile,    // read past the end of the data
        BadIndex,     // a back-reference to an object or class that was never read
        BadClass,     // an unknown class name, or an object not of the class the reader expects
        BadSchema,    // a class stored with another schema that is not versionable
        BadLength,    // a count or length larger than what is left
        WriteFailed,  // the storing archive could not take more bytes
    };
    explicit ArchiveException(Cause cause) : m_cause(cause) {}
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

class Archive;
class SerializableObject;

// Run-time class information of an archivable class: name, schema (with VersionableSchema set when a reader accepts
// other schemas and asks for the stored one), base class, and a factory (null for abstract classes).
struct RuntimeClass {
    static constexpr uint32_t VersionableSchema = 0x80000000u;

    const char* className;
    uint32_t schema;
    const RuntimeClass* base;
    SerializableObject* (*create)();

    bool IsDerivedFrom(const RuntimeClass* other) const;
};

// The base of every class that an archive can create by name (the framework's serialisable object).
class SerializableObject {
public:
    virtual ~SerializableObject() = default;
    virtual const RuntimeClass* GetRuntimeClass() const = 0;
    virtual void Serialize(Archive& ar);
    bool IsKindOf(const RuntimeClass* cls) const;
};

// Registry of the classes an archive may create while loading. Only registered classes are ever created; a class tag
// naming anything else fails the read with BadClass.
class ClassRegistry {
public:
    // Returns false (and keeps the first) when another class of the same name is already registered.
    static bool Register(const RuntimeClass* cls);
    static const RuntimeClass* Find(std::string_view className);
};

// Registers a class at static-initialisation time: `static platform::ClassRegistration reg(&CFoo::classCFoo);`
struct ClassRegistration {
    explicit ClassRegistration(const RuntimeClass* cls) { ClassRegistry::Register(cls); }
};

class Archive {
public:
    enum Mode { Store, Load };

    static constexpr uint32_t MaxLoadEntries = 1u << 22;
    static constexpr int MaxNesting = 256;
    static constexpr qsizetype MaxClassNameLength = 63;

    // A storing archive, collecting bytes.
    Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    // A loading archive over the given bytes (copied).
    explicit Archive(const QByteArray& data);

    bool IsStoring() const { return m_mode == Store; }
    bool IsLoading() const { return m_mode == Load; }

    // The bytes written so far (storing).
    const QByteArray& Bytes() const;
    // Bytes left to read (loading).
    qsizetype Remaining() const { return m_data.size() - m_pos; }

    // A record holds hundreds of thousands of these: each is written in place while the room lasts.
    Archive& operator<<(uint8_t v) { return PutFixed(v); }
    Archive& operator<<(uint16_t v) { return PutFixed(v); }
    Archive& operator<<(int16_t v) { return PutFixed(v); }
    Archive& operator<<(uint32_t v) { return PutFixed(v); }
    Archive& operator<<(int32_t v) { return PutFixed(v); }
    Archive& operator<<(int64_t v) { return PutFixed(v); }
    Archive& operator<<(uint64_t v) { return PutFixed(v); }
    Archive& operator<<(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return PutFixed(bits);
    }
    Archive& operator<<(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return PutFixed(bits);
    }
    Archive& operator<<(const QString& s);  // always written with the Unicode tag

    Archive& operator>>(uint8_t& v);
    Archive& operator>>(uint16_t& v);
    Archive& operator>>(int16_t& v);
    Archive& operator>>(uint32_t& v);
    Archive& operator>>(int32_t& v);
    Archive& operator>>(int64_t& v);
    Archive& operator>>(uint64_t& v);
    Archive& operator>>(float& v);
    Archive& operator>>(double& v);
    Archive& operator>>(QString& s);  // Unicode or single-byte (Windows-1252) form

    void Write(const void* data, qsizetype count);
    // Room for the next count bytes, which the caller fills at once (values little-endian, as everywhere): a run of
    // fixed-size values then takes one check of the room. The bytes count as written.
    unsigned char* Extend(qsizetype count) {
        if (m_out && count >= 0 && count <= m_outEnd - m_pos) {
            unsigned char* p = reinterpret_cast<unsigned char*>(m_out + m_pos);
            m_pos += count;
            return p;
        }
        return reinterpret_cast<unsigned char*>(MakeRoom(count));
    }
    // A storing archive about to write some count more bytes makes room for them in one allocation (an estimate: more
    // bytes still fit, fewer leave the rest unused).
    void Reserve(qsizetype count);
    void Read(void* data, qsizetype count);  // exactly count bytes or EndOfFile

    // Element counts: uint16 below 0xFFFF, else 0xFFFF and uint32.
    void WriteCount(uint32_t count);
    uint32_t ReadCount();
    // A count of elements of at least minElementSize bytes each: fails with BadLength when the remaining bytes
    // cannot hold that many. ReadCount() assumes at least one byte per element. A count announcing the 64-bit form
    // (0xFFFFFFFF) fails with BadLength.
    uint32_t ReadCount(qsizetype minElementSize);

    // Typed objects. WriteObject writes null, a back-reference to an object already written, or the class tag
    // (new or back-referenced) followed by the object's Serialize. An object of an abstract class or with a class
    // name longer than MaxClassNameLength fails with BadClass (no reader could take it).
    void WriteObject(const SerializableObject* object);
    // Reads an object of the expected class (or one derived from it; null accepts any registered class). Returns
    // null for a stored null; a back-reference returns the object created earlier in this archive. A new object is
    // created by its registered factory and serialised; the caller owns objects it receives the first time (for
    // reference-counted classes, the caller takes the creation reference); *created (when given) says which case it
    // was. On failure the objects this call created are destroyed (see "Ownership while loading" above) and
    // ArchiveException is thrown.
    SerializableObject* ReadObject(const RuntimeClass* expected, bool* created = nullptr);
    template <class T> T* ReadObjectAs(bool* created = nullptr) {
        return static_cast<T*>(ReadObject(&T::classInfo, created));
    }

    // A reader that destroys an object it read before the archive ends calls this first: a later back-reference to
    // it then fails with BadIndex instead of reaching the destroyed object.
    void ForgetLoadedObject(const SerializableObject* object);
    // Whether the object is still being read: it is the object whose Serialize runs now or one that encloses it. A
    // back-reference may name such an object; a reader that would hold it (a member list naming its own group or
    // one around it) refuses it, as the record would make a cycle, and a failed read could not delete it once.
    bool IsBeingLoaded(const SerializableObject* object) const;

    // The schema of the object being loaded, as stored with its class; 0xFFFFFFFF when there is none (an object
    // serialised directly). Reading it resets it to 0xFFFFFFFF, as the framework does.
    uint32_t GetObjectSchema();
    void SetObjectSchema(uint32_t schema) { m_objectSchema = schema; }

private:
    template <class T> Archive& PutFixed(T v) {
        if (m_out && qsizetype(sizeof(T)) <= m_outEnd - m_pos) {
            qToLittleEndian(v, m_out + m_pos);
            m_pos += qsizetype(sizeof(T));
        } else {
            unsigned char buf[sizeof(T)];
            qToLittleEndian(v, buf);
            Write(buf, sizeof(T));
        }
        return *this;
    }
    void Need(qsizetype count) const;
    char* MakeRoom(qsizetype count);
    uint32_t ReadStringLength(bool* unicode);
    const RuntimeClass* ReadClass(const RuntimeClass* expected, uint32_t* schema, uint32_t* objectTag);
    void WriteClass(const RuntimeClass* cls);
    void AddLoadEntry(const RuntimeClass* cls, SerializableObject* object);

    // Storing: room for more bytes, grown geometrically; the bytes written are the first m_pos (Bytes cuts the room
    // off). Loading: the bytes read from, m_pos the next to read.
    Mode m_mode;
    mutable QByteArray m_data;
    qsizetype m_pos = 0;
    // Storing: the unshared room of m_data that PutFixed writes into directly, up to m_outEnd; null until Write
    // has made room, and again once Bytes has handed the bytes out.
    mutable char* m_out = nullptr;
    mutable qsizetype m_outEnd = 0;
    uint32_t m_objectSchema = 0xFFFFFFFFu;

    // Storing: index of each class and object already written. Loading: the table of classes and objects read,
    // index 0 being null.
    PointerIndex m_storeMap;
    uint32_t m_mapCount = 1;
    struct LoadEntry {
        const RuntimeClass* cls = nullptr;
        SerializableObject* object = nullptr;
    };
    std::vector<LoadEntry> m_loadTable{LoadEntry{}};
    std::map<const RuntimeClass*, uint32_t> m_schemaMap;
    int m_depth = 0;
    // Loading: the objects whose Serialize runs, outermost first (at most MaxNesting).
    std::vector<const SerializableObject*> m_loading;
};

}  // namespace platform

// Declares the run-time class of an archivable class (inside the class body).
#define ORV_DECLARE_SERIAL(cls)                                                                                        \
public:                                                                                                                \
    static const platform::RuntimeClass classInfo;                                                                     \
    const platform::RuntimeClass* GetRuntimeClass() const override { return &classInfo; }                             \
    static platform::SerializableObject* CreateObject();

// Defines it (in the source file) and registers it for loading when the object file is linked; see "Class
// registration" above for the registration function every library needs as well. A null base means
// SerializableObject.
#define ORV_IMPLEMENT_SERIAL(cls, basePtr, schema)                                                                     \
    platform::SerializableObject* cls::CreateObject() { return new cls; }                                              \
    const platform::RuntimeClass cls::classInfo{#cls, schema, basePtr, &cls::CreateObject};                           \
    static platform::ClassRegistration s_register_##cls(&cls::classInfo);

// The run-time class of an abstract archivable class: a base that readers may expect, never created by name.
#define ORV_DECLARE_ABSTRACT(cls)                                                                                      \
public:                                                                                                                \
    static const platform::RuntimeClass classInfo;                                                                     \
    const platform::RuntimeClass* GetRuntimeClass() const override { return &classInfo; }

#define ORV_IMPLEMENT_ABSTRACT(cls, basePtr, schema)                                                                   \
    const platform::RuntimeClass cls::classInfo{#cls, schema, basePtr, nullptr};
