// SPDX-License-Identifier: MIT
#include "controls/pathbox.h"

#include <QFile>

namespace tolvane::controls {

PathBox::PathBox(QWidget* parent) : QLineEdit(parent) {}

void PathBox::setNativePath(const QByteArray& path) {
    native_ = path;
    shownForNative_ = QFile::decodeName(path);
    setText(shownForNative_);
}

QByteArray PathBox::nativePath() const {
    const QString shown = text();
    // The kept bytes are returned only while the text is still what they decoded to; a null
    // native_ (never set) or any edit falls back to encoding the text.
    if (!native_.isNull() && shown == shownForNative_) {
        return native_;
    }
    return QFile::encodeName(shown);
}

} // namespace tolvane::controls
