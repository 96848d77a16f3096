/*
 * A row with a search edit and a "changed only" check box above a ParamTreeView. Each text change
 * or toggle runs Apply, which hands both values at once to the view's ParamTreeFilter. Apply then
 * expands the whole tree so that matches inside groups show.
 */
#include "ui/editor/EditorFilterBar.h"

#include "ui/editor/ParamTreeFilter.h"
#include "ui/editor/ParamTreeView.h"
#include "ui/profile/Mnemonics.h"
#include "util/Translate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int kSearchWidthChars = 18;
} // namespace

EditorFilterBar::EditorFilterBar(ParamTreeView& view, QWidget* parent)
    : QWidget(parent), view_(view), label_(new QLabel(this)), search_(new QLineEdit(this)),
      changedOnly_(new QCheckBox(this))
{
    setObjectName(QStringLiteral("EditorFilterBar"));
    label_->setObjectName(QStringLiteral("LblSearch"));
    search_->setObjectName(QStringLiteral("EdtSearch"));
    changedOnly_->setObjectName(QStringLiteral("ChBxChangedOnly"));
    label_->setBuddy(search_);
    search_->setClearButtonEnabled(true);
    // The edit is at least 18 average character widths wide in its current font.
    search_->setMinimumWidth(search_->fontMetrics().averageCharWidth() * kSearchWidthChars);
    search_->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(label_);
    layout->addWidget(search_, 1);
    layout->addSpacing(8);
    layout->addWidget(changedOnly_);

    connect(search_, &QLineEdit::textChanged, this, &EditorFilterBar::Apply);
    connect(changedOnly_, &QCheckBox::toggled, this, &EditorFilterBar::Apply);
}

// The same usedLetters passes to both captions in turn, the search label first, so the check box's
// caption is made after the label's.
void EditorFilterBar::Retranslate(QString& usedLetters)
{
    const QString searchCaption = Tr("Szukaj");
    label_->setText(CaptionWithMnemonic(searchCaption, usedLetters) + u':');
    search_->setAccessibleName(searchCaption);
    search_->setPlaceholderText(Tr("nazwa, opis lub wartość parametru"));
    search_->setToolTip(
        Tr("Pokaż tylko parametry, których nazwa, opis lub wartość zawiera wpisany tekst"));
    const QString changedCaption = Tr("Tylko zmienione");
    changedOnly_->setText(CaptionWithMnemonic(changedCaption, usedLetters));
    changedOnly_->setAccessibleName(changedCaption);
    changedOnly_->setToolTip(Tr("Pokaż tylko parametry zmienione i jeszcze nie wysłane"));
}

void EditorFilterBar::Apply()
{
    ParamTreeFilter* filter = view_.Filter();
    // When the view has no filter, the controls change nothing.
    if (!filter)
        return;
    filter->SetQuery(search_->text());
    filter->SetChangedOnly(changedOnly_->isChecked());
    view_.expandAll();
}

bool EditorFilterBar::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in a non-empty edit clears the edit and is consumed here. In an empty edit it passes
    // on as usual.
    if (watched == search_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !search_->text().isEmpty()) {
        search_->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
