/*
 * Owns one descriptor number, closing it on destruction, reset or move assignment; release and
 * moves hand it on unclosed.
 */
#include "platform/file_descriptor.h"

#include <unistd.h>

namespace ormelin::platform {

FileDescriptor::~FileDescriptor()
{
    reset();
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    // Without this check a self-move would close the descriptor before release handed it back.
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void FileDescriptor::reset()
{
    closeDescriptor(fd_);
}

void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace ormelin::platform
