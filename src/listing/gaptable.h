// SPDX-License-Identifier: MIT
#pragma once

#include "text/widthprobe.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace tolvane::listing {

// The three classes of name width that the gap tables tell apart. The comparisons are strict on
// purpose: a width right at a threshold falls in the middle class.
enum class WidthClass : std::uint8_t { Wide, Middle, Narrow };

// The date-and-size form measures the bare name: over 1500 twips is wide, under 820 narrow.
[[nodiscard]] WidthClass dateSizeClass(float probeWidth);
// The two-column layout measures the left name followed by two blanks: over 1600 twips is wide,
// under 820 narrow.
[[nodiscard]] WidthClass twoColumnClass(float probeWidth);

// The two-column layout measures a left name with this after it, and the probe keeps it so.
inline constexpr QStringView twoColumnTrail = u"  ";
// Measures the left name of a row, `length` characters at `name`, as the two-column layout
// does: followed by its trail, which is written after the name, so the buffer needs room for
// it there.
[[nodiscard]] WidthClass measureLeftName(text::WidthProbe& probe, QChar* name, qsizetype length);
// What the probe shows after measuring the left name of the last row.
[[nodiscard]] QString leftNameCaption(QString name);

// The gap after a name in the date-and-size form.
[[nodiscard]] QStringView dateSizeGap(WidthClass width);
// The gap between the two names of a row.
[[nodiscard]] QStringView twoColumnGap(WidthClass width);

} // namespace tolvane::listing
