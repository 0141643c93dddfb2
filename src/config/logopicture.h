#pragma once

#include "platform/formkit.h"

class QLabel;

// Puts the maker's logo into a picture control of a form, with the hand
// pointer of a link. A picture box takes the picture's size and a sunken
// border; an image keeps its size and a plain border.
void showLogo(QLabel *control, forms::Kind kind);
