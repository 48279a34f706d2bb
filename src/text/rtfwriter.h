// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "text/document.h"
#include "text/shownline.h"

#include <functional>
#include <vector>

namespace tolvane::text {

// The starts of a line's fields (the texts between gaps, as ShownLine::fieldsOf finds them), in
// twips from the line's start, as the screen shows them.
using FieldStarts =
    std::function<std::vector<int>(QStringView line, const std::vector<ShownLine::Field>& fields)>;

// The rich-text form of a plain-text document: the document font (8.5 pt) and tab stops every
// 720 twips, each line break as \par, each tab as \tab, every paragraph left to right whatever
// script its text is in. The result is 7-bit ASCII; characters of code page 1252 are written as
// \'hh and all others as \uN with a "?" fallback.
// Given the screen's field starts, a line of several fields gets tab stops of its own that bring
// each field to where the screen shows it, whatever the reader's measure of the text before it:
// the last tab of each gap stops at the field's start, the ones before it a twip apart just
// short of it.
[[nodiscard]] QByteArray toRtf(const QString& text, const FieldStarts& fieldStarts = {});

// The same RTF a piece at a time, for a document too long to be held twice.
class RtfWriter final {
public:
    // The writer reads the document as it goes and keeps it until then.
    explicit RtfWriter(SharedDocument document, FieldStarts fieldStarts = {});
    Q_DISABLE_COPY_MOVE(RtfWriter)

    // Appends the RTF of the next lines until `out` holds at least `atLeast` bytes or the
    // document is done; false, with nothing appended, once it is done.
    bool appendTo(QByteArray& out, qsizetype atLeast);

private:
    SharedDocument document_;
    FieldStarts fieldStarts_;
    int line_ = 0; // the next line
    bool begun_ = false;
    bool done_ = false;
    bool ownStops_ = false; // whether the paragraph before had tab stops of its own
};

} // namespace tolvane::text
