#pragma once

#include "settings/Settings.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The sound page: four effects, each switched, chosen with the open-file chooser and previewed.
class SoundPage : public QObject {
    Q_OBJECT
public:
    struct Row {
        QCheckBox* check;
        QLineEdit* path;
        QPushButton* browse;
        QPushButton* play;
    };
    // Rows in the order slide, roll up, roll down, execute.
    SoundPage(const Row (&rows)[4], const SoundSettings& saved, QWidget* owner);

    // OK's view of the page: each flag and path, with a path found only in the program folder
    // or the settings folder made full, and the flag off for a file found nowhere. The name the
    // user gave (the one the file held, or what the box now says) is kept beside it.
    SoundSettings Result() const;

    // The path a preview plays for this text: as written, else in the program folder, else in
    // the settings folder; "" for none.
    static QString PlayablePath(const QString& text);

private:
    Row m_rows[4];
    QString m_shown[4]; // what each box opened with
    QString m_given[4]; // the name behind it
    QWidget* m_owner;
};
