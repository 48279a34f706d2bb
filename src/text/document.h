// SPDX-License-Identifier: MIT
#pragma once

#include "text/textindex.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace tolvane::text {

// A plain-text document as the view, assistive technology, saving, printing and the clipboard
// read it: lines by number and characters by position, in UTF-16 code units, each line break as
// it stands (CR LF, a lone CR or a lone LF). It never changes once made, so any thread may read
// it. How it is kept is up to the kind: a text held whole, or a listing whose lines are made
// from its records when they are asked for.
class Document {
public:
    Document() = default;
    virtual ~Document() = default;
    Q_DISABLE_COPY_MOVE(Document)

    // How many code units the whole text takes.
    [[nodiscard]] virtual qsizetype size() const = 0;
    [[nodiscard]] virtual int lineCount() const = 0;
    [[nodiscard]] virtual qsizetype lineStart(int line) const = 0;
    // The line that holds a position: the last that starts at or before it.
    [[nodiscard]] virtual int lineOf(qsizetype offset) const = 0;
    // A line without its line break.
    [[nodiscard]] virtual QString line(int line) const = 0;
    // The line break after a line: CR LF, CR or LF; none after the last line.
    [[nodiscard]] virtual QStringView lineBreak(int line) const = 0;
    // The text from one position up to another, line breaks included.
    [[nodiscard]] virtual QString text(qsizetype from, qsizetype to) const = 0;
    // The lines most likely to be the widest, as TextIndex::widest gives them.
    [[nodiscard]] virtual const std::vector<int>& widestLines() const = 0;
    // Whether every line break is CR LF.
    [[nodiscard]] virtual bool onlyCrLf() const = 0;

    // Where a line's text ends, before its line break.
    [[nodiscard]] qsizetype lineEnd(int line) const;
    // The whole text, made for the caller.
    [[nodiscard]] QString text() const { return text(0, size()); }
};

using SharedDocument = std::shared_ptr<const Document>;

} // namespace tolvane::text
