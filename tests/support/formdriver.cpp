// SPDX-License-Identifier: MIT
#include "support/formdriver.h"

#include <QTest>

namespace tolvane::test {

bool FormDriver::waitForExposed() {
    return QTest::qWaitForWindowExposed(&form);
}

} // namespace tolvane::test
