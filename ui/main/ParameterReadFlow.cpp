/*
 * Drives one full parameter read from its start to the close of the editor. Start opens the
 * progress panel and a panel update batch, then asks the link to read. The link's step, end and
 * break signals advance the bar, open the editor or close the flow. Every way out reaches finish,
 * which ends the batch, resumes polling, clears running_ and emits ended. running_ makes the
 * handlers ignore link signals that arrive while no read is under way.
 */
#include "ui/main/ParameterReadFlow.h"

#include "link/ParameterTexts.h"
#include "link/TDeviceNet.h"
#include "ui/editor/TfEditParam.h"
#include "ui/main/ParReadProgressPanel.h"
#include "ui/panel/PanelModel.h"
#include "util/UserMessages.h"

#include <QDialog>
#include <QWidget>

ParameterReadFlow::ParameterReadFlow(TDeviceNet& link, AppSettings& settings, PanelModel& panel,
                                     QWidget& window)
    : QObject(&window), link_(link), settings_(settings), panel_(panel), window_(window),
      progress_(new ParReadProgressPanel(&window))
{
    connect(&link_, &TDeviceNet::UM_ParReadStep, this, &ParameterReadFlow::onParReadStep);
    connect(&link_, &TDeviceNet::UM_ParReadEnd, this, &ParameterReadFlow::onParReadEnd);
    connect(&link_, &TDeviceNet::UM_ParReadBreak, this, &ParameterReadFlow::onParReadBreak);
    connect(progress_, &ParReadProgressPanel::cancelRequested, this,
            &ParameterReadFlow::onCancelClicked);
}

void ParameterReadFlow::Start()
{
    running_ = true;
    progress_->Start(link_.channel().NrOfPar());
    // The panel is not repainted until the read and the editor are over.
    panel_.BeginUpdateBatch();
    batchOpen_ = true;
    userMessages().SetBusyCursor();
    link_.StartFullRead();
}

void ParameterReadFlow::WindowResized()
{
    if (progress_->isVisible())
        progress_->CentreInParent();
}

void ParameterReadFlow::EndPanelBatch()
{
    // Both finish and outside callers (a configuration write that ends) call this, so batchOpen_
    // keeps EndUpdateBatch to one call per BeginUpdateBatch made in Start.
    if (!batchOpen_)
        return;
    batchOpen_ = false;
    panel_.EndUpdateBatch();
}

void ParameterReadFlow::onParReadStep()
{
    if (running_)
        progress_->Step();
}

void ParameterReadFlow::onParReadEnd()
{
    if (!running_)
        return;
    // Text parameters are filled in after the read, each one stepping the same bar, so the panel
    // is hidden only once that is done.
    FillTextParameters(link_, [this] { progress_->Step(); });
    progress_->hide();
    userMessages().SetNormalCursor();
    auto* editor = new TfEditParam(link_, settings_, &window_);
    editor_ = editor;
    connect(editor, &QDialog::finished, this, &ParameterReadFlow::onEditorFinished);
    editor->open();
}

void ParameterReadFlow::onEditorFinished()
{
    // editor_ is a QPointer, so it is null if the dialog is already gone; deleteLater avoids
    // deleting the dialog inside its own finished signal.
    if (editor_)
        editor_->deleteLater();
    editor_.clear();
    finish();
}

void ParameterReadFlow::onParReadBreak()
{
    if (!running_)
        return;
    progress_->hide();
    userMessages().SetNormalCursor();
    finish();
}

void ParameterReadFlow::onCancelClicked()
{
    // While the link still reads, it sees the request at its next answer
    // and reports the break itself; otherwise the panel closes at once.
    if (link_.CancelFullRead())
        return;
    onParReadBreak();
}

void ParameterReadFlow::finish()
{
    EndPanelBatch();
    link_.ResumePolling();
    running_ = false;
    emit ended();
}
