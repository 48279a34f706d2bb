// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include "text/rtfwriter.h"

namespace tolvane::text {

// The two forms a listing is saved in; the numbers are the rich text box's format values.
enum class DocumentFormat { RichText = 0, PlainText = 1 };

// The document's bytes in a form: plain text is the text as it is (CR LF kept, UTF-8 without a
// byte-order mark), rich text is its RTF, with the screen's field starts where they are given.
[[nodiscard]] QByteArray documentBytes(const QString& text, DocumentFormat format,
                                       const FieldStarts& fieldStarts = {});

} // namespace tolvane::text
