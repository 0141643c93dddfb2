#pragma once

#include "config/linkwindow.h"

// The web link window the launcher's logo opens: the maker's web site.
class frmURLACTION : public LinkWindow
{
    Q_OBJECT

public:
    // Loads the window when it is not loaded, and shows it.
    static void showForm();
    static bool isLoaded();
    static frmURLACTION *instance();
    static void unload();

    ~frmURLACTION() override;

    static const forms::Design &design();

protected:
    void unloadSelf() override { unload(); }

private:
    frmURLACTION();
};
