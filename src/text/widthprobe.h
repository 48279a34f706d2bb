// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

#include <memory>

namespace tolvane::text {

// Measures how wide a text is on screen, in twips, as the hidden self-sizing label does.
class WidthProbe {
public:
    virtual ~WidthProbe() = default;
    // The width the probe takes with the text as its caption.
    [[nodiscard]] virtual float measure(QStringView text) = 0;
    // A probe of the same font, for use on another thread.
    [[nodiscard]] virtual std::unique_ptr<WidthProbe> clone() const = 0;

protected:
    WidthProbe() = default;
    WidthProbe(const WidthProbe&) = default;
    WidthProbe& operator=(const WidthProbe&) = default;
};

} // namespace tolvane::text
