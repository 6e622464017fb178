#include "platform/SharedBlock.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

bool ValidName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// Moves count bytes at the offset with op (pread or pwrite) until all went through; false on an error or at the end
// of the object.
template <typename Byte, typename Op> bool TransferAll(Byte* p, std::size_t count, std::size_t offset, Op op) {
    while (count > 0) {
        const ssize_t n = op(p, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        offset += static_cast<std::size_t>(n);
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string SharedBlock::SystemName(const std::string& name) {
    return "/" + name + "." + std::to_string(::geteuid());
}

SharedBlock::~SharedBlock() {
    Close();
}

SharedBlock::SharedBlock(SharedBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_fd(std::exchange(other.m_fd, -1)), m_systemName(std::move(other.m_systemName)), m_creator(std::exchange(other.m_creator, false)) {
    other.m_systemName.clear();
}

SharedBlock& SharedBlock::operator=(SharedBlock&& other) noexcept {
    if (this != &other) {
        Close();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_fd = std::exchange(other.m_fd, -1);
        m_systemName = std::move(other.m_systemName);
        other.m_systemName.clear();
        m_creator = std::exchange(other.m_creator, false);
    }
    return *this;
}

void SharedBlock::Close() {
    if (m_data)
        ::munmap(m_data, m_size);
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_creator && !m_systemName.empty())
        ::shm_unlink(m_systemName.c_str());
    m_data = nullptr;
    m_size = 0;
    m_fd = -1;
    m_systemName.clear();
    m_creator = false;
}

SharedBlock::Result SharedBlock::Create(const std::string& name, std::size_t size) {
    Close();
    const std::string systemName = SystemName(name);
    if (!ValidName(name) || size == 0 || systemName.size() > NAME_MAX)
        return Result::Invalid;

    const int fd = ::shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? Result::Exists : Result::Failed;
    // From here on the name is ours: remove it again on every failure.
    auto fail = [&] {
        ::close(fd);
        ::shm_unlink(systemName.c_str());
        return Result::Failed;
    };
    // The umask may have taken bits from the mode; set it exactly (it has none for group or others either way).
    if (::fchmod(fd, 0600) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0)
        return fail();
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED)
        return fail();

    m_data = static_cast<uint8_t*>(view);
    m_size = size;
    m_fd = fd;
    m_systemName = systemName;
    m_creator = true;
    return Result::Ok;
}

SharedBlock::Result SharedBlock::Open(const std::string& name, std::size_t size) {
    Close();
    const std::string systemName = SystemName(name);
    if (!ValidName(name) || size == 0 || systemName.size() > NAME_MAX)
        return Result::Invalid;

    const int fd = ::shm_open(systemName.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return errno == ENOENT ? Result::NotFound : Result::Failed;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Result::Failed;
    }
    // Only a block of this user, private to it, and exactly as large as asked: a shorter object would fault
    // when the part past its end is touched, a longer one is not the block the caller expects.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0 || st.st_size < 0 ||
        static_cast<std::size_t>(st.st_size) != size) {
        ::close(fd);
        return Result::Refused;
    }
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        ::close(fd);
        return Result::Failed;
    }

    m_data = static_cast<uint8_t*>(view);
    m_size = size;
    m_fd = fd;
    m_creator = false;
    return Result::Ok;
}

bool SharedBlock::Fits(std::size_t offset, std::size_t count) const {
    return m_data && offset <= m_size && count <= m_size - offset;
}

bool SharedBlock::StillWhole() const {
    struct stat st;
    return ::fstat(m_fd, &st) == 0 && st.st_size >= 0 && static_cast<std::size_t>(st.st_size) == m_size;
}

bool SharedBlock::Write(std::size_t offset, const void* data, std::size_t count) {
    if (!Fits(offset, count) || (count && !data))
        return false;
    // Through the descriptor, not the mapping: another process of the user may cut the object short at any time,
    // and a store past its end would fault. A write past the end would grow it again, so a cut block is refused.
    if (!StillWhole())
        return false;
    return TransferAll(static_cast<const uint8_t*>(data), count, offset,
                       [this](const uint8_t* p, std::size_t n, off_t at) { return ::pwrite(m_fd, p, n, at); });
}

bool SharedBlock::Read(std::size_t offset, void* out, std::size_t count) const {
    if (!Fits(offset, count) || (count && !out))
        return false;
    // Through the descriptor, not the mapping: a block cut short meanwhile reads short and is refused like a block
    // of the wrong size, where a copy from the mapping would fault.
    if (!StillWhole())
        return false;
    return TransferAll(static_cast<uint8_t*>(out), count, offset,
                       [this](uint8_t* p, std::size_t n, off_t at) { return ::pread(m_fd, p, n, at); });
}

} // namespace platform
