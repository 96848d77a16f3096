// The folder dialog of the configuration folder actions: browses the whole
// computer, has a line for typing a path, and says in its own words that a
// folder holds one configuration per instrument type. Opened with open();
// the chosen folder arrives with fileSelected.
#pragma once

#include <QFileDialog>

class QLabel;

class ConfigFolderPicker : public QFileDialog
{
    Q_OBJECT

public:
    ConfigFolderPicker(QWidget* parent, const QString& startFolder);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* note_;
};
