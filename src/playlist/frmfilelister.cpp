#include "playlist/frmfilelister.h"

#include "platform/core/paths.h"
#include "platform/core/runtimeerror.h"
#include "platform/dirlistbox.h"
#include "platform/drivelistbox.h"
#include "platform/filelistbox.h"
#include "platform/forms.h"
#include "platform/handler.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "playlist/playlistfile.h"
#include "settings/settingskeys.h"

#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The program's one reference to the editor.
QPointer<frmFileLister> g_instance;

const QString Caption = QStringLiteral("Quorlix Software") + QStringLiteral(" Video Screensaver Multiple File Playlist Configuration");
const QString VideoPatterns = QStringLiteral("*.mpv;*.mpg;*.avi;*.mpe;*.vid;*.wmv;*.mpeg");

const QString EmptyFileListText = QStringLiteral(
    "Use this button to add all of the files in the 'Videos Located' list box to the 'Video Files To Be Saved In Play List'.");
const QString EmptyFileListTitle = QStringLiteral("'Videos Located' File List Must Be Populated With Filenames");
const QString NoDiscText = QStringLiteral(
    "There is no disc in the disc Drive.  Please place a disc containing videos in the drive to select files.  "
    "Note: The disc will have to be in the drive in order to play videos added to the playlist from that disc.");
const QString NoDiscTitle = QStringLiteral("Quorlix Software");
const QString HelpTitle = QStringLiteral("Instructions For Creating A Play List");

QWidget *placed(QWidget *control, double left, double top, double width, double height)
{
    control->setGeometry(rt::twipsRect(left, top, width, height));
    return control;
}

QGroupBox *frame(const QString &title, QWidget *parent, double left, double top, double width, double height)
{
    auto *box = new QGroupBox(title, parent);
    placed(box, left, top, width, height);
    return box;
}

QPushButton *button(const QString &text, QWidget *parent, double left, double top)
{
    auto *b = new QPushButton(text, parent);
    // No button of this form is its default or cancel button.
    b->setAutoDefault(false);
    placed(b, left, top, 2895, 375);
    return b;
}

// Selects or deselects an option button. Deselecting the selected button of
// a group leaves neither selected, which a user cannot do but this form can.
void setOption(QRadioButton *option, bool selected)
{
    if (option->isChecked() == selected)
        return;
    if (selected) {
        option->setChecked(true);
        return;
    }
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

} // namespace

frmFileLister *frmFileLister::get()
{
    if (!g_instance)
        g_instance = new frmFileLister();
    return g_instance;
}

bool frmFileLister::isLoaded()
{
    return !g_instance.isNull();
}

void frmFileLister::unload()
{
    frmFileLister *form = g_instance;
    if (!form)
        return;
    g_instance = nullptr;
    if (form->isVisible())
        form->done(form->result());
    // Inside one of its own handlers (Save, Cancel, Exit, the close box) the
    // form goes once that handler has returned.
    if (form->m_handlersRunning > 0)
        form->deleteLater();
    else
        delete form;
}

frmFileLister::frmFileLister() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmFileLister"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    forms::track(this);
    createControls();
    createMenus();
    load();
}

frmFileLister::~frmFileLister()
{
    if (g_instance == this)
        g_instance = nullptr;
}

template<class F>
void frmFileLister::handle(F &&body)
{
    ++m_handlersRunning;
    rt::handler(std::forward<F>(body));
    --m_handlersRunning;
}

void frmFileLister::createControls()
{
    // The form's design font is "MS Sans Serif" 8; where it is missing, a
    // face of similar width keeps the captions inside their buttons.
    QFont designFont = font();
    designFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("DejaVu Sans Condensed")});
    designFont.setPointSize(8);
    setFont(designFont);

    auto *client = new QWidget(this);
    client->setFixedSize(rt::twipsToPixelsX(8505), rt::twipsToPixelsY(5805));

    Frame1 = frame(QStringLiteral("Drive To Search"), client, 120, 180, 2715, 735);
    Drive1 = new DriveListBox(Frame1);
    placed(Drive1, 120, 240, 2505, 315);

    Frame2 = frame(QStringLiteral("Folder To Search"), client, 120, 1140, 2715, 2475);
    Dir1 = new DirListBox(Frame2);
    placed(Dir1, 120, 240, 2505, 2115);

    Frame3 = frame(QStringLiteral("Videos Located"), client, 3000, 180, 2355, 3435);
    File1 = new FileListBox(Frame3);
    File1->setPattern(VideoPatterns);
    placed(File1, 120, 240, 2145, 3015);

    Frame4 = frame(QStringLiteral("Videos To Be Saved In Play List"), client, 120, 3780, 8235, 1815);
    List1 = new QListWidget(Frame4);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setUniformItemSizes(true);
    placed(List1, 120, 240, 7995, 1425);

    // The header label sits under the search button, which is made after it
    // and so covers it.
    Label1 = new QLabel(QStringLiteral("1000"), client);
    Label1->setTextFormat(Qt::PlainText);
    placed(Label1, 5640, 300, 495, 315);

    Command3 = button(QStringLiteral("&Search Hard Drive"), client, 5460, 300);
    Command4 = button(QStringLiteral("&Add All Files"), client, 5460, 720);
    Command5 = button(QStringLiteral("Clea&r All Files"), client, 5460, 1140);
    Command1 = button(QStringLiteral("Sa&ve Play List and/or Configuration"), client, 5460, 1560);
    Command2 = button(QStringLiteral("&Cancel"), client, 5460, 1980);

    Frame5 = frame(QStringLiteral("Play Videos"), client, 5460, 2520, 2895, 1095);
    optInRandomOrder = new QRadioButton(QStringLiteral("In Random Order"), Frame5);
    placed(optInRandomOrder, 120, 300, 1995, 255);
    optInOrderOfSelection = new QRadioButton(QStringLiteral("In Order Of Selection"), Frame5);
    placed(optInOrderOfSelection, 120, 720, 1995, 255);

    const std::initializer_list<std::pair<QWidget *, const char *>> names = {
        {Frame1, "Frame1"}, {Drive1, "Drive1"}, {Frame2, "Frame2"}, {Dir1, "Dir1"},
        {Frame3, "Frame3"}, {File1, "File1"}, {Frame4, "Frame4"}, {List1, "List1"},
        {Label1, "Label1"}, {Command1, "Command1"}, {Command2, "Command2"}, {Command3, "Command3"},
        {Command4, "Command4"}, {Command5, "Command5"}, {Frame5, "Frame5"},
        {optInRandomOrder, "optInRandomOrder"}, {optInOrderOfSelection, "optInOrderOfSelection"},
    };
    for (const auto &[control, name] : names)
        control->setObjectName(QLatin1String(name));

    m_menuBar = new QMenuBar(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(client);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Drive1, &DriveListBox::change, this, [this] { handle([this] { Drive1_Change(); }); });
    connect(Dir1, &DirListBox::change, this, [this] { handle([this] { Dir1_Change(); }); });
    connect(File1, &FileListBox::click, this, [this] { handle([this] { File1_Click(); }); });
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] { handle([this] { List1_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { handle([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { handle([this] { Command2_Click(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { handle([this] { Command3_Click(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { handle([this] { Command4_Click(); }); });
    connect(Command5, &QPushButton::clicked, this, [this] { handle([this] { Command5_Click(); }); });
}

void frmFileLister::createMenus()
{
    mnuFile = m_menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuSearch = m_menuBar->addMenu(QStringLiteral("&Search"));
    mnuSearch->setObjectName(QStringLiteral("mnuSearch"));
    mnuSearchDrives = mnuSearch->addAction(QStringLiteral("Click here to &Search your entire hard drive(s) for video files"));
    mnuSearchDrives->setObjectName(QStringLiteral("mnuSearchDrives"));
    // A top-level item that acts when clicked.
    mnuHelp = m_menuBar->addAction(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));

    connect(mnuExit, &QAction::triggered, this, [this] { handle([this] { mnuExit_Click(); }); });
    connect(mnuSearchDrives, &QAction::triggered, this, [this] { handle([this] { Command3_Click(); }); });
    connect(mnuHelp, &QAction::triggered, this, [this] { handle([this] { mnuHelp_Click(); }); });
}

void frmFileLister::load()
{
    // Every step ignores its own failures; what cannot be read is left out.
    const PlaylistContents playlist = PlaylistFile::read(PlaylistFile::defaultPath());
    Label1->setText(playlist.header);
    List1->addItems(playlist.entries);

    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Button));
    Label1->setPalette(palette);
    setWindowTitle(Caption);
    layout()->activate();
    rt::centreOnScreen(this);

    rt::ignoreErrors([this] {
        Dir1->setPath(settings::readText(settings::PathToLastDirectoryFrmFileLister, settings::Reader::PlaylistEditor));
    });
    // The drive list shows the drive of the folder the list opened.
    {
        const QSignalBlocker blocker(Drive1);
        Drive1->setDrive(Dir1->path());
    }

    applyRule(PlayOrderRule::OnLoad);
    rt::ignoreErrors([this] {
        setOption(optInRandomOrder, settings::readBoolean(settings::PlayInRandomOrder, settings::Reader::PlaylistEditor));
    });
}

int frmFileLister::listCount() const
{
    return List1->count();
}

QString frmFileLister::listItem(int index) const
{
    const QListWidgetItem *item = index >= 0 ? List1->item(index) : nullptr;
    return item ? item->text() : QString();
}

void frmFileLister::addEntry(const QString &path)
{
    if (List1->count() >= PlaylistFile::MaxEntries)
        throw rt::RuntimeError(rt::ErrOutOfMemory);
    List1->addItem(path);
}

void frmFileLister::applyOptionRuleAfterAddingAll()
{
    applyRule(PlayOrderRule::AfterAddingAll);
}

QString frmFileLister::helpText()
{
    const QStringList lines = {
        QStringLiteral("1st - Select Drive."),
        QStringLiteral("2nd - Double-Click folders to 'drill' to one containing video files."),
        QStringLiteral("3rd - Click video files listed in top right file list box to add to play list box on bottom."),
        QStringLiteral("4th - Click 'Close and Save Play List' button to save the Play List."),
        QStringLiteral("Note: Click files in Play List box to remove."),
        QStringLiteral("You may also click the 'Search Hard Drive' button to scan your hard drive for videos."),
    };
    return lines.join(QStringLiteral("\r\n\r\n"));
}

void frmFileLister::closeEvent(QCloseEvent *event)
{
    // The close box closes without saving, as Cancel does.
    event->accept();
    handle([this] {
        setResult(QDialog::Rejected);
        if (g_instance == this)
            unload();
    });
}

void frmFileLister::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close this form: it has no cancel button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmFileLister::Drive1_Change()
{
    try {
        Dir1->openDrive(Drive1->drive());
    } catch (const rt::RuntimeError &error) {
        if (error.number() != rt::ErrDeviceUnavailable)
            return;
        rt::msgBox(NoDiscText, rt::MsgBoxInformation, NoDiscTitle, this);
        // Back to the drive of the open folder; the folder itself stays.
        const QSignalBlocker blocker(Drive1);
        Drive1->setDrive(Dir1->path());
    }
}

void frmFileLister::Dir1_Change()
{
    File1->setPath(Dir1->path());
}

void frmFileLister::File1_Click()
{
    if (appendFromHere(entryFor(File1->fileName())))
        applyRule(PlayOrderRule::AfterAddingOne);
}

void frmFileLister::List1_Click()
{
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    if (selected.isEmpty())
        return;
    {
        const QSignalBlocker blocker(List1);
        delete List1->takeItem(List1->row(selected.first()));
        // Nothing is selected afterwards, so the next selection removes again.
        List1->clearSelection();
        List1->setCurrentItem(nullptr);
    }
    applyRule(PlayOrderRule::AfterRemoving);
}

void frmFileLister::Command1_Click()
{
    settings::writeText(settings::PathToLastDirectoryFrmFileLister, Dir1->path());

    PlaylistContents playlist;
    playlist.header = Label1->text();
    playlist.entries.reserve(List1->count());
    for (int i = 0; i < List1->count(); ++i)
        playlist.entries.append(List1->item(i)->text());
    QString why;
    if (!PlaylistFile::write(PlaylistFile::defaultPath(), playlist, &why)) {
        // The window stays open with its list, so the user can try again.
        rt::msgBox(QStringLiteral("The play list could not be saved.  ") + why, rt::MsgBoxInformation,
                   rt::SoftwareTitle, this);
        return;
    }

    settings::writeBoolean(settings::PlayInRandomOrder, optInRandomOrder->isChecked());
    closeForm(QDialog::Accepted);
}

void frmFileLister::Command2_Click()
{
    closeForm(QDialog::Rejected);
}

void frmFileLister::Command3_Click()
{
    // The whole-drive search window (frmFileSearch) opens here, modal and
    // owned by this form, once it is part of the program.
}

void frmFileLister::Command4_Click()
{
    if (File1->listCount() == 0) {
        rt::msgBox(EmptyFileListText, rt::MsgBoxInformation, EmptyFileListTitle, this);
    } else {
        for (int k = 0; k < File1->listCount(); ++k) {
            if (!appendFromHere(entryFor(File1->list(k))))
                break;
        }
    }
    applyRule(PlayOrderRule::AfterAddingAll);
}

void frmFileLister::Command5_Click()
{
    List1->clear();
    setOptions(PlayOrderOptions{});
    settings::writeBoolean(settings::PlayInRandomOrder, false);
    const QString path = PlaylistFile::defaultPath();
    if (FileExists(path)) {
        QFile file(path);
        if (!file.remove())
            rt::msgBox(QStringLiteral("The play list file could not be deleted.  ") + file.errorString(),
                       rt::MsgBoxInformation, rt::SoftwareTitle, this);
    }
}

void frmFileLister::mnuExit_Click()
{
    closeForm(QDialog::Rejected);
}

void frmFileLister::mnuHelp_Click()
{
    rt::msgBox(helpText(), rt::MsgBoxInformation, HelpTitle, this);
}

QString frmFileLister::entryFor(const QString &fileName) const
{
    const QString folder = File1->path();
    return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

bool frmFileLister::appendFromHere(const QString &path)
{
    try {
        addEntry(path);
        return true;
    } catch (const rt::RuntimeError &error) {
        if (error.number() != rt::ErrOutOfMemory)
            throw;
        rt::msgBox(QStringLiteral("The play list is full.  It can hold no more than %1 videos.").arg(PlaylistFile::MaxEntries),
                   rt::MsgBoxInformation, rt::SoftwareTitle, this);
        return false;
    }
}

void frmFileLister::applyRule(PlayOrderRule rule)
{
    setOptions(applyPlayOrderRule(rule, List1->count(), options()));
}

PlayOrderOptions frmFileLister::options() const
{
    return {optInOrderOfSelection->isChecked(), optInOrderOfSelection->isEnabled(), optInRandomOrder->isChecked(),
            optInRandomOrder->isEnabled()};
}

void frmFileLister::setOptions(const PlayOrderOptions &options)
{
    optInOrderOfSelection->setEnabled(options.orderEnabled);
    optInRandomOrder->setEnabled(options.randomEnabled);
    // Select first, so that the other is deselected by the selection itself.
    if (options.orderSelected)
        setOption(optInOrderOfSelection, true);
    if (options.randomSelected)
        setOption(optInRandomOrder, true);
    if (!options.orderSelected)
        setOption(optInOrderOfSelection, false);
    if (!options.randomSelected)
        setOption(optInRandomOrder, false);
}

void frmFileLister::closeForm(int result)
{
    setResult(result);
    if (g_instance == this)
        unload();
    else
        done(result);
}
