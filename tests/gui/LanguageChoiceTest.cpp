// Who chooses the window's language: the item 表示 → "Language / 言語" saves the choice in the
// user's settings, read back at the next start before the LANGUAGE variable; and the
// translators installed for a language.
#include "ui/LanguageChoice.h"
#include "MouseThroughWindow.h"
#include "WindowFixture.h"
#include "ui/Texts.h"
#include "ui/UserSettings.h"

using namespace purmok;
using namespace purmok::test;

class LanguageChoiceTest : public QObject
{
    Q_OBJECT

    TempDir m_config;

    /// Opens 表示 and its submenu "Language / 言語" by mouse, and clicks `itemName` in it.
    static void chooseLanguage(Window& w, const char* itemName)
    {
        QMenuBar* bar = w.form->menuBar();
        auto* view = w.child<QMenu>("Show1");
        const QPoint title = bar->actionGeometry(view->menuAction()).center();
        QTest::mouseClick(bar, Qt::LeftButton, {}, title);
        QTRY_VERIFY(view->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(view));
        auto* languages = w.child<QMenu>("Language1");
        const QPoint submenu = view->actionGeometry(languages->menuAction()).center();
        QTest::mouseMove(view->windowHandle(), submenu);
        QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, submenu);
        QTRY_VERIFY(languages->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(languages));
        const QPoint item = languages->actionGeometry(w.action(itemName)).center();
        QTest::mouseMove(languages->windowHandle(), item);
        QTest::mouseClick(languages->windowHandle(), Qt::LeftButton, {}, item);
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString::fromStdString(m_config.path())));
    }

    void init() { QFile::remove(openUserSettings()->fileName()); }

    // The choice is saved at once and said in the language chosen; the window stays as it is
    // until the next start, which reads the choice back.
    void theChoiceIsSavedAndReadBack()
    {
        Window w;
        w.showActive();
        QVERIFY(w.action("LanguageJa1")->isChecked());
        QCOMPARE(w.child<QMenu>("Language1")->title(), u8(texts::kLanguageMenu));
        chooseLanguage(w, "LanguageEn1");
        QTRY_COMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].text, std::string(texts::kLanguageNextStartEn));
        QVERIFY(w.action("LanguageEn1")->isChecked());
        QCOMPARE(w.child<QPushButton>("Button4")->text(), u8("テスト"));
        QCOMPARE(chosenLanguage(*openUserSettings(), nullptr), Language::English);
        // Over a LANGUAGE that names Japanese.
        QCOMPARE(chosenLanguage(*openUserSettings(), "ja:en"), Language::English);

        // Back to the language the window speaks: saved, and nothing to tell.
        chooseLanguage(w, "LanguageJa1");
        QTRY_VERIFY(w.action("LanguageJa1")->isChecked());
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(chosenLanguage(*openUserSettings(), "en"), Language::Japanese);
        QCOMPARE(openUserSettings()->value(QStringLiteral("language/language")).toString(),
                 QStringLiteral("ja"));
    }

    // Until a choice is saved, LANGUAGE decides; a saved value that names no language is none.
    void withoutAChoiceLanguageDecides()
    {
        QCOMPARE(chosenLanguage(*openUserSettings(), nullptr), Language::Japanese);
        QCOMPARE(chosenLanguage(*openUserSettings(), "de:en_US:ja"), Language::English);
        QCOMPARE(chosenLanguage(*openUserSettings(), "ja:en"), Language::Japanese);
        openUserSettings()->setValue(QStringLiteral("language/language"), QStringLiteral("fr"));
        QCOMPARE(chosenLanguage(*openUserSettings(), "en"), Language::English);
    }

    // English without its catalogue falls back to Japanese as a whole, so that the window never
    // mixes the two.
    void englishWithoutItsCatalogueIsJapanese()
    {
        TempDir empty;
        QCOMPARE(
            installTranslators(*qApp, Language::English, {QString::fromStdString(empty.path())}),
            Language::Japanese);
        QCOMPARE(QCoreApplication::translate("ui", "テスト"), u8("テスト"));
    }
};

PURMOK_GUI_TEST_MAIN(LanguageChoiceTest)
#include "LanguageChoiceTest.moc"
