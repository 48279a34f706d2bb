/*
 * Checks enumerateFiles and fileExists against real directories built by FixtureDir, with paths
 * given as encoded byte strings. A trailing slash lists a whole directory, and a last component
 * containing * or ? filters names as a wildcard pattern. The attribute mask decides whether
 * dot-named entries come. The last argument asks for each file's length and modification time, and
 * the returned Enumeration holds the files plus an errno-style error. The helpers names and entry
 * turn a result into a sorted name list or a lookup by exact name.
 */
#include "platform/filesystem.h"

#include "support/fixturedir.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace tolvane::platform {
namespace {

using test::FixtureDir;

// Names are sorted bytewise so expectations don't depend on the directory's order; "." and upper
// case sort before lower case, so ".hidden" and "A.txt" precede "b.txt".
QByteArrayList names(const Enumeration& found) {
    QByteArrayList out;
    for (const FileEntry& file : found.files) {
        out << file.name;
    }
    std::sort(out.begin(), out.end());
    return out;
}

const FileEntry* entry(const Enumeration& found, const QByteArray& name) {
    const auto it = std::find_if(found.files.begin(), found.files.end(),
                                 [&](const FileEntry& file) { return file.name == name; });
    // Gives null when no entry has the name, which is why callers ASSERT_NE before dereferencing.
    return it == found.files.end() ? nullptr : &*it;
}

TEST(FileSystem, DirectoryPathYieldsFilesButNoDirectories) {
    FixtureDir dir;
    dir.addFiles({"b.txt", "A.txt", ".hidden"});
    dir.addDirectory("sub");
    dir.addDirectory(".hiddendir");
    dir.addSymlink("linkToDir", "sub");
    dir.addSymlink("linkToFile", "b.txt");
    dir.addSymlink("dangling", "nowhere");
    dir.addSymlink("loop", "loop");

    // With AttrHidden dot-named files come too. Directories are left out, including the hidden one
    // and the link to one, while links to files, dangling links and the self-loop still count as
    // files.
    const Enumeration all = enumerateFiles(dir.encodedPath() + '/', AttrHidden, false);
    EXPECT_EQ(all.error, 0);
    EXPECT_EQ(names(all),
              (QByteArrayList{".hidden", "A.txt", "b.txt", "dangling", "linkToFile", "loop"}));

    // AttrNormal drops only the dot-named file; every link stays.
    const Enumeration ordinary = enumerateFiles(dir.encodedPath() + '/', AttrNormal, false);
    EXPECT_EQ(names(ordinary),
              (QByteArrayList{"A.txt", "b.txt", "dangling", "linkToFile", "loop"}));
}

TEST(FileSystem, FactsGiveLengthAndTimeAndMarkWhatCannotBeRead) {
    FixtureDir dir;
    dir.addFile("empty", 0);
    // 3 GiB is more than a 32-bit length can hold, so the length must come back in full.
    dir.addFile("big", 3LL * 1024 * 1024 * 1024);
    // The modification time is set in seconds and must come back unchanged in modified.
    dir.setModified("big", 1797156309);
    dir.addSymlink("dangling", "nowhere");

    const Enumeration found = enumerateFiles(dir.encodedPath() + '/', AttrHidden, true);
    ASSERT_EQ(found.error, 0);
    ASSERT_NE(entry(found, "big"), nullptr);
    EXPECT_TRUE(entry(found, "big")->factsKnown);
    EXPECT_EQ(entry(found, "big")->length, 3LL * 1024 * 1024 * 1024);
    EXPECT_EQ(entry(found, "big")->modified, 1797156309);
    EXPECT_EQ(entry(found, "empty")->length, 0);
    ASSERT_NE(entry(found, "dangling"), nullptr);
    // The dangling link is still listed, but its facts cannot be read, and ENOENT is kept as the
    // reason.
    EXPECT_FALSE(entry(found, "dangling")->factsKnown);
    EXPECT_EQ(entry(found, "dangling")->factsError, ENOENT);
}

TEST(FileSystem, LastComponentIsAWildcardPattern) {
    FixtureDir dir;
    dir.addFiles({"a.txt", "b.txt", "c.rtf", ".d.txt", "ab"});
    // A hidden name matches a pattern like any other, and the mask decides whether it comes.
    EXPECT_EQ(names(enumerateFiles(dir.encodedPath() + "/*.txt", AttrHidden, false)),
              (QByteArrayList{".d.txt", "a.txt", "b.txt"}));
    EXPECT_EQ(names(enumerateFiles(dir.encodedPath() + "/*.txt", AttrNormal, false)),
              (QByteArrayList{"a.txt", "b.txt"}));
    // ? stands for exactly one character, so only the two-letter "ab" matches.
    EXPECT_EQ(names(enumerateFiles(dir.encodedPath() + "/?b", AttrHidden, false)),
              QByteArrayList{"ab"});
}

TEST(FileSystem, UnreadableDirectoriesReportTheSystemsReason) {
    FixtureDir dir;
    dir.addFile("plain");
    // A missing directory reports ENOENT, and a regular file used as a directory reports ENOTDIR.
    EXPECT_EQ(enumerateFiles(dir.encodedPath() + "/missing/", AttrHidden, false).error, ENOENT);
    EXPECT_EQ(enumerateFiles(dir.encodedPath() + "/plain/", AttrHidden, false).error, ENOTDIR);
}

TEST(FileSystem, ExistenceCountsHiddenFilesAndLinksButNotDirectories) {
    FixtureDir dir;
    dir.addFile(".hidden");
    dir.addDirectory("folder");
    dir.addSymlink("dangling", "nowhere");
    EXPECT_TRUE(fileExists(dir.encodedPath() + "/.hidden"));
    EXPECT_TRUE(fileExists(dir.encodedPath() + "/dangling"));
    // A directory does not count as an existing file.
    EXPECT_FALSE(fileExists(dir.encodedPath() + "/folder"));
    EXPECT_FALSE(fileExists(dir.encodedPath() + "/absent"));
    // The pattern is not matched here, although ".hidden" and "dangling" are present and a * would
    // match them.
    EXPECT_FALSE(fileExists(dir.encodedPath() + "/*"));
}

} // namespace
} // namespace tolvane::platform
