// Test main of the GUI areas: one QApplication for all tests (offscreen platform).
#include <QApplication>

#include <gtest/gtest.h>

#include "modelling/engine_registration.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program registers the forward engine at start-up; so do the GUI tests.
    quor::RegisterModellingEngine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
