#pragma once

#include "settings/Settings.h"

#include <QColor>
#include <QObject>
#include <QString>

class RingPictures;
class QLabel;
class QWidget;
namespace Ui {
class OptionsDialog;
}

// The message page: whether and how the caption message shows, its template, font and colour,
// and the previews of the ring's cursor and message pictures, which are edited, reloaded and
// reset from here. Picture changes reach the ring's pictures and files at once.
class MessagePage : public QObject {
    Q_OBJECT
public:
    // message: the ring's message state; pictures: the ring's (may be null: previews stay empty).
    MessagePage(Ui::OptionsDialog& ui, const MessageSettings& message, RingPictures* pictures,
                QWidget* owner);

    // OK's view of the page, with the template encoded for the file.
    MessageSettings Result() const;

    void DrawMsg();
    void DrawCur();
    void InsertToken(const QString& token);
    void ChooseFont();
    void ChooseColor();
    // The picture editing of the menu and the previews: "cur.bmp" or "msg.bmp".
    void EditPicture(bool cursor);
    void ReloadPictures();
    void ResetPicture(bool cursor);

    // The preview's font and colour (what OK stores).
    const QString& FontName() const { return m_fontName; }
    qreal FontSize() const { return m_fontSize; }
    QColor TextColor() const { return m_color; }

    // The template box shows spaces and line breaks where the file has %SPACE% and %RETURN%.
    static QString HalfDecodeMsg(const QString& text);
    static QString HalfEncodeMsg(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnableMessageControls();
    QWidget* Owner() const;

    Ui::OptionsDialog& ui;
    RingPictures* m_pictures;
    QString m_fontName;
    qreal m_fontSize = 9;
    QColor m_color;
};
