/*
 * Writes the bytes to a neighbouring file and puts it in place with a rename, turning the first
 * errno met into advice for the player. The target keeps its old content until the new data is
 * written, flushed and closed without error.
 */
#include "platform/file_write.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

std::string WriteFailureReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full: free some space or write to another disk";
    case ENOENT:
    case ENOTDIR:
        return "the folder does not exist: create it or choose another";
    case EACCES:
    case EPERM:
    case EROFS:
        return "no permission to write there: choose another folder";
    case EISDIR:
        return "a folder has that name: choose another file name";
    default:
        return std::string(std::strerror(error)) + ": check the folder";
    }
}

bool WriteFileWhole(const std::filesystem::path& file, std::string_view bytes, std::string& why) {
    // The same folder means the same file system in the usual case, which rename needs.
    const std::string part = file.string() + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = WriteFailureReason(errno);
        return false;
    }
    int error = 0;
    for (size_t done = 0; done < bytes.size() && !error;) {
        // write may take fewer bytes than offered, so the next pass goes on from `done`; after
        // EINTR the same piece is tried again.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            error = errno;
    }
    // A disk that fills up may only say so when the data is flushed.
    if (!error && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    // The descriptor is closed after a failure too, but an earlier error is kept as the cause.
    if (::close(fd) != 0 && !error && errno != EINTR) error = errno;
    if (!error && ::rename(part.c_str(), file.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(part.c_str());
        why = WriteFailureReason(error);
        return false;
    }
    return true;
}
