// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

namespace tolvane::listing {

// The date-time text of a file's modification time: the user's short date, a blank and the
// user's long time, as the C library's locale writes them (in the locale's own character set,
// decoded); exactly midnight gives the date alone. Local time follows the C library's time zone.
//
// A listing of a million files holds few distinct days and at most 86,400 distinct times of day,
// so each date text is made once per day and each time text once per second of the day; the
// offset from UTC is looked up once per day. Within a minute whose texts for second 0 and 59
// differ only in those two digits, only the text of second 0 is kept, and the digits are
// written in as the text is read. A time is named by its date text, which gives the offset,
// and its second of the day.
class DateTimeTexts final {
public:
    static constexpr std::uint32_t noText = 0xFFFFFFFF;
    struct When {
        std::uint32_t date = noText; // a text number, below 2^24 in practice
        int secondOfDay = 0;         // local; 0, exactly midnight, shows no time
    };

    // The texts of a time, made where they are new; the date "?" when the C library cannot
    // convert it.
    [[nodiscard]] When lookUp(std::int64_t modified);
    // A text as it shows: a kept text, or a minute's text with the seconds written in.
    struct Pieces {
        QStringView before;
        QStringView seconds;
        QStringView after;
    };
    // A date text by its number; noText gives the empty text. Valid as long as this object
    // lives and no further lookUp is made.
    [[nodiscard]] Pieces date(std::uint32_t date) const;
    // The time text of a second of the day that a lookUp gave with this date; the empty text
    // for second 0.
    [[nodiscard]] Pieces time(std::uint32_t date, int secondOfDay) const;
    // The whole date-time text.
    [[nodiscard]] QString textOf(std::int64_t modified);

private:
    struct Local {
        std::int64_t day = 0; // days since 1970-01-01 in local time
        int secondOfDay = 0;
        int zone = 0; // index into zones_
        bool ok = false;
    };
    struct Zone {
        std::int64_t offset = 0;
        int isDst = 0;
        // A time the C library converted in this zone: formats may name the zone or its
        // offset, which the library keeps in fields of its own.
        std::tm sample{};
    };
    struct DayEntry {
        std::int64_t day = INT64_MIN;
        int zone = -1; // -1: the offset changes within the day
    };
    struct Span {
        std::uint32_t at = 0;
        std::uint16_t length = 0;   // the C library's texts are made in 256 characters at most
        std::uint16_t zone = 0;     // of a date, the zone its times are made in
        std::uint8_t secondsAt = 0; // in the text of a minute's second 0
    };

    [[nodiscard]] Local toLocal(std::int64_t modified);
    [[nodiscard]] int zoneOf(const std::tm& local, std::int64_t utc);
    [[nodiscard]] std::tm brokenDown(const Local& local) const;
    [[nodiscard]] std::uint32_t keep(const QString& text, int zone = 0);
    [[nodiscard]] QStringView kept(std::uint32_t id) const;

    // By UTC day: 8192 days cover more than twenty years without two sharing a place.
    std::array<DayEntry, 8192> days_{};
    std::vector<Zone> zones_;
    std::vector<char16_t> characters_;
    std::vector<Span> texts_;
    struct DateEntry {
        std::int64_t key = INT64_MIN; // local day and zone
        std::uint32_t id = noText;
    };
    // By local day and zone, as the days_ above; a day that finds its place taken by another
    // is made again.
    std::array<DateEntry, 8192> dates_{};
    // How the seconds of a minute show: not yet known, not at all, as two digits at a place in
    // the text of second 0, or in a way of their own (each second made by the C library).
    struct Minute {
        enum class Seconds : std::uint8_t { Unknown, None, Digits, Own };
        Seconds seconds = Seconds::Unknown;
        std::uint32_t first = noText; // the text of second 0
    };
    struct ZoneTimes {
        std::vector<std::uint32_t> bySecond; // of the day, for minutes whose seconds are their own
        std::vector<Minute> byMinute;
    };
    void makeTimeText(const Local& local);
    std::vector<ZoneTimes> times_; // by zone
    std::uint32_t unknown_ = noText;
};

} // namespace tolvane::listing
