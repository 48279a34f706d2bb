// SPDX-License-Identifier: MIT
#include "view/fieldstops.h"

#include "text/shownline.h"
#include "view/documentview.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tolvane::view {
namespace {

// Names of every kind: plain, with letters that kern against each other, with ligatures,
// accented, of other scripts, with marks that combine; some ending right at a stop.
QStringList manyNames() {
    QRandomGenerator random(2026);
    const QString latin = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "0123456789._- AVTWYLoefiflffé");
    QStringList names{QStringLiteral("setup.exe"),
                      QStringLiteral("README"),
                      QStringLiteral("AVAVAVAVAVAVY"),
                      QStringLiteral("office.pdf"),
                      QStringLiteral("日本語のファイル.txt"),
                      QStringLiteral("שלום.txt"),
                      QStringLiteral("e\u0301e\u0301e\u0301.doc"),
                      QStringLiteral("Ωμέγα.txt")};
    for (int i = 0; i < 1500; ++i) {
        QString name;
        const int length = 1 + static_cast<int>(random.bounded(40));
        for (int k = 0; k < length; ++k) {
            name += latin.at(static_cast<int>(random.bounded(latin.size())));
        }
        if (!name.trimmed().isEmpty()) {
            names << name.trimmed();
        }
    }
    return names;
}

// Where the view lays each field out, against what FieldStops finds, for every name in the
// date-and-size form and as the left name of a row, each gap of the listing's kinds.
TEST(FieldStops, AgreeWithTheViewsOwnLayoutToTheStop) {
    DocumentView view;
    view.resize(400, 300);
    view.setTabStopDistance(48);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    FieldStops stops(view.font(), view.tabStopDistance());
    QString text;
    for (const QString& name : manyNames()) {
        for (const char* gap : {"\t\t", "\t\t\t", "        \t\t\t", "   \t\t\t", "\t\t\t\t"}) {
            text += name + QLatin1String(gap) + QStringLiteral("12/13/26 10:05:09  \t\t4096\r\n");
        }
    }
    view.setDocumentText(text);
    // Every line starts at the same x; the first one's name is written left to right.
    const int left = view.characterRect(0).left();
    int checked = 0;
    for (int line = 0; line < view.lineCount(); ++line) {
        const QString shown = view.lineText(line);
        const std::vector<text::ShownLine::Field> fields = text::ShownLine::fieldsOf(shown);
        const std::vector<qreal> found = stops.starts(shown, fields);
        ASSERT_EQ(found.size(), fields.size()) << shown.toStdString();
        const qsizetype start = view.lineStart(line);
        for (std::size_t f = 1; f < fields.size(); ++f) {
            const int laid = view.characterRect(start + fields[f].from).left() - left;
            EXPECT_EQ(std::lround(laid / 48.0), std::lround(found[f] / 48.0))
                << "field " << f << " of " << shown.toStdString();
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2 * view.lineCount() - 2); // the last line is empty
}

} // namespace
} // namespace tolvane::view
