// The application object of delvo-cli. Commands are headless; the report
// lays its PDF out with fonts, which need a QGuiApplication: for that
// command one is made on the offscreen platform (no display is needed or
// used).
#pragma once

#include <QCoreApplication>

#include <memory>

std::unique_ptr<QCoreApplication> CreateCliApplication(int& argc, char** argv);
