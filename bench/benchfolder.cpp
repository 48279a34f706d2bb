// SPDX-License-Identifier: MIT
#include "benchfolder.h"

#include <QDir>
#include <QFile>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::bench {

namespace {

// Most pieces of a stem come from these words; name() picks one by an index from
// below(words.size()), so the array's size bounds each pick.
const std::array<const char*, 96> words = {
    "report",  "invoice",  "photo",     "scan",    "draft",    "final",    "backup",    "notes",
    "meeting", "budget",   "summary",   "project", "letter",   "contract", "data",      "export",
    "image",   "video",    "song",      "track",   "album",    "holiday",  "trip",      "family",
    "party",   "wedding",  "birthday",  "school",  "homework", "lecture",  "slides",    "thesis",
    "chapter", "book",     "manual",    "guide",   "setup",    "install",  "readme",    "license",
    "config",  "settings", "log",       "error",   "debug",    "test",     "result",    "sample",
    "copy",    "old",      "new",       "version", "update",   "release",  "build",     "source",
    "main",    "index",    "page",      "site",    "blog",     "post",     "article",   "news",
    "weekly",  "monthly",  "annual",    "quarter", "sales",    "client",   "order",     "receipt",
    "tax",     "bank",     "statement", "payslip", "resume",   "cover",    "portrait",  "landscape",
    "sunset",  "beach",    "mountain",  "garden",  "kitchen",  "recipe",   "menu",      "plan",
    "map",     "route",    "ticket",    "booking", "schedule", "list",     "inventory", "archive"};

// Words with letters outside ASCII, in several scripts.
const std::array<const char*, 32> foreign = {
    "Übersicht", "façade",   "naïve",   "smörgåsbord", "niño",  "Ærøskøbing", "Straße", "résumé",
    "café",      "jalapeño", "Zürich",  "øl",          "crème", "brûlée",     "Kraków", "São",
    "Αθήνα",     "Ελλάδα",   "Москва",  "Київ",        "東京",  "写真",       "資料",   "서울",
    "İstanbul",  "Łódź",     "Ålesund", "Reykjavík",   "Ñandú", "Déjà",       "Ōsaka",  "Tromsø"};

// The two empty entries give some names no extension at all, and ".tar.gz" gives some names a
// doubled one.
const std::array<const char*, 20> extensions = {
    ".txt", ".pdf", ".jpg", ".JPG", ".png", ".docx", ".xlsx", ".mp3",  ".tar.gz", ".csv",
    ".log", ".cpp", ".h",   ".md",  ".mov", ".zip",  ".odt",  ".html", "",        ""};

// One separator is chosen per name and joins all its pieces; the empty one runs words together and
// "." puts dots inside the stem.
const std::array<const char*, 5> separators = {" ", "_", "-", "", "."};

// The length in characters of UTF-8 text.
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so the five bytes of
        // "café" count as four characters.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Cuts UTF-8 text to a number of characters.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The test is true at the lead byte of the first character past the kept ones, so the cut
        // never splits a character: "café" with count 3 is cut before "é", giving "caf".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) {
            return text.substr(0, i);
        }
    }
    // Text of at most count characters comes back whole.
    return text;
}

} // namespace

// Each call moves state_ forward by a fixed step and mixes the result, so the same starting state
// always yields the same sequence.
std::uint64_t BenchFolder::next() {
    // splitmix64: small, fast and the same everywhere.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::string BenchFolder::name() {
    // The target length counts the extension too; the stem grows by whole pieces until it reaches
    // it and is then cut back to fit.
    const std::size_t target = 5 + below(56);
    const bool withForeign = below(100) < 14;
    const std::string extension = extensions[below(extensions.size())];
    const char* separator = separators[below(separators.size())];
    std::string stem;
    bool foreignPlaced = false;
    while (characters(stem) + characters(extension) < target) {
        if (!stem.empty()) {
            stem += separator;
        }
        std::string word;
        const std::uint64_t kind = below(100);
        // At most one foreign word goes in: early when kind is under 40, or whatever kind is once
        // the stem passes half the target, so it is seldom left out before the loop ends.
        if (withForeign && !foreignPlaced && (kind < 40 || characters(stem) > target / 2)) {
            word = foreign[below(foreign.size())];
            foreignPlaced = true;
        } else if (kind < 12) {
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2005 + static_cast<int>(below(22)),
                          1 + static_cast<int>(below(12)), 1 + static_cast<int>(below(28)));
            word = date;
        } else if (kind < 24) {
            word = std::to_string(below(100000));
        } else {
            word = words[below(words.size())];
        }
        const std::uint64_t casing = below(10);
        // Only ASCII lowercase letters change, so digits, dates and non-ASCII words keep their
        // case; casing 3 raises the whole word, under 3 just its first letter.
        if (casing < 3 && (word[0] >= 'a' && word[0] <= 'z')) {
            word[0] = static_cast<char>(word[0] - 'a' + 'A');
        } else if (casing == 3) {
            for (char& c : word) {
                if (c >= 'a' && c <= 'z') {
                    c = static_cast<char>(c - 'a' + 'A');
                }
            }
        }
        stem += word;
    }
    // The stem gets what the extension leaves of the target, but at least one character: target 8
    // with ".tar.gz" (7 characters) leaves 1.
    const std::size_t room = target > characters(extension) ? target - characters(extension) : 1;
    std::string result = firstCharacters(stem, room);
    // The cut can end the stem right after a " " or "." separator, so these are trimmed before the
    // extension goes on.
    while (!result.empty() && (result.back() == ' ' || result.back() == '.')) {
        result.pop_back(); // names that end in a blank or a dot are rare
    }
    // A name meant to hold a foreign word whose loop placed none takes a single foreign word as
    // its whole stem.
    if (withForeign && !foreignPlaced) {
        result = foreign[below(foreign.size())];
    }
    result += extension;
    // A leading dot makes the file a hidden one.
    if (below(100) < 2) {
        result.insert(result.begin(), '.');
    }
    return result;
}

std::vector<std::string> BenchFolder::names(int count) {
    std::set<std::string> taken;
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(count));
    while (static_cast<int>(result.size()) < count) {
        std::string candidate = name();
        // These two would name the folder's own entries, so the candidate is dropped and another
        // drawn.
        if (candidate == "." || candidate == "..") {
            continue;
        }
        // A duplicate gets a number and a dash put in front, again until it is new, so the result
        // holds count distinct names; "report.txt" may become "417-report.txt".
        while (!taken.insert(candidate).second) {
            candidate.insert(0, std::to_string(below(1000)).append("-"));
        }
        result.push_back(std::move(candidate));
    }
    return result;
}

void BenchFolder::make(const QString& path, int count) {
    const QByteArray base = QFile::encodeName(path);
    // Beside the folder, so that it is not listed with it.
    const QByteArray marker = base + ".complete";
    // The marker is written only after every file is made, so its presence means the folder is
    // complete and is reused as it is.
    if (QFile::exists(QFile::decodeName(marker))) {
        return;
    }
    QDir(path).removeRecursively(); // a folder left half made
    QDir().mkpath(path);
    for (const std::string& file : names(count)) {
        const QByteArray full = base + '/' + QByteArray::fromStdString(file);
        const int fd = ::open(full.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0) {
            std::perror(full.constData());
            std::exit(1);
        }
        // Sizes from empty to gigabytes, spread evenly over their number of digits.
        const std::uint64_t digits = below(10);
        // One digit and then digits more give sizes of one to ten digits; digits 2 with draws 3,
        // 0, 7 gives 307 bytes, which ftruncate sets as the length without writing it.
        std::uint64_t size = below(10);
        for (std::uint64_t d = 0; d < digits; ++d) {
            size = size * 10 + below(10);
        }
        if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
            std::perror("ftruncate");
        }
        // Modification times from 2015 to the end of 2026.
        const auto when = static_cast<time_t>(1420070400 + below(378691200));
        // Access and modification times are both set to the same moment.
        const timespec times[2] = {{when, 0}, {when, 0}};
        ::futimens(fd, times);
        ::close(fd);
    }
    // Made last, after all files, so an interrupted run leaves no marker and the next call
    // rebuilds the folder.
    const int fd = ::open(marker.constData(), O_CREAT | O_WRONLY, 0644);
    ::close(fd);
}

} // namespace tolvane::bench
