#pragma once

// The program's cursor display counter: the pointer is blank over the
// program's windows while the count is below 0. ShowCursor(false) lowers
// the count by one, ShowCursor(true) raises it; both return the new count.
int ShowCursor(bool show);

// The count now (0 at start).
int cursorCount();

// Puts the count back to 0 and the pointer back as it was; for tests.
void resetCursorCountForTests();

// While one lives, the pointer shows over the program's windows whatever
// the count: a box that needs an answer must not hide it. The count is
// kept, and the pointer is blank again afterwards when the count says so.
class PointerShown
{
public:
    PointerShown();
    ~PointerShown();
    PointerShown(const PointerShown &) = delete;
    PointerShown &operator=(const PointerShown &) = delete;
};
