// SPDX-License-Identifier: MIT
// The POSIX steps the file writer is made of: an open file, writing and copying bytes, the
// parts of a path, and the outcomes the steps end in.
#pragma once

#include "system/contentpieces.h"
#include "system/filewriter.h"

#include <QByteArray>

#include <atomic>
#include <cstddef>

#include <sys/types.h>
#include <unistd.h>

namespace tolvane::system {

// An open file, closed when it goes.
class Descriptor final {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Q_DISABLE_COPY_MOVE(Descriptor)

    void reset(int fd) {
        close();
        fd_ = fd;
    }
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closes now, as a failed close can mean lost data; gives errno or 0.
    int close();

private:
    int fd_;
};

[[nodiscard]] bool stopped(const std::atomic<bool>* stop);
[[nodiscard]] WriteOutcome stoppedOutcome();
// A failure with the system's reason for the error number.
[[nodiscard]] WriteOutcome failure(int error);

// Writes all the bytes at an offset; gives errno or 0.
[[nodiscard]] int writeAt(int fd, const char* data, std::size_t size, off_t offset);
// Writes the content from the file's start, a piece at a time as it is made; gives errno or 0,
// and how much was written. With `stop` given, a write that is stopped ends early: what it
// wrote is then dropped by the caller.
[[nodiscard]] int writeContentAt(int fd, ContentPieces& content, off_t& written,
                                 const std::atomic<bool>* stop = nullptr);
// Writes the content where the file stands, for devices that have no offsets.
[[nodiscard]] int writeContentSequentially(int fd, ContentPieces& content);
// Copies one open file's whole content into another from their starts; gives errno or 0.
[[nodiscard]] int copyContent(int from, int to, off_t& copied);
// Syncs a directory, so that a name given in it lasts.
void syncDirectory(const QByteArray& directory);

// The directory part of a path ("." for none) and its last part.
[[nodiscard]] QByteArray directoryOf(const QByteArray& path);
[[nodiscard]] QByteArray baseNameOf(const QByteArray& path);

} // namespace tolvane::system
