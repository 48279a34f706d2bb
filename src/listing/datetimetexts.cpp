// SPDX-License-Identifier: MIT
#include "listing/datetimetexts.h"

#include <cwchar>

namespace tolvane::listing {

namespace {

constexpr std::int64_t secondsPerDay = 86400;
constexpr std::int64_t secondsPerHour = 3600;

// The two digits of each second, one after another.
constexpr std::array<char16_t, 120> secondDigits = [] {
    // time() returns a view of the two entries at 2 * second, and as a namespace constant the
    // table outlives every such view.
    std::array<char16_t, 120> digits{};
    for (std::size_t second = 0; second < 60; ++second) {
        digits[2 * second] = static_cast<char16_t>(u'0' + second / 10);
        digits[2 * second + 1] = static_cast<char16_t>(u'0' + second % 10);
    }
    return digits;
}();

// Rounds toward minus infinity, so floorDiv(-1, 86400) is -1 where -1 / 86400 is 0: a time just
// before 1970 falls on the day before.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar, and back.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Counting years from March puts the leap day at the end of the year, so January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    // Floor division keeps yearOfEra in 0..399 even for negative years, so the unsigned cast
    // holds.
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months run from March as 0; (153 * m + 2) / 5 gives the days before month m: April, m = 1,
    // gives 31.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080; 4 * 146097
    // + 135080 is 719468, which gives 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil civilFromDays(std::int64_t days) {
    // Undoes the shift at the end of daysFromCivil, so that day 0 of an era is its first of March.
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Removing the leap days before dayOfEra leaves whole 365-day years; the result lies in
    // 0..399.
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of daysFromCivil: dayOfYear 306 gives shifted 10, day 1 and month
    // 1, January.
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const unsigned month = shifted < 10 ? shifted + 3 : shifted - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Both variants fill the caller's out rather than a shared buffer; false when the time cannot be
// converted.
bool localTime(std::int64_t utc, std::tm& out) {
    const auto t = static_cast<std::time_t>(utc);
#ifdef _WIN32
    return localtime_s(&out, &t) == 0;
#else
    return localtime_r(&t, &out) != nullptr;
#endif
}

// wcsftime returns 0 when the text does not fit in 256 characters, which gives the empty text;
// Span's 16-bit length relies on this limit.
QString format(const wchar_t* pattern, const std::tm& when) {
    std::array<wchar_t, 256> buffer{};
    const std::size_t length = std::wcsftime(buffer.data(), buffer.size(), pattern, &when);
    return QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(length));
}

} // namespace

int DateTimeTexts::zoneOf(const std::tm& local, std::int64_t utc) {
    // Reads the local fields as if they were UTC, so localSeconds - utc is the offset: local 01:00
    // at utc 0 gives 3600.
    const std::int64_t localSeconds =
        daysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday)) *
            secondsPerDay +
        local.tm_hour * secondsPerHour + local.tm_min * 60LL + local.tm_sec;
    const Zone zone{localSeconds - utc, local.tm_isdst, local};
    // A zone is matched by offset and DST flag alone; the sample of its first time stands for all
    // later ones.
    for (std::size_t i = 0; i < zones_.size(); ++i) {
        if (zones_[i].offset == zone.offset && zones_[i].isDst == zone.isDst) {
            return static_cast<int>(i);
        }
    }
    // times_ grows in step with zones_, so one index serves both.
    zones_.push_back(zone);
    times_.emplace_back();
    return static_cast<int>(zones_.size() - 1);
}

DateTimeTexts::Local DateTimeTexts::toLocal(std::int64_t modified) {
    const std::int64_t utcDay = floorDiv(modified, secondsPerDay);
    // A slot holds one day; another day landing on it replaces it, which costs only a second
    // conversion.
    DayEntry& cached = days_[static_cast<std::size_t>(utcDay) % days_.size()];
    int zone = -1;
    if (cached.day == utcDay) {
        zone = cached.zone;
    } else {
        // Where the offset is the same at both ends of the day it holds for all of it: zones
        // change it at most twice a year.
        std::tm first{};
        std::tm last{};
        const std::int64_t start = utcDay * secondsPerDay;
        // When either end cannot be converted, -1 is cached and every time of that day takes the
        // exact conversion below.
        if (localTime(start, first) && localTime(start + secondsPerDay - 1, last)) {
            const int a = zoneOf(first, start);
            const int b = zoneOf(last, start + secondsPerDay - 1);
            zone = a == b ? a : -1;
        }
        cached = {utcDay, zone};
    }
    if (zone < 0) {
        std::tm exact{};
        if (!localTime(modified, exact)) {
            // The default Local has ok false, for which lookUp gives "?".
            return {};
        }
        zone = zoneOf(exact, modified);
    }
    const std::int64_t localSeconds = modified + zones_[static_cast<std::size_t>(zone)].offset;
    // Floor division keeps secondOfDay in 0..86399: modified -1 at offset 0 gives day -1, second
    // 86399.
    const std::int64_t day = floorDiv(localSeconds, secondsPerDay);
    return {day, static_cast<int>(localSeconds - day * secondsPerDay), zone, true};
}

std::tm DateTimeTexts::brokenDown(const Local& local) const {
    const Civil date = civilFromDays(local.day);
    // Starting from the zone's sample keeps the zone fields the C library filled in, without
    // converting again.
    std::tm when = zones_[static_cast<std::size_t>(local.zone)].sample;
    when.tm_year = static_cast<int>(date.year - 1900);
    when.tm_mon = static_cast<int>(date.month) - 1;
    when.tm_mday = static_cast<int>(date.day);
    when.tm_hour = local.secondOfDay / 3600;
    when.tm_min = local.secondOfDay / 60 % 60;
    when.tm_sec = local.secondOfDay % 60;
    // 1970-01-01 was a Thursday.
    when.tm_wday = static_cast<int>(local.day + 4 - floorDiv(local.day + 4, 7) * 7);
    when.tm_yday = static_cast<int>(local.day - daysFromCivil(date.year, 1, 1));
    when.tm_isdst = zones_[static_cast<std::size_t>(local.zone)].isDst;
    return when;
}

std::uint32_t DateTimeTexts::keep(const QString& text, int zone) {
    const auto at = static_cast<std::uint32_t>(characters_.size());
    // Growing characters_ may move it, so views from kept() go stale after any later keep.
    characters_.insert(characters_.end(), text.utf16(), text.utf16() + text.size());
    texts_.push_back(
        {at, static_cast<std::uint16_t>(text.size()), static_cast<std::uint16_t>(zone)});
    return static_cast<std::uint32_t>(texts_.size() - 1);
}

QStringView DateTimeTexts::kept(std::uint32_t id) const {
    const Span& span = texts_[id];
    return {characters_.data() + span.at, static_cast<qsizetype>(span.length)};
}

DateTimeTexts::Pieces DateTimeTexts::date(std::uint32_t date) const {
    return date == noText ? Pieces{} : Pieces{kept(date), {}, {}};
}

DateTimeTexts::Pieces DateTimeTexts::time(std::uint32_t date, int secondOfDay) const {
    if (secondOfDay == 0) {
        return {};
    }
    // The date's Span names the zone, so the time is read from the tables of the zone its date was
    // made in.
    const ZoneTimes& zone = times_[texts_[date].zone];
    const Minute& minute = zone.byMinute[static_cast<std::size_t>(secondOfDay / 60)];
    switch (minute.seconds) {
    case Minute::Seconds::None:
        return {kept(minute.first), {}, {}};
    // Splits the text of second 0 around its seconds: "12:34:00" with secondsAt 6 and second 7
    // gives "12:34:", "07" and "".
    case Minute::Seconds::Digits: {
        const QStringView first = kept(minute.first);
        const qsizetype at = texts_[minute.first].secondsAt;
        const auto second = static_cast<qsizetype>(secondOfDay % 60);
        return {first.first(at), QStringView(secondDigits.data() + 2 * second, 2),
                first.sliced(at + 2)};
    }
    case Minute::Seconds::Unknown:
    case Minute::Seconds::Own:
        break;
    }
    return {kept(zone.bySecond[static_cast<std::size_t>(secondOfDay)]), {}, {}};
}

DateTimeTexts::When DateTimeTexts::lookUp(std::int64_t modified) {
    const Local local = toLocal(modified);
    if (!local.ok) {
        if (unknown_ == noText) {
            unknown_ = keep(QStringLiteral("?"));
        }
        return {unknown_, 0};
    }
    When when;
    // Packs day and zone into one key, taking the zone to be below 1024.
    const std::int64_t dateKey = local.day * 1024 + local.zone;
    DateEntry& date = dates_[static_cast<std::size_t>(local.day) % dates_.size()];
    if (date.key != dateKey) {
        // The date is kept with its zone so that time() can find that zone's tables.
        date = {dateKey, keep(format(L"%x", brokenDown(local)), local.zone)};
    }
    when.date = date.id;
    when.secondOfDay = local.secondOfDay;
    if (local.secondOfDay != 0) {
        makeTimeText(local);
    }
    return when;
}

void DateTimeTexts::makeTimeText(const Local& local) {
    ZoneTimes& zone = times_[static_cast<std::size_t>(local.zone)];
    if (zone.byMinute.empty()) {
        // The 1440 minutes of a zone are made on its first time.
        zone.byMinute.assign(secondsPerDay / 60, {});
    }
    const int second = local.secondOfDay % 60;
    Minute& minute = zone.byMinute[static_cast<std::size_t>(local.secondOfDay / 60)];
    // A minute is classed once, on its first lookUp, by formatting its seconds 0 and 59.
    if (minute.seconds == Minute::Seconds::Unknown) {
        Local start = local;
        start.secondOfDay -= second;
        const QString zero = format(L"%X", brokenDown(start));
        start.secondOfDay += 59;
        const QString last = format(L"%X", brokenDown(start));
        minute.first = keep(zero);
        minute.seconds = Minute::Seconds::Own;
        if (zero == last) {
            minute.seconds = Minute::Seconds::None;
        } else if (zero.size() == last.size() && zero.size() < 256) {
            // Exactly the two digits of the seconds differ: "00" in one, "59" in the other.
            qsizetype at = 0;
            // zero and last differ and have the same size, so a differing unit comes before the
            // end.
            while (zero[at] == last[at]) {
                ++at;
            }
            // For "12:34:00 PM" and "12:34:59 PM", at is 6 and the rest " PM" matches, so the
            // minute is Digits.
            if (at + 1 < zero.size() && zero.mid(at, 2) == QLatin1String("00") &&
                last.mid(at, 2) == QLatin1String("59") && zero.mid(at + 2) == last.mid(at + 2)) {
                minute.seconds = Minute::Seconds::Digits;
                // zero.size() < 256 keeps at within the 8 bits of secondsAt.
                texts_[minute.first].secondsAt = static_cast<std::uint8_t>(at);
            }
        }
    }
    if (minute.seconds != Minute::Seconds::Own) {
        return;
    }
    if (zone.bySecond.empty()) {
        // The 86,400 per-second texts are made only for zones with a minute whose seconds are
        // their own.
        zone.bySecond.assign(secondsPerDay, noText);
    }
    std::uint32_t& time = zone.bySecond[static_cast<std::size_t>(local.secondOfDay)];
    if (time == noText) {
        time = keep(format(L"%X", brokenDown(local)));
    }
}

QString DateTimeTexts::textOf(std::int64_t modified) {
    const When when = lookUp(modified);
    QString joined;
    // The pieces are joined at once, as their views go stale at the next lookUp.
    auto append = [&joined](const Pieces& pieces) {
        joined.append(pieces.before).append(pieces.seconds).append(pieces.after);
    };
    append(date(when.date));
    if (when.secondOfDay != 0) {
        joined += QLatin1Char(' ');
        append(time(when.date, when.secondOfDay));
    }
    return joined;
}

} // namespace tolvane::listing
