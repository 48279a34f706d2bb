// SPDX-License-Identifier: MIT
#include "listing/datetimetexts.h"

#include "support/printers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <string>

namespace tolvane::listing {
namespace {

// Sets the time zone and the C library's time locale for one test, and puts them back.
class TimeSettings {
public:
    TimeSettings(const char* zone, const char* locale)
        : zone_(std::getenv("TZ") != nullptr ? std::getenv("TZ") : ""),
          locale_(std::setlocale(LC_TIME, nullptr)) {
        setenv("TZ", zone, 1);
        tzset();
        ok_ = std::setlocale(LC_TIME, locale) != nullptr;
    }
    ~TimeSettings() {
        setenv("TZ", zone_.c_str(), 1);
        tzset();
        std::setlocale(LC_TIME, locale_.c_str());
    }
    TimeSettings(const TimeSettings&) = delete;
    TimeSettings& operator=(const TimeSettings&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }

private:
    std::string zone_;
    std::string locale_;
    bool ok_ = false;
};

// What the C library gives for the time directly.
QString reference(std::int64_t when) {
    const auto t = static_cast<std::time_t>(when);
    std::tm local{};
    localtime_r(&t, &local);
    const bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0;
    std::array<wchar_t, 256> buffer{};
    const std::size_t length =
        std::wcsftime(buffer.data(), buffer.size(), midnight ? L"%x" : L"%x %X", &local);
    return QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(length));
}

TEST(DateTimeTexts, AreShortDateBlankLongTimeAndMidnightIsTheDateAlone) {
    const TimeSettings settings("UTC", "C");
    DateTimeTexts texts;
    // 2026-12-13 10:05:09 UTC, the midnight that began that day, and one second after it.
    EXPECT_EQ(texts.textOf(1797156309), QStringLiteral("12/13/26 10:05:09"));
    EXPECT_EQ(texts.textOf(1797120000), QStringLiteral("12/13/26"));
    EXPECT_EQ(texts.textOf(1797120001), QStringLiteral("12/13/26 00:00:01"));
    EXPECT_EQ(texts.textOf(-1), QStringLiteral("12/31/69 23:59:59"));
}

struct ZoneCase {
    const char* zone;
    const char* locale;
};

TEST(DateTimeTexts, AgreeWithTheCLibraryAcrossZonesOffsetsAndDaylightSaving) {
    // Oslo and New York change for daylight saving, Kathmandu is 5:45 ahead of UTC, Lord Howe
    // moves by half an hour; Norwegian times name the offset, Persian ones write their own
    // digits.
    const ZoneCase cases[] = {{"Europe/Oslo", "nb_NO.UTF-8"},
                              {"America/New_York", "en_US.UTF-8"},
                              {"Asia/Kathmandu", "C"},
                              {"Australia/Lord_Howe", "en_US.UTF-8"},
                              {"Asia/Tehran", "fa_IR.UTF-8"}};
    for (const ZoneCase& c : cases) {
        const TimeSettings settings(c.zone, c.locale);
        ASSERT_TRUE(settings.ok()) << c.locale << " is not installed";
        DateTimeTexts texts;
        QRandomGenerator random(7);
        // Times from 1995 to 2035, and times either side of the changes of 2026.
        std::vector<std::int64_t> times;
        for (int i = 0; i < 4000; ++i) {
            times.push_back(788918400 + static_cast<std::int64_t>(random.bounded(1262304000U)));
        }
        for (std::int64_t change :
             {1774746000LL, 1792890000LL, 1772953200LL, 1793512800LL, 1775314800LL, 1791041400LL}) {
            for (std::int64_t delta = -7200; delta <= 7200; delta += 613) {
                times.push_back(change + delta);
            }
        }
        for (const std::int64_t when : times) {
            ASSERT_EQ(texts.textOf(when), reference(when)) << c.zone << " at " << when;
        }
    }
}

TEST(DateTimeTexts, AreDecodedFromTheLocalesOwnCharacterSet) {
    struct Legacy {
        const char* locale;
        QString expected;
    };
    const Legacy cases[] = {
        {"ja_JP.EUC-JP", QStringLiteral("2026年12月13日 10時05分09秒")},
        {"el_GR.ISO-8859-7", QStringLiteral("13/12/2026 10:05:09 πμ")},
    };
    for (const Legacy& c : cases) {
        const TimeSettings settings("UTC", c.locale);
        ASSERT_TRUE(settings.ok()) << c.locale << " is not installed";
        DateTimeTexts texts;
        EXPECT_EQ(texts.textOf(1797156309), c.expected) << c.locale;
    }
}

} // namespace
} // namespace tolvane::listing
