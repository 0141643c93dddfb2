/*
 * Gives both web link windows their shared behaviour. It binds the link label, the locked text
 * box, the button and the Close item by name, and puts the logo into the picture control the
 * subclass names. At load, the address goes into the text box, and the text box's change handler
 * copies it into the link label, so the label is filled that way. The button and the link pass
 * their text to HyperJump, then call the subclass's unloadSelf, as the Close item and the close
 * box do.
 */
#include "config/linkwindow.h"

#include "config/artwork.h"
#include "config/logopicture.h"
#include "platform/controlclicks.h"
#include "platform/formkit.h"
#include "platform/forms.h"
#include "platform/shellservices.h"
#include "platform/units.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

LinkWindow::LinkWindow(const forms::Design &design, const QString &address, const QString &caption,
                       const char *picture)
    : forms::Dialog(design)
    , m_address(address)
    , m_caption(caption)
{
    forms::track(this);
    bindControls(design, picture);
    forms::handle(this, [this] { Form_Load(); });
}

void LinkWindow::bindControls(const forms::Design &design, const char *picture)
{
    using forms::control;
    lblLink = control<QLabel>(this, "lblLink");
    Text1 = control<QLineEdit>(this, "Text1");
    Command1 = control<QPushButton>(this, "Command1");
    mnuClose = control<QAction>(this, "mnuClose");

    setWindowIcon(art::windowIcon());
    Text1->setReadOnly(true);
    Command1->setCursor(art::handCursor());
    auto *logo = control<QLabel>(this, picture);
    // The design is searched for the picture control's entry to learn its kind, which decides how
    // showLogo sizes the logo; a name with no entry gets no showLogo call.
    for (const forms::Control &entry : design.controls) {
        if (QLatin1String(entry.name) == QLatin1String(picture))
            showLogo(logo, entry.kind);
    }
    // Captions wrap at the label's width; the link grows with its text.
    for (QLabel *label : findChildren<QLabel *>())
        label->setWordWrap(label != lblLink && label != logo);

    // A text box's Change follows every change of its text, the program's too.
    forms::on(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    forms::on(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::on(forms::ControlClicks::of(lblLink), &forms::ControlClicks::click, this, [this] { lblLink_Click(); });
    forms::on(mnuClose, &QAction::triggered, this, [this] { mnuClose_Click(); });
}

void LinkWindow::Form_Load()
{
    layout()->activate();
    rt::centreOnScreen(this);
    if (!m_caption.isEmpty())
        setWindowTitle(m_caption);
    // This triggers Text1_Change, which replaces the design's "lblLink" caption with the address.
    Text1->setText(m_address);
    // The label as a link: underlined, pure blue, the button's hand pointer.
    QFont font = lblLink->font();
    font.setUnderline(true);
    lblLink->setFont(font);
    QPalette palette = lblLink->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblLink->setPalette(palette);
    // Takes the hand cursor that bindControls set on the button.
    lblLink->setCursor(Command1->cursor());
    lblLink->adjustSize();
}

void LinkWindow::Text1_Change()
{
    lblLink->setText(Text1->text());
    // The link does not wrap, so adjustSize lets it grow to show the whole address.
    lblLink->adjustSize();
}

// Whether the desktop could open the address is not checked; the window
// closes either way.
void LinkWindow::Command1_Click()
{
    HyperJump(Text1->text());
    unloadSelf();
}

void LinkWindow::lblLink_Click()
{
    HyperJump(lblLink->text());
    unloadSelf();
}

void LinkWindow::mnuClose_Click()
{
    unloadSelf();
}

void LinkWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // unloadSelf goes through forms::handle, as Form_Load does, so closing with the close box
    // clears the shared reference just like the other exits.
    forms::handle(this, [this] { unloadSelf(); });
}
