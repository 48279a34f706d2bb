// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace tolvane::about {

// The EXIT label of the About box: a label that acts on a click, the press and the release
// both on it, takes no focus, and that assistive technology can press.
class ExitLabel final : public QLabel {
    Q_OBJECT

public:
    ExitLabel(const QString& text, QWidget* parent);
    Q_DISABLE_COPY_MOVE(ExitLabel)

    // Does what a click does.
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace tolvane::about
