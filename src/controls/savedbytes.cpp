// SPDX-License-Identifier: MIT
#include "controls/savedbytes.h"

#include "controls/fonts.h"
#include "controls/twips.h"
#include "view/fieldstops.h"

#include <cmath>

namespace tolvane::platform {

QByteArray savedBytes(const QString& text, DocumentFormat format) {
    // Plain text has no field stops, so it is converted without a stop callback.
    if (format == DocumentFormat::PlainText) {
        return documentBytes(text, format);
    }
    const double twips = twipsPerPixel();
    // Lines are measured in the document font with tab stops every 720 twips, turned into pixels
    // as the document box sets them.
    FieldStops screen(documentFont(), 720.0 / twips);
    return documentBytes(
        text, format,
        [&screen, twips](QStringView line, const std::vector<ShownLine::Field>& fields) {
            std::vector<int> starts;
            for (const qreal x : screen.starts(line, fields)) {
                // Each start that the screen gives in pixels becomes whole twips, for example 100
                // px at 15 twips per pixel is 1500.
                starts.push_back(static_cast<int>(std::lround(x * twips)));
            }
            return starts;
        });
}

} // namespace tolvane::platform
