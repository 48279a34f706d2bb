// SPDX-License-Identifier: MIT
#include "system/posixfile_posix.h"

#include <cerrno>

#include <fcntl.h>

namespace tolvane::system {

namespace {

// The 64 KiB block copyContent reads and writes at a time.
constexpr std::size_t copyBlock = 1 << 16;

// Writes all the bytes, one call of `write` after another as each writes some; gives errno or 0.
template <typename Write> int writeAll(const char* data, std::size_t size, Write write) {
    while (size > 0) {
        const ssize_t written = write(data, size);
        if (written < 0) {
            // An interrupted call is retried from the same place.
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A write that takes nothing counts as an error, so the loop cannot spin forever.
        if (written == 0) {
            return EIO;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace

int Descriptor::close() {
    // The member is cleared before closing, so a failed close still leaves nothing for the
    // destructor to close again.
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
}

bool stopped(const std::atomic<bool>* stop) {
    // Acquire pairs with the release store of the thread that sets the flag.
    return stop != nullptr && stop->load(std::memory_order_acquire);
}

WriteOutcome stoppedOutcome() {
    WriteOutcome outcome;
    outcome.stopped = true;
    return outcome;
}

WriteOutcome failure(int error) {
    return {false, qt_error_string(error)};
}

int writeAt(int fd, const char* data, std::size_t size, off_t offset) {
    return writeAll(data, size, [&](const char* from, std::size_t count) {
        // pwrite leaves the file position alone; offset moves only by bytes actually written, so a
        // retry after EINTR writes at the same place.
        const ssize_t written = ::pwrite(fd, from, count, offset);
        offset += written > 0 ? written : 0;
        return written;
    });
}

int writeContentAt(int fd, ContentPieces& content, off_t& written, const std::atomic<bool>* stop) {
    // written is both the offset of the next piece and the count given back; a stop after a piece
    // returns 0 with the partial count.
    written = 0;
    // An empty piece ends the content.
    for (QByteArrayView piece = content.next(); !piece.isEmpty(); piece = content.next()) {
        if (const int error =
                writeAt(fd, piece.data(), static_cast<std::size_t>(piece.size()), written)) {
            return error;
        }
        written += static_cast<off_t>(piece.size());
        // Checked after each piece, so at least the first piece is written before a stop is seen.
        if (stopped(stop)) {
            return 0;
        }
    }
    return 0;
}

int writeContentSequentially(int fd, ContentPieces& content) {
    for (QByteArrayView piece = content.next(); !piece.isEmpty(); piece = content.next()) {
        if (const int error = writeAll(
                piece.data(), static_cast<std::size_t>(piece.size()),
                [fd](const char* from, std::size_t count) { return ::write(fd, from, count); })) {
            return error;
        }
    }
    return 0;
}

int copyContent(int from, int to, off_t& copied) {
    QByteArray block(static_cast<qsizetype>(copyBlock), Qt::Uninitialized);
    // copied serves as both the read and the write offset; a read of zero bytes is the end of the
    // source.
    copied = 0;
    for (;;) {
        const ssize_t read = ::pread(from, block.data(), copyBlock, copied);
        if (read < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (read == 0) {
            return 0;
        }
        if (const int error =
                writeAt(to, block.constData(), static_cast<std::size_t>(read), copied)) {
            return error;
        }
        copied += read;
    }
}

void syncDirectory(const QByteArray& directory) {
    const Descriptor dir(::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A directory that cannot be opened or synced is passed over silently.
    if (dir.valid()) {
        ::fsync(dir.get());
    }
}

QByteArray directoryOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // For example "a/b/c" gives "a/b", "/c" gives "/", and "c" gives ".".
    return slash < 0    ? QByteArrayLiteral(".")
           : slash == 0 ? QByteArrayLiteral("/")
                        : path.left(slash);
}

QByteArray baseNameOf(const QByteArray& path) {
    // With no slash lastIndexOf gives -1, so the whole path is returned; a trailing slash gives an
    // empty name.
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace tolvane::system
