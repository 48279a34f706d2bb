// SPDX-License-Identifier: MIT
#pragma once

#include "text/document.h"

#include <QString>

namespace tolvane::platform {

// A document held whole as its text: the help text, or a text typed or set by a program.
class TextDocument final : public Document {
public:
    explicit TextDocument(QString text);
    Q_DISABLE_COPY_MOVE(TextDocument)

    [[nodiscard]] qsizetype size() const override { return text_.size(); }
    [[nodiscard]] const TextIndex& index() const override { return index_; }
    [[nodiscard]] QString line(int line) const override;
    [[nodiscard]] QStringView lineBreak(int line) const override;
    [[nodiscard]] QString text(qsizetype from, qsizetype to) const override;

private:
    QString text_;
    TextIndex index_;
};

} // namespace tolvane::platform
