// SPDX-License-Identifier: MIT
#pragma once

#include "listing/datetimetexts.h"
#include "listing/entrystore.h"
#include "listing/listingtypes.h"
#include "text/document.h"

#include <QString>

#include <memory>
#include <vector>

namespace tolvane::listing {

// The listing document: the heading line, an empty line, then the files in order, each a line,
// or in two columns a row of two; the line layouts end with a line break. It is kept as the
// files' records and names as the scan's batches hold them, with the sorted order of their
// references, and each line is made from them when it is asked for, so the document takes
// about what the names take, however it is read.
class ListingDocument final : public text::Document {
public:
    // `texts` holds each worker's date-time texts, by the worker's number.
    ListingDocument(ListingRequest request, std::unique_ptr<EntryStore> store, EntryOrder order,
                    std::vector<std::unique_ptr<DateTimeTexts>> texts);
    Q_DISABLE_COPY_MOVE(ListingDocument)

    [[nodiscard]] qsizetype size() const override { return size_; }
    [[nodiscard]] int lineCount() const override { return lineCount_; }
    [[nodiscard]] qsizetype lineStart(int line) const override;
    [[nodiscard]] int lineOf(qsizetype offset) const override;
    [[nodiscard]] QString line(int line) const override;
    [[nodiscard]] QStringView lineBreak(int line) const override;
    [[nodiscard]] QString text(qsizetype from, qsizetype to) const override;
    [[nodiscard]] const std::vector<int>& widestLines() const override { return widest_; }
    [[nodiscard]] bool onlyCrLf() const override { return true; }

private:
    // Passes the line of the entry (or the row) at a position of the order to the sink.
    template <typename Sink> void composeEntry(Sink& sink, qsizetype position) const;
    // Passes the date, time and size of the entry at a position, or "?" for what is unknown.
    template <typename Sink> void composeFacts(Sink& sink, qsizetype position) const;
    // Passes a line, by its number, to the sink.
    template <typename Sink> void composeLine(Sink& sink, int line) const;
    [[nodiscard]] std::uint32_t refAt(qsizetype position) const {
        return order_[static_cast<std::size_t>(position)];
    }
    [[nodiscard]] const EntryBatch& batchAt(qsizetype position) const {
        return *batches_[batchNumberOf(refAt(position))];
    }
    [[nodiscard]] const EntryRecord& entryAt(qsizetype position) const {
        return batchAt(position).entries[placeOf(refAt(position))];
    }
    [[nodiscard]] QByteArrayView nameOf(qsizetype position) const {
        return batchAt(position).name(entryAt(position));
    }
    [[nodiscard]] std::int64_t lengthAt(qsizetype position) const {
        return batchAt(position).length(placeOf(refAt(position)));
    }
    // Asks ahead for the records of the files of a line, or, once they are at hand, for their
    // names, so that reading them later does not wait.
    void fetchAhead(int line, bool names) const;
    void appendLine(QString& out, int line) const;
    // A line's length without its line break, measured from its records.
    [[nodiscard]] qsizetype lineLength(int line) const;
    void makeIndex();

    ListingRequest request_;
    std::vector<std::unique_ptr<EntryBatch>> batches_;
    EntryOrder order_; // the files' references in sorted order
    std::vector<std::unique_ptr<DateTimeTexts>> texts_;
    int entryLines_ = 0; // the lines the files take
    int lineCount_ = 0;
    // Where every so many lines start: the lines between are measured when asked for, so a
    // million lines need no index of their own.
    std::vector<qsizetype> blockStarts_;
    std::vector<int> widest_;
    qsizetype size_ = 0;
};

} // namespace tolvane::listing
