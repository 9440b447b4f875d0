#pragma once

namespace ormelin::platform {

// An open descriptor, closed when the object goes away. get() is -1 when none is held.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Hands the descriptor over; this object then holds none.
    int release();
    // Closes the descriptor held, if any.
    void reset();

private:
    int fd_;
};

// Closes a descriptor kept as a plain number, when one is held, and marks it closed (-1).
void closeDescriptor(int& fd);

}  // namespace ormelin::platform
