#pragma once

#include "platform/apps/DesktopApp.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

// The installed applications as the application picker lists them: icon and name, generic name,
// comment; only those that match the filter, in name order.
class ApplicationListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, GenericName, Comment, ColumnCount };

    explicit ApplicationListModel(QList<platform::DesktopApp> apps, QObject* parent = nullptr);

    // Keeps the applications that match every word of text (in any case, full- or half-width)
    // in their name (translated or not), generic name, keywords or command; all for "".
    void setFilter(const QString& text);
    const platform::DesktopApp& app(int row) const { return m_apps[m_visible[row]]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<platform::DesktopApp> m_apps;
    QStringList m_searchText; // per application: what the filter looks in, folded
    QList<int> m_visible;     // indices into m_apps
    mutable QHash<int, QIcon> m_icons;
};

// text in the form the filter compares: compatibility-decomposed (full-width letters become
// plain ones) and case-folded.
QString FoldForSearch(const QString& text);
