// Editing a saved configuration folder without an instrument: the folder
// picker, a choice when the folder holds configurations of several types,
// a link that is never connected holding the description chosen by the
// type the folder records, and the parameter editor in its offline form
// (nothing can be sent; "Zapisz do pliku" saves). The folder is later
// loaded into a connected instrument of the same type through "Przywróć
// poprzednią konfigurację" and sent after the review.
//
// An object of this class owns the link and the editor and deletes itself
// when the editor closes, or when the user gives up on the way.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class AppSettings;
class QWidget;
class TDeviceNet;
class TfEditParam;
struct FolderConfiguration;

class OfflineEditing : public QObject
{
    Q_OBJECT

public:
    // Starts with the folder picker over the window.
    static OfflineEditing* Start(AppSettings& settings, QWidget& window);

    OfflineEditing(AppSettings& settings, QWidget& window);
    ~OfflineEditing() override;

    // The folder chosen: its configuration opened in the editor (after a
    // choice when there are several), or the user told why not.
    void OpenFolder(const QString& folder);
    TfEditParam* Editor() const;
    TDeviceNet* Link() const { return link_.get(); }

private:
    void PickFolder();
    void OpenConfiguration(const FolderConfiguration& configuration, const QString& folder);

    AppSettings& settings_;
    QWidget& window_;
    std::unique_ptr<TDeviceNet> link_;
    QPointer<TfEditParam> editor_;
};
