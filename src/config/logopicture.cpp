/*
 * Puts the logo into a picture box or an image label, sizing it one of two ways depending on the
 * control's kind.
 */
#include "config/logopicture.h"

#include "config/artwork.h"
#include "platform/units.h"

#include <QLabel>

namespace {
// The logo's size, as the windows were drawn around it.
constexpr double LogoWidthTwips = 2340;
constexpr double LogoHeightTwips = 1770;
} // namespace

void showLogo(QLabel *control, forms::Kind kind)
{
    if (kind == forms::Kind::PictureBox) {
        control->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        control->setLineWidth(2);
        // The picture box takes a logo sized from the fixed twip dimensions, then grows to fit it.
        control->setPixmap(art::logo(QSize(rt::twipsToPixelsX(LogoWidthTwips), rt::twipsToPixelsY(LogoHeightTwips))));
        control->adjustSize();
    } else {
        control->setFrameShape(QFrame::Box);
        const int frame = 2 * control->frameWidth();
        // The logo fits inside the border; for example, with a frame width of 1, a 156 by 118
        // control takes a 154 by 116 logo.
        control->setPixmap(art::logo(control->size() - QSize(frame, frame)));
    }
    control->setCursor(art::handCursor());
}
