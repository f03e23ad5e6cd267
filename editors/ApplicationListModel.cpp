#include "editors/ApplicationListModel.h"

#include "platform/icons/IconSource.h"
#include "platform/icons/ThemeIcon.h"

#include <QCollator>
#include <QFileInfo>
#include <QPixmap>

QString FoldForSearch(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

ApplicationListModel::ApplicationListModel(QList<platform::DesktopApp> apps, QObject* parent)
    : QAbstractTableModel(parent), m_apps(std::move(apps)) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(m_apps.begin(), m_apps.end(),
                     [&](const platform::DesktopApp& a, const platform::DesktopApp& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    m_searchText.reserve(m_apps.size());
    for (const platform::DesktopApp& app : m_apps) {
        const QStringList fields{app.name,
                                 app.untranslatedName,
                                 app.genericName,
                                 app.keywords.join(u'\n'),
                                 QFileInfo(app.execName).fileName(),
                                 app.commandLine};
        m_searchText << FoldForSearch(fields.join(u'\n'));
    }
    setFilter(QString());
}

void ApplicationListModel::setFilter(const QString& text) {
    const QStringList words = FoldForSearch(text).split(u' ', Qt::SkipEmptyParts);
    beginResetModel();
    m_visible.clear();
    for (int i = 0; i < m_apps.size(); ++i) {
        bool all = true;
        for (const QString& word : words) {
            if (!m_searchText[i].contains(word)) {
                all = false;
                break;
            }
        }
        if (all)
            m_visible << i;
    }
    endResetModel();
}

int ApplicationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_visible.size());
}

int ApplicationListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ApplicationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_visible.size())
        return {};
    const platform::DesktopApp& a = app(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case Name:
            return a.name;
        case GenericName:
            return a.genericName;
        case Comment:
            return a.comment;
        }
    }
    if (role == Qt::DecorationRole && index.column() == Name) {
        // Icons are drawn for the rows on screen only, once each.
        const int at = m_visible[index.row()];
        auto it = m_icons.constFind(at);
        if (it == m_icons.constEnd()) {
            // An entry without a usable icon gets the generic program's, as menus show it.
            QImage image = platform::DesktopEntryIcon(a.icon);
            if (image.isNull())
                image = platform::ThemeIcon({QStringLiteral("application-x-executable")});
            it = m_icons.insert(at, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
        }
        return *it;
    }
    return {};
}

QVariant ApplicationListModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name:
        return QStringLiteral("名前");
    case GenericName:
        return QStringLiteral("種類");
    case Comment:
        return QStringLiteral("説明");
    }
    return {};
}
