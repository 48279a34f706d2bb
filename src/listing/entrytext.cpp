/*
 * Turns a file's length, modification time and raw name into the texts a listing shows, each on
 * its own. Sizes become plain decimal, times go through the C library's local time and strftime,
 * and names through Qt's UTF-8 decoding.
 */
#include "listing/entrytext.h"

#include <array>

namespace tolvane {

QString sizeText(std::int64_t bytes) {
    return QString::number(static_cast<qlonglong>(bytes));
}

QString dateTimeText(std::time_t modified) {
    std::tm local{};
#ifdef _WIN32
    const bool converted = localtime_s(&local, &modified) == 0;
#else
    const bool converted = localtime_r(&modified, &local) != nullptr;
#endif
    // A time the C library cannot convert to local time shows as "?".
    if (!converted) {
        return QStringLiteral("?");
    }
    const bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0;
    std::array<char, 256> buffer{};
    const std::size_t length =
        std::strftime(buffer.data(), buffer.size(), midnight ? "%x" : "%x %X", &local);
    return QString::fromLocal8Bit(buffer.data(), static_cast<qsizetype>(length));
}

QString displayName(const QByteArray& rawName) {
    QString name = QString::fromUtf8(rawName);
    for (QChar& c : name) {
        // Each UTF-16 unit is tested alone, so a character outside the BMP, stored as two
        // surrogates, passes unchanged.
        if (c.unicode() < 32 || c.unicode() == 127) {
            c = QLatin1Char('?');
        }
    }
    return name;
}

} // namespace tolvane
