// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane::bench {

// Folders of files with names like those people keep: 5 to 60 characters of words, numbers and
// dates in mixed case, about 14 % with letters outside ASCII, 2 % hidden, with sizes and
// modification times spread over years. The same seed makes the same folder.
class BenchFolder {
public:
    explicit BenchFolder(std::uint64_t seed) : state_(seed) {}

    // The names of a folder of that many files, all different.
    [[nodiscard]] std::vector<std::string> names(int count);
    // Makes the folder (empty, sparse files) unless a finished one of that size is there.
    void make(const QString& path, int count);

private:
    [[nodiscard]] std::uint64_t next();
    [[nodiscard]] std::uint64_t below(std::uint64_t bound) { return next() % bound; }
    [[nodiscard]] std::string name();

    std::uint64_t state_;
};

} // namespace tolvane::bench
