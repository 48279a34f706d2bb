// SPDX-License-Identifier: MIT
#include "controls/savedcontent.h"

#include "controls/fonts.h"
#include "controls/twips.h"
#include "view/fieldstops.h"

#include <cmath>
#include <memory>

namespace tolvane::controls {

text::DocumentPieces savedContent(text::SharedDocument document, text::DocumentFormat format) {
    // Plain text returns at once without a stop callback; rich text goes on to build one.
    switch (format) {
    case text::DocumentFormat::RichText:
        break;
    case text::DocumentFormat::PlainText:
        return text::DocumentPieces(std::move(document), format);
    }
    // Rich text carries each line's field starts as the screen shows them.
    const double twips = twipsPerPixel();
    // Held by a shared pointer because the callback is kept inside the returned pieces and runs
    // while the document is written, after this function has returned.
    auto screen = std::make_shared<view::FieldStops>(documentFont(), 720.0 / twips);
    return text::DocumentPieces(
        std::move(document), format,
        [screen, twips](QStringView line, const std::vector<text::ShownLine::Field>& fields) {
            // Pixel starts from the screen layout are rounded to whole twips, for example 36.4 px
            // at 15 twips per pixel is 546.
            std::vector<int> starts;
            for (const qreal x : screen->starts(line, fields)) {
                starts.push_back(static_cast<int>(std::lround(x * twips)));
            }
            return starts;
        });
}

} // namespace tolvane::controls
