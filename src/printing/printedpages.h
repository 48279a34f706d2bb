// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>

class QPaintDevice;
class QPainter;
class QPrinter;
class QTextLayout;

namespace tolvane::platform {

// The text laid out on a device's pages, one page at a time: the document font, tab stops
// every half inch on every device, long lines wrapped, each line once, page numbers at the foot.
class PrintedPages final {
public:
    PrintedPages(QPaintDevice& device, const QRectF& paper, QStringView text);
    Q_DISABLE_COPY_MOVE(PrintedPages)

    [[nodiscard]] int pageCount() const { return pageCount_; }

    // Paints every page, from the current one on; false when the device would not start a page.
    [[nodiscard]] bool paint(QPainter& painter, QPrinter& device);

private:
    [[nodiscard]] bool fits(QStringView line);
    void layOut(QTextLayout& layout, const QString& shown, bool fits) const;
    [[nodiscard]] int rowsOf(QStringView line);
    void footer(QPainter& painter, int page) const;

    QStringView text_;
    QFont font_;
    QFontMetricsF metrics_;
    qreal lineHeight_;
    qreal width_;
    qreal tabStop_;
    qreal deviceTabStop_;
    qreal footer_ = 0;
    qreal footerTop_ = 0;
    int linesPerPage_ = 1;
    int pageCount_ = 1;
    // The advance of each character seen, -1 before it is measured.
    std::unique_ptr<std::array<qreal, 0x10000>> advances_ =
        std::make_unique<std::array<qreal, 0x10000>>();
};

// The part of the printer's page that may be painted on, in its pixels.
[[nodiscard]] QRectF paperOf(QPrinter& printer);
// Whether a PDF file was written to its end.
[[nodiscard]] bool isWholePdf(const QString& path);

} // namespace tolvane::platform
