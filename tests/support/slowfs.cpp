// SPDX-License-Identifier: MIT
// A file system for the tests, mounted with FUSE: its root folder either never finishes being
// read (--hang), or lists --files plain empty files, pausing --pause-ms before each chunk of
// names, so that a listing run takes as long as a test needs it to; or (--hang-writes) it is an
// empty folder in which making a file never finishes, so that a save hangs.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

bool hang = false;
bool hangWrites = false;
long files = 0;
long pauseMs = 0;

std::string nameOf(long index) {
    char name[32];
    std::snprintf(name, sizeof name, "file%07ld.txt", index);
    return name;
}

int getAttributes(const char* path, struct stat* info, fuse_file_info* /*file*/) {
    std::memset(info, 0, sizeof *info);
    if (std::strcmp(path, "/") == 0) {
        info->st_mode = S_IFDIR | (hangWrites ? 0777 : 0755);
        info->st_nlink = 2;
        return 0;
    }
    if (hangWrites) {
        return -ENOENT;
    }
    info->st_mode = S_IFREG | 0644;
    info->st_nlink = 1;
    info->st_mtime = 1797156309;
    return 0;
}

int readDirectory(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                  fuse_file_info* /*file*/, fuse_readdir_flags /*flags*/) {
    if (std::strcmp(path, "/") != 0) {
        return -ENOENT;
    }
    if (hang) {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    for (long index = offset; index < files; ++index) {
        if (fill(buffer, nameOf(index).c_str(), nullptr, index + 1,
                 static_cast<fuse_fill_dir_flags>(0)) != 0) {
            break;
        }
    }
    return 0;
}

int createFile(const char* /*path*/, mode_t /*mode*/, fuse_file_info* /*file*/) {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    std::vector<char*> fuseArguments = {argv[0], const_cast<char*>("-f")};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--hang") {
            hang = true;
        } else if (argument == "--hang-writes") {
            hangWrites = true;
        } else if (argument == "--files" && i + 1 < argc) {
            files = std::atol(argv[++i]);
        } else if (argument == "--pause-ms" && i + 1 < argc) {
            pauseMs = std::atol(argv[++i]);
        } else {
            fuseArguments.push_back(argv[i]);
        }
    }
    fuse_operations operations{};
    operations.getattr = getAttributes;
    operations.readdir = readDirectory;
    operations.create = createFile;
    return fuse_main(static_cast<int>(fuseArguments.size()), fuseArguments.data(), &operations,
                     nullptr);
}
