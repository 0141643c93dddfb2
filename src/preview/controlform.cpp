#include "preview/controlform.h"

#include "platform/core/paths.h"
#include "platform/core/runtimeerror.h"
#include "platform/forms.h"
#include "platform/formtimer.h"
#include "platform/handler.h"
#include "platform/hostwindow.h"
#include "platform/units.h"
#include "player/mediaplayer.h"
#include "screens/saverhost.h"
#include "settings/settingskeys.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPixmap>

namespace {

hostwin::WindowId previewWindow()
{
    return hostwin::WindowId(videoscr::module().PreviewHwnd);
}

bool movieOn()
{
    bool on = false;
    rt::ignoreErrors([&] { on = settings::readBoolean(settings::DisplayPropertiesMovieON, settings::Reader::Preview); });
    return on;
}

} // namespace

ControlForm::ControlForm()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ControlForm"));
    setWindowTitle(QStringLiteral("Video Screen Saver"));
    setAttribute(Qt::WA_DontShowOnScreen);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(black);
    Picture1->setPixmap(QPixmap(GetWindows() + QStringLiteral("/preview.jpg")));
    Picture1->adjustSize(); // the picture box sizes itself to its picture
    Picture1->hide();

    Timer1 = new FormTimer(this, 400, true);
    connect(Timer1, &FormTimer::timer, this, [this] { rt::handler([this] { Timer1_Timer(); }); });
}

ControlForm::~ControlForm()
{
    // A window still inside the host's window belongs to the form all the same.
    if (m_handedOver && !m_handedOver->parent())
        delete m_handedOver.data();
}

QPoint ControlForm::previewOffset(const QString &screenSizeText)
{
    static const QHash<QString, QPoint> offsets{
        {QStringLiteral("640x480"), {-100, -25}},     {QStringLiteral("800x600"), {-400, -150}},
        {QStringLiteral("1024x768"), {-900, -300}},   {QStringLiteral("1152x864"), {-1400, -450}},
        {QStringLiteral("1280x1024"), {-1900, -600}}, {QStringLiteral("1600x1200"), {-2400, -750}},
    };
    return offsets.value(screenSizeText, QPoint(0, 0));
}

void ControlForm::Load()
{
    Form_Load();
}

void ControlForm::Form_Load()
{
    QString sizeText;
    bool movie = false;
    rt::ignoreErrorsStepByStep({
        [&] {
            sizeText = videoscr::ScreenSizeText();
            videoscr::StoreTwipsPerPixel();
        },
        [&] { movie = movieOn(); },
    });
    if (movie && !hostwin::exists(previewWindow())) {
        // No window to play into: nothing is handed over, no player is made,
        // and the first tick ends the preview as it would have anyway.
        m_previewAttached = true;
    } else if (movie) {
        rt::ignoreErrorsStepByStep({
            [&] {
                ActiveMovie1 = new MediaPlayer(MediaPlayer::PictureSize::OneSixteenthScreen, this);
                ActiveMovie1->setObjectName(QStringLiteral("ActiveMovie1"));
                // The host keeps the keyboard.
                ActiveMovie1->setFocusPolicy(Qt::NoFocus);
                // One sixteenth of the screen, whatever size the host's window gives the player.
                ActiveMovie1->keepPictureSize();
                ActiveMovie1->hide();
                // The preview always plays the default video.
                ActiveMovie1->setFileName(GetWindows() + QStringLiteral("/quorlix10150.mpg"));
            },
            [&] { HookPreviewWindow(ActiveMovie1); },
            [&] { readPreviewRect(); },
            [&] { handOver(ActiveMovie1, QRect(previewOffset(sizeText), previewSizeTwips())); },
            [&] { m_previewAttached = true; },
            [&] { ActiveMovie1->run(); },
        });
    } else {
        rt::ignoreErrorsStepByStep({
            [&] { Picture1->show(); },
            [&] { HookPreviewWindow(Picture1); },
            [&] { readPreviewRect(); },
            [&] { handOver(Picture1, QRect(QPoint(0, 0), previewSizeTwips())); },
            [&] { m_previewAttached = true; },
        });
    }
}

void ControlForm::readPreviewRect()
{
    const auto size = hostwin::clientSize(previewWindow());
    m_previewRect = size ? QRect(QPoint(0, 0), *size) : QRect();
}

QSize ControlForm::previewSizeTwips() const
{
    const auto &module = videoscr::module();
    return QSize(m_previewRect.width() * module.TwipsPerPixelXInt, m_previewRect.height() * module.TwipsPerPixelYInt);
}

void ControlForm::handOver(QWidget *window, const QRect &twips)
{
    const QRect pixels = rt::twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
    // Out of the form, a window of its own that only the host's window shows.
    window->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    m_handedOver = window;
    if (!hostwin::adopt(window, previewWindow(), pixels))
        throw rt::RuntimeError(rt::ErrInvalidPropertyValue);
}

void ControlForm::HookPreviewWindow(QWidget *window)
{
    m_hooked = window;
    window->installEventFilter(this);
}

void ControlForm::UnhookPreviewWindow(QWidget *window)
{
    if (!m_hooked || m_hooked != window)
        return;
    window->removeEventFilter(this);
    m_hooked = nullptr;
}

bool ControlForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_hooked || event->type() != QEvent::Close)
        return QWidget::eventFilter(watched, event);
    // The request goes no further: the window is not closed, it comes back.
    // Taken back once the request has been dealt with, since taking it back
    // destroys the native window that the request came to.
    event->ignore();
    QMetaObject::invokeMethod(this, &ControlForm::takeBack, Qt::QueuedConnection);
    return true;
}

void ControlForm::takeBack()
{
    if (m_unloaded)
        return;
    if (m_handedOver && !m_handedOver->parent())
        m_handedOver->setParent(this);
    m_previewAttached = false;
}

void ControlForm::Timer1_Timer()
{
    if (!m_previewAttached || !hostwin::exists(previewWindow()))
        unload();
}

void ControlForm::Form_Unload()
{
    rt::ignoreErrorsStepByStep({
        [&] {
            if (ActiveMovie1)
                ActiveMovie1->stop();
        },
        [&] { UnhookPreviewWindow(m_hooked); },
    });
}

void ControlForm::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    Timer1->setEnabled(false);
    Form_Unload();
    // With the form gone no form is loaded, and the program ends.
    deleteLater();
}

void openPreview()
{
    auto *form = new ControlForm;
    forms::track(form);
    form->Load();
}
