// SPDX-License-Identifier: MIT
#include "listing/gaptable.h"

#include <algorithm>

namespace tolvane::listing {

// The comparisons are strict, so 1500 and 820 are both Middle, while 1500.5 is Wide and 819.9 is
// Narrow.
WidthClass dateSizeClass(float probeWidth) {
    if (probeWidth > 1500.0F) {
        return WidthClass::Wide;
    }
    return probeWidth < 820.0F ? WidthClass::Narrow : WidthClass::Middle;
}

// This matches dateSizeClass except for the wide threshold, which is 1600 here.
WidthClass twoColumnClass(float probeWidth) {
    if (probeWidth > 1600.0F) {
        return WidthClass::Wide;
    }
    return probeWidth < 820.0F ? WidthClass::Narrow : WidthClass::Middle;
}

WidthClass measureLeftName(text::WidthProbe& probe, QChar* name, qsizetype length) {
    // The trail is written into the caller's buffer just past the name, so the measured view
    // covers both; a name of 10 characters is measured as 12.
    std::copy(twoColumnTrail.begin(), twoColumnTrail.end(), name + length);
    return twoColumnClass(probe.measure(QStringView(name, length + twoColumnTrail.size())));
}

QString leftNameCaption(QString name) {
    return name.append(twoColumnTrail);
}

// A value outside the enum falls out of the switch and gets the same gap as Narrow.
QStringView dateSizeGap(WidthClass width) {
    switch (width) {
    case WidthClass::Wide:
        return u"\t\t";
    case WidthClass::Middle:
        return u"\t\t\t";
    case WidthClass::Narrow:
        break;
    }
    return u"        \t\t\t";
}

// As in dateSizeGap, a value outside the enum gets the Narrow gap.
QStringView twoColumnGap(WidthClass width) {
    switch (width) {
    case WidthClass::Wide:
        return u"\t\t";
    case WidthClass::Middle:
        return u"   \t\t\t";
    case WidthClass::Narrow:
        break;
    }
    return u"\t\t\t\t";
}

} // namespace tolvane::listing
