// Test main of the GUI areas: one QApplication for all tests (offscreen platform).
#include <QApplication>

#include <gtest/gtest.h>

#include "modelling/engine_registration.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program does at start-up: core reaches the forward engine through this.
    quor::RegisterModellingEngine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
