/*
 * Builds a listing's text one entry at a time: each step hands its pieces to an append callback,
 * and layOut collects them into one string. The two-column step keeps a half-made row between
 * calls in the pair toggle and the column buffer. The caller must pass both unchanged from step to
 * step, starting at "0" and empty.
 */
#include "listing/layoutsteps.h"

#include "listing/gaptable.h"

#include <QStringList>

namespace tolvane {

namespace {
const QString crLf = QStringLiteral("\r\n");
}

void lineStep(const QString& entry, const AppendToDocument& append) {
    append(crLf);
    append(entry);
}

void twoColumnStep(const QString& entry, QString& pairToggle, QString& columnBuffer,
                   WidthProbe& probe, const std::function<void()>& processEvents,
                   const AppendToDocument& append) {
    // QString::toInt gives 0 for text that is not a number, so any toggle other than a number is
    // taken as a left step.
    if (pairToggle.toInt() == 0) {
        columnBuffer = entry;
        probe.setCaption(entry + QStringLiteral("  "));
        pairToggle = QStringLiteral("1");
        return;
    }
    const TwoColumnGap gap = twoColumnGap(probe.width());
    columnBuffer += gap.gap + entry;
    if (gap.processEvents && processEvents) {
        processEvents();
    }
    append(crLf);
    append(columnBuffer);
    columnBuffer.clear();
    pairToggle = QStringLiteral("0");
}

QString layOut(const QStringList& entries, Layout layout, WidthProbe& probe) {
    QString document;
    const AppendToDocument append = [&document](QStringView piece) { document.append(piece); };
    QString pairToggle = QStringLiteral("0");
    QString columnBuffer;
    // The loop runs one past the last entry, where value() gives an empty string. Lines therefore
    // end with a break and an empty piece, and an odd count of two-column entries completes its
    // last row with an empty right name.
    for (qsizetype position = 0; position <= entries.size(); ++position) {
        const QString entry = entries.value(position);
        if (layout == Layout::TwoColumns) {
            twoColumnStep(entry, pairToggle, columnBuffer, probe, {}, append);
        } else {
            lineStep(entry, append);
        }
    }
    return document;
}

} // namespace tolvane
