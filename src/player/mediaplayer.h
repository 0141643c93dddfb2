#pragma once

#include "player/picturesize.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class MpvController;
class FullScreenView;

// The media player control every video window carries as ActiveMovie1: a
// window that plays one clip at a time, with a picture size chosen when it is
// built, and raises events for the input over its picture. Playback runs in
// libmpv (see MpvController); this widget shows the finished frames.
class MediaPlayer : public QWidget
{
    Q_OBJECT

public:
    using PictureSize = player::PictureSize;

    explicit MediaPlayer(PictureSize size, QWidget *parent = nullptr);
    // Frees mpv before the windows that show it.
    ~MediaPlayer() override;

    // FileName: loads the clip by path and starts it; replaces what plays.
    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }

    // 1 while a playable clip is loaded, 0 otherwise.
    double property16() const;

    // Run: plays the clip from where it stands (after an end, from its start).
    void run();
    // Stop: holds the clip where it stands.
    void stop();
    // ZOrder with no argument: brings the picture to the front.
    void zOrder();
    // The player's own native window, for re-parenting into another program's window.

    PictureSize pictureSize() const { return m_pictureSize; }
    // The picture keeps the size of its design setting when the window is
    // given another size: the window shows what of the picture fits, from
    // its top left corner. For the sizes that follow the screen.
    void keepPictureSize();
    // The topmost window of the full-screen presentation; null for other sizes.
    QWidget *fullScreenWindow() const;
    // Frames shown since the player was built, and frames mpv dropped in the
    // current clip; for benchmarks.
    qint64 framesRendered() const;
    qint64 droppedFrames() const;

signals:
    // The clip played to its end and now stands at its start (once per end).
    void positionChange();
    // Click: a mouse button pressed and released over the picture.
    void clicked();
    // KeyPress: a key that produces a character, with that character's code.
    void keyPressed(int keyAscii);
    // MouseMove: buttons held (1 left, 2 right, 4 middle), Shift/Ctrl/Alt
    // (1, 2, 4), and the position in the player's own pixels.
    void mouseMoved(int button, int shift, double x, double y);
    // The window took its size for the current clip; Width and Height are valid.
    void pictureSized(QSize size);
    // The clip put last cannot be played (missing, not a video, unreadable).
    // Raised once, after the call that put its name has returned, and only
    // while that clip is still the one put.
    void clipFailed();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onVideoSize(QSize clip);
    void onFrameReady();
    void onClipFailed();
    void applyScreenSize();
    void updateTargetSize();
    QWidget *surface();
    // Input over the player or its full-screen window; true when taken.
    bool handleInput(QEvent *event, QWidget *over);

    PictureSize m_pictureSize;
    std::unique_ptr<MpvController> m_controller;
    FullScreenView *m_fullScreen = nullptr;
    QString m_fileName;
    QImage m_frame;
    bool m_hasPicture = false;
    QSize m_sizeAtOpen;
    quint64 m_clipNumber = 0; // counts the names put
    Qt::MouseButtons m_pressed;
    bool m_keepPicture = false;
};
