/*
 * Maps TagLib's stream calls onto one Windows file handle. The handle's own file pointer is the
 * only record of the position: seek moves it, readBlock advances it and tell asks for it.
 */
#include "LocalFileStream.h"

namespace {

constexpr unsigned long kMaxReadBytes = 16 * 1024 * 1024;

} // namespace

LocalFileStream::LocalFileStream(LocalFile file, std::wstring name)
    : file_(std::move(file)), name_(std::move(name)) {}

TagLib::FileName LocalFileStream::name() const {
    return name_.c_str();
}

// A read past the end gives what is there, as TagLib expects of a file.
TagLib::ByteVector LocalFileStream::readBlock(unsigned long length) {
    const long position = tell();
    if (!isOpen() || position < 0 || length > kMaxReadBytes)
        return {};
    // With size 100, position 90 and length 50, 10 bytes are wanted; at or past the end it is 0.
    // Bounding before allocating keeps the block no larger than the file.
    const unsigned long long remaining =
        file_.size > static_cast<unsigned long long>(position) ? file_.size - position : 0;
    const DWORD wanted = static_cast<DWORD>(length < remaining ? length : remaining);
    TagLib::ByteVector block(static_cast<unsigned int>(wanted), '\0');
    DWORD read = 0;
    if (wanted == 0 || !ReadFile(file_.handle->Get(), block.data(), wanted, &read, nullptr))
        return {};
    block.resize(static_cast<unsigned int>(read));
    return block;
}

void LocalFileStream::seek(long offset, Position from) {
    if (!isOpen())
        return;
    const DWORD method = from == Beginning ? FILE_BEGIN : from == Current ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    SetFilePointerEx(file_.handle->Get(), distance, nullptr, method);
}

long LocalFileStream::tell() const {
    LARGE_INTEGER zero{}, position{};
    // Moving by zero from the current place only reports the position; on failure -1 makes
    // readBlock return nothing.
    if (!isOpen() || !SetFilePointerEx(file_.handle->Get(), zero, &position, FILE_CURRENT))
        return -1;
    return static_cast<long>(position.QuadPart);
}

long LocalFileStream::length() {
    // The size as found on opening, which OpenLocalFile limits to what a 32-bit long holds.
    return static_cast<long>(file_.size);
}
