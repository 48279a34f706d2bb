// SPDX-License-Identifier: MIT
#include "controls/comboboxaccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

#include <mutex>

namespace tolvane::controls {

namespace {

// A drop-down list box as a combo box whose text is its current value, read-only.
class ComboBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    // Exposing the text interface lets assistive technology read the current value as text.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The value is the current item's text; other kinds of text come from the base.
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return value();
        }
        return QAccessibleWidget::text(t);
    }

    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // Expanded while the pop-up list view is showing.
        state.expanded = box()->view()->isVisible();
        return state;
    }

    [[nodiscard]] QString text(int startOffset, int endOffset) const override {
        // Offsets index into the current text: with "Arial", 1 and 3 give "ri".
        return value().mid(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int characterCount() const override { return static_cast<int>(value().size()); }
    // Read-only, so the cursor stays at 0 and the setters below change nothing.
    [[nodiscard]] int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    // No selection: an empty range at 0.
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    [[nodiscard]] int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    // No geometry is given: an empty rectangle, and -1 for any point.
    [[nodiscard]] QRect characterRect(int /*offset*/) const override { return {}; }
    [[nodiscard]] int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    // No attributes: an empty range at the offset asked for.
    [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    [[nodiscard]] QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    [[nodiscard]] QString value() const { return box()->currentText(); }
};

QAccessibleInterface* comboBoxFactory(const QString& /*className*/, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    // Only non-editable boxes get this interface; editable ones return nullptr and keep Qt's own.
    if (box != nullptr && !box->isEditable()) {
        return new ComboBoxAccessible(box);
    }
    return nullptr;
}

} // namespace

void readComboBoxValues() {
    static std::once_flag installed;
    // The factory is installed once, however often this is called.
    std::call_once(installed, [] { QAccessible::installFactory(comboBoxFactory); });
}

} // namespace tolvane::controls
