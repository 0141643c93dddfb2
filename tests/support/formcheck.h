#pragma once

#include <QStringList>

class QWidget;

namespace forms {
struct Design;
}

namespace formcheck {

// Where the running `form` departs from its design: every control of the
// table present as a widget of its kind, in its container, at its twips in
// pixels, with its caption, font, visibility, enabled state, alignment and
// tool tip, the tab order and the menus as listed, the form's caption and
// size. Empty when they agree; one line per difference otherwise.
QStringList differences(const QWidget *form, const forms::Design &design);

} // namespace formcheck
