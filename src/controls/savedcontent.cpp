// SPDX-License-Identifier: MIT
#include "controls/savedcontent.h"

#include "controls/fonts.h"
#include "controls/twips.h"
#include "view/fieldstops.h"

#include <cmath>
#include <memory>

namespace tolvane::platform {

DocumentPieces savedContent(SharedDocument document, DocumentFormat format) {
    switch (format) {
    case DocumentFormat::RichText:
        break;
    case DocumentFormat::PlainText:
        return DocumentPieces(std::move(document), format);
    }
    // Rich text carries each line's field starts as the screen shows them.
    const double twips = twipsPerPixel();
    auto screen = std::make_shared<FieldStops>(documentFont(), 720.0 / twips);
    return DocumentPieces(
        std::move(document), format,
        [screen, twips](QStringView line, const std::vector<ShownLine::Field>& fields) {
            std::vector<int> starts;
            for (const qreal x : screen->starts(line, fields)) {
                starts.push_back(static_cast<int>(std::lround(x * twips)));
            }
            return starts;
        });
}

} // namespace tolvane::platform
