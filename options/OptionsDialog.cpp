/*
 * Shows a set of settings on tabbed pages and turns the widgets back into a Settings value on OK.
 * The constructor fills the widgets, gives the message, sound, key and mouse trigger controls to
 * helper objects, and connects the dialog's own signals last. OnOK() copies m_initial, overlays
 * what widgets and helpers hold, stores the result and asks m_commit before closing. BuildMenu()
 * must run after setupUi(), because it moves the form's widgets down to make room. ShowTab(),
 * EnableDependents() and ShowCentreOption() keep menu entries and controls in step with the user's
 * choices.
 */
#include "options/OptionsDialog.h"

#include "launch/Launcher.h"
#include "options/MessagePage.h"
#include "options/MouseTriggerBox.h"
#include "options/ShortKeyEditor.h"
#include "options/SoundPage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/shell/ShellOpen.h"
#include "settings/SettingsFile.h"
#include "ui_OptionsDialog.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QTabBar>
#include <cmath>

namespace {

// Rounding matters for stored floats: 2.1f times 10 is about 20.999999, which a plain int cast
// would cut to 20 instead of 21.
int Round(double v) {
    return int(std::nearbyint(v));
}

struct Token {
    const char* parent;
    const char* name;
    const char* caption;
    const char* token;
};

// Each row becomes one menu entry in BuildMenu(): parent picks the submenu, name becomes the
// action's object name, caption is read as UTF-8, and token is the text inserted into the message
// template.
const Token kTokens[] = {
    {"mnuGroup", "mnuGroupName", "名前", "%GROUP_CAPTION%"},
    {"mnuGroup", "mnuGroupComment", "コメント", "%GROUP_COMMENT%"},
    {"mnuGroup", "mnuKeyChar", "ジャンプ文字", "%GROUP_KEYCHAR%"},
    {"mnuItem", "mnuItemName", "名前", "%ITEM_CAPTION%"},
    {"mnuItem", "mnuItemComment", "コメント", "%ITEM_COMMENT%"},
    {"mnuItem", "mnuItemPath", "パス", "%ITEM_PATH%"},
    {"mnuItem", "mnuItemDirPath", "フォルダ", "%ITEM_DIRPATH%"},
    {"mnuItem", "mnuItemParameter", "コマンドライン引数", "%ITEM_PARAMETER%"},
    {"mnuItem", "mnuItemShowCmd", "表示方法", "%ITEM_SHOWCMD%"},
};

// The five captions fit the strip side by side when the tabs keep a narrow margin.
class TabStripStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace)
            return 10;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

OptionsDialog::OptionsDialog(const Settings& initial, RingPictures* pictures, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::OptionsDialog>()), m_initial(initial) {
    ui->setupUi(this);
    // Created from the style's name, the proxy gets a base style of its own and does not take over
    // the application's style object. setStyle() takes no ownership, so the dialog is made the
    // parent.
    auto* tabStyle = new TabStripStyle(QApplication::style()->name());
    tabStyle->setParent(this);
    ui->TSOptn->tabBar()->setStyle(tabStyle);
    BuildMenu();
    const RingSettings& r = initial.ring;

    // The animation page: the speed slider runs the other way from RoteTime (right is
    // faster), the rotation slider in tenths of a radian.
    ui->ChkAutoR->setChecked(r.AutoR);
    ui->SldIconInterval->setValue(r.IconItv);
    ui->SldMaxR->setValue(r.MaxR);
    ui->SldMinR->setValue(r.MinR);
    ui->SldSmooth->setValue(r.Smooth);
    // A RoteTime of 550 puts the slider at 1050 - 550 = 500, and OnOK() subtracts again to get 550
    // back.
    ui->SldRoteTime->setValue(Round(1050.0 - double(r.RoteTime)));
    ui->SldRoteRad->setValue(Round(double(r.RoteRad) * 10.0));

    // The message page shows the ring's own message state, with both picture previews.
    m_message = new MessagePage(*ui, initial.message, pictures, this);

    const SoundPage::Row rows[4] = {
        {ui->ChkSEHor, ui->TxtSEHor, ui->CmdSEHor, ui->CmdSEHorPlay},
        {ui->ChkSEUp, ui->TxtSEUp, ui->CmdSEUp, ui->CmdSEUpPlay},
        {ui->ChkSEDown, ui->TxtSEDown, ui->CmdSEDown, ui->CmdSEDownPlay},
        {ui->ChkSEExe, ui->TxtSEExe, ui->CmdSEExe, ui->CmdSEExePlay}};
    m_sounds = new SoundPage(rows, initial.sounds, this);

    m_keys = new ShortKeyEditor({ui->TxtHotKey, ui->CmdHotKeyUndo, ui->CmbShortKey, ui->LstShortKey,
                                 ui->TxtShortKey, ui->CmdShortKeyAdd, ui->CmdShortKeyMod,
                                 ui->CmdShortKeyDel},
                                initial.keys, this);
    ui->ChkShortKeyPriority->setChecked(initial.keys.ShortKeyPriority);
    ui->ChkAccessKey->setChecked(initial.keys.accessKeys);

    // Each entry of the behaviour lists carries its stored number. A number the list does not
    // hold selects nothing, and OK then keeps the setting as it was.
    ui->CmbDefaultPos->addItem(QStringLiteral("前回の位置から"), int(CursorStart::WhereItWas));
    ui->CmbDefaultPos->addItem(QStringLiteral("先頭に戻る"), int(CursorStart::FirstItem));
    ui->CmbHotKeyAction->addItem(QStringLiteral("なし"), int(HotKeyAction::Nothing));
    ui->CmbHotKeyAction->addItem(QStringLiteral("隠す"), int(HotKeyAction::Hide));
    ui->CmbHotKeyAction->addItem(QStringLiteral("起動"), int(HotKeyAction::Launch));
    const BehaviourSettings& b = initial.behaviour;
    // findData() gives -1 for a number that is not in the list, and setCurrentIndex(-1) clears the
    // selection; OnOK() tests for that index.
    ui->CmbDefaultPos->setCurrentIndex(ui->CmbDefaultPos->findData(int(b.cursorStart)));
    ui->CmbHotKeyAction->setCurrentIndex(ui->CmbHotKeyAction->findData(int(b.hotKeyAction)));
    ui->ChkDeskTopClick->setChecked(b.desktopDoubleClick);
    ui->ChkMouseCentering->setChecked(b.centreOnPointer);
    ui->ChkMouseCenteringMouseOnly->setChecked(b.centreOnPointerMouseOnly);
    m_mouseTrigger =
        new MouseTriggerBox(ui->TxtMouseTrigger, ui->CmdMouseTrigger,
                            initial.keys.mouseTriggerButton, initial.keys.mouseTriggerShift, this);
    ShowMouseTriggerReach();

    // The centre as the ring uses it: the screen's middle, or a point of its own.
    const QPoint screen = ScreenCentre();
    (QPoint(r.CenterX, r.CenterY) == screen ? ui->OptCenter_0 : ui->OptCenter_1)->setChecked(true);
    // Both boxes are filled whichever option is selected, since OnOK() reads them in either case.
    ui->TxtCenter_0->setText(QString::number(r.CenterX));
    ui->TxtCenter_1->setText(QString::number(r.CenterY));
    ShowCentreOption();

    // The dialog always opens on its first page.
    ui->TSOptn->setCurrentIndex(0);
    // currentChanged is connected only further down, so the menu's first state has to be set by a
    // direct call.
    ShowTab(0);
    EnableDependents();

    connect(ui->TSOptn, &QTabWidget::currentChanged, this, [this](int i) { ShowTab(i); });
    connect(ui->ChkAutoR, &QCheckBox::toggled, this, [this] { EnableDependents(); });
    connect(ui->ChkMouseCentering, &QCheckBox::toggled, this, [this] { EnableDependents(); });
    // clicked, unlike toggled, is not emitted by setChecked(). Choosing the screen's middle
    // overwrites typed numbers with it; switching to the other option afterwards leaves those
    // numbers as the starting point.
    connect(ui->OptCenter_0, &QRadioButton::clicked, this, [this] {
        const QPoint c = ScreenCentre();
        ui->TxtCenter_0->setText(QString::number(c.x()));
        ui->TxtCenter_1->setText(QString::number(c.y()));
        ShowCentreOption();
    });
    connect(ui->OptCenter_1, &QRadioButton::clicked, this, [this] { ShowCentreOption(); });
    connect(ui->CmdDefault, &QPushButton::clicked, this, [this] { OnDefault(); });
    connect(ui->CmdOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(ui->CmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui->CmdHelp, &QPushButton::clicked, this, [this] { OnHelp(); });
}

OptionsDialog::~OptionsDialog() = default;

QPoint OptionsDialog::ScreenCentre() {
    const QSize screen = PrimaryScreenSize();
    // Integer division drops a half: 1920 x 1080 gives 960, 540, and a width of 1367 gives 683.
    return QPoint(screen.width() / 2, screen.height() / 2);
}

// m_message is not set yet while this runs. The lambdas capture this and read the pointer when an
// action is triggered, by which time the constructor has created the page.
void OptionsDialog::BuildMenu() {
    // The menu bar sits above the client area, which keeps its size.
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MenuBar"));
    m_messageMenu = m_menuBar->addMenu(QStringLiteral("メッセージ"));
    m_messageMenu->setObjectName(QStringLiteral("mnuMsg"));
    auto add = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    // A disabled hint, which ShowTab() shows in place of the two submenus while another page is
    // open.
    add(m_messageMenu, "mnuMsgError", QStringLiteral("メッセージを表示してください"))
        ->setEnabled(false);
    QMenu* insert = m_messageMenu->addMenu(QStringLiteral("メッセージの内容に挿入"));
    // A submenu is shown or hidden through its menuAction(), so the name that MenuItem() looks up
    // goes on that action and not on the menu.
    insert->menuAction()->setObjectName(QStringLiteral("mnuInsert"));
    QMenu* group = insert->addMenu(QStringLiteral("グループ"));
    group->menuAction()->setObjectName(QStringLiteral("mnuGroup"));
    QMenu* item = insert->addMenu(QStringLiteral("アイテム"));
    item->menuAction()->setObjectName(QStringLiteral("mnuItem"));
    for (const Token& t : kTokens) {
        QAction* a = add(qstrcmp(t.parent, "mnuGroup") == 0 ? group : item, t.name,
                         QString::fromUtf8(t.caption));
        const QString token = QString::fromLatin1(t.token);
        connect(a, &QAction::triggered, this, [this, token] { m_message->InsertToken(token); });
    }
    QMenu* pic = m_messageMenu->addMenu(QStringLiteral("画像"));
    pic->menuAction()->setObjectName(QStringLiteral("mnuPic"));
    connect(add(pic, "mnuReload", QStringLiteral("最新の情報に更新")), &QAction::triggered, this,
            [this] { m_message->ReloadPictures(); });
    pic->addSeparator();
    connect(add(pic, "mnuPicCur", QStringLiteral("カーソル画像の編集...")), &QAction::triggered,
            this, [this] { m_message->EditPicture(true); });
    connect(add(pic, "mnuPicMsg", QStringLiteral("メッセージ画像の編集...")), &QAction::triggered,
            this, [this] { m_message->EditPicture(false); });
    pic->addSeparator();
    connect(add(pic, "mnuCurDefault", QStringLiteral("カーソル画像を初期に戻す")),
            &QAction::triggered, this, [this] { m_message->ResetPicture(true); });
    connect(add(pic, "mnuMsgDefault", QStringLiteral("メッセージ画像を初期に戻す")),
            &QAction::triggered, this, [this] { m_message->ResetPicture(false); });

    const int barHeight = m_menuBar->sizeHint().height();
    // Pushes the dialog's direct children down by the bar's height, and the dialog then grows by
    // the same amount. With a bar of 22 pixels a widget at y = 10 moves to 32. A direct child
    // added after this call would not be shifted.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != m_menuBar)
            w->move(w->x(), w->y() + barHeight);
    m_menuBar->setGeometry(0, 0, width(), barHeight);
    setFixedSize(width(), height() + barHeight);
}

// Searches by object name below the message menu, submenus included. Gives null when no action has
// the name, which ShowTab() checks.
QAction* OptionsDialog::MenuItem(const QString& name) const {
    return m_messageMenu->findChild<QAction*>(name, Qt::FindChildrenRecursively);
}

void OptionsDialog::DrawMsg() {
    m_message->DrawMsg();
}

void OptionsDialog::DrawCur() {
    m_message->DrawCur();
}

void OptionsDialog::ShowTab(int index) {
    // Page 1 is the message page. The insert and picture submenus act on it, so they are hidden
    // elsewhere.
    const bool message = index == 1;
    for (const char* name : {"mnuInsert", "mnuPic"})
        if (QAction* a = MenuItem(QLatin1String(name)))
            a->setVisible(message);
    if (QAction* a = MenuItem(QStringLiteral("mnuMsgError")))
        a->setVisible(!message);
}

// Matches OnOK(), which stores the maximum radius and the spacing only with automatic placement
// on. The minimum radius is stored either way and is therefore not switched here.
void OptionsDialog::EnableDependents() {
    const bool autoR = ui->ChkAutoR->isChecked();
    ui->SldMaxR->setEnabled(autoR);
    ui->SldIconInterval->setEnabled(autoR);
    ui->ChkMouseCenteringMouseOnly->setEnabled(ui->ChkMouseCentering->isChecked());
}

void OptionsDialog::ShowCentreOption() {
    const bool free = ui->OptCenter_1->isChecked();
    ui->TxtCenter_0->setEnabled(free);
    ui->TxtCenter_1->setEnabled(free);
}

// Sets widgets only; OK is still needed to store the values. A speed of 500 stands for a RoteTime
// of 550, and a rotation of 21 for 2.1. Checking ChkAutoR also enables its dependent sliders,
// through toggled.
void OptionsDialog::OnDefault() {
    ui->ChkAutoR->setChecked(true);
    ui->CmbDefaultPos->setCurrentIndex(0);
    ui->SldIconInterval->setValue(25);
    ui->SldMaxR->setValue(200);
    ui->SldMinR->setValue(50);
    ui->SldSmooth->setValue(25);
    ui->SldRoteTime->setValue(500);
    ui->SldRoteRad->setValue(21);
}

void OptionsDialog::OnOK() {
    // Starting from the initial settings carries over the values that the steps below do not
    // touch.
    Settings s = m_initial;
    RingSettings& r = s.ring;
    // Radius limits in the wrong order switch automatic placement off; the automatic radius
    // keeps its old limit and spacing then.
    r.AutoR = ui->ChkAutoR->isChecked();
    r.MinR = ui->SldMinR->value();
    if (r.AutoR) {
        // Equal limits count as the wrong order too: with 200 and 200 AutoR goes off, while MinR
        // has already been stored.
        if (ui->SldMinR->value() < ui->SldMaxR->value()) {
            r.IconItv = ui->SldIconInterval->value();
            r.MaxR = ui->SldMaxR->value();
        } else {
            r.AutoR = false;
        }
    }
    r.Smooth = qint16(ui->SldSmooth->value());
    r.RoteTime = float(1050 - ui->SldRoteTime->value());
    r.RoteRad = float(ui->SldRoteRad->value()) / 10.0f;
    s.message = m_message->Result();
    s.sounds = m_sounds->Result();
    m_keys->WriteTo(s.keys);
    s.keys.ShortKeyPriority = ui->ChkShortKeyPriority->isChecked();
    s.keys.accessKeys = ui->ChkAccessKey->isChecked();
    if (ui->CmbDefaultPos->currentIndex() >= 0)
        s.behaviour.cursorStart = CursorStart(ui->CmbDefaultPos->currentData().toInt());
    if (ui->CmbHotKeyAction->currentIndex() >= 0)
        s.behaviour.hotKeyAction = HotKeyAction(ui->CmbHotKeyAction->currentData().toInt());
    s.behaviour.desktopDoubleClick = ui->ChkDeskTopClick->isChecked();
    s.behaviour.centreOnPointer = ui->ChkMouseCentering->isChecked();
    s.behaviour.centreOnPointerMouseOnly = ui->ChkMouseCenteringMouseOnly->isChecked();
    // MouseTriggerBox::set() has already normalised the pair, so no button comes with modifiers of
    // 0.
    s.keys.mouseTriggerButton = m_mouseTrigger->button();
    s.keys.mouseTriggerShift = m_mouseTrigger->modifiers();
    // The centre goes to the file only, whichever option is selected: the ring keeps its own
    // until the next start, as the group's title tells the user.
    // A number beyond 32 bits gives 0 too, which the next start replaces by the screen centre.
    auto number = [](const QString& text) {
        // Rounding comes before the range test, so a value that passes fits the cast: 2147483647.4
        // becomes 2147483647. NaN fails the comparisons and gives 0.
        const double v = std::nearbyint(SettingsText::LeadingDecimal(text));
        return v >= -2147483648.0 && v <= 2147483647.0 ? qint32(v) : 0;
    };
    // Kept apart from m_result, whose ring centre is still the one from m_initial.
    m_savedCentre = QPoint(number(ui->TxtCenter_0->text()), number(ui->TxtCenter_1->text()));
    // m_commit receives the dialog itself, so the results are in place before it is asked. When it
    // returns false, the dialog stays open and m_confirmed is not set here, and the user can
    // change the input and press OK again.
    m_result = s;
    if (m_commit && !m_commit(*this))
        return;
    m_confirmed = true;
    accept();
}

void OptionsDialog::OnHelp() {
    const QString doc = platform::ProgramFile(QStringLiteral("doc"));
    const int result = platform::ShellOpen(platform::ProgramFile(QStringLiteral("doc/index.html")),
                                           QString(), doc, platform::ShowCommand::Normal);
    // Results up to 32 are error codes, as with ShellExecute.
    if (result <= 32)
        launch::ShowShellError(result);
}

void OptionsDialog::ShowMouseTriggerReach() {
    // The grab is an X one: in a Wayland session it sees presses over X11 windows only.
    const QString reach = QStringLiteral(
        "マウスボタンでの表示は X11 のウィンドウの上でだけ働きます。どこでも使うには、"
        "デスクトップの設定で「kurolo --show」をボタンに割り当ててください。");
    const QString tip = QStringLiteral("この欄の上で中ボタン、戻るボタンまたは進むボタンを"
                                       "押すと（Ctrl、Shift、Alt、Super と一緒でも）、"
                                       "そのボタンで表示します。▼ で選ぶこともできます。");
    // Either variable is enough to mark a Wayland session, so an unset XDG_SESSION_TYPE does not
    // hide one.
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland)
        ui->LblMouseTrigger->setText(QStringLiteral("マウス (X11 のみ)"));
    // In a Wayland session the tooltip tells only the limit and the way round it; elsewhere the
    // instructions for the box come first.
    for (QWidget* w :
         {static_cast<QWidget*>(ui->LblMouseTrigger), static_cast<QWidget*>(ui->TxtMouseTrigger),
          static_cast<QWidget*>(ui->CmdMouseTrigger)})
        w->setToolTip(wayland ? reach : tip + QLatin1Char('\n') + reach);
}
