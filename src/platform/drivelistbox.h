#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

// A drive list: the mounted file systems, "/" first, each shown by its mount
// point and name. `change` is raised whenever the chosen drive changes, by
// the user or by setDrive.
class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    struct Volume
    {
        QString rootPath;
        QString name;
    };

    explicit DriveListBox(QWidget *parent = nullptr);

    // The mounted file systems now, in list order.
    static QList<Volume> mountedVolumes();

    // Lists the mounted file systems again, keeping the chosen one if it is
    // still there.
    void refresh();
    // Lists these drives instead (they are listed as given).
    void setVolumes(const QList<Volume> &volumes);
    QList<Volume> volumes() const { return m_volumes; }

    // The chosen drive's mount point, "" when the list is empty.
    QString drive() const;
    // Chooses the drive that holds `path` (the listed mount point that is
    // its longest leading folder).
    void setDrive(const QString &path);
    // The listed drive that holds `path`, "" when none does.
    QString driveOf(const QString &path) const;

    static QString displayText(const Volume &volume);

signals:
    void change();

protected:
    void showPopup() override;

private:
    QList<Volume> m_volumes;
};
