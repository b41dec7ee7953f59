// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The interface's language: Russian by default and for the C locale, with
// Qt's own dialogs and menus in Russian too; English for an English locale.
#include "ui/GradientPanel.h"
#include "ui/Translations.h"
#include "ui/Unit1.h"
#include "widgets/Fonts.h"
#include "widgets/RadioGroup.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace huestrand;

// Installs the translators for a locale, builds the main window under them, and checks Qt's own
// texts, the window's captions and whether the visible ones fit their controls. The translators
// have to be in place before the window is made. They are kept in m_installed so that cleanup,
// which Qt Test runs after each row, removes them even when a check ended the row early.
class TestTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void language_data();
    void language();

private:
    QList<QTranslator*> m_installed;
};

void TestTranslations::initTestCase() {
    // Sends the standard paths to test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // Done before any window is made, since the widths measured later depend on the fonts in use.
    InstallFontSubstitutions();
}

void TestTranslations::cleanup() {
    for (QTranslator* t : m_installed) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    // The pointers are dead after the loop. Emptying the list keeps the next cleanup from deleting
    // them a second time.
    m_installed.clear();
}

// German stands for a language that is neither Russian nor English: it gets Russian, as the C
// locale does. The two English rows show that the country makes no difference.
void TestTranslations::language_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("english");
    QTest::newRow("C") << QStringLiteral("C") << false;
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU") << false;
    QTest::newRow("de_DE") << QStringLiteral("de_DE") << false;
    QTest::newRow("en_US") << QStringLiteral("en_US") << true;
    QTest::newRow("en_GB") << QStringLiteral("en_GB") << true;
}

void TestTranslations::language() {
    QFETCH(QString, locale);
    QFETCH(bool, english);
    m_installed = InstallTranslations(*qApp, QLocale(locale));
    QVERIFY(!m_installed.isEmpty());

    // Qt's own texts: the colour dialog's title and the edit menu.
    const QString selectColor = QCoreApplication::translate("QColorDialog", "Select Color");
    const QString undo = QCoreApplication::translate("QWidgetTextControl", "&Undo");
    if (english) {
        QCOMPARE(selectColor, QStringLiteral("Select Color"));
        QCOMPARE(undo, QStringLiteral("&Undo"));
    } else {
        QCOMPARE(selectColor, QStringLiteral("Выбор цвета"));
        QCOMPARE(undo, QStringLiteral("&Отменить действие"));
    }

    // An empty directory for each row, so no settings from an earlier run reach the window.
    // Declared before the window, it is also removed after it.
    QTemporaryDir dir;
    TForm1 form(nullptr, dir.filePath(QStringLiteral("Huestrand.reg")));
    const auto caption = [&form](const char* name) {
        auto* w = form.findChild<QWidget*>(QLatin1String(name));
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w))
            return group->title();
        return QStringLiteral("<none>");
    };
    auto* codeType = form.findChild<RadioGroup*>(QStringLiteral("CodeType"));
    if (english) {
        QCOMPARE(caption("Label1"), QStringLiteral("Colours:"));
        QCOMPARE(caption("GroupBox3"), QStringLiteral("Take the colour of:"));
        QCOMPARE(caption("ButtonBegin"), QStringLiteral("begin"));
        QCOMPARE(caption("ButtonEnd"), QStringLiteral("end"));
        QCOMPARE(caption("FitToLimit"), QStringLiteral("Fit to limit"));
        QCOMPARE(caption("CopyAllCode"), QStringLiteral("Copy all the code"));
        QCOMPARE(caption("PanelButton"), QStringLiteral("&Gradient »"));
        QCOMPARE(caption("StopsBox"), QStringLiteral("Colour stops"));
        QCOMPARE(codeType->button(3)->text(), QStringLiteral("BB-code - for forums, guest books"));
    } else {
        QCOMPARE(caption("Label1"), QStringLiteral("Цвета:"));
        QCOMPARE(caption("CopyAllCode"), QStringLiteral("Копировать весь код"));
        QCOMPARE(caption("PanelButton"), QStringLiteral("&Градиент »"));
        QCOMPARE(caption("StopsBox"), QStringLiteral("Опорные цвета"));
        QCOMPARE(codeType->button(3)->text(),
                 QStringLiteral("BB-код - для форумов, гостевых книг"));
    }
    // A caption's ampersand is shown, not taken for a mnemonic.
    QString escape = caption("EscapeHtml");
    // The doubled ampersand is set aside as \x01 first, then the single ones that mark mnemonics
    // are removed, then it comes back as one: "< > &&" becomes "< > \x01" and at last "< > &".
    // Removing the ampersands directly would take the real one too.
    escape.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    escape.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    QVERIFY2(escape.endsWith(QStringLiteral("< > &")), qPrintable(escape));
    // Translated or not, the choice stays where the layout put it.
    QCOMPARE(codeType->itemIndex(), 0);

    // Every caption fits its control in either language.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Controls that are not visible are passed over below, so the panel is opened to have its
    // captions measured as well.
    form.setPanelOpen(true);
    for (QAbstractButton* b : form.findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty() || !b->isVisible())
            continue;
        // The text, and an indicator's room for check boxes and radio buttons.
        const int room = b->width() - (b->isCheckable() && !qobject_cast<QPushButton*>(b) ? 20 : 4);
        const QString shown = QString(b->text()).remove(QLatin1Char('&'));
        QVERIFY2(b->fontMetrics().horizontalAdvance(shown) <= room, qPrintable(b->text()));
    }
    // Labels that wrap are left out, since one line's width says nothing about whether their text
    // fits.
    for (QLabel* l : form.findChildren<QLabel*>()) {
        if (l->text().isEmpty() || !l->isVisible() || l->wordWrap())
            continue;
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                 qPrintable(l->text()));
    }
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
