// Answering the modal dialogs and boxes a window test opens, from inside the event loop they
// run, so that a test that goes wrong fails in seconds instead of waiting for its time limit.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace purmok::test {

/// Runs `answer` on the next modal widget of type D once it is shown, from the event loop it
/// runs. The test fails when none is shown within `seconds`, and when the one answered is still
/// open `seconds` after the answer (a check that failed returned early, or the answer did not
/// close it): it is then closed, so the test goes on to its end.
template <typename D = QWidget> void whenModalShown(std::function<void(D*)> answer, int seconds = 5)
{
    auto* poll = new QTimer(qApp);
    auto deadline = std::make_shared<QDeadlineTimer>(seconds * 1000);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, answer, seconds] {
        D* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (deadline->hasExpired()) {
                poll->deleteLater();
                QTest::qFail("no modal dialog was shown", __FILE__, __LINE__);
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        QPointer<QWidget> answered(dialog);
        answer(dialog);
        QTimer::singleShot(seconds * 1000, qApp, [answered] {
            if (answered && answered->isVisible()) {
                if (auto* box = qobject_cast<QDialog*>(answered.data())) {
                    box->done(-1);
                } else {
                    answered->close();
                }
                QTest::qFail("the dialog stayed open", __FILE__, __LINE__);
            }
        });
    });
    poll->start();
}

} // namespace purmok::test
