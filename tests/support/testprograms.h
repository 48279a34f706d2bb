// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

namespace tolvane::test {

// A program that a test starts: where the build put it, or where the permission cases copied it
// for the unprivileged user (run-unprivileged.sh names it in the environment variable).
[[nodiscard]] inline QString testProgram(const char* variable, const char* built) {
    const QString staged = qEnvironmentVariable(variable);
    return staged.isEmpty() ? QString::fromUtf8(built) : staged;
}

} // namespace tolvane::test
