// SPDX-License-Identifier: MIT
#include "system/filescan.h"
#include "system/filesystem.h"

#include "support/fixturedir.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace tolvane::system {
namespace {

using test::FixtureDir;

// The error readNames returned, and each kept name with its facts, or nullopt when none were asked
// for; std::map sorts names by bytes, so "." and uppercase come before lowercase, as the expected
// lists assume.
struct Found {
    int error = 0;
    std::map<QByteArray, std::optional<FileFacts>> files;
};

// The names read, each then looked at as the listing does.
Found scan(const QByteArray& pattern, int mask, bool facts) {
    Found found;
    FileScan files(pattern, mask);
    const std::atomic<bool> stop{false};
    std::vector<std::pair<QByteArray, bool>> names;
    // Names are collected first and looked at only after readNames returns, so look() is never
    // called while the scan is still reading.
    found.error = files.readNames(stop, [&](QByteArrayView name, bool surelyFile) {
        names.emplace_back(name.toByteArray(), surelyFile);
    });
    for (const auto& [name, surelyFile] : names) {
        FileFacts fileFacts;
        // A name marked surelyFile needs a look only when facts are wanted; any other name is
        // looked at to learn what it is, and NoFile, such as a directory, drops it.
        if (!surelyFile || facts) {
            if (files.look(name, facts ? &fileFacts : nullptr) == FileScan::Look::NoFile) {
                continue;
            }
        }
        // Each name may come only once; a name reported twice fails here.
        EXPECT_EQ(found.files.count(name), 0U);
        found.files[name] = facts ? std::optional(fileFacts) : std::nullopt;
    }
    return found;
}

// Names in the map's byte order, the order the expected lists below follow.
QByteArrayList names(const Found& found) {
    QByteArrayList out;
    for (const auto& file : found.files) {
        out << file.first;
    }
    return out;
}

// Directories and links to directories are left out, while dangling and looping links are kept as
// files; AttrHidden lets dot names through and AttrNormal drops them.
TEST(FileSystem, DirectoryPathYieldsFilesButNoDirectories) {
    FixtureDir dir;
    dir.addFiles({"b.txt", "A.txt", ".hidden"});
    dir.addDirectory("sub");
    dir.addDirectory(".hiddendir");
    dir.addSymlink("linkToDir", "sub");
    dir.addSymlink("linkToFile", "b.txt");
    dir.addSymlink("dangling", "nowhere");
    dir.addSymlink("loop", "loop");

    // A path ending in '/' with nothing after it names every entry of the directory.
    const Found all = scan(dir.encodedPath() + '/', AttrHidden, false);
    EXPECT_EQ(all.error, 0);
    EXPECT_EQ(names(all),
              (QByteArrayList{".hidden", "A.txt", "b.txt", "dangling", "linkToFile", "loop"}));

    const Found ordinary = scan(dir.encodedPath() + '/', AttrNormal, false);
    EXPECT_EQ(names(ordinary),
              (QByteArrayList{"A.txt", "b.txt", "dangling", "linkToFile", "loop"}));
}

TEST(FileSystem, FactsGiveLengthAndTimeAndMarkWhatCannotBeRead) {
    FixtureDir dir;
    dir.addFile("empty", 0);
    // A 3 GiB length checks that lengths beyond 32 bits come through whole.
    dir.addFile("big", 3LL * 1024 * 1024 * 1024);
    dir.setModified("big", 1797156309);
    dir.addSymlink("dangling", "nowhere");

    const Found found = scan(dir.encodedPath() + '/', AttrHidden, true);
    ASSERT_EQ(found.error, 0);
    // empty, big and dangling: the scan kept all three files.
    ASSERT_EQ(found.files.size(), 3U);
    const FileFacts big = found.files.at("big").value();
    EXPECT_EQ(big.error, 0);
    EXPECT_EQ(big.length, 3LL * 1024 * 1024 * 1024);
    EXPECT_EQ(big.modified, 1797156309);
    EXPECT_EQ(found.files.at("empty").value().length, 0);
    // A dangling link is still listed, with its facts carrying the stat failure's reason, ENOENT.
    EXPECT_EQ(found.files.at("dangling").value().error, ENOENT);
    // Without facts asked for, none come.
    EXPECT_FALSE(scan(dir.encodedPath() + '/', AttrHidden, false).files.at("big").has_value());
}

// Only the last component is a pattern: "*" matches any run of characters and "?" exactly one, so
// "?b" takes "ab" alone.
TEST(FileSystem, LastComponentIsAWildcardPattern) {
    FixtureDir dir;
    dir.addFiles({"a.txt", "b.txt", "c.rtf", ".d.txt", "ab"});
    // A hidden name matches a pattern like any other, and the mask decides whether it comes.
    EXPECT_EQ(names(scan(dir.encodedPath() + "/*.txt", AttrHidden, false)),
              (QByteArrayList{".d.txt", "a.txt", "b.txt"}));
    // .d.txt still matches the pattern, but AttrNormal drops it as hidden.
    EXPECT_EQ(names(scan(dir.encodedPath() + "/*.txt", AttrNormal, false)),
              (QByteArrayList{"a.txt", "b.txt"}));
    EXPECT_EQ(names(scan(dir.encodedPath() + "/?b", AttrHidden, false)), QByteArrayList{"ab"});
}

TEST(FileSystem, UnreadableDirectoriesReportTheSystemsReason) {
    FixtureDir dir;
    dir.addFile("plain");
    // A missing folder gives ENOENT and a plain file used as a folder ENOTDIR, the system's own
    // codes.
    EXPECT_EQ(scan(dir.encodedPath() + "/missing/", AttrHidden, false).error, ENOENT);
    EXPECT_EQ(scan(dir.encodedPath() + "/plain/", AttrHidden, false).error, ENOTDIR);
    // A NUL byte would cut the path short and name another directory: it names none.
    const QByteArray cut = dir.encodedPath() + QByteArray("/\0/../", 6);
    EXPECT_EQ(scan(cut, AttrHidden, false).error, ENOENT);
    // The constructor already records the error, before any readNames call.
    EXPECT_EQ(FileScan(cut, AttrHidden).error(), ENOENT);
}

// The callback raises stop after the first name; readNames must check stop between names, return
// ECANCELED and call back no more.
TEST(FileSystem, AScanStopsWhenAskedAndSaysSo) {
    FixtureDir dir;
    dir.addFiles({"a", "b", "c"});
    FileScan files(dir.encodedPath() + '/', AttrHidden);
    std::atomic<bool> stop{false};
    int seen = 0;
    const int error = files.readNames(stop, [&](QByteArrayView /*name*/, bool /*surelyFile*/) {
        ++seen;
        stop = true;
    });
    EXPECT_EQ(error, ECANCELED);
    EXPECT_EQ(seen, 1);
}

// 400 files of length i, modified at 1700000000 + i, plus a directory and an absent name, are
// looked at first one by one and then by two threads over the same const scan; every index must
// agree.
TEST(FileSystem, LooksFromSeveralThreadsAtOnceAgreeWithLooksOneByOne) {
    FixtureDir dir;
    QByteArrayList names;
    for (int i = 0; i < 400; ++i) {
        const QByteArray name = "file" + QByteArray::number(i);
        dir.addFile(name, i);
        dir.setModified(name, 1700000000 + i);
        names << name;
    }
    dir.addDirectory("sub");
    names << "sub"
          << "gone";
    // const: look() is called on a const scan, from two threads at once.
    const FileScan files(dir.encodedPath() + '/', AttrHidden);
    std::vector<std::pair<FileScan::Look, FileFacts>> alone(static_cast<std::size_t>(names.size()));
    std::vector<std::pair<FileScan::Look, FileFacts>> together(alone.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto& [look, facts] = alone[static_cast<std::size_t>(i)];
        look = files.look(names[i], &facts);
    }
    // Each thread takes every second index from its start, 0 or 1, so together they cover each
    // name once and never write the same slot.
    auto lookAt = [&](qsizetype from) {
        for (qsizetype i = from; i < names.size(); i += 2) {
            auto& [look, facts] = together[static_cast<std::size_t>(i)];
            look = files.look(names[i], &facts);
        }
    };
    std::thread other(lookAt, 1);
    lookAt(0);
    other.join();
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(together[i].first, alone[i].first) << i;
        EXPECT_EQ(together[i].second.length, alone[i].second.length) << i;
        EXPECT_EQ(together[i].second.modified, alone[i].second.modified) << i;
    }
    // The last file, number 399, has 399 bytes.
    EXPECT_EQ(alone[399].second.length, 399);
    EXPECT_EQ(alone[400].first, FileScan::Look::NoFile); // the directory
    EXPECT_EQ(alone[401].first, FileScan::Look::NoFile); // a name that is gone
}

// fileExists counts a dangling link, since the name itself is there; "*" is not expanded as a
// pattern, so it finds nothing even though .hidden exists.
TEST(FileSystem, ExistenceCountsHiddenFilesAndLinksButNotDirectories) {
    FixtureDir dir;
    dir.addFile(".hidden");
    dir.addDirectory("folder");
    dir.addSymlink("dangling", "nowhere");
    EXPECT_TRUE(fileExists(dir.encodedPath() + "/.hidden"));
    EXPECT_TRUE(fileExists(dir.encodedPath() + "/dangling"));
    EXPECT_FALSE(fileExists(dir.encodedPath() + "/folder"));
    EXPECT_FALSE(fileExists(dir.encodedPath() + "/absent"));
    EXPECT_FALSE(fileExists(dir.encodedPath() + "/*"));
}

} // namespace
} // namespace tolvane::system
