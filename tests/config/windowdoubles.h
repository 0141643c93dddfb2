#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// Stand-ins for the child windows of the settings dialog that the program
// does not have yet: each records that it was asked for, and by whom.
namespace doubles {

struct Call
{
    QString window;          // "chooser"
    QPointer<QWidget> owner; // the owning window
    bool ownerShown = false; // the owner was still on the screen
};

std::vector<Call> &calls();
int count(const QString &window);

// Runs inside a call, as the stood-in window would run while it is open.
void setDuring(std::function<void(const Call &)> during);

} // namespace doubles
