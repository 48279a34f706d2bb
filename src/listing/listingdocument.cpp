// SPDX-License-Identifier: MIT
#include "listing/listingdocument.h"

#include "listing/displayname.h"
#include "listing/gaptable.h"
#include "listing/layouttraits.h"
#include "listing/linepieces.h"

#include <QLatin1StringView>

#include <algorithm>
#include <thread>

namespace tolvane::listing {

namespace {

constexpr int prefetchDistance = 16;
// How many lines a start is kept for.
constexpr int blockLines = 64;
// The heading and the empty line after it come before the files' lines.
constexpr int firstEntryLine = 2;

// Asks for memory that will be read soon, so that the reads of a sorted walk through records
// spread over the heap overlap instead of waiting one after another.
inline void prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

// Measures a line without making it: its length, and its tabs for the widest lines' estimate.
class LineMeasure {
public:
    void text(QStringView piece) {
        length_ += piece.size();
        tabs_ += std::count(piece.begin(), piece.end(), QLatin1Char('\t'));
    }
    void name(QByteArrayView /*raw*/, qsizetype shownLength, bool /*plainAscii*/) {
        length_ += shownLength; // a shown name holds no tab
    }
    void digits(std::int64_t value) { length_ += digitCount(value); }
    [[nodiscard]] qsizetype length() const { return length_; }
    [[nodiscard]] qsizetype tabs() const { return tabs_; }

private:
    qsizetype length_ = 0;
    qsizetype tabs_ = 0;
};

// Appends a line's text.
class LineWriter {
public:
    explicit LineWriter(QString& out) : out_(out) {}
    void text(QStringView piece) { out_.append(piece); }
    void name(QByteArrayView raw, qsizetype shownLength, bool plainAscii) {
        if (plainAscii) {
            out_.append(QLatin1StringView(raw));
            return;
        }
        const qsizetype at = out_.size();
        out_.resize(at + std::max(shownLength, DisplayNameDecoder::maxLength(raw.size())));
        QChar* end = decoder_.decode(raw, out_.data() + at);
        out_.truncate(end - out_.constData());
    }
    void digits(std::int64_t value) {
        std::array<QChar, 20> digits;
        out_.append(digits.data(), writeDigits(value, digits.data()) - digits.data());
    }

private:
    QString& out_;
    DisplayNameDecoder decoder_;
};

} // namespace

ListingDocument::ListingDocument(ListingRequest request, std::unique_ptr<EntryStore> store,
                                 EntryOrder order,
                                 std::vector<std::unique_ptr<DateTimeTexts>> texts)
    : request_(std::move(request)), batches_(store->takeBatches()), order_(std::move(order)),
      texts_(std::move(texts)) {
    const auto files = static_cast<qsizetype>(order_.size());
    const qsizetype perLine = traitsOf(request_.layout).filesPerLine;
    entryLines_ = static_cast<int>((files + perLine - 1) / perLine);
    makeIndex();
}

void ListingDocument::fetchAhead(int line, bool names) const {
    const int entryLine = line - firstEntryLine;
    if (entryLine < 0 || entryLine >= entryLines_) {
        return;
    }
    const qsizetype step = traitsOf(request_.layout).filesPerLine;
    const qsizetype end =
        std::min<qsizetype>(static_cast<qsizetype>(order_.size()), (entryLine + 1) * step);
    for (qsizetype position = entryLine * step; position < end; ++position) {
        prefetch(names ? static_cast<const void*>(nameOf(position).data()) : &entryAt(position));
    }
}

template <typename Sink> void ListingDocument::composeEntry(Sink& sink, qsizetype position) const {
    const EntryRecord& entry = entryAt(position);
    sink.name(nameOf(position), static_cast<qsizetype>(entry.shownLength), entry.plainAscii != 0);
    switch (request_.layout) {
    case ListingLayout::Lines:
        break;
    case ListingLayout::TwoColumns:
        sink.text(twoColumnGap(static_cast<WidthClass>(entry.width)));
        if (position + 1 < static_cast<qsizetype>(order_.size())) {
            const EntryRecord& right = entryAt(position + 1);
            sink.name(nameOf(position + 1), static_cast<qsizetype>(right.shownLength),
                      right.plainAscii != 0);
        }
        break;
    case ListingLayout::DateAndSize:
        sink.text(dateSizeGap(static_cast<WidthClass>(entry.width)));
        composeFacts(sink, position);
        break;
    }
}

template <typename Sink> void ListingDocument::composeFacts(Sink& sink, qsizetype position) const {
    const EntryRecord& entry = entryAt(position);
    const std::int64_t length = lengthAt(position);
    if (length < 0) {
        sink.text(unknownFact);
        sink.text(beforeSize);
        sink.text(unknownFact);
        return;
    }
    const DateTimeTexts& texts = *texts_[entry.date >> textBits];
    auto write = [&sink](const DateTimeTexts::Pieces& pieces) {
        sink.text(pieces.before);
        sink.text(pieces.seconds);
        sink.text(pieces.after);
    };
    const auto date = static_cast<std::uint32_t>(entry.date & textMask);
    write(texts.date(date));
    if (entry.secondOfDay != 0) {
        sink.text(u" ");
        write(texts.time(date, static_cast<int>(entry.secondOfDay)));
    }
    sink.text(beforeSize);
    sink.digits(length);
}

template <typename Sink> void ListingDocument::composeLine(Sink& sink, int line) const {
    if (line == 0) {
        sink.text(request_.heading);
    } else if (line >= firstEntryLine && line < firstEntryLine + entryLines_) {
        const int step = traitsOf(request_.layout).filesPerLine;
        composeEntry(sink, static_cast<qsizetype>(line - firstEntryLine) * step);
    }
}

void ListingDocument::makeIndex() {
    // A layout that ends with a line break ends with an empty line.
    lineCount_ = firstEntryLine + entryLines_ + (traitsOf(request_.layout).endsWithBreak ? 1 : 0);
    // Large listings are measured in two halves at once, the second starting a block; its
    // starts are moved on by the first half's length once both are done.
    struct Stretch {
        std::vector<qsizetype> starts;
        text::WidestLines widest;
        qsizetype length = 0;
    };
    auto measure = [this](int from, int to, Stretch& stretch) {
        stretch.starts.reserve(static_cast<std::size_t>(to - from) / blockLines + 1);
        for (int line = from; line < to; ++line) {
            if (line % blockLines == 0) {
                stretch.starts.push_back(stretch.length);
            }
            // The records lie where the scan put them: those of lines further on are asked for
            // now, so that their reads overlap.
            fetchAhead(line + prefetchDistance, false);
            LineMeasure measured;
            composeLine(measured, line);
            stretch.widest.offer(measured.length(), measured.tabs(), line);
            stretch.length += measured.length() + (line + 1 < lineCount_ ? crLf.size() : 0);
        }
    };
    constexpr int splitFrom = 1 << 16;
    const int middle =
        lineCount_ < splitFrom ? lineCount_ : lineCount_ / 2 / blockLines * blockLines;
    Stretch first;
    Stretch second;
    if (middle < lineCount_) {
        std::thread other([&] { measure(middle, lineCount_, second); });
        measure(0, middle, first);
        other.join();
    } else {
        measure(0, lineCount_, first);
    }
    blockStarts_ = std::move(first.starts);
    for (const qsizetype start : second.starts) {
        blockStarts_.push_back(first.length + start);
    }
    first.widest.take(second.widest, 0);
    size_ = first.length + second.length;
    widest_ = first.widest.lines();
}

qsizetype ListingDocument::lineLength(int line) const {
    LineMeasure measure;
    composeLine(measure, line);
    return measure.length();
}

qsizetype ListingDocument::lineStart(int line) const {
    const int block = line / blockLines;
    qsizetype at = blockStarts_[static_cast<std::size_t>(block)];
    for (int before = block * blockLines; before < line; ++before) {
        at += lineLength(before) + crLf.size();
    }
    return at;
}

int ListingDocument::lineOf(qsizetype offset) const {
    const auto after = std::upper_bound(blockStarts_.begin(), blockStarts_.end(), offset);
    const auto block = std::max<std::ptrdiff_t>(0, after - blockStarts_.begin() - 1);
    int line = static_cast<int>(block) * blockLines;
    qsizetype at = blockStarts_[static_cast<std::size_t>(block)];
    // Each line but the last ends with CR LF.
    while (line + 1 < lineCount_) {
        const qsizetype next = at + lineLength(line) + crLf.size();
        if (next > offset) {
            break;
        }
        at = next;
        ++line;
    }
    return line;
}

void ListingDocument::appendLine(QString& out, int line) const {
    // Lines are mostly read one after another, and the files lie where the scan put them: the
    // record of a line further on is asked for now, and the names of a nearer one, whose
    // record was asked for before, so that their reads overlap this line's.
    fetchAhead(line + prefetchDistance, true);
    fetchAhead(line + 2 * prefetchDistance, false);
    LineWriter writer(out);
    composeLine(writer, line);
}

QString ListingDocument::line(int line) const {
    QString out;
    appendLine(out, line);
    return out;
}

QStringView ListingDocument::lineBreak(int line) const {
    return line + 1 < lineCount() ? crLf : QStringView();
}

QString ListingDocument::text(qsizetype from, qsizetype to) const {
    from = std::clamp<qsizetype>(from, 0, size_);
    to = std::clamp<qsizetype>(to, from, size_);
    QString out;
    if (from == to) {
        return out;
    }
    // The whole lines that hold the stretch are made into place, then cut to it.
    const int first = lineOf(from);
    const qsizetype firstStart = lineStart(first);
    out.reserve(to - firstStart + 1024);
    for (int line = first; firstStart + out.size() < to; ++line) {
        appendLine(out, line);
        out.append(lineBreak(line));
    }
    out.truncate(to - firstStart);
    out.remove(0, from - firstStart);
    return out;
}

} // namespace tolvane::listing
