// SPDX-License-Identifier: MIT
// Saves a file of the given size through the program's file writer, saying "writing" on
// standard output just before, so that a test can kill it in the middle of a save; with
// STOP-AFTER-MS (not 0), the save is stopped that long after it began, as Escape stops it; the
// file is made of the character FILL ("x" unless given).
//   writefile PATH MEGABYTES [STOP-AFTER-MS [FILL]]
// Exit status: 0 written, 1 failed, 3 stopped.
#include "system/filewriter.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char* argv[]) {
    if (argc < 3 || argc > 5) {
        std::fputs("usage: writefile PATH MEGABYTES [STOP-AFTER-MS [FILL]]\n", stderr);
        return 2;
    }
    const QByteArray bytes(static_cast<qsizetype>(std::atoi(argv[2])) << 20,
                           argc == 5 ? argv[4][0] : 'x');
    std::atomic<bool> stop{false};
    if (argc >= 4 && std::atoi(argv[3]) > 0) {
        std::thread([&stop, after = std::atoi(argv[3])] {
            std::this_thread::sleep_for(std::chrono::milliseconds(after));
            stop = true;
        }).detach();
    }
    std::puts("writing");
    std::fflush(stdout);
    const tolvane::system::WriteOutcome outcome = tolvane::system::writeFileContents(
        QByteArray(argv[1]), bytes, tolvane::system::Overwrite::Allowed, &stop);
    return outcome.stopped ? 3 : outcome.ok ? 0 : 1;
}
