// SPDX-License-Identifier: MIT
#include "listing/directorypath.h"

#include <gtest/gtest.h>

namespace tolvane::listing {
namespace {

// A path box text, and the directory path that directoryPath must give for it in that style.
struct PathCase {
    PathStyle style;
    const char* pathBox;
    const char* directory;
};

TEST(DirectoryPath, FollowsTheTextAloneInBothStyles) {
    // Posix appends '/' to every text except "/", even one already ending in '/'. Windows appends
    // '\' to longer texts and to "C:", but leaves three-character texts as they are.
    const PathCase cases[] = {
        {PathStyle::Windows, "C:\\", "C:\\"},
        {PathStyle::Windows, "C:", "C:\\"},
        {PathStyle::Windows, "C:\\Temp", "C:\\Temp\\"},
        {PathStyle::Windows, "C:\\Temp\\", "C:\\Temp\\\\"},
        {PathStyle::Windows, "abc", "abc"}, // three characters stay as they are, root or not
        {PathStyle::Posix, "/", "/"},
        {PathStyle::Posix, "/tmp", "/tmp/"},
        {PathStyle::Posix, "/tmp/", "/tmp//"},
        {PathStyle::Posix, "abc", "abc/"},
        {PathStyle::Posix, "~", "~/"},
        {PathStyle::Posix, " ", " /"},
    };
    for (const auto& c : cases) {
        // Both strings are decoded from their byte literals as UTF-8, and a failure names the path
        // box text.
        EXPECT_EQ(directoryPath(QString::fromUtf8(c.pathBox), c.style),
                  QString::fromUtf8(c.directory))
            << c.pathBox;
    }
}

} // namespace
} // namespace tolvane::listing
