// SPDX-License-Identifier: MIT
// Saves a file of the given size through the program's file writer, saying "writing" on
// standard output just before, so that a test can kill it in the middle of a save.
//   writefile PATH MEGABYTES
#include "system/filewriter.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: writefile PATH MEGABYTES\n", stderr);
        return 2;
    }
    const QByteArray bytes(static_cast<qsizetype>(std::atoi(argv[2])) << 20, 'x');
    std::puts("writing");
    std::fflush(stdout);
    return tolvane::system::writeFileContents(QByteArray(argv[1]), bytes).ok ? 0 : 1;
}
