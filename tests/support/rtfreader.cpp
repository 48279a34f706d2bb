// SPDX-License-Identifier: MIT
#include "support/rtfreader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace tolvane::test {

namespace {

QString fold(QString line) {
    static const QRegularExpression space(QStringLiteral("[\\s\\x{00A0}]+"));
    return line.replace(space, QStringLiteral(" ")).trimmed();
}

} // namespace

QStringList foldedLines(const QString& text) {
    QStringList lines;
    // CRLF is tried before a lone CR or LF, so a Windows line end gives one break rather than an
    // empty line between two.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        lines << fold(line);
    }
    // Trailing empty lines are dropped, so a text that ends in a line end compares equal to one
    // that doesn't; empty lines inside are kept.
    while (!lines.isEmpty() && lines.constLast().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

QStringList readRtfLines(const QString& path) {
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), path});
    // EXPECT rather than ASSERT, since gtest's ASSERT needs a void function; a failure is recorded
    // and whatever output was read is still returned.
    EXPECT_TRUE(unrtf.waitForFinished(30000));
    EXPECT_EQ(unrtf.exitCode(), 0) << unrtf.readAllStandardError().toStdString();
    QTextDocument document;
    // Qt's HTML reader turns unrtf's markup and entities into plain text before the lines are
    // folded.
    document.setHtml(QString::fromUtf8(unrtf.readAllStandardOutput()));
    return foldedLines(document.toPlainText());
}

} // namespace tolvane::test
