// A named block of shared memory between the processes of one user (POSIX shared memory).
//
// The name given is made private to the user: the object is "/<name>.<uid>". A creator makes it exclusively (an
// existing object of that name is never taken over), with mode 0600 whatever the umask, and removes the name when it
// is destroyed, so the block lives exactly as long as its creator keeps it. An opener maps an existing object only
// when it belongs to this user, has no group or other permission bits, and has exactly the size asked for: a block
// of the wrong size is refused rather than mapped short (touching a page past the object's end would raise SIGBUS).
// Reads and writes through Read/Write are bounded by the block size and go through the object's descriptor, not the
// mapping: an object that another process of the user cuts short after it was opened makes them fail instead of
// raising SIGBUS. Data() is the mapping itself, for a caller that owns the block's contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class SharedBlock {
public:
    enum class Result {
        Ok,
        Exists,   // Create: the name is taken
        NotFound, // Open: no object of that name
        Refused,  // Open: another owner, group/other access bits, or another size
        Invalid,  // an empty name, a name with '/', an over-long name or a size of 0
        Failed,   // the system refused (no memory, no rights, ...)
    };

    SharedBlock() = default;
    ~SharedBlock();
    SharedBlock(SharedBlock&& other) noexcept;
    SharedBlock& operator=(SharedBlock&& other) noexcept;
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    // Both close what the block held before. On failure the block is left empty.
    Result Create(const std::string& name, std::size_t size);
    Result Open(const std::string& name, std::size_t size);
    void Close();

    bool IsValid() const { return m_data != nullptr; }
    bool IsCreator() const { return m_creator; }
    std::size_t Size() const { return m_size; }
    uint8_t* Data() { return m_data; }
    const uint8_t* Data() const { return m_data; }

    // Copies within [0, Size()); false when the range does not fit, there is no block or the object is no longer
    // Size() bytes long (a read then may have copied part of the range).
    bool Write(std::size_t offset, const void* data, std::size_t count);
    bool Read(std::size_t offset, void* out, std::size_t count) const;

    // The system name of a block: "/<name>.<uid>" with this process's effective uid.
    static std::string SystemName(const std::string& name);

private:
    bool Fits(std::size_t offset, std::size_t count) const;
    // Whether the object still has the size it was made or opened with.
    bool StillWhole() const;

    uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    int m_fd = -1; // kept open while the block is: Read and Write go through it
    std::string m_systemName; // kept by the creator, to unlink it
    bool m_creator = false;
};

} // namespace platform
