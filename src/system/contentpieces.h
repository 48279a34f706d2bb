// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace tolvane::system {

// A file's new content, made a piece at a time while it is written, so that a long document is
// never held whole in its saved form.
class ContentPieces {
public:
    ContentPieces() = default;
    virtual ~ContentPieces() = default;
    Q_DISABLE_COPY_MOVE(ContentPieces)

    // The next piece, valid until the next call; empty once the content is all given.
    [[nodiscard]] virtual QByteArrayView next() = 0;
};

} // namespace tolvane::system
