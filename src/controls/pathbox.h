// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QLineEdit>
#include <QString>

namespace tolvane::controls {

// The path box: a single-line text box that a directory picker may set to a path in the
// system's own bytes. It shows the path as text (bytes that are not UTF-8 as U+FFFD) and keeps
// the exact bytes for as long as its text is the text set with them, so that a folder whose
// name is no UTF-8 can still be listed.
class PathBox final : public QLineEdit {
    Q_OBJECT

public:
    explicit PathBox(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(PathBox)

    void setNativePath(const QByteArray& path);
    // The path the text names, in the system's bytes.
    [[nodiscard]] QByteArray nativePath() const;

private:
    QByteArray native_;
    QString shownForNative_;
};

} // namespace tolvane::controls
