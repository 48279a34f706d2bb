// SPDX-License-Identifier: MIT
#include "system/utf8writer.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace tolvane {
namespace {

// What reaches the stream is the text's UTF-8 whatever the size of the pieces, also where a
// piece ends inside a surrogate pair.
TEST(Utf8Writer, WritesTheWholeTextInAnyPieces) {
    const QString text =
        QStringLiteral("/srv/a\r\n\r\n\U0001F600x.txt\r\nå\U00010348\U00010348\r\n");
    for (const qsizetype piece : {1, 2, 3, 7, 1 << 20}) {
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(platform::writeUtf8(file.get(), text, piece), 0) << piece;
        std::rewind(file.get());
        QByteArray written(text.size() * 3, '\0');
        written.resize(static_cast<qsizetype>(
            std::fread(written.data(), 1, static_cast<std::size_t>(written.size()), file.get())));
        EXPECT_EQ(written, text.toUtf8()) << piece;
    }
}

TEST(Utf8Writer, AFailedWriteGivesTheSystemsReason) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> full(std::fopen("/dev/full", "w"),
                                                               &std::fclose);
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full here";
    }
    EXPECT_EQ(platform::writeUtf8(full.get(), QStringLiteral("listing"), 1), ENOSPC);
}

} // namespace
} // namespace tolvane
