// SPDX-License-Identifier: MIT
#include "text/documentpieces.h"

namespace tolvane::text {

DocumentPieces::DocumentPieces(SharedDocument document, DocumentFormat format,
                               FieldStarts fieldStarts, qsizetype pieceSize)
    : document_(document), format_(format), pieceSize_(pieceSize),
      rtf_(std::move(document), std::move(fieldStarts)) {}

QByteArrayView DocumentPieces::next() {
    piece_.resize(0);
    switch (format_) {
    case DocumentFormat::RichText:
        rtf_.appendTo(piece_, pieceSize_);
        break;
    case DocumentFormat::PlainText:
        // A piece that is only half a surrogate pair gives nothing yet; the next one more.
        while (piece_.isEmpty() && encoded_ < document_->size()) {
            piece_ = utf8_.encode(document_->text(encoded_, encoded_ + pieceSize_));
            encoded_ += pieceSize_;
        }
        break;
    }
    return piece_;
}

} // namespace tolvane::text
