/*
 * Wraps a platform::SharedBlock: Open creates or joins the named block, OpenExisting only joins
 * it, and Write and Read always copy at offset 0.
 */
#include "shared/CFileMapping.h"

bool CFileMapping::Open(const QString& name, uint32_t size) {
    using Result = platform::SharedBlock::Result;
    // The size is kept even when opening fails.
    m_nSize = size;
    const std::string systemName = name.toStdString();
    Result result = Result::Failed;
    // Twice at most: a name that vanishes between the failed create and the open is free to create again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        result = m_block.Create(systemName, size);
        if (result != Result::Exists)
            break;
        result = m_block.Open(systemName, size);
        if (result != Result::NotFound)
            break;
    }
    return result == Result::Ok && m_block.IsValid();
}

bool CFileMapping::Write(const void* data, uint32_t count) {
    return m_block.Write(0, data, count);
}

bool CFileMapping::Read(void* out, uint32_t count) const {
    return m_block.Read(0, out, count);
}

bool CFileMapping::OpenExisting(const QString& name, uint32_t size) {
    m_nSize = size;
    return m_block.Open(name.toStdString(), size) == platform::SharedBlock::Result::Ok && m_block.IsValid();
}
