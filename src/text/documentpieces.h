// SPDX-License-Identifier: MIT
#pragma once

#include "system/contentpieces.h"
#include "text/documentformat.h"
#include "text/rtfwriter.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

namespace tolvane::text {

// A document's bytes in a form (as documentBytes() gives them), made about a megabyte at a
// time while they are written, so that the saved form of a long listing is never held whole.
class DocumentPieces final : public system::ContentPieces {
public:
    DocumentPieces(SharedDocument document, DocumentFormat format, FieldStarts fieldStarts = {},
                   qsizetype pieceSize = 1 << 20);
    Q_DISABLE_COPY_MOVE(DocumentPieces)

    [[nodiscard]] QByteArrayView next() override;

private:
    SharedDocument document_;
    DocumentFormat format_;
    qsizetype pieceSize_;
    RtfWriter rtf_;
    // Keeps the first half of a surrogate pair until the next piece brings the rest.
    QStringEncoder utf8_{QStringEncoder::Utf8};
    qsizetype encoded_ = 0; // plain text: the code units given so far
    QByteArray piece_;
};

} // namespace tolvane::text
