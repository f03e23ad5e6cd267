/*
 * Tests how a caption template with %TOKEN% fields becomes shown text, how long texts are cut,
 * which settings are taken or refused, and which font families count as available. The decoding
 * and settings tests share the field values of Sample(), so its strings reappear literally in
 * their expected results. CaptionMessage is used in two ways: the static DecodeMsg takes template
 * and fields together, while an object has to be given its template by InitMsg first. The font
 * tests ask the machine's own fontconfig, so DejaVu Sans and the IPA P Gothic font must be
 * installed.
 */
#include "TestSettings.h"
#include "platform/ui/FontAvailability.h"
#include "ring/CaptionMessage.h"
#include "ring/RingScene.h"
#include "ring/ShownText.h"

#include <QtTest>
#include <fontconfig/fontconfig.h>

class TestCaptionMessage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void longTextsAreCutBeforeLayout();
    void initMsgRanges();
    void initMsgRefusals();
    void fontAvailability_data();
    void fontAvailability();
    void configuredAliasMakesFontAvailable();
};

// The values differ from one another, so a token wired to the wrong field fails the "every field"
// row. The percent sign in itemParameter is what the "parameter with percent" row depends on.
static MessageFields Sample() {
    MessageFields f;
    f.groupCaption = "Tools";
    f.groupComment = "道具";
    f.groupKeyChar = 65;
    f.itemCaption = "Editor";
    f.itemComment = "テキスト";
    f.itemPath = "/usr/bin/editor";
    f.itemDirPath = "/usr/bin";
    f.itemParameter = "-n %1";
    f.itemShowCmd = platform::ShowCommand::Maximized;
    return f;
}

void TestCaptionMessage::decode_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("expected");
    // A %RETURN% gives CR LF, so two in a row leave one blank line; the square brackets are plain
    // text.
    QTest::newRow("default template") << "[%GROUP_CAPTION%]%RETURN%%RETURN%%ITEM_CAPTION%"
                                      << "[Tools]\r\n\r\nEditor";
    QTest::newRow("lower case token") << "%item_caption%/%Group_Caption%"
                                      << "Editor/Tools";
    // A doubled percent sign stands for one, so "100%%" gives "100%" and the token after it is
    // still recognised.
    QTest::newRow("two percent signs") << "100%% %ITEM_CAPTION%"
                                       << "100% Editor";
    // The first two signs pair into one and the third, without a partner, stays: three in, two
    // out.
    QTest::newRow("three percent signs") << "%%%"
                                         << "%%";
    // A word between two percent signs that names no field is replaced together with its signs, so
    // nothing of %NOPE% remains.
    QTest::newRow("unknown word") << "a%NOPE%b"
                                  << "a???b";
    QTest::newRow("lone percent stays") << "50% off"
                                        << "50% off";
    // The token uses up its closing sign, so "x%" is left with a single one, which is kept as
    // text.
    QTest::newRow("lone percent after token") << "%SPACE%x%"
                                              << " x%";
    QTest::newRow("every field")
        << "%GROUP_COMMENT%|%GROUP_KEYCHAR%|%ITEM_COMMENT%|%ITEM_PATH%|%ITEM_DIRPATH%|"
           "%ITEM_PARAMETER%|%ITEM_SHOWCMD%"
        << "道具|65|テキスト|/usr/bin/editor|/usr/bin|-n %1|最大化";
    // Inserted text is not scanned again, even when it holds percent signs.
    QTest::newRow("parameter with percent") << "%ITEM_PARAMETER%%SPACE%"
                                            << "-n %1 ";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("full-width percent is text") << "％ITEM_CAPTION％"
                                                << "％ITEM_CAPTION％";
}

void TestCaptionMessage::decode() {
    QFETCH(QString, style);
    QFETCH(QString, expected);
    QCOMPARE(CaptionMessage::DecodeMsg(style, Sample()), expected);
}

// A caption of megabytes is shown as its first characters; the item keeps it whole.
void TestCaptionMessage::longTextsAreCutBeforeLayout() {
    // The letters change exactly at the limit, so a "b" in the result would mean the cut came too
    // late.
    const QString huge = QString(kMaxShownField, u'a') + QString(1 << 20, u'b');
    auto group = std::make_shared<Group>();
    group->SetCaption(huge);
    group->Item(0)->SetCaption(huge);
    group->Item(0)->SetComment(QStringLiteral("short"));
    const MessageFields f = RingScene::FieldsOf(*group);
    QCOMPARE(f.groupCaption.size(), kMaxShownField);
    // The ellipsis counts towards the limit: it takes the last place and leaves room for
    // kMaxShownField - 1 letters.
    QVERIFY(f.itemCaption.startsWith(QString(kMaxShownField - 1, u'a')));
    QVERIFY(f.itemCaption.endsWith(QChar(0x2026)));
    QCOMPARE(f.itemComment, QStringLiteral("short"));
    QCOMPARE(group->Item(0)->Caption(), huge);

    // The same field many times: the whole message stays within its own cap.
    RingScene scene;
    MessageSettings m;
    m.showMessage = true;
    // Ten cut fields have to be at least kMaxShownMessage long together, or the size check below
    // fails; raise the count if that limit grows beyond ten fields.
    m.MsgStyle = QStringLiteral("%ITEM_CAPTION%").repeated(10);
    // InitMsg refuses a family that is not available, so the default font of the running machine
    // is used instead of a fixed name.
    m.MsgFont = QFont().family();
    m.MsgFontSize = 9;
    scene.Message().InitMsg(m);
    QCOMPARE(scene.DecodeMsg(*group).size(), kMaxShownMessage);

    // Never half a character: a surrogate pair at the cut goes whole.
    const QString emoji = QString(kMaxShownField - 2, u'x') + QString::fromUtf8("\U0001F600") + "y";
    const QString cut = CutForShowing(emoji, kMaxShownField);
    QCOMPARE(cut, QString(kMaxShownField - 2, u'x') + QChar(0x2026));
    // A text of exactly the limit is returned unchanged, without an ellipsis.
    QCOMPARE(CutForShowing(QStringLiteral("abc"), 3), QStringLiteral("abc"));
}

void TestCaptionMessage::initMsgRanges() {
    // A caption that reads like a token is shown as it is.
    MessageFields f = Sample();
    f.itemCaption = "%ITEM_CAPTION%";
    f.groupKeyChar = 0;
    QCOMPARE(CaptionMessage::DecodeMsg("%ITEM_CAPTION% %GROUP_KEYCHAR%", f), "%ITEM_CAPTION% 0");
    QCOMPARE(CaptionMessage::ShowCmdName(platform::ShowCommand::Normal), "通常");
    QCOMPARE(CaptionMessage::ShowCmdName(platform::ShowCommand::Minimized), "最小化");
    // This command has no Japanese name and is shown as its number.
    QCOMPARE(CaptionMessage::ShowCmdName(platform::ShowCommand::MinimizedInactive), "7");

    CaptionMessage m;
    QVERIFY(!m.showMessage());
    // Position 5 and alignment -1 are out of range. They fall back to Above and Centre and do not
    // switch the message off, unlike a bad colour, font or size.
    m.InitMsg(MessageOn("%ITEM_CAPTION%", 5, -1, 0x0000FF, "DejaVu Sans", 9));
    QVERIFY(m.showMessage());
    QCOMPARE(m.position(), MessagePosition::Above);
    QCOMPARE(m.alignment(), MessageAlignment::Centre);
    QCOMPARE(m.TextColor(), QColor(255, 0, 0)); // 0x00BBGGRR
    QCOMPARE(m.Font().pointSize(), 9);
    QCOMPARE(m.DecodeMsg(Sample()), "Editor");
    m.InitMsg(MessageOn("x", 2, 2, 0, "DejaVu Sans", 12));
    QCOMPARE(m.position(), MessagePosition::Below);
    QCOMPARE(m.alignment(), MessageAlignment::Right);
}

void TestCaptionMessage::initMsgRefusals() {
    CaptionMessage m;
    m.InitMsg(MessageOn("a", 1, 0, 0xFFFFFF, "DejaVu Sans", 10));
    QVERIFY(m.showMessage());
    // An empty template is stored and leaves the state alone, on or off.
    m.InitMsg(MessageOn("", 0, 2, 0, "NoSuchFamilyKurolo", 0));
    QVERIFY(m.showMessage());
    QCOMPARE(m.MsgStyle(), QString());
    // Middle comes from the first InitMsg; the call with the empty template asked for position 0
    // and was not followed.
    QCOMPARE(m.position(), MessagePosition::Middle);
    QCOMPARE(m.DecodeMsg(Sample()), QString());
    // Disabled: off, nothing else read.
    MessageSettings off = MessageOn("b", 2, 2, 0, "DejaVu Sans", 10);
    off.showMessage = false;
    m.InitMsg(off);
    QVERIFY(!m.showMessage());
    QCOMPARE(m.MsgStyle(), QString());
    // With the message off, an empty template does not switch it on either, even though these
    // settings ask for it.
    m.InitMsg(MessageOn("", 0, 0, 0, "DejaVu Sans", 10));
    QVERIFY(!m.showMessage());

    struct Case {
        qint32 color;
        const char* font;
        qint16 size;
    };
    // One value is wrong per case: an unknown family, a colour above 24 bits, a negative colour, a
    // size of zero and an empty family name.
    for (const Case c : {Case{0xFFFFFF, "NoSuchFamilyKurolo", 9}, Case{0x1000000, "DejaVu Sans", 9},
                         Case{-1, "DejaVu Sans", 9}, Case{0, "DejaVu Sans", 0}, Case{0, "", 9}}) {
        CaptionMessage r;
        // Starting from accepted settings shows that a refusal switches a visible message off,
        // rather than leaving it as it was.
        r.InitMsg(MessageOn("a", 0, 0, 0, "DejaVu Sans", 9));
        QVERIFY(r.showMessage());
        r.InitMsg(MessageOn("a", 0, 0, c.color, c.font, c.size));
        QVERIFY2(!r.showMessage(), c.font);
        // What was refused keeps its earlier value.
        QVERIFY(r.Font().family() == "DejaVu Sans" || QString(c.font) == "DejaVu Sans");
    }
}

void TestCaptionMessage::fontAvailability_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("available");
    QTest::newRow("installed") << "DejaVu Sans" << true;
    // Family names are compared without regard to case and blanks.
    QTest::newRow("other case and blanks") << "dejavusans" << true;
    QTest::newRow("localised name") << "IPA Pゴシック" << true;
    // This row rests on the substitution rules of the installed fontconfig, not on a font of that
    // name.
    QTest::newRow("metric alias") << "Helvetica" << true;
    QTest::newRow("unknown") << "NoSuchFamilyKurolo" << false;
    // fontconfig finds some font for a generic name, so a match alone is not enough to call the
    // family available.
    QTest::newRow("generic only") << "sans-serif" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCaptionMessage::fontAvailability() {
    QFETCH(QString, family);
    QFETCH(bool, available);
    QCOMPARE(platform::FontFamilyAvailable(family), available);
}

// A substitute named by the configuration counts, as the rules of a Japanese font package
// would give "ＭＳ Ｐゴシック" one. The rule is added to this process's configuration only.
void TestCaptionMessage::configuredAliasMakesFontAvailable() {
    const QString family = QStringLiteral("ＭＳ Ｐゴシック");
    if (platform::FontFamilyAvailable(family))
        QSKIP("this machine's font configuration already names a substitute");
    // Asked before the rules are loaded, so the same answer afterwards can be compared with it.
    QVERIFY(!platform::FontFamilyAvailable(QStringLiteral("Kurolo Test Alias")));
    // The first rule points to an installed font, the second to a family that does not exist; only
    // the first may change the answer.
    const QByteArray rules =
        "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
        "<alias binding=\"same\"><family>ＭＳ "
        "Ｐゴシック</family><accept><family>IPAPGothic</family>"
        "</accept></alias><alias><family>Kurolo Test "
        "Alias</family><prefer><family>NoSuchFamilyKurolo"
        "</family></prefer></alias></fontconfig>";
    QVERIFY(FcConfigParseAndLoadFromMemory(
        FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(rules.constData()), FcTrue));
    // The same question was answered with no above, so an answer remembered from before the rule
    // was loaded would fail here.
    QVERIFY(platform::FontFamilyAvailable(family));
    // A substitute that is not installed does not make a family available.
    QVERIFY(!platform::FontFamilyAvailable(QStringLiteral("Kurolo Test Alias")));
}

QTEST_GUILESS_MAIN(TestCaptionMessage)
#include "tst_captionmessage.moc"
