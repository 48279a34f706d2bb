#pragma once

#include "output/extensionrule.h"

#include <QString>

namespace tolvane {

struct WriteOutcome {
    bool ok = false;
    QString reason; // the system's reason when !ok
};

// Writes the document to the path, replacing a file of that name only once the new content is
// completely written, so a failed write leaves an existing file as it was. Plain text is the
// text as it is (CR LF kept), UTF-8 without a byte-order mark.
[[nodiscard]] WriteOutcome writeDocument(const QString& path, const QString& text,
                                         DocumentFormat format);

} // namespace tolvane
