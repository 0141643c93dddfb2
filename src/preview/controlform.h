#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class FormTimer;
class MediaPlayer;
class QLabel;

// The preview inside another program's window (the host named after "/P"):
// a hidden form that puts the still picture, or the playing default video,
// into the host's window, watches that window, and unloads itself, which
// ends the program, once the window is gone or has given the preview back.
class ControlForm : public QWidget
{
    Q_OBJECT

public:
    ControlForm();
    ~ControlForm() override;

    // Loads the form, never showing it: the preview goes into the host's window.
    void Load();

    // The video window's top left corner in twips, by ScreenSizeText; 0, 0
    // for a size the table does not know.
    static QPoint previewOffset(const QString &screenSizeText);

    QLabel *Picture1 = nullptr;
    MediaPlayer *ActiveMovie1 = nullptr; // made when the video preview is asked for
    FormTimer *Timer1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void Timer1_Timer();
    void HookPreviewWindow(QWidget *window);
    void UnhookPreviewWindow(QWidget *window);
    // PreviewRect from the host's window; empty when it names none.
    void readPreviewRect();
    // The host's client size in twips, as the form's units give it.
    QSize previewSizeTwips() const;
    // Makes `window` a child of the host's window at `twips` (the form's units).
    void handOver(QWidget *window, const QRect &twips);
    // A close request to the handed-over window: it comes back to the form.
    void takeBack();
    void unload();

    QRect m_previewRect;          // PreviewRect, in the host's pixels
    bool m_previewAttached = false;
    QPointer<QWidget> m_hooked;   // the window whose close requests the form takes
    QPointer<QWidget> m_handedOver;
    bool m_unloaded = false;
};

// Loads ControlForm for "/P", hidden.
void openPreview();
