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

/// Whether whenModalShown's dialog must come.
enum class ModalKind { MustShow, MayShow };

/// Runs `answer` on the next modal widget of type D once it is shown, from the event loop it
/// runs. The test fails when none is shown within `seconds` (unless `kind` is MayShow), and when
/// the one answered is still open `seconds` after the answer (a check that failed returned
/// early, or the answer did not close it): it is then closed, so the test goes on to its end.
template <typename D = QWidget>
void whenModalShown(std::function<void(D*)> answer, int seconds = 5,
                    ModalKind kind = ModalKind::MustShow)
{
    auto* poll = new QTimer(qApp);
    auto deadline = std::make_shared<QDeadlineTimer>(seconds * 1000);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, answer, seconds, kind] {
        D* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (deadline->hasExpired()) {
                poll->stop();
                poll->deleteLater();
                if (kind == ModalKind::MustShow) {
                    QTest::qFail("no modal dialog was shown", __FILE__, __LINE__);
                }
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        // Closed at any time after the answer counts, even if it is shown again later.
        auto closed = std::make_shared<bool>(false);
        if (auto* box = qobject_cast<QDialog*>(dialog)) {
            QObject::connect(
                box, &QDialog::finished, box, [closed] { *closed = true; },
                Qt::SingleShotConnection);
        }
        QPointer<QWidget> answered(dialog);
        answer(dialog);
        QTimer::singleShot(seconds * 1000, qApp, [answered, closed] {
            if (answered && answered->isVisible() && !*closed) {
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
