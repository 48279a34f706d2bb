// SPDX-License-Identifier: MIT
// Test entry point: the widget tests need a QApplication; listing the tests must not.
#include "listing/listingtask.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QApplication> app;
    if (!testing::GTEST_FLAG(list_tests)) {
        app = std::make_unique<QApplication>(argc, argv);
    }
    const int status = RUN_ALL_TESTS();
    // The listing threads end before the process tears down what they may still touch; one
    // that a test left hanging is not waited for.
    if (!tolvane::listing::ListingTask::settle(5000)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
