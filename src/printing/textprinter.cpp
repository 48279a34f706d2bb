// SPDX-License-Identifier: MIT
#include "printing/textprinter.h"

#include "printing/printcopies.h"
#include "printing/printedpages.h"

#include "system/filewriter.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

namespace tolvane::printing {

namespace {

// A file's content, read a piece at a time while it is written elsewhere.
class FileContent final : public system::ContentPieces {
public:
    explicit FileContent(QFile& file) : file_(file) {}
    Q_DISABLE_COPY_MOVE(FileContent)

    [[nodiscard]] QByteArrayView next() override {
        piece_ = file_.read(pieceSize);
        return piece_;
    }

private:
    static constexpr qint64 pieceSize = qint64{1} << 20;
    QFile& file_;
    QByteArray piece_;
};

PrintOutcome stoppedPrint() {
    PrintOutcome stopped{false, {}, 0};
    stopped.stopped = true;
    return stopped;
}

// Paints the copies one after another into a PDF file.
PrintOutcome paintPdf(QPrinter& printer, const text::Document& document, int copies,
                      PrintProgress* progress) {
    const QString incomplete = QStringLiteral("the file could not be written whole");
    QPainter painter;
    if (!painter.begin(&printer)) {
        return {false, QStringLiteral("the file cannot be written"), 0};
    }
    PrintedPages pages(printer, paperOf(printer), document);
    const std::vector<int> chosen = chosenPages(printer, pages.pageCount());
    if (progress != nullptr) {
        progress->pages.store(static_cast<int>(chosen.size()) * copies);
    }
    for (int copy = 0; copy < copies; ++copy) {
        if ((copy > 0 && !printer.newPage()) || !pages.paint(painter, printer, chosen, progress)) {
            painter.end();
            return progress != nullptr && progress->stop.load()
                       ? stoppedPrint()
                       : PrintOutcome{false, incomplete, 0};
        }
    }
    if (!painter.end() || !isWholePdf(printer.outputFileName())) {
        return {false, incomplete, 0};
    }
    return {true, {}, copies};
}

// Prints into the PDF file the dialog named as a file is saved: the pages are made in a file of
// their own, and once whole the writer puts them in place (unnamed until then, links followed as
// a save follows them, the old file replaced only once the new one is whole). A stop, a full
// disk or any other failure leaves the named file as it was.
PrintOutcome printToFile(QPrinter& printer, const text::Document& document, int copies,
                         PrintProgress* progress) {
    const QString target = printer.outputFileName();
    QTemporaryFile made(QDir::temp().filePath(QStringLiteral("tolvane-print-XXXXXX.pdf")));
    if (!made.open()) {
        return {false, made.errorString(), 0};
    }
    printer.setOutputFileName(made.fileName());
    PrintOutcome painted = paintPdf(printer, document, copies, progress);
    printer.setOutputFileName(target); // the dialog offers the same file next time
    if (!painted.ok) {
        return painted;
    }
    made.seek(0);
    FileContent content(made);
    const system::WriteOutcome written =
        system::writeFileContents(target, content, system::Overwrite::Allowed,
                                  progress != nullptr ? &progress->stop : nullptr);
    if (written.stopped) {
        return stoppedPrint();
    }
    if (!written.ok) {
        return {false, written.reason, 0};
    }
    return painted;
}

} // namespace

PrintOutcome printText(QPrinter& printer, const text::Document& document, int copies,
                       PrintProgress* progress) {
    if (copies < 1) {
        return {};
    }
    // One copy per job or per pass: the dialog's count stays for the next time it opens.
    const int chosenCopies = printer.copyCount();
    printer.setCopyCount(1);
    struct Restore {
        QPrinter& printer;
        int copies;
        ~Restore() { printer.setCopyCount(copies); }
    } restore{printer, chosenCopies};

    setPrintMargins(printer);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return printToFile(printer, document, copies, progress);
    }
    if (printer.printerName().isEmpty()) {
        return {false, QStringLiteral("no printer is available"), 0};
    }
    return printCopies(printer, document, copies, progress);
}

} // namespace tolvane::printing
