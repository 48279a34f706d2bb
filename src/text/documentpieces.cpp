// SPDX-License-Identifier: MIT
#include "text/documentpieces.h"

namespace tolvane {

DocumentPieces::DocumentPieces(const QString& text, DocumentFormat format, FieldStarts fieldStarts,
                               qsizetype pieceSize)
    : text_(text), format_(format), pieceSize_(pieceSize), rtf_(text, std::move(fieldStarts)) {}

QByteArrayView DocumentPieces::next() {
    piece_.resize(0);
    if (format_ == DocumentFormat::RichText) {
        rtf_.appendTo(piece_, pieceSize_);
    } else {
        // A piece that is only half a surrogate pair gives nothing yet; the next one more.
        while (piece_.isEmpty() && encoded_ < text_.size()) {
            piece_ = utf8_.encode(QStringView(text_).mid(encoded_, pieceSize_));
            encoded_ += pieceSize_;
        }
    }
    return piece_;
}

} // namespace tolvane
