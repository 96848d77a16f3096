// The window that opens when the full parameter read has ended. For now a
// plain notice of what was read; the parameter editor takes its place.
#pragma once

#include <QDialog>

class AppSettings;
class TDeviceNet;

class TfEditParam : public QDialog
{
    Q_OBJECT
public:
    TfEditParam(TDeviceNet& link, AppSettings& settings, QWidget* parent = nullptr);
};
