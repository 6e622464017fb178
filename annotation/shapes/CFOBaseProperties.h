// The base of the property records: a record id and access to properties by number through FO_VALUE. The style
// record (5001), the canvas properties and the page properties derive from it; the base itself knows no property.
//
// A record is archived as its id (int32) followed by the derived record's fields, with no version of its own; it is
// written through the archive's object writing, which records the class and its schema (0x80000003).
#pragma once

#include "annotation/shapes/FOPropertyIds.h"
#include "platform/Archive.h"

#include <QString>

#include <cstdint>
#include <memory>

class FO_VALUE;
class QFileDevice;
// The table a derived record keeps its properties by (FOPropertyTable.h).
template <class Record> struct FOPropertyEntry;
template <class Record> class FOPropertyTable;

class CFOBaseProperties : public platform::SerializableObject {
    ORV_DECLARE_SERIAL(CFOBaseProperties)

public:
    static constexpr uint32_t Schema = platform::RuntimeClass::VersionableSchema | 3;
    // A record file larger than this is not read.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    // Dynamic creation makes a style record id.
    explicit CFOBaseProperties(int32_t nId = FORecordId::Style) : m_nId(nId) {}
    CFOBaseProperties(const CFOBaseProperties&) = default;
    CFOBaseProperties& operator=(const CFOBaseProperties&) = default;
    ~CFOBaseProperties() override = default;

    int32_t GetId() const { return m_nId; }
    void SetId(int32_t nId) { m_nId = nId; }

    // Stores or loads the id. Archive errors are thrown as platform::ArchiveException; a failed load leaves the
    // record as it was.
    void Serialize(platform::Archive& ar) override;

    // Sets one property from the member of the value that the property's kind names. True when the record holds the
    // property, also when a range rule ignored the value (the record then keeps its old value); false for a number it
    // does not hold. The base holds no property.
    virtual bool SetValue(int nPropId, const FO_VALUE& value);
    // Fills the value's tag and the member of the property's kind; false for a number the record does not hold.
    virtual bool GetValue(FO_VALUE& value, int nPropId) const;

    // A new record of the same class and content, owned by the caller.
    virtual std::unique_ptr<CFOBaseProperties> Clone() const;
    // Copies the id only; derived records inherit this unchanged, so it copies none of their properties (Clone and
    // the copy constructors copy everything).
    virtual CFOBaseProperties& Copy(const CFOBaseProperties& other);
    // True when the ids are equal (derived records compare their properties too).
    virtual bool IsEqual(const CFOBaseProperties& other) const;

    // Writes the record alone to a file, replacing it only when everything was written (a failed save keeps the old
    // file). Shows the wait cursor while it writes.
    virtual bool SaveToFile(const QString& path);
    // Reads the record from a file written by SaveToFile; an empty file leaves the record unchanged and succeeds.
    // A missing, oversized or damaged file yields false with the record unchanged.
    virtual bool LoadFromFile(const QString& path);
    // Ends work on a file opened by SaveToFile or LoadFromFile and deletes the file object: a file being saved is
    // committed, or discarded when bAbort is set. False when the commit failed (or was aborted).
    virtual bool ReleaseFile(QFileDevice* pFile, bool bAbort);

protected:
    int32_t m_nId;
};
