// SPDX-License-Identifier: MIT
// Feeds arbitrary documents to the RTF and plain-text writers, and folders of files with
// arbitrary names to the listing in every layout. The RTF must be 7-bit, balanced and decode
// back to the document; the listing must keep every name in its line or row, in order.
#include "listing/displayname.h"
#include "listing/listingjob.h"
#include "system/filewriter.h"
#include "text/collation.h"
#include "text/documentformat.h"
#include "text/documentpieces.h"
#include "text/rtfwriter.h"
#include "text/shownline.h"
#include "text/textdocument.h"

#include <QByteArrayList>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <set>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints which check failed and aborts, so the fuzzer records the input as a crash.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

void check(bool condition, const char* what) {
    if (!condition) {
        fail(what);
    }
}

// Code page 1252, bytes 0x80 to 0x9F, as the reader sees them; undefined bytes decode to U+FFFD.
constexpr std::array<char16_t, 32> cp1252 = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Takes lowercase hex digits only, as the writer's escapes use them; for example 'b' gives 11, and
// an uppercase or any other character fails the run.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    // fail never returns, so no value is needed after it.
    fail("hex digit");
}

// Reads the body of the writer's RTF back: the subset of control words it may write.
QString decodeBody(const QByteArray& body) {
    QString text;
    qsizetype i = 0;
    while (i < body.size()) {
        const char c = body.at(i);
        // Line breaks in the body only lay the RTF out and stand for nothing in the document.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // A brace the writer did not escape would open or close a group inside the text.
        check(c != '{' && c != '}', "unescaped brace");
        if (c != '\\') {
            // The whole RTF has already been checked to be 7-bit, so every byte here is an ASCII
            // character.
            text += QLatin1Char(c);
            ++i;
            continue;
        }
        // A backslash must have a byte after it.
        check(i + 1 < body.size(), "lone backslash");
        const char next = body.at(i + 1);
        if (next == '\\' || next == '{' || next == '}') {
            text += QLatin1Char(next);
            i += 2;
        } else if (next == '\'') {
            // The two hex digits sit at i + 2 and i + 3.
            check(i + 3 < body.size(), "short hex escape");
            const int byte = hexValue(body.at(i + 2)) * 16 + hexValue(body.at(i + 3));
            // Only control characters and bytes from 0x7F up may be written as hex escapes;
            // printable ASCII must appear as itself.
            check(byte < 0x20 || byte >= 0x7F, "hex escape of a plain character");
            // Bytes 0x80 to 0x9F go through the code-page table; other bytes become the code point
            // of the same value, so \'e9 gives U+00E9 and \'09 gives U+0009.
            text += byte >= 0x80 && byte < 0xA0
                        ? QChar(cp1252[static_cast<std::size_t>(byte - 0x80)])
                        : QChar(static_cast<char16_t>(byte));
            i += 4;
        } else if (body.mid(i, 5) == "\\par\r") {
            text += QLatin1Char('\n');
            i += 4;
        } else if (body.mid(i, 5) == "\\tab ") {
            text += QLatin1Char('\t');
            i += 5;
        } else if (body.mid(i, 12) == "\\pard\\ltrpar") {
            // A paragraph's own tab stops, then the blank that ends the control words.
            i += 12;
            // Each stop is \tx and at least one digit; "\tx1440" takes seven bytes.
            while (body.mid(i, 3) == "\\tx") {
                qsizetype end = i + 3;
                while (end < body.size() && body.at(end) >= '0' && body.at(end) <= '9') {
                    ++end;
                }
                check(end > i + 3, "\\tx number");
                i = end;
            }
            check(i < body.size() && body.at(i) == ' ', "blank after the paragraph's stops");
            ++i;
        } else if (next == 'u') {
            qsizetype end = i + 2;
            while (end < body.size() &&
                   (body.at(end) == '-' || (body.at(end) >= '0' && body.at(end) <= '9'))) {
                ++end;
            }
            bool ok = false;
            const int value = body.mid(i + 2, end - i - 2).toInt(&ok);
            check(ok && value >= -32768 && value <= 32767, "\\u number");
            check(body.mid(end, 4) == "\\'3f", "\\u fallback");
            text += QChar(static_cast<char16_t>(static_cast<std::int16_t>(value)));
            i = end + 4;
        } else {
            // Anything else is outside what the writer may write.
            fail("unknown control word");
        }
    }
    return text;
}

// Field starts as a screen might give them: a stop further for each field.
std::vector<int> someStarts(QStringView /*line*/,
                            const std::vector<tolvane::text::ShownLine::Field>& fields) {
    // The line's text is ignored; three fields give starts 0, 1440 and 2880.
    std::vector<int> starts;
    int at = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        starts.push_back(at);
        at += 1440;
    }
    return starts;
}

void checkRtf(const QString& text, bool stops) {
    // Without stops the writer gets an empty FieldStarts, so both paths are fuzzed.
    const QByteArray rtf = tolvane::text::toRtf(text, stops ? tolvane::text::FieldStarts(someStarts)
                                                            : tolvane::text::FieldStarts());
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const auto byte = static_cast<unsigned char>(rtf.at(i));
        // Every byte must be nonzero and 7-bit.
        check(byte >= 1 && byte < 0x80, "7-bit output");
        // The byte after a backslash is skipped, so escaped braces do not count toward the depth.
        if (byte == '\\') {
            ++i;
        } else if (byte == '{') {
            ++depth;
        } else if (byte == '}') {
            check(--depth >= 0, "brace closes nothing");
        }
    }
    // Every opened group must be closed by the end.
    check(depth == 0, "braces balance");
    const QByteArray head = "\\pard\\plain\\ltrpar\\f2\\fs17 ";
    const QByteArray tail = "\r\n\\par }\r\n";
    // The body starts after the paragraph header and ends before the fixed trailer.
    const qsizetype start = rtf.indexOf(head);
    // start > 0 requires some document header before the paragraph header.
    check(start > 0 && rtf.endsWith(tail), "header and trailer");
    const QByteArray body =
        rtf.mid(start + head.size(), rtf.size() - start - head.size() - tail.size());
    // The decoder turns every \par into \n, so the expected text folds CRLF and lone CR the same
    // way: "a\r\nb\rc" becomes "a\nb\nc".
    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    check(decodeBody(body) == expected, "RTF reads back as the document");
    // Made a few bytes at a time, as a save writes it, it is the same RTF.
    tolvane::text::DocumentPieces pieces(std::make_shared<tolvane::text::TextDocument>(text),
                                         tolvane::text::DocumentFormat::RichText,
                                         stops ? tolvane::text::FieldStarts(someStarts)
                                               : tolvane::text::FieldStarts(),
                                         1 + text.size() % 17);
    // The piece size passed above is 1 + text.size() % 17, from 1 to 17 bytes; a 20-character text
    // gives pieces of 4.
    QByteArray joined;
    // An empty piece marks the end.
    for (QByteArrayView piece = pieces.next(); !piece.isEmpty(); piece = pieces.next()) {
        joined += piece;
    }
    check(joined == rtf, "RTF in pieces is the whole RTF");
}

// A stand-in for the screen: each character is as wide as its code modulo 13, in pixels.
class FakeProbe : public tolvane::text::WidthProbe {
public:
    // A width depends only on the characters: "AB" gives 0 + 1, so 105 + 15 = 120 pixels, and an
    // empty text 105.
    float measure(QStringView text) override {
        float pixels = 0;
        for (QChar c : text) {
            pixels += static_cast<float>(c.unicode() % 13);
        }
        return 105.0F + pixels * 15.0F;
    }
    // The probe keeps no state, so a clone is a fresh one.
    std::unique_ptr<WidthProbe> clone() const override { return std::make_unique<FakeProbe>(); }
};

// Lists the folder with the heading "heading" and checks that the document's lines and stretches
// agree with its whole text.
QString listFolder(const QByteArray& folder, tolvane::listing::ListingLayout layout,
                   const QLocale& locale) {
    tolvane::listing::ListingJob job({folder + '/', QStringLiteral("heading"), layout},
                                     std::make_unique<FakeProbe>(),
                                     std::make_unique<tolvane::text::Collation>(locale));
    // Never set, so the job always runs to the end.
    const std::atomic<bool> stop{false};
    std::atomic<std::int64_t> found{0};
    tolvane::listing::ListingOutcome outcome = job.run(stop, found);
    check(outcome.status == tolvane::listing::ListingOutcome::Status::Listed,
          "the folder is listed");
    const tolvane::text::Document& document = *outcome.document;
    const QString whole = document.text();
    // An index built from the whole text is the reference the document's own line table must
    // match.
    const tolvane::text::TextIndex fresh = tolvane::text::indexText(whole);
    check(document.lineCount() == fresh.lineCount(), "the document has its text's lines");
    check(document.size() == whole.size(), "the document's size is its text's");
    for (int line = 0; line < document.lineCount(); ++line) {
        check(document.lineStart(line) == fresh.starts[static_cast<std::size_t>(line)],
              "each line starts where the text's does");
        check(document.line(line) == whole.mid(fresh.starts[static_cast<std::size_t>(line)],
                                               fresh.lineLength(whole, line)),
              "each line is made as the whole text holds it");
    }
    // Stretches that start and end anywhere, in lines and in line breaks.
    const qsizetype step = 1 + whole.size() / 11;
    // About twelve starts spread over the text; with a 100-character text step is 10 and the
    // length 1 + (from * 7) % 23, so from 20 gives 3.
    for (qsizetype from = 0; from <= whole.size(); from += step) {
        const qsizetype length = 1 + (from * 7) % (2 * step + 3);
        // A stretch may run past the end, where mid stops at the end and the document must give
        // the same shorter text.
        check(document.text(from, from + length) == whole.mid(from, length),
              "a stretch of the document is that of the whole text");
    }
    return whole;
}

// Makes one empty file for each distinct name in the input, lists the folder in both layouts under
// two locales, and removes the files again.
void checkLayouts(const QByteArray& raw) {
    // Static, so one temporary folder serves every input of the run.
    static const QTemporaryDir folder;
    const QByteArray base = QFile::encodeName(folder.path());
    // A set drops duplicate names and creates each file once.
    std::set<QByteArray> names;
    // A slash cannot be part of a file name, so it separates the names.
    for (const QByteArray& name : raw.split('/')) {
        // Empty names, names with NUL, "." and ".." cannot be file names, and longer than 255
        // bytes is the usual name limit.
        if (!name.isEmpty() && !name.contains('\0') && name != "." && name != ".." &&
            name.size() <= 255) {
            names.insert(name);
        }
    }
    QStringList shown;
    for (const QByteArray& name : names) {
        // No O_EXCL, so an existing file is simply opened.
        const int fd = ::open((base + '/' + name).constData(), O_CREAT | O_WRONLY, 0644);
        check(fd >= 0, "a fixture file");
        ::close(fd);
        shown << tolvane::listing::displayName(name);
    }
    // Sorted so that it can be compared with the listing whatever order the collation gives.
    shown.sort();
    for (const QString& name : shown) {
        check(!name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n')) &&
                  !name.contains(QLatin1Char('\t')),
              "display names hold no line or column breaks");
    }
    // Two collations may order the names differently, so each layout is checked under both.
    for (const QLocale& locale : {QLocale::c(), QLocale(QStringLiteral("en_US"))}) {
        const QStringList lines = listFolder(base, tolvane::listing::ListingLayout::Lines, locale)
                                      .split(QStringLiteral("\r\n"));
        // Two names give five parts: "heading", "", the two names, and the empty part after the
        // last line break.
        check(lines.size() == shown.size() + 3 && lines.first() == QStringLiteral("heading") &&
                  lines.at(1).isEmpty() && lines.last().isEmpty(),
              "heading, an empty line, one line per name, and a final line break");
        QStringList listed = lines.mid(2, shown.size());
        listed.sort();
        check(listed == shown, "every name once");

        const QString document =
            listFolder(base, tolvane::listing::ListingLayout::TwoColumns, locale);
        const QStringList written = document.split(QStringLiteral("\r\n"));
        // The order the lines layout gave; the two-column rows must take the names in pairs in
        // that order.
        const QStringList order = lines.mid(2, shown.size());
        // Five names make 2 + 3 = 5 parts.
        check(written.size() == 2 + (order.size() + 1) / 2, "one row per pair");
        for (qsizetype row = 2; row < written.size(); ++row) {
            const QString& line = written.at(row);
            const QString& left = order.at((row - 2) * 2);
            // value() gives an empty string past the end, so with an odd count the last row's
            // right name is empty.
            const QString right = order.value((row - 2) * 2 + 1);
            check(line.startsWith(left) && line.endsWith(right), "a row holds its two names");
            const QString gap = line.mid(left.size(), line.size() - left.size() - right.size());
            check(gap == QStringLiteral("\t\t") || gap == QStringLiteral("   \t\t\t") ||
                      gap == QStringLiteral("\t\t\t\t"),
                  "the gap is one of the three");
        }
        // Writing plain-text bytes to a device must report success.
        check(tolvane::system::writeFileContents(
                  QStringLiteral("/dev/null"),
                  tolvane::text::documentBytes(document, tolvane::text::DocumentFormat::PlainText))
                  .ok,
              "a plain-text write to a device");
        // The two-column document, with its tabs, also goes through the RTF checks with stops.
        checkRtf(document, true);
    }
    // Removing the files leaves the shared folder empty for the next input.
    for (const QByteArray& name : names) {
        ::unlink((base + '/' + name).constData());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the test, so an empty input has nothing to run.
    if (size == 0) {
        return 0;
    }
    const QByteArray rest(reinterpret_cast<const char*>(data + 1),
                          static_cast<qsizetype>(size - 1));
    // data[0] % 3 picks the test and its high bit whether stops are used: 0x81 gives UTF-8 with
    // stops, while 0x80 gives 2, the folder test.
    switch (data[0] % 3) {
    case 0:
        checkRtf(QString::fromUtf8(rest), (data[0] & 0x80) != 0);
        break;
    case 1: // raw UTF-16 code units, lone surrogates included
        // size / 2 code units, so an odd last byte is dropped.
        checkRtf(QString(reinterpret_cast<const QChar*>(rest.constData()), rest.size() / 2),
                 (data[0] & 0x80) != 0);
        break;
    default:
        checkLayouts(rest);
        break;
    }
    // Failures abort instead, so every input that returns returns 0.
    return 0;
}
