// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Unit2.h"
#include "widgets/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>

using huestrand::TAbout;

namespace {

// Checks the About dialog as a user meets it: fixed layout, captions and colours, modal showing
// and closing, links, tool tip and rendered pixels. init() builds a fresh TAbout before each test
// function and each data row, and replaces its URL opener with one that appends to a list, so a
// clicked link is recorded there. Tests of modal behaviour pass a callback to execWhile(), which
// runs it inside the dialog's own event loop; others inspect the hidden window or show it without
// blocking. cleanup() destroys the window again, so a test cannot rely on what an earlier one left
// behind.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kWhite(0xff, 0xff, 0xff);
const QColor kLime(0x00, 0xff, 0x00);
const QColor kYellow(0xff, 0xff, 0x00);
const QColor kFuchsia(0xff, 0x00, 0xff);
const QString kHint = QStringLiteral("Ростов-на-Дону, Батайск, Аксай");
// Differs from QDialog::Rejected (0) and QDialog::Accepted (1), so a test that expects Accepted
// fails when the guard timer had to end the window.
constexpr int kStuck = 77; // exec() result when the window did not close by itself

// Scans the area row by row for an exact colour match, so a blended edge pixel of antialiased text
// does not count. The bounds are inclusive because QRect::bottom() is top + height - 1: a label at
// y 112 with height 13 covers rows 112 to 124. An empty area has bottom below top and gives false.
// The area must lie inside the image.
bool hasPixel(const QImage& image, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

    std::unique_ptr<TAbout> about;
    // URLs in the order the window passed them to the opener. A link opened twice shows up as two
    // entries, which the tests compare against.
    QList<QUrl> opened;

    // Searches the window's whole child tree by object name and type and gives null when nothing
    // fits. The QWidget default lets the mouse helpers take a label or a button without naming its
    // class.
    template <typename T = QWidget> T* child(const QString& name) {
        return about->findChild<T*>(name);
    }

    // Shows the window modally, runs `whileShown` from inside its event loop
    // and returns exec()'s result; a window that stays open is ended with kStuck.
    int execWhile(const std::function<void()>& whileShown) {
        // exec() blocks, so whatever acts on the open window has to be scheduled beforehand. The
        // zero timeout cannot fire until exec() has shown the window and started its loop.
        QTimer act;
        act.setSingleShot(true);
        connect(&act, &QTimer::timeout, this, whileShown);
        // Ends a window that the callback failed to close, after 5 seconds, so the test run cannot
        // hang. When exec() returns earlier, the guard is destroyed with this frame and cannot end
        // a later showing.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [this] { about->done(kStuck); });
        act.start(0);
        guard.start(5000);
        return about->exec();
    }

    void clickButton1() { QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase() {
        // Sends QStandardPaths' writable locations to test directories, away from the real
        // settings of whoever runs the tests.
        QStandardPaths::setTestModeEnabled(true);
        // Runs before init() builds the first window, so the substitutions are in place when its
        // labels are given their faces and measured.
        huestrand::InstallFontSubstitutions();
    }

    void init() {
        about = std::make_unique<TAbout>();
        opened.clear();
        // The lambda captures the test object, which outlives the window because cleanup() resets
        // it after each test.
        about->setUrlOpener([this](const QUrl& url) { opened << url; });
    }

    // Qt Test calls this also after a failed check, so a window left shown by a test that stopped
    // early does not stay on screen for the next one.
    void cleanup() { about.reset(); }

    // The pictures come from the static library's resources without any
    // explicit initialisation.
    void resources_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("banner") << ":/banner.png" << QSize(300, 100) << false;
        QTest::newRow("face and size") << ":/buttons/face_and_size.png" << QSize(8, 8) << true;
        QTest::newRow("font colour") << ":/buttons/font_color.png" << QSize(8, 8) << true;
        QTest::newRow("background colour") << ":/buttons/bg_color.png" << QSize(8, 8) << true;
        QTest::newRow("set defaults") << ":/buttons/set_defaults.png" << QSize(8, 8) << true;
        QTest::newRow("icon 16") << ":/icons/huestrand-16.png" << QSize(16, 16) << true;
        QTest::newRow("icon 256") << ":/icons/huestrand-256.png" << QSize(256, 256) << true;
    }
    void resources() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(bool, alpha);
        const QImage image(path);
        // A missing resource gives a null QImage and no error, so this is checked first and names
        // the path in the failure.
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
        QCOMPARE(image.hasAlphaChannel(), alpha);
    }

    void window() {
        QCOMPARE(about->objectName(), QStringLiteral("About"));
        QCOMPARE(about->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(about->size(), QSize(503, 331));
        // Minimum and maximum equal to the size mean that the user cannot resize the window. The
        // absolute positions in layout_data() depend on that.
        QCOMPARE(about->minimumSize(), QSize(503, 331));
        QCOMPARE(about->maximumSize(), QSize(503, 331));
        QCOMPARE(about->pos(), QPoint(278, 144));
        const Qt::WindowFlags flags = about->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QCOMPARE(about->palette().color(QPalette::Window), kNavy);
        QCOMPARE(about->palette().color(QPalette::WindowText), kWhite);
        QCOMPARE(about->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(about->font().pixelSize(), 11);
        // Building the window must not show it; showing is left to exec() or show().
        QVERIFY(about->isHidden());
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("link");
        // The name serves both as the row tag and as the object name to look up. Captions go
        // through UTF-8 because they hold Cyrillic text, which fromLatin1 would garble.
        auto row = [](const char* name, QRect geometry, const char* text, QColor color, bool link) {
            QTest::newRow(name) << QString::fromLatin1(name) << geometry << QString::fromUtf8(text)
                                << color << link;
        };
        row("Label14", {384, 32, 64, 13}, "Версия 0.5.1", kWhite, false);
        row("Label5", {384, 64, 64, 25}, " CSS3 ", kYellow, false);
        row("Label1", {40, 120, 33, 13}, "Автор:", kWhite, false);
        row("Label2", {96, 120, 40, 13}, "Velmora", kLime, true);
        row("Label3", {152, 120, 27, 13}, "a.k.a.", kWhite, false);
        row("Label4", {192, 120, 38, 13}, "Brisken", kLime, true);
        row("Label6", {288, 112, 149, 13}, "Фотографическое искусство", kLime, true);
        row("Label8", {328, 144, 69, 13}, "Ежедневники", kLime, true);
        row("Label7", {56, 152, 158, 13}, "Официальная страница автора", kLime, true);
        row("Label10", {312, 176, 101, 13}, "Забаним спамеров!", kLime, true);
        row("Label9", {88, 184, 91, 13}, "Заполнить анкету", kLime, true);
        row("Label11", {304, 208, 114, 13}, "Стихи Velmora  (2001+)", kLime, true);
        row("Label12", {72, 216, 119, 13}, "Форум по программам", kLime, true);
        row("Label13", {88, 296, 328, 13},
            "Не всё OK ? С Вашим ПК? Не беда. Мы Вам поможем! --pelmarix", kFuchsia, true);
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QFETCH(bool, link);
        auto* label = child<QLabel>(name);
        QVERIFY(label);
        // Position as designed; the size grows only where the face needs it.
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->height(), geometry.height());
        // Wider is allowed, since the face in use may need more room than the design gave.
        // labelsKeepClearOfEachOther() limits how far that growth may go.
        QVERIFY(label->width() >= geometry.width());
        // The caption measured in the label's own face, apart from how the
        // window sized the label.
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        QVERIFY2(room.width() >= metrics.horizontalAdvance(label->text()),
                 qPrintable(QStringLiteral("caption clipped: %1 px for %2 px")
                                .arg(room.width())
                                .arg(metrics.horizontalAdvance(label->text()))));
        QVERIFY2(room.height() >= metrics.height(), "caption clipped at the bottom");
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText), color);
        // Without a fill of its own a label lets the window's navy show behind the text.
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
        // The link flag decides both the underline and the hand cursor, so a label cannot look
        // like a link in one way alone.
        QCOMPARE(label->font().underline(), link);
        QCOMPARE(label->cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (name == QLatin1String("Label5")) {
            QVERIFY(label->font().strikeOut());
            QCOMPARE(label->font().pixelSize(), 21);
        } else {
            QVERIFY(!label->font().strikeOut());
            QCOMPARE(label->font().pixelSize(), 11);
        }
    }

    // Compares each pair of widgets once, as j starts after i. It matters because labels may grow
    // beyond their designed width: Label2 covers x 96 to 135 as designed and Label3 starts at 152,
    // which leaves 16 pixels. geometry() is relative to the parent, so the comparison means
    // something only while the widgets share one parent.
    void labelsKeepClearOfEachOther() {
        const QList<QWidget*> widgets = about->findChildren<QWidget*>();
        for (int i = 0; i < widgets.size(); ++i) {
            for (int j = i + 1; j < widgets.size(); ++j) {
                QVERIFY2(!widgets[i]->geometry().intersects(widgets[j]->geometry()),
                         qPrintable(widgets[i]->objectName() + " " + widgets[j]->objectName()));
            }
        }
    }

    void bannerAndButton() {
        auto* image = child<QLabel>("Image1");
        QVERIFY(image);
        QCOMPARE(image->geometry(), QRect(16, 8, 300, 100));
        // The pixmap has the same size as the label, so the banner is drawn unscaled and
        // unclipped.
        QCOMPARE(image->pixmap().size(), QSize(300, 100));
        auto* button = child<QPushButton>("Button1");
        QVERIFY(button);
        QCOMPARE(button->geometry(), QRect(176, 256, 145, 25));
        QCOMPARE(button->text(), QStringLiteral("Всё OK!"));
    }

    void opensModallyAndButton1Closes() {
        // The state is recorded inside the callback and checked after exec() returns. A failing
        // QVERIFY in the lambda would leave only the lambda, skip the click and keep the window
        // open until the guard fires.
        bool modal = false;
        bool shown = false;
        const int result = execWhile([&] {
            modal = QApplication::activeModalWidget() == about.get();
            shown = about->isVisible();
            clickButton1();
        });
        QVERIFY(modal);
        QVERIFY(shown);
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(about->isHidden());
        QVERIFY(opened.isEmpty());
    }

    // A plain QDialog answers close() with reject(), which gives 0. This window has to turn a
    // system close into Accepted, the same result as its button.
    void systemCloseActsLikeButton1() {
        const int result = execWhile([&] { about->close(); });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(about->isHidden());
    }

    void links_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("Label2 author") << "Label2" << QUrl("https://velmora.example/");
        QTest::newRow("Label4 pseudonym") << "Label4" << QUrl("https://brisken.example/");
        QTest::newRow("Label6 photo") << "Label6" << QUrl("https://photo-art.example/");
        QTest::newRow("Label8 diaries") << "Label8" << QUrl("https://velmora.example/diaries/");
        QTest::newRow("Label7 official") << "Label7" << QUrl("https://official.velmora.example/");
        QTest::newRow("Label10 ip2cidr") << "Label10" << QUrl("https://velmora.example/ip2cidr/");
        QTest::newRow("Label9 anketa") << "Label9" << QUrl("https://velmora.example/anketa/");
        QTest::newRow("Label11 poems") << "Label11" << QUrl("https://poems.example/velmora/");
        QTest::newRow("Label12 forum")
            << "Label12" << QUrl("https://brisken.example/forum/programs/");
        QTest::newRow("Label13 repair") << "Label13" << QUrl("https://pc-help.example/");
    }
    void links() {
        QFETCH(QString, name);
        QFETCH(QUrl, url);
        QList<QUrl> whileOpen;
        bool stillShown = false;
        const int result = execWhile([&] {
            QTest::mouseClick(child(name), Qt::LeftButton);
            // Copied before the closing click, so the test can tell that the link opened at once
            // and not when the window closed.
            whileOpen = opened;
            stillShown = about->isVisible() && QApplication::activeModalWidget() == about.get();
            clickButton1();
        });
        QCOMPARE(whileOpen, QList<QUrl>{url});
        QVERIFY(stillShown);
        QCOMPARE(result, int(QDialog::Accepted));
        // Still exactly one entry after closing, so the button adds no URL of its own.
        QCOMPARE(opened, QList<QUrl>{url});
    }

    void clicksThatOpenNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("author caption") << "Label1" << Qt::LeftButton;
        QTest::newRow("version") << "Label14" << Qt::LeftButton;
        QTest::newRow("banner") << "Image1" << Qt::LeftButton;
        // Label2 is a working link, so this row shows that the left button is required and not
        // merely a click on a link.
        QTest::newRow("link, right button") << "Label2" << Qt::RightButton;
    }
    void clicksThatOpenNothing() {
        QFETCH(QString, name);
        QFETCH(Qt::MouseButton, button);
        // Shown without exec(), because nothing here closes the window and a modal loop would
        // block the test.
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        QTest::mouseClick(child(name), button);
        QVERIFY(opened.isEmpty());
        QVERIFY(about->isVisible());
    }

    void linkNeedsPressAndReleaseOnIt() {
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        QWidget* label = child("Label2");
        QTest::mousePress(label, Qt::LeftButton);
        // The point is outside the label, up and to the left of its corner, as when the user drags
        // off a link to change their mind.
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, -5));
        // The opposite case: the press lands on another label and only the release reaches the
        // link.
        QTest::mousePress(child("Label1"), Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton);
        QVERIFY(opened.isEmpty());
        // One full click opens exactly one URL, which shows that the link works and that the two
        // broken gestures left no half-finished press behind.
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
    }

    void secondShowingIsTheSameWindow() {
        // Becomes null if the window is deleted, so a window that destroys itself on closing is
        // noticed without touching a dangling pointer.
        const QPointer<TAbout> guard(about.get());
        // Compared by pointer and order after the second showing, so children added or replaced
        // between showings are noticed.
        const QList<QWidget*> before = about->findChildren<QWidget*>();
        QCOMPARE(execWhile([&] { clickButton1(); }), int(QDialog::Accepted));
        QWidget* shownAgain = nullptr;
        QCOMPARE(execWhile([&] {
                     shownAgain = QApplication::activeModalWidget();
                     clickButton1();
                 }),
                 int(QDialog::Accepted));
        QVERIFY(guard);
        QCOMPARE(shownAgain, static_cast<QWidget*>(about.get()));
        QCOMPARE(about->findChildren<QWidget*>(), before);
        QCOMPARE(child<QLabel>("Label14")->text(), QStringLiteral("Версия 0.5.1"));
    }

    void label13ShowsItsHint() {
        auto* label = child<QLabel>("Label13");
        QCOMPARE(label->toolTip(), kHint);
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        const QPoint at(10, 5);
        // Sent directly to the label instead of hovering and waiting for the tool tip delay. The
        // event needs the same point in label and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), kHint);
        // The tip is shared by the whole application and would otherwise stay up into the next
        // test.
        QToolTip::hideText();
    }

    // The rendered window: colours where the layout puts them, the banner's
    // corners showing the window through, and a PNG for a person to look at.
    void render_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("color");
        QTest::newRow("version white") << "Label14" << kWhite;
        QTest::newRow("CSS3 yellow") << "Label5" << kYellow;
        QTest::newRow("link lime") << "Label6" << kLime;
        QTest::newRow("repair link fuchsia") << "Label13" << kFuchsia;
    }
    void render() {
        QFETCH(QString, name);
        QFETCH(QColor, color);
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        const QImage image = about->grab().toImage();
        QCOMPARE(image.size(), QSize(503, 331));
        QCOMPARE(image.pixelColor(2, 2), kNavy);
        // The banner sits at (16, 8) and is 100 pixels high, so this is its bottom left pixel,
        // (16, 107). The next check takes its middle, (166, 58), where the picture itself must
        // show.
        QCOMPARE(image.pixelColor(16, 8 + 99), kNavy);
        QVERIFY(image.pixelColor(16 + 150, 8 + 50) != kNavy);
        QVERIFY2(hasPixel(image, child(name)->geometry(), color), qPrintable(name));

        const QString dir = qEnvironmentVariable("HUESTRAND_SCREENSHOT_DIR");
        // Only one row saves the picture, since each row renders the same window. With the
        // variable unset or empty nothing is written.
        if (!dir.isEmpty() && QByteArray(QTest::currentDataTag()) == "version white") {
            QVERIFY(QDir().mkpath(dir));
            QVERIFY(image.save(QDir(dir).filePath(QStringLiteral("about.png"))));
        }
    }
};

// Creates the QApplication before the tests run. The moc file is included below because a class
// with Q_OBJECT that is defined in a .cpp file needs its generated code in the same translation
// unit.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
