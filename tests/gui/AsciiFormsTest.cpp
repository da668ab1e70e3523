// Numbers typed through a Japanese input method, which commits full-width digits and signs: the
// period dialog's fields and every number box of the window read them as their ASCII forms.
#include "ui/AsciiForms.h"
#include "ModalDialogs.h"
#include "WindowFixture.h"
#include "ui/PeriodDialog.h"
#include "ui/PointCountBox.h"

using namespace purmok;
using namespace purmok::test;

namespace {

/// What an input method commits to the focused `widget`: `text`, as one event.
void commit(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

template <typename T> T* in(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found) {
        qFatal("no control named %s", name);
    }
    return found;
}

} // namespace

class AsciiFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void fullWidthFormsBecomeAscii()
    {
        QCOMPARE(asciiForms(u8("１２０ｍｓ　１／８＠１２０ｂｐｍ－．")),
                 QStringLiteral("120ms 1/8@120bpm-."));
        // Nothing else changes: kana, the half-width katakana, "～"'s neighbours beyond the block.
        QCOMPARE(asciiForms(u8("テスト ﾃｽﾄ ｟ 0")), u8("テスト ﾃｽﾄ ｟ 0"));
    }

    void periodDialogReadsFullWidthText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("period");
        QTest::newRow("milliseconds") << "PeriodValue" << u8("１２０ms") << "120ms" << 0.12f;
        QTest::newRow("a note at a tempo")
            << "PeriodValue" << u8("１／８＠１２０bpm") << "1/8@120bpm" << 0.25f;
        QTest::newRow("the tempo") << "PeriodBpm" << u8("６０") << "60" << 0.5f;
    }

    void periodDialogReadsFullWidthText()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(float, period);
        Window w;
        w.showActive();
        bool answered = false;
        whenModalShown<PeriodDialog>([&](PeriodDialog* dialog) {
            auto* edit = in<QLineEdit>(dialog, field.toLatin1().constData());
            edit->clear();
            commit(edit, typed);
            QCOMPARE(edit->text(), shown);
            in<QPushButton>(dialog, "PeriodOk")->click();
            answered = true;
        });
        w.action("EnterPeriod1")->trigger();
        QVERIFY(answered);
        QCOMPARE(w.doc.Period(), period);
    }

    void cyclesAndPointCountReadFullWidthDigits()
    {
        Window w;
        w.showActive();
        auto* box = w.child<PointCountBox>("SpinEdit1");
        box->setTypedText(QString());
        commit(box, u8("３０"));
        QCOMPARE(QString::fromStdString(box->typedText()), QStringLiteral("30"));
        w.child<QPushButton>("Button4")->setFocus(); // the box is left: its number is taken
        QCOMPARE(w.doc.Curve().PointCount, 30);

        bool answered = false;
        whenModalShown<PeriodDialog>([&](PeriodDialog* dialog) {
            auto* cycles = in<QSpinBox>(dialog, "PeriodCycles");
            cycles->selectAll();
            commit(cycles, u8("１２"));
            QCOMPARE(cycles->value(), 12);
            QVERIFY(in<QRadioButton>(dialog, "PeriodByCycles")->isChecked());
            dialog->reject();
            answered = true;
        });
        w.action("EnterPeriod1")->trigger();
        QVERIFY(answered);
    }
};

PURMOK_GUI_TEST_MAIN(AsciiFormsTest)
#include "AsciiFormsTest.moc"
