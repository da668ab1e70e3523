// The three boxes: titles, icons, captions, plain text, and the answers of Return, Esc and the
// keyboard accelerators.
#include "ui/QtMessages.h"

#include "ModalDialogs.h"
#include "ui/AppLook.h"
#include "ui/LanguageChoice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using purmok::ConfirmAnswer;

class QtMessagesTest : public QObject
{
    Q_OBJECT

private:
    purmok::QtMessages m_messages;

    /// Runs `inspect` on the box once it is shown, from the event loop the box runs.
    static void whenShown(std::function<void(QMessageBox&)> inspect)
    {
        purmok::test::whenModalShown<QMessageBox>([inspect](QMessageBox* box) { inspect(*box); });
    }

    static QStringList captions(const QMessageBox& box)
    {
        QStringList list;
        for (QAbstractButton* b : box.buttons()) {
            list << b->text();
        }
        // The order of a box's buttons is not what is tested, so the captions are sorted before
        // they are compared.
        list.sort();
        return list;
    }

private slots:
    void initTestCase()
    {
        purmok::applyLook(*qApp);
        purmok::installTranslators(*qApp, purmok::Language::Japanese);
    }

    void confirmBox_data()
    {
        // Keys and answers travel through the table as int, which needs no metatype registration,
        // and are cast back where they are used.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("Return takes the default, yes")
            << int(Qt::Key_Return) << int(ConfirmAnswer::Yes);
        QTest::newRow("Esc cancels") << int(Qt::Key_Escape) << int(ConfirmAnswer::Cancel);
        QTest::newRow("N answers no") << int(Qt::Key_N) << int(ConfirmAnswer::No);
    }
    void confirmBox()
    {
        QFETCH(int, key);
        QFETCH(int, expected);
        whenShown([key](QMessageBox& box) {
            QCOMPARE(box.windowTitle(), QStringLiteral("確認"));
            QCOMPARE(box.icon(), QMessageBox::Question);
            QCOMPARE(box.textFormat(), Qt::PlainText);
            // The carriage return passed to confirm has become a line feed, and the tags stay
            // visible as typed because the format is plain text.
            QCOMPARE(box.text(), QStringLiteral("<b>a</b>.wav\nを保存しますか"));
            const QStringList expectedCaptions{QStringLiteral("いいえ(&N)"),
                                               QStringLiteral("はい(&Y)"),
                                               QStringLiteral("キャンセル")};
            QStringList sorted = expectedCaptions;
            sorted.sort();
            QCOMPARE(captions(box), sorted);
            // QCOMPARE needs both sides to have the same type, so the QPushButton pointer is cast
            // to the type button() returns.
            QCOMPARE(static_cast<QAbstractButton*>(box.defaultButton()),
                     box.button(QMessageBox::Yes));
            // N is sent without Alt and must still trigger the button with that accelerator.
            QTest::keyClick(&box, static_cast<Qt::Key>(key));
        });
        // Blocks until the key sent by the inspection closes the box.
        QCOMPARE(int(m_messages.confirm("<b>a</b>.wav\rを保存しますか")), expected);
    }

    void warningBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Return takes the default, yes") << int(Qt::Key_Return) << true;
        // This box has no cancel button, so Esc has to count as no.
        QTest::newRow("Esc answers no") << int(Qt::Key_Escape) << false;
    }
    void warningBox()
    {
        QFETCH(int, key);
        QFETCH(bool, expected);
        whenShown([key](QMessageBox& box) {
            QCOMPARE(box.windowTitle(), QStringLiteral("警告"));
            QCOMPARE(box.icon(), QMessageBox::Warning);
            QCOMPARE(box.buttons().size(), 2);
            QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
            QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
            QCOMPARE(static_cast<QAbstractButton*>(box.defaultButton()),
                     box.button(QMessageBox::Yes));
            QTest::keyClick(&box, static_cast<Qt::Key>(key));
        });
        QCOMPARE(m_messages.warn("終了しますか"), expected);
    }

    void plainAndErrorBoxes()
    {
        whenShown([](QMessageBox& box) {
            QCOMPARE(box.windowTitle(), QStringLiteral("ぷるもっく"));
            // A close button only: no minimize or maximize button under a window manager.
            const Qt::WindowFlags flags = box.windowFlags();
            QVERIFY(flags & Qt::CustomizeWindowHint);
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            // The two flags are combined before the test, so either one being set fails it.
            QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            QCOMPARE(box.icon(), QMessageBox::NoIcon);
            QCOMPARE(box.buttons().size(), 1);
            QCOMPARE(box.text(), QStringLiteral("このファイルは\nWAVEファイルではありません"));
            // This box returns no answer to compare; accepting it only lets showMessage return.
            box.accept();
        });
        m_messages.showMessage("このファイルは\rWAVEファイルではありません");

        whenShown([](QMessageBox& box) {
            QCOMPARE(box.windowTitle(), QStringLiteral("ぷるもっく"));
            QCOMPARE(box.icon(), QMessageBox::Critical);
            // Plain text keeps characters of a file path from being read as markup.
            QCOMPARE(box.textFormat(), Qt::PlainText);
            box.accept();
        });
        m_messages.showError("/x/tmp.wav\r\rファイルの書き込みに失敗しました。");
    }

    // A box with a short text is still wide enough for its whole title in a title bar: the
    // title at 15 pixels bold, beside the bar's frame, icon and close button (96 pixels).
    void aShortBoxHasRoomForItsTitle()
    {
        whenShown([](QMessageBox& box) {
            QFont font = QApplication::font();
            font.setPixelSize(15);
            font.setBold(true);
            const int title = QFontMetrics(font).horizontalAdvance(box.windowTitle());
            QVERIFY2(box.width() >= title + 96, qPrintable(QString::number(box.width())));
            box.accept();
        });
        m_messages.showMessage("x");
    }
};

QTEST_MAIN(QtMessagesTest)
#include "QtMessagesTest.moc"
