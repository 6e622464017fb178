// A named block of shared memory that the controller fills with a command's arguments and the viewer reads while
// the command is handled. The block is private to the user (see platform::SharedBlock): Open creates it exclusively
// or, when the name exists, opens it only when it is ours, private and of exactly the size asked for.
#pragma once

#include "platform/SharedBlock.h"

#include <QString>

#include <cstdint>

class CFileMapping {
public:
    CFileMapping() = default;
    virtual ~CFileMapping() = default; // unmaps; the creator also removes the name
    CFileMapping(const CFileMapping&) = delete;
    CFileMapping& operator=(const CFileMapping&) = delete;

    // Stores the size; creates the block of that name and size, or opens the existing one after the checks above.
    // TRUE when the view exists. A size of 0 fails.
    bool Open(const QString& name, uint32_t size);
    // Stores the size; opens the existing block of that name and size after the checks above, never creating one.
    // FALSE when there is no such block or it was refused; the reader then reads nothing.
    bool OpenExisting(const QString& name, uint32_t size);
    // Copies count bytes to the start of the view. FALSE, copying nothing, when there is no view or count exceeds
    // the size.
    bool Write(const void* data, uint32_t count);
    // Copies count bytes from the start of the block. FALSE when there is no block, count exceeds the size, or the
    // block no longer has its size (another process cut it short): a block that changes under us is refused.
    bool Read(void* out, uint32_t count) const;

    // The whole block, read and written directly by the owner; null until opened. GetSize() bytes long.
    uint8_t* GetView() { return m_block.Data(); }
    const uint8_t* GetView() const { return m_block.Data(); }
    uint32_t GetSize() const { return m_nSize; }
    // TRUE when this object created the block (and so removes its name when destroyed).
    bool IsCreator() const { return m_block.IsCreator(); }

private:
    platform::SharedBlock m_block;
    uint32_t m_nSize = 0;
};
