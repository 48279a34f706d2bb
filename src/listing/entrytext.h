#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <ctime>

namespace tolvane {

// The whole length as decimal digits, 64 bits wide so files of 2 GiB and more show their size.
[[nodiscard]] QString sizeText(std::int64_t bytes);

// The user's short date, a blank and the user's long time, as the C library's locale gives
// them; exactly midnight gives the date alone.
[[nodiscard]] QString dateTimeText(std::time_t modified);

// A file name as the document shows it: UTF-8 decoded (invalid bytes as U+FFFD), and each
// control character as "?", since a tab, CR or LF would break the document's lines and columns.
[[nodiscard]] QString displayName(const QByteArray& rawName);

} // namespace tolvane
