#pragma once

#include "listing/widthprobe.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace tolvane {

using AppendToDocument = std::function<void(QStringView)>;

// The step of the line and date-and-size layouts: a line break, then the entry.
void lineStep(const QString& entry, const AppendToDocument& append);

// The step of the two-column layout at one position. A left step keeps the entry in the column
// buffer and measures it with two blanks; a right step completes the row with the gap that
// width calls for, lets pending events through for narrow and middle rows, and writes the row.
// The pair toggle holds "0" (next entry is a left name) or "1".
void twoColumnStep(const QString& entry, QString& pairToggle, QString& columnBuffer,
                   WidthProbe& probe, const std::function<void()>& processEvents,
                   const AppendToDocument& append);

// The date-and-size layout takes the line step too.
enum class Layout { Lines, TwoColumns };

// The whole layout loop over the entries, up to one past the last, without the heading line:
// what a run appends to the empty document.
[[nodiscard]] QString layOut(const QStringList& entries, Layout layout, WidthProbe& probe);

} // namespace tolvane
