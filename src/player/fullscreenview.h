#pragma once

#include <QWidget>

class QImage;

// The player's own topmost window for the full-screen presentation: the
// video fills the screen here while the form that owns the player stays
// small behind it. It only paints; the player handles its input.
class FullScreenView : public QWidget
{
public:
    // `frame` belongs to the player that owns this window and outlives it.
    FullScreenView(const QImage &frame, const bool &hasPicture, QWidget *owner);

    // Covers the owner's screen and takes the keyboard.
    void present();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage &m_frame;
    const bool &m_hasPicture;
};

// Paints `frame` at the top left of `surface` and black wherever it does not
// reach (all black without a picture).
void paintVideoFrame(QWidget *surface, const QImage &frame, bool hasPicture);
