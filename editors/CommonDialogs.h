#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The standard choosers, each one modal call over an owner that returns its answer in a plain
// form; a chooser that fails counts as cancelled.
namespace editors {

// The folder chooser: the prompt is its title ("フォルダを選択してください" when empty); returns
// the chosen file-system folder, or "" when cancelled.
QString BrowseForFolder(const QString& prompt, QWidget* owner = nullptr);

// Tests answer the folder chooser instead of a person: the handler gets the title shown.
using FolderChooserHandler = std::function<QString(const QString& title)>;
void SetFolderChooserHandler(FolderChooserHandler handler);

// One entry of the open-file chooser's type list: its description and the patterns it shows.
struct FileFilter {
    QString name;
    QStringList patterns;
};
// The filters as Qt name filters ("description (*.a *.b)"). "*.*" means every file, as on the
// system the filters were written for, so it becomes "*".
QStringList NameFilters(const QList<FileFilter>& filters);

// The open-file chooser, titled "ファイルを開く", with the first filter selected: the full path
// of an existing file, or "" when cancelled.
QString OpenDlg(QWidget* owner, const QList<FileFilter>& filters);

// Tests answer the open-file chooser: the handler gets the title and the Qt name filters and
// returns the path a person would pick ("" for cancel). Only an existing file counts.
using OpenFileChooserHandler =
    std::function<QString(const QString& title, const QStringList& nameFilters)>;
void SetOpenFileChooserHandler(OpenFileChooserHandler handler);

// The colour chooser, opened on initial (0x00BBGGRR) with sixteen white custom colours: the
// chosen colour, or -1 when cancelled.
qint32 ColorDlg(QWidget* owner, qint32 initial);

// The font record the options dialog fills and reads (name and size).
struct FontRecord {
    QString name;
    qint32 size = 0; // points
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
    qint32 color = 0; // 0x00BBGGRR
};

// Cell height in pixels for a size in points and back: size / 0.75 and |height| x 0.75, rounded
// to the nearest whole number with halves to even (9 points are 12 pixels).
qint32 FontHeightFromPoints(qint32 points);
qint32 FontPointsFromHeight(qint32 height);

// The font chooser, opened on the record's name and size: 0 when a font was chosen (the record
// then holds it), 1 when cancelled (the record is unchanged).
int FontDlg(QWidget* owner, FontRecord& font);

} // namespace editors
