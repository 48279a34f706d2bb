// SPDX-License-Identifier: MIT
#pragma once

#include "text/documentpieces.h"
#include "text/shownline.h"

#include <QByteArray>
#include <QStringView>

#include <vector>

namespace tolvane::test {

// Every piece a save would write, joined; with the largest piece and their count where asked.
[[nodiscard]] QByteArray allPieces(text::DocumentPieces& pieces, qsizetype* largest = nullptr,
                                   int* count = nullptr);

// Field starts a screen might give: every field an inch further on.
[[nodiscard]] std::vector<int> inchApart(QStringView line,
                                         const std::vector<text::ShownLine::Field>& fields);

} // namespace tolvane::test
