#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// Stand-ins for the windows the settings dialog reaches that this test does
// not show: each records that it was asked for, and by whom.
namespace doubles {

struct Call
{
    QString window;          // "launcher", "chooser", "mouse"
    QPointer<QWidget> owner; // the owning window; none for the launcher
    bool ownerShown = false; // the owner was still on the screen
};

std::vector<Call> &calls();
int count(const QString &window);

// Runs inside a call, as the stood-in window would run while it is open.
void setDuring(std::function<void(const Call &)> during);

} // namespace doubles
