// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/LegacyColor.h"

#include <QTest>

using namespace huestrand;

namespace {

// Checks how ParseLegacyColor reads the lenient colour values of old HTML attributes, where nearly
// any text gives some colour. Each row pairs raw bytes with the expected colour as six hex digits,
// or with an empty string where no colour must result. Expected and parsed colours both pass
// through this function, so they are compared as text and a failure shows readable digits. Black
// is "000000" and therefore never confused with the empty marker.
QString hexOf(ColorValue c) {
    return QString::asprintf("%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
}

QString rgb(int r, int g, int b) {
    return hexOf(RgbColor(r, g, b));
}

// U+80FFF, a character past the Basic Multilingual Plane.
const QByteArray kAstral("\xf2\x80\xbf\xbf");

} // namespace

class TestLegacyColor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
};

// The value column holds bytes, not a QString, so that rows can carry malformed UTF-8 and the
// decoding is tested too.
void TestLegacyColor::parse_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected"); // empty: no colour

    // WebKit's layout test fast/dom/attribute-legacy-colors, which reads each
    // value back from a body's bgcolor in a browser.
    QTest::newRow("empty") << QByteArray("") << QString();
    // The keyword yields no colour, with or without spaces around it. White space alone is
    // different from an empty value: the row with a single space below expects black.
    QTest::newRow("transparent") << QByteArray("transparent") << QString();
    QTest::newRow("transparent in spaces") << QByteArray(" transparent ") << QString();
    // Traced for "rgb(255, 0, 0)": non-hex characters become 0, giving 00b02550000000; one more 0
    // pads it to a multiple of three; the thirds 00b02, 55000 and 00000 keep two digits each, so
    // 0, 85, 0. Thirds over eight digits keep their last eight, and zeros leading all three are
    // dropped while more than two digits remain. An astral character counts as two zeros. In "past
    // 128: cut", reading all 134 characters would turn blue into 240.
    const struct {
        const char* name;
        QByteArray value;
        QString expected;
    } webkit[] = {
        {"red", "red", rgb(255, 0, 0)},
        {"red in spaces", " red ", rgb(255, 0, 0)},
        {"#f00", "#f00", rgb(255, 0, 0)},
        {"#f00 in spaces", " #f00 ", rgb(255, 0, 0)},
        {"#ff0000", "#ff0000", rgb(255, 0, 0)},
        {"#ff0000 in spaces", " #ff0000 ", rgb(255, 0, 0)},
        {"#fzz", "#fzz", rgb(15, 0, 0)},
        {"#ffzzzz", "#ffzzzz", rgb(255, 0, 0)},
        {"f00", "f00", rgb(15, 0, 0)},
        {"ff0000", "ff0000", rgb(255, 0, 0)},
        {"#00000000", "#00000000", rgb(0, 0, 0)},
        {"foo", "foo", rgb(15, 0, 0)},
        {"cheese", "cheese", rgb(192, 238, 14)},
        {"ff, astral, ff", "ff" + kAstral + "ff", rgb(255, 0, 255)},
        {"f, astral, f", "f" + kAstral + "f", rgb(240, 15, 0)},
        {"rgb()", "rgb(255, 0, 0)", rgb(0, 85, 0)},
        {"rgba()", "rgba(255,255,255,50%)", rgb(0, 80, 85)},
        {"hsl()", "hsl(180,100%,50%)", rgb(0, 1, 80)},
        {"hsla()", "hsla(180,100%,50%,50%)", rgb(0, 16, 5)},
        {"currentColor", "currentColor", rgb(192, 224, 0)},
        {"30 digits, 11", "550000001155000000115500000011", rgb(17, 17, 17)},
        {"30 digits, 01", "550000000155000000015500000001", rgb(1, 1, 1)},
        {"30 digits, 00", "550000000055000000005500000000", rgb(0, 0, 0)},
        {"30 digits, 20", "550020001155000000115500000011", rgb(32, 0, 0)},
        {"30 digits with astral",
         "55" + kAstral + "20" + kAstral + "1155" + kAstral + kAstral + "00115500" + kAstral +
             "0011",
         rgb(32, 0, 0)},
        {"#", "#", rgb(0, 0, 0)},
        {"#5", "#5", rgb(5, 0, 0)},
        {"#55", "#55", rgb(5, 5, 0)},
        {"#555", "#555", rgb(85, 85, 85)},
        {"#5555", "#5555", rgb(85, 85, 0)},
        {"#55555", "#55555", rgb(85, 85, 80)},
        {"#555555", "#555555", rgb(85, 85, 85)},
        {"#5555555", "#5555555", rgb(85, 85, 80)},
        {"#55555555", "#55555555", rgb(85, 85, 85)},
        {"5", "5", rgb(5, 0, 0)},
        {"55", "55", rgb(5, 5, 0)},
        {"555", "555", rgb(5, 5, 5)},
        {"5555", "5555", rgb(85, 85, 0)},
        {"55555", "55555", rgb(85, 85, 80)},
        {"555555", "555555", rgb(85, 85, 85)},
        {"5555555", "5555555", rgb(85, 85, 80)},
        {"55555555", "55555555", rgb(85, 85, 85)},
        {"past 128: cut", QByteArray(128, 'f') + "000000", rgb(255, 255, 255)},
        {"64 astral, then digits", kAstral.repeated(64) + "ffffff", rgb(0, 0, 0)},
        {"a space", " ", rgb(0, 0, 0)},
        {"digits in spaces", " ffffff ", rgb(255, 255, 255)},
    };
    // addRow takes a printf-style format, so the name is passed as an argument to %s and the
    // prefix tells these rows apart in the test log.
    for (const auto& row : webkit)
        QTest::addRow("webkit: %s", row.name) << row.value << row.expected;

    // The article "My favourite colour is Chuck Norris red" (HTMHell advent
    // calendar 2024), shown in a browser.
    QTest::newRow("chucknorris") << QByteArray("chucknorris") << rgb(0xc0, 0, 0);

    // By the rules' own steps, where the references above are silent.
    QTest::newRow("names in any case") << QByteArray("RebeccaPurple") << rgb(0x66, 0x33, 0x99);
    // Read as digits instead: b00000face is padded to b00000face00, and the thirds b000, 00fa and
    // ce00 give b0, 00, ce.
    QTest::newRow("a system colour is no name") << QByteArray("ButtonFace") << rgb(0xb0, 0, 0xce);
    // Tab and line feed are trimmed first, which leaves #fff to be read as the short form with
    // each digit doubled.
    QTest::newRow("#rgb with a tab around") << QByteArray("\t#fff\n") << rgb(255, 255, 255);
    // Only three digits after the # make the short form. Four are padded to ffff00 and split in
    // pairs.
    QTest::newRow("four hex digits: no alpha") << QByteArray("#ffff") << rgb(255, 255, 0);
    // Two characters give 00ff, padded to 00ff00. Counting the four bytes instead would give
    // 0000ff, which is blue. The literal is split because a hex escape would otherwise swallow the
    // f digits after it.
    QTest::newRow("BMP characters count one each") << QByteArray("\xc3\xa9\xc3\xa9"
                                                                 "ff")
                                                   << rgb(0, 0xff, 0);
    // One replacement character becomes one 0, so the digits are 0ff and each channel gets one of
    // them.
    QTest::newRow("a bad byte is one U+FFFD") << QByteArray("\xff"
                                                            "ff")
                                              << rgb(0, 15, 15);
    // Were the two bytes replaced one by one, the digits would be 00ff and the result 0, 255, 0.
    QTest::newRow("a truncated sequence is one U+FFFD") << QByteArray("\xe2\x82"
                                                                      "ff")
                                                        << rgb(0, 15, 15);
    // The tab stays and becomes a 0: 0f is padded to 0f0, green 15. Trimming it would leave f,
    // padded to f00, red 15.
    QTest::newRow("a vertical tab is no white space") << QByteArray("\vf") << rgb(0, 15, 0);
}

void TestLegacyColor::parse() {
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    const std::optional<ColorValue> color = ParseLegacyColor(value);
    // An empty expectation demands an empty optional; value_or keeps the message valid in that
    // case. Otherwise a missing colour is compared as "none", so it shows up as a mismatch and the
    // optional is not dereferenced.
    if (expected.isEmpty())
        QVERIFY2(!color, qPrintable(hexOf(color.value_or(ColorValue()))));
    else
        QCOMPARE(color ? hexOf(*color) : QStringLiteral("none"), expected);
}

QTEST_APPLESS_MAIN(TestLegacyColor)
#include "tst_legacycolor.moc"
