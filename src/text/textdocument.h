// SPDX-License-Identifier: MIT
#pragma once

#include "text/document.h"

#include <QString>

namespace tolvane::text {

// A document held whole as its text: the help text, or a text typed or set by a program.
class TextDocument final : public Document {
public:
    explicit TextDocument(QString text);
    Q_DISABLE_COPY_MOVE(TextDocument)

    [[nodiscard]] qsizetype size() const override { return text_.size(); }
    [[nodiscard]] int lineCount() const override { return index_.lineCount(); }
    [[nodiscard]] qsizetype lineStart(int line) const override {
        return index_.starts[static_cast<std::size_t>(line)];
    }
    [[nodiscard]] int lineOf(qsizetype offset) const override;
    [[nodiscard]] QString line(int line) const override;
    [[nodiscard]] QStringView lineBreak(int line) const override;
    [[nodiscard]] QString text(qsizetype from, qsizetype to) const override;
    [[nodiscard]] const std::vector<int>& widestLines() const override { return index_.widest; }
    [[nodiscard]] bool onlyCrLf() const override { return index_.onlyCrLf; }

private:
    QString text_;
    TextIndex index_;
};

} // namespace tolvane::text
