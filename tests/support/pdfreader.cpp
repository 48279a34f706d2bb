// SPDX-License-Identifier: MIT
#include "support/pdfreader.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tolvane::test {

// Words are joined with single spaces, whatever the gaps between them on the page.
QString PdfLine::text() const {
    QStringList texts;
    for (const PdfWord& word : words) {
        texts << word.text;
    }
    return texts.join(QLatin1Char(' '));
}

// Reads the "Pages:" line from pdfinfo and returns -1 when there is none, for example when the
// tool fails or prints nothing.
int pdfPageCount(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(60000);
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// pdftotext -bbox prints HTML with one page element per page and word elements with box
// coordinates. Splitting on the page tags leaves the header in chunk 0, so chunks from index 1 are
// pages. A word joins the first line whose y is within 1 point of its yMin: 100.4 joins a line at
// 100.0, while 101.2 starts a new line. Words are then sorted left to right and lines top to
// bottom.
std::vector<std::vector<PdfLine>> pdfLines(const QString& pdf, int firstPage, int lastPage) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(firstPage),
                QStringLiteral("-l"), QString::number(lastPage), pdf, QStringLiteral("-")});
    text.waitForFinished(300000);
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page [^>]*>"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    std::vector<std::vector<PdfLine>> pages;
    const QStringList chunks = html.split(page);
    for (qsizetype i = 1; i < chunks.size(); ++i) {
        std::vector<PdfLine> lines;
        for (const QRegularExpressionMatch& match : word.globalMatch(chunks[i])) {
            PdfWord found{match.captured(1).toDouble(), match.captured(2).toDouble(),
                          match.captured(3).toDouble(), match.captured(4).toDouble(),
                          match.captured(5)};
            // Turns the four HTML entities pdftotext writes in word text back into characters.
            found.text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            auto line = std::find_if(lines.begin(), lines.end(), [&](const PdfLine& l) {
                return std::abs(l.y - found.yMin) < 1.0;
            });
            if (line == lines.end()) {
                lines.push_back({found.yMin, {}});
                line = lines.end() - 1;
            }
            line->words.push_back(found);
        }
        for (PdfLine& line : lines) {
            std::sort(line.words.begin(), line.words.end(),
                      [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
        }
        std::sort(lines.begin(), lines.end(),
                  [](const PdfLine& a, const PdfLine& b) { return a.y < b.y; });
        pages.push_back(std::move(lines));
    }
    return pages;
}

// Matches only when a line's leftmost word equals first exactly; returns nullptr when no line
// does.
const PdfLine* lineStartingWith(const std::vector<PdfLine>& lines, const QString& first) {
    for (const PdfLine& line : lines) {
        if (!line.words.empty() && line.words.front().text == first) {
            return &line;
        }
    }
    return nullptr;
}

bool onTabStop(double x, double margin) {
    const double stops = (x - margin) / 36.0;
    return stops > 0.5 && std::abs(stops - std::round(stops)) * 36.0 < 0.5;
}

} // namespace tolvane::test
