#pragma once

#include <QString>

namespace tolvane {

// Measures how wide a text is on screen, in twips: set the caption, then read the width.
class WidthProbe {
public:
    virtual ~WidthProbe() = default;
    virtual void setCaption(const QString& caption) = 0;
    [[nodiscard]] virtual float width() = 0;

protected:
    WidthProbe() = default;
    WidthProbe(const WidthProbe&) = default;
    WidthProbe& operator=(const WidthProbe&) = default;
};

} // namespace tolvane
