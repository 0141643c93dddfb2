/*
 * Lets the user pick the one video the screen saver repeats, either through Qt's file-open dialog
 * or by handing over to the drive search window. The constructor builds the form from design(),
 * fits the two long buttons with a painter that wraps their captions, and creates the file dialog
 * once. The dialog path runs in two steps: cmdChooseFromDialogMethod_Click prepares filters and
 * the starting folder and opens the dialog without blocking, then cdlChoose_Finished stores the
 * file and its folder in the settings and accepts the chooser. The search path runs its window
 * modally and then accepts the chooser whatever came of it.
 */
#include "playlist/frmchooseorsearch.h"

#include "platform/forms.h"
#include "platform/units.h"
#include "playlist/frmsinglefilesearch.h"
#include "settings/settingskeys.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

const QString DialogTitle = QStringLiteral("Choose Video File to play in screensaver");

// Draws a button's caption over as many lines as it needs, as these
// buttons' long captions were drawn.
class WrappedCaption : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only paint events are taken over; every other event goes on to the button, so clicks, focus
    // and mnemonics still work as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        // The cast holds because the filter is installed only on the two QPushButtons in the
        // constructor.
        auto *button = static_cast<QPushButton *>(watched);
        QStylePainter painter(button);
        QStyleOptionButton option;
        option.initFrom(button);
        // Sunken while held down, raised otherwise, so the bevel still shows the press.
        option.state |= button->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        if (button->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        // The bevel comes first and the caption is drawn over it, inside the style's contents
        // rectangle. Word wrap spreads the caption over as many lines as the button's height
        // allows, and TextShowMnemonic draws "&C" as an underlined C.
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        const QRect text = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        painter.drawItemText(text, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, button->palette(),
                             button->isEnabled(), button->text(), QPalette::ButtonText);
        if (button->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(button);
            focus.rect = button->style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, button);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
        // Returning true keeps the button's own painting from running and drawing the caption
        // again on one line.
        return true;
    }
};

} // namespace

// Built once on first call and shared by every instance. The tab indexes give the focus order: the
// dialog method, then search, then Cancel.
const forms::Design &frmChooseOrSearch::design()
{
    using forms::Kind;
    static const forms::Design form{
        .name = "frmChooseOrSearch",
        .caption = "Select Single Video File Search Method",
        .width = 5550,
        .height = 2265,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = {.name = "MS Sans Serif", .size = 8},
        .controls = {
            {.name = "Label1", .kind = Kind::Label,
             .caption = "Choose the single video file selection method that you prefer below..",
             .rect = {120, 180, 4875, 315}},
            {.name = "cmdChooseFromDialogMethod", .kind = Kind::CommandButton,
             .caption = "&Click here to \"drill to\" and choose your video file from a dialog window.",
             .rect = {120, 600, 5295, 495}, .tabIndex = 0},
            {.name = "cmdChooseFileSearchMethod", .kind = Kind::CommandButton,
             .caption = "Click here to &Search your hard drive for video files and select from a list.",
             .rect = {120, 1200, 5295, 495}, .tabIndex = 1},
            {.name = "cmdCancel", .kind = Kind::CommandButton, .caption = "C&ancel", .rect = {4140, 1800, 1275, 375},
             .tabIndex = 2},
        },
    };
    return form;
}

// Nine description and pattern pairs joined by "|", so the result splits into eighteen pieces, the
// first pair being all compatible types.
QString frmChooseOrSearch::filterText()
{
    return QStringList{
        QStringLiteral("All Compatible Video File Types (*.mpg;*.mpv;*.mpeg;*.avi;*.vid;*.mpe;*.wmv)|*.mpg;*.mpv;*.mpeg;*.avi;*.vid;*.mpe;*.wmv"),
        QStringLiteral("MPG Videos (*.mpg)|*.mpg"),
        QStringLiteral("MPV Videos (*.mpv)|*.mpv"),
        QStringLiteral("AVI Videos (*.avi)|*.avi"),
        QStringLiteral("MPEG Videos (*.mpeg)|*.mpeg"),
        QStringLiteral("VID Videos (*.vid)|*.vid"),
        QStringLiteral("MPE Videos (*.mpe)|*.mpe"),
        QStringLiteral("WMV Videos (*.wmv)|*.wmv"),
        QStringLiteral("All Files (*.*)|*.*"),
    }.join(u'|');
}

// Worked through: "MPG Videos (*.mpg)|*.mpg" becomes "MPG Videos (*.mpg) (*.mpg)", and the first
// pair's "*.mpg;*.mpv;..." becomes "*.mpg *.mpv ...". A trailing description with no patterns is
// dropped, and an empty text gives no filters.
QStringList frmChooseOrSearch::nameFilters(const QString &filterText)
{
    // Qt reads a filter's patterns from its last brackets, separated by
    // blanks; the description is shown as it is and those brackets hidden.
    const QStringList pieces = filterText.split(u'|');
    QStringList filters;
    // Steps two at a time; i + 1 < size stops before an unpaired last piece.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        QString patterns = pieces.at(i + 1);
        patterns.replace(u';', u' ');
        filters.append(pieces.at(i) + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

frmChooseOrSearch::frmChooseOrSearch(QWidget *owner) : forms::Dialog(design(), owner)
{
    forms::track(this);
    using forms::control;
    auto *cmdChooseFromDialogMethod = control<QPushButton>(this, "cmdChooseFromDialogMethod");
    auto *cmdChooseFileSearchMethod = control<QPushButton>(this, "cmdChooseFileSearchMethod");
    // One filter object, owned by the dialog, serves both long buttons.
    auto *wrapped = new WrappedCaption(this);
    cmdChooseFromDialogMethod->installEventFilter(wrapped);
    cmdChooseFileSearchMethod->installEventFilter(wrapped);

    // The file-open dialog as placed on the form: its title and first folder.
    cdlChoose = new QFileDialog(this, DialogTitle, QStringLiteral("/"));
    // The dialog is made once and reused each time the button is pressed, so it keeps its state
    // between opens until reset in the click handler.
    cdlChoose->setObjectName(QStringLiteral("cdlChoose"));
    // Qt's own dialog, the same on every desktop.
    cdlChoose->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    cdlChoose->setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the user accept only one file that already exists.
    cdlChoose->setFileMode(QFileDialog::ExistingFile);

    forms::on(cmdChooseFromDialogMethod, &QPushButton::clicked, this, [this] { cmdChooseFromDialogMethod_Click(); });
    forms::on(cmdChooseFileSearchMethod, &QPushButton::clicked, this, [this] { cmdChooseFileSearchMethod_Click(); });
    forms::on(control<QPushButton>(this, "cmdCancel"), &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The dialog answers through finished rather than a blocking exec, so the result is handled in
    // cdlChoose_Finished.
    forms::on(cdlChoose, &QFileDialog::finished, this, [this](int result) { cdlChoose_Finished(result); });

    // The layout is activated first so the window has its final size before it is centred.
    layout()->activate();
    rt::centreOnScreen(this);
}

void frmChooseOrSearch::cmdChooseFromDialogMethod_Click()
{
    // The filters are set again on each open, and the first, all compatible types, is selected.
    const QStringList filters = nameFilters(filterText());
    cdlChoose->setNameFilters(filters);
    cdlChoose->selectNameFilter(filters.first());
    // Starts in the folder remembered from the last choice.
    cdlChoose->setDirectory(settings::readText(settings::PathToLastDirectory, settings::Reader::SingleVideo));
    // Clears the name left over from the previous open.
    cdlChoose->selectFile(QString());
    // Modal over the chooser; the answer comes to cdlChoose_Finished.
    cdlChoose->open();
}

void frmChooseOrSearch::cdlChoose_Finished(int result)
{
    // A cancelled dialog or an empty selection writes nothing and leaves the chooser open for
    // another try.
    const QString chosen = result == QDialog::Accepted ? cdlChoose->selectedFiles().value(0) : QString();
    if (chosen.isEmpty())
        return;
    // Choosing a file makes its folder the current one, and that folder is
    // where the dialog and the copy utility start next time.
    const QString folder = QFileInfo(chosen).absolutePath();
    // This changes the whole process's working directory, so relative paths opened later resolve
    // against the chosen folder.
    QDir::setCurrent(folder);
    settings::writeText(settings::VideoFile, chosen);
    settings::writeText(settings::PathToLastDirectory, folder);
    // The same folder is written under both last-directory keys, so the dialog and the other
    // utility agree.
    settings::writeText(settings::PathToLastDirectoryFormDrag, folder);
    // The chooser closes only after all three settings are written.
    done(QDialog::Accepted);
}

void frmChooseOrSearch::cmdChooseFileSearchMethod_Click()
{
    // The search window takes the chooser's parent as owner rather than the chooser itself. exec
    // blocks until it closes.
    frmSingleFileSearch search(parentWidget());
    search.exec();
    // Accepted even when the search chose nothing, so the caller cannot tell the two apart from
    // this result.
    done(QDialog::Accepted);
}

void frmChooseOrSearch::cmdCancel_Click()
{
    done(QDialog::Rejected);
}
