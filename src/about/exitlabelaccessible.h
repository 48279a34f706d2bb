// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>

namespace tolvane::about {

class ExitLabel;

// What assistive technology gets of the EXIT label: a button with the text EXIT whose press
// action does what a click does.
class ExitLabelAccessible final : public QAccessibleWidget {
public:
    explicit ExitLabelAccessible(ExitLabel* label);

    // Makes Qt's accessibility use this interface for every ExitLabel.
    static void install();

    [[nodiscard]] QString text(QAccessible::Text type) const override;
    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

} // namespace tolvane::about
