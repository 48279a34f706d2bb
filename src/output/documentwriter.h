#pragma once

#include "output/extensionrule.h"

#include <QString>

namespace tolvane {

struct WriteOutcome {
    bool ok = false;
    QString reason; // the system's reason when !ok
};

// Writes the document to the path as plain text (the text as it is, CR LF kept, UTF-8 without
// a byte-order mark) or as RTF. An existing file is never left half written; see
// platform::writeFileContents for how each kind of target is treated.
[[nodiscard]] WriteOutcome writeDocument(const QString& path, const QString& text,
                                         DocumentFormat format);

} // namespace tolvane
