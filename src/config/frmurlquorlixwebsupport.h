#pragma once

#include "config/linkwindow.h"

// The support link window the about window's logo opens: the maker's
// support page.
class frmURLQUORLIXWEBSUPPORT : public LinkWindow
{
    Q_OBJECT

public:
    // Loads the window when it is not loaded, and shows it.
    static void showForm();
    static bool isLoaded();
    static frmURLQUORLIXWEBSUPPORT *instance();
    static void unload();

    ~frmURLQUORLIXWEBSUPPORT() override;

    static const forms::Design &design();

protected:
    void unloadSelf() override { unload(); }

private:
    frmURLQUORLIXWEBSUPPORT();
};
