// Which expose events of the ring window are kept from Qt: only those made before the first
// request of the last whole picture, however the request numbers wrap.
#include "platform/x11/CoveredExposes.h"

#include <QtTest>

#include <xcb/xcb.h>

namespace {

constexpr uint32_t kRing = 0x1200007;

// An event as xcb hands it over: the wire's 32 bytes and the whole sequence number after them.
union Event {
    xcb_generic_event_t generic;
    xcb_expose_event_t expose;
};

bool Kept(platform::CoveredExposes& filter, uint8_t type, uint32_t window, uint32_t sequence) {
    Event e{};
    e.expose.response_type = type;
    e.expose.window = window;
    e.expose.sequence = uint16_t(sequence);
    e.generic.full_sequence = sequence;
    return filter.nativeEventFilter("xcb_generic_event_t", &e, nullptr);
}

} // namespace

class TestCoveredExposes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keptOnlyWhenCovered_data();
    void keptOnlyWhenCovered();
    void forgottenAfterHide();
};

void TestCoveredExposes::keptOnlyWhenCovered_data() {
    QTest::addColumn<uint>("firstRequest");
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("window");
    QTest::addColumn<uint>("sequence");
    QTest::addColumn<bool>("kept");
    QTest::newRow("made before the picture") << 500u << int(XCB_EXPOSE) << kRing << 499u << true;
    QTest::newRow("made as the picture began") << 500u << int(XCB_EXPOSE) << kRing << 500u << false;
    QTest::newRow("made after it") << 500u << int(XCB_EXPOSE) << kRing << 640u << false;
    QTest::newRow("sent by another client")
        << 500u << int(XCB_EXPOSE | 0x80) << kRing << 499u << true;
    QTest::newRow("another window") << 500u << int(XCB_EXPOSE) << kRing + 1 << 499u << false;
    QTest::newRow("not an expose") << 500u << int(XCB_FOCUS_IN) << kRing << 499u << false;
    QTest::newRow("numbers wrapped since the event")
        << 3u << int(XCB_EXPOSE) << kRing << 0xfffffff0u << true;
    QTest::newRow("numbers wrapped since the picture")
        << 0xfffffff0u << int(XCB_EXPOSE) << kRing << 3u << false;
}

void TestCoveredExposes::keptOnlyWhenCovered() {
    QFETCH(uint, firstRequest);
    QFETCH(int, type);
    QFETCH(uint, window);
    QFETCH(uint, sequence);
    QFETCH(bool, kept);
    platform::CoveredExposes filter;
    QVERIFY(!Kept(filter, XCB_EXPOSE, kRing, 1));
    filter.Covered(kRing, firstRequest);
    QCOMPARE(Kept(filter, uint8_t(type), window, sequence), kept);
}

void TestCoveredExposes::forgottenAfterHide() {
    platform::CoveredExposes filter;
    filter.Covered(kRing, 500);
    QVERIFY(Kept(filter, XCB_EXPOSE, kRing, 499));
    filter.Forget();
    QVERIFY(!Kept(filter, XCB_EXPOSE, kRing, 499));
    // Another show's picture arms it again.
    filter.Covered(kRing, 900);
    QVERIFY(Kept(filter, XCB_EXPOSE, kRing, 899));
}

QTEST_GUILESS_MAIN(TestCoveredExposes)
#include "tst_coveredexposes.moc"
