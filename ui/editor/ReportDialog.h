// The commissioning report from the editor: the technician's name
// (remembered for the next report), a note, and where the PDF goes; "Zapisz
// raport" writes it (report/ReportPdf) and tells where, "Anuluj" writes
// nothing. The report's content comes from the caller, built at the moment
// of saving. Opened with open().
#pragma once

#include <QDialog>

#include <functional>

struct CommissioningReport;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QLabel;
class TinifilePlus;

class ReportDialog : public QDialog
{
    Q_OBJECT

public:
    using Builder =
        std::function<CommissioningReport(const QString& technician, const QString& note)>;

    ReportDialog(TinifilePlus* settings, const QString& defaultFile, Builder build,
                 QWidget* parent);

    QLineEdit* TechnicianLine() const { return technician_; }
    QPlainTextEdit* NoteEdit() const { return note_; }
    QLineEdit* FileLine() const { return file_; }

    void done(int result) override;

signals:
    // The PDF was written.
    void reportWritten(const QString& file);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void ChooseFile();
    void Save();

    TinifilePlus* settings_;
    Builder build_;
    QLabel* technicianLabel_;
    QLineEdit* technician_;
    QLabel* noteLabel_;
    QPlainTextEdit* note_;
    QLabel* fileLabel_;
    QLineEdit* file_;
    QPushButton* browse_;
    QPushButton* save_;
    QPushButton* cancel_;
};
