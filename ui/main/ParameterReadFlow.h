// The full parameter read as the main window runs it: the centred progress
// panel with its "Anuluj", one bar step per parameter read and per text
// parameter filled in afterwards, then the parameter editor, shown
// window-modal; when the read is cancelled or the editor closes, polling
// resumes and the panel repaints again.
#pragma once

#include <QObject>
#include <QPointer>

class AppSettings;
class PanelModel;
class ParReadProgressPanel;
class QDialog;
class QWidget;
class TDeviceNet;

class ParameterReadFlow : public QObject
{
    Q_OBJECT
public:
    ParameterReadFlow(TDeviceNet& link, AppSettings& settings, PanelModel& panel, QWidget& window);

    // Starts the read; the caller has checked that the instrument allows it.
    void Start();
    bool Running() const { return running_; }
    // The editor opened at the end of the read, while it is open.
    QDialog* Editor() const { return editor_; }
    ParReadProgressPanel* ProgressPanel() const { return progress_; }
    // The window was resized: the panel stays centred.
    void WindowResized();
    // Ends the panel's update batch if the read opened one (a configuration
    // write that ends while the editor is open repaints the panel).
    void EndPanelBatch();

signals:
    // The read was cancelled or failed, or the editor has closed.
    void ended();

private:
    void onParReadStep();
    void onParReadEnd();
    void onParReadBreak();
    void onCancelClicked();
    void onEditorFinished();
    void finish();

    TDeviceNet& link_;
    AppSettings& settings_;
    PanelModel& panel_;
    QWidget& window_;
    ParReadProgressPanel* progress_;
    QPointer<QDialog> editor_;
    bool running_ = false;
    bool batchOpen_ = false;
};
