// Writes the program's icon as a PNG for the desktop shortcut: the same
// picture the windows carry, drawn by the program's own code.
// Usage: quorlix-make-icon <icon.png>

#include "config/artwork.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorlix-make-icon <icon.png>\n");
        return 2;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || !art::iconImage(64).save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "quorlix-make-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
