#include "editors/CommonDialogs.h"

#include "platform/ui/FontAvailability.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <cmath>

namespace editors {
namespace {

FolderChooserHandler& folderHandler() {
    static FolderChooserHandler h;
    return h;
}

OpenFileChooserHandler& openHandler() {
    static OpenFileChooserHandler h;
    return h;
}

qint32 RoundHalfEven(double value) {
    return qint32(std::nearbyint(value));
}

QColor FromColorRef(qint32 c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

qint32 ToColorRef(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

void SetFolderChooserHandler(FolderChooserHandler handler) {
    folderHandler() = std::move(handler);
}

QString BrowseForFolder(const QString& prompt, QWidget* owner) {
    const QString title = prompt.isEmpty() ? QStringLiteral("フォルダを選択してください") : prompt;
    QString chosen;
    if (folderHandler()) {
        chosen = folderHandler()(title);
    } else {
        QFileDialog dialog(owner, title);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        chosen = dialog.selectedFiles().first();
    }
    // Only a folder of the file system counts; anything else is a cancel.
    const QFileInfo info(chosen);
    if (chosen.isEmpty() || !info.isAbsolute() || !info.isDir())
        return QString();
    return info.absoluteFilePath();
}

QStringList NameFilters(const QList<FileFilter>& filters) {
    QStringList names;
    for (const FileFilter& filter : filters) {
        QStringList patterns = filter.patterns;
        for (QString& p : patterns)
            if (p == u"*.*")
                p = QStringLiteral("*");
        names << QStringLiteral("%1 (%2)").arg(filter.name, patterns.join(u' '));
    }
    return names;
}

void SetOpenFileChooserHandler(OpenFileChooserHandler handler) {
    openHandler() = std::move(handler);
}

QString OpenDlg(QWidget* owner, const QList<FileFilter>& fileFilters) {
    const QString title = QStringLiteral("ファイルを開く");
    const QStringList filters = NameFilters(fileFilters);
    QString chosen;
    if (openHandler()) {
        chosen = openHandler()(title, filters);
    } else {
        QFileDialog dialog(owner, title);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // The filter descriptions already name their patterns.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(filters.first());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        chosen = dialog.selectedFiles().first();
    }
    // Only an existing file in an existing folder counts.
    const QFileInfo info(chosen);
    if (chosen.isEmpty() || !info.isAbsolute() || !info.isFile())
        return QString();
    return info.absoluteFilePath();
}

qint32 ColorDlg(QWidget* owner, qint32 initial) {
    // The custom colours start white on every call; what the user set there is not kept.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    QColorDialog dialog(FromColorRef(initial), owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    const QColor color = dialog.selectedColor();
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    if (!chosen || !color.isValid())
        return -1;
    return ToColorRef(color);
}

qint32 FontHeightFromPoints(qint32 points) {
    return RoundHalfEven(points / 0.75);
}

qint32 FontPointsFromHeight(qint32 height) {
    return RoundHalfEven(std::abs(height) * 0.75);
}

// The family the chooser can show for a stored name: the name itself when installed, else the
// installed family the program's aliases resolve it to ("ＭＳ Ｐゴシック" is IPAPGothic here).
QString ShownFamily(const QString& name) {
    if (name.isEmpty() || QFontDatabase::hasFamily(name) || !platform::FontFamilyAvailable(name))
        return name;
    return QFontInfo(QFont(name)).family();
}

int FontDlg(QWidget* owner, FontRecord& font) {
    // Opened on the cell height of the record's size, default weight, no effects.
    const qint32 height = FontHeightFromPoints(font.size);
    const QString shown = ShownFamily(font.name);
    QFont initial(shown);
    if (height > 0)
        initial.setPointSizeF(height * 0.75);
    initial.setWeight(QFont::Normal);
    QFontDialog dialog(initial, owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return 1;
    const QFont chosen = dialog.selectedFont();
    const qint32 chosenHeight = chosen.pointSizeF() > 0 ? RoundHalfEven(chosen.pointSizeF() / 0.75)
                                                        : qint32(chosen.pixelSize());
    // The family it was opened on keeps the name it was given, alias or not.
    font.name = chosen.family() == shown ? font.name : chosen.family();
    font.size = FontPointsFromHeight(chosenHeight);
    font.bold = chosen.weight() != QFont::Normal;
    font.italic = chosen.italic();
    font.strikeOut = chosen.strikeOut();
    font.underline = chosen.underline();
    font.color = 0; // the chooser offers no colour
    return 0;
}

} // namespace editors
