// SPDX-License-Identifier: MIT
#include "system/streamwriter.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace tolvane::system {
namespace {

// Content given in the pieces a test chooses.
class GivenPieces final : public ContentPieces {
public:
    explicit GivenPieces(QList<QByteArray> pieces) : pieces_(std::move(pieces)) {}
    [[nodiscard]] QByteArrayView next() override {
        // Hands out the pieces in order, one per call, and an empty view once all are given; each
        // view points into pieces_, so it stays valid while this object lives.
        return given_ < pieces_.size() ? QByteArrayView(pieces_[given_++]) : QByteArrayView();
    }

private:
    QList<QByteArray> pieces_;
    // Counts the pieces handed out, which is also the index of the next one.
    qsizetype given_ = 0;
};

TEST(StreamWriter, WritesEveryPieceInOrder) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    ASSERT_NE(file, nullptr);
    GivenPieces content({"/srv\r\n", "\r\n", "caf\xc3\xa9.txt\r\n"});
    EXPECT_EQ(writeToStream(file.get(), content), 0);
    // Writing left the position at the end, so it must go back before reading.
    std::rewind(file.get());
    // 64 bytes is room for more than the 19 expected; the resize keeps only what was read, so
    // short or extra output fails the comparison.
    QByteArray written(64, '\0');
    written.resize(static_cast<qsizetype>(
        std::fread(written.data(), 1, static_cast<std::size_t>(written.size()), file.get())));
    EXPECT_EQ(written, QByteArray("/srv\r\n\r\ncaf\xc3\xa9.txt\r\n"));
}

TEST(StreamWriter, AFailedWriteGivesTheSystemsReason) {
    // Writes to /dev/full fail with ENOSPC, which writeToStream should return.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> full(std::fopen("/dev/full", "w"),
                                                               &std::fclose);
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full here";
    }
    GivenPieces content({"list", "ing"});
    EXPECT_EQ(writeToStream(full.get(), content), ENOSPC);
}

} // namespace
} // namespace tolvane::system
