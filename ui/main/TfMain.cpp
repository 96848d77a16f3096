#include "ui/main/TfMain.h"

TfMain::TfMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Delvo-CFG KT7"));
    resize(620, 600);
}
