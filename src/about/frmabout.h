// SPDX-License-Identifier: MIT
#pragma once

#include "about/edition.h"

#include <QWidget>

class QLabel;

namespace tolvane::about {

class ExitLabel;

// The About box: product name, version line and credit line in blue on white, closed by the
// EXIT label or the close box.
class frmAbout final : public QWidget {
    Q_OBJECT

public:
    explicit frmAbout(const EditionTexts& texts);
    Q_DISABLE_COPY_MOVE(frmAbout)

private:
    void place(QLabel* label, const char* name, int left, int top, int width, int height,
               double points, bool bold);
    QLabel* addLabel(const char* name, const QString& text, int left, int top, int width,
                     int height, double points, bool bold);
    void Label5_Click();

    ExitLabel* Label5 = nullptr;
};

} // namespace tolvane::about
