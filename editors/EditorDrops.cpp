/*
 * Reads the mime data of a drop into absolute local paths or web addresses and shows a message
 * when the drop cannot be used. Both parsers take a drop whole or not at all: one accepts local
 * files alone, the other also http and https addresses. The two functions for a single entry join
 * a parser with the message boxes, so their callers need only test the optional. The path
 * splitting at the end is plain string work that does not ask the file system.
 */
#include "editors/EditorDrops.h"

#include "platform/ui/MessageBox.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>

namespace {

// An address without a host is turned away, because DroppedPlaces falls back on the host for a
// caption.
bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The titles a browser gives its dragged links: text/x-moz-url holds "address\ntitle" pairs in
// UTF-16 (Firefox and Chromium both write it).
QHash<QString, QString> DroppedTitles(const QMimeData* data) {
    QHash<QString, QString> titles;
    const QByteArray bytes = data->data(QStringLiteral("text/x-moz-url"));
    if (bytes.isEmpty())
        return titles;
    QStringDecoder utf16(QStringDecoder::Utf16LE);
    // The decoded text may end in a NUL, which trimmed() would leave on the last title, so NULs go
    // before the split.
    const QStringList lines = QString(utf16(bytes)).remove(QChar(0)).split(u'\n');
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        titles.insert(lines[i].trimmed(), lines[i + 1].trimmed());
    return titles;
}

} // namespace

std::optional<QStringList> DroppedFiles(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return std::nullopt;
    QStringList files;
    for (const QUrl& url : data->urls()) {
        // Anything that is not a place in the file system makes the whole drop no file list.
        if (!url.isLocalFile())
            return std::nullopt;
        const QString path = url.toLocalFile();
        if (path.isEmpty() || !QFileInfo(path).isAbsolute())
            return std::nullopt;
        files << QFileInfo(path).absoluteFilePath();
    }
    // hasUrls only says that the format is present, so the list can still be empty; a returned
    // list holds at least one path.
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

std::optional<QList<DroppedPlace>> DroppedPlaces(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QHash<QString, QString> titles = DroppedTitles(data);
    QList<DroppedPlace> places;
    for (const QUrl& url : data->urls()) {
        if (IsWebAddress(url)) {
            const QString address = url.toString(QUrl::FullyEncoded);
            // The address is looked up in its encoded spelling first and then in the readable one;
            // value() gives an empty string for an address that is not in the table.
            QString title = titles.value(address);
            if (title.isEmpty())
                title = titles.value(url.toString());
            places.append({address, title.isEmpty() ? url.host() : title, true});
            continue;
        }
        if (!url.isLocalFile())
            return std::nullopt;
        const QString path = url.toLocalFile();
        if (path.isEmpty() || !QFileInfo(path).isAbsolute())
            return std::nullopt;
        places.append({QFileInfo(path).absoluteFilePath(), QString(), false});
    }
    if (places.isEmpty())
        return std::nullopt;
    return places;
}

QString NotAFileDropMessage(DropTarget target) {
    const QString first = QStringLiteral("ファイルでないものがドラッグ＆ドロップされました。\r\n");
    if (target == DropTarget::IconFile)
        return first + QStringLiteral("アイコンのファイルをドラッグしてください。\r\n"
                                      "trash:、computer:、recent:などの場所やWebページは"
                                      "できないのでご注意ください。");
    return first + QStringLiteral("ファイル、フォルダとブラウザからのWebページは登録できます。\r\n"
                                  "trash:、computer:、recent:などの場所や文字列は"
                                  "できないのでご注意ください。");
}

void ShowNotAFileDropError(QWidget* parent, DropTarget target) {
    platform::showMessageBox(NotAFileDropMessage(target), platform::MessageButtons::Ok,
                             platform::MessageIcon::Critical, QStringLiteral("ERROR"), parent);
}

std::optional<QString> SingleDroppedFile(const QMimeData* data, QWidget* parent) {
    const std::optional<QStringList> files = DroppedFiles(data);
    if (!files) {
        ShowNotAFileDropError(parent, DropTarget::IconFile);
        return std::nullopt;
    }
    if (files->size() != 1) {
        platform::showMessageBox(kOneFileOnlyMessage, platform::MessageButtons::Ok,
                                 platform::MessageIcon::None, platform::kDefaultMessageTitle,
                                 parent);
        return std::nullopt;
    }
    return files->first();
}

std::optional<DroppedPlace> SingleDroppedPlace(const QMimeData* data, QWidget* parent) {
    const std::optional<QList<DroppedPlace>> places = DroppedPlaces(data);
    if (!places) {
        ShowNotAFileDropError(parent);
        return std::nullopt;
    }
    // The list is never empty here, so this means two or more places.
    if (places->size() != 1) {
        platform::showMessageBox(kOneFileOnlyMessage, platform::MessageButtons::Ok,
                                 platform::MessageIcon::None, platform::kDefaultMessageTitle,
                                 parent);
        return std::nullopt;
    }
    return places->first();
}

// "/opt/tool/run.sh" has its last slash at 9, which gives the name "run" and the folder
// "/opt/tool".
ItemPathParts SplitItemPath(const QString& path) {
    QString q = path;
    // "/srv/data/" is to give "data" and not an empty name. The root "/" becomes empty here, so no
    // slash is found below and it comes back as an empty name with the folder "/".
    if (q.endsWith(u'/'))
        q.chop(1);
    const qsizetype slash = q.lastIndexOf(u'/');
    if (slash < 0)
        return {q, q + u'/'};
    QString name = q.mid(slash + 1);
    // Only the last suffix goes: "archive.tar.gz" becomes "archive.tar".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return {name, slash == 0 ? QStringLiteral("/") : q.left(slash)};
}
