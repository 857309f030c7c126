// Qt's own texts speak Chinese like the rest of the console: the buttons of the program's message
// boxes, shown for real and answered as the user would, and Qt's standard buttons elsewhere.

#include "MessageBoxes.h"
#include "qtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(MessageBoxes::Kind)

class tst_qt_translations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void dialogButtons();
};

void tst_qt_translations::initTestCase() {
    QVERIFY(useQtTranslations(*QCoreApplication::instance(), Language::Chinese));
}

void tst_qt_translations::messageBoxButtons_data() {
    QTest::addColumn<MessageBoxes::Kind>("kind");
    QTest::addColumn<QStringList>("buttons");
    // Yes and No keep their keys, Y and N, as mnemonics.
    QTest::newRow("question") << MessageBoxes::Kind::Question << QStringList{"是(&Y)", "否(&N)"};
    QTest::newRow("information") << MessageBoxes::Kind::Information << QStringList{"确定"};
    QTest::newRow("critical") << MessageBoxes::Kind::Critical << QStringList{"确定"};
}

void tst_qt_translations::messageBoxButtons() {
    QFETCH(MessageBoxes::Kind, kind);
    QFETCH(QStringList, buttons);
    // The box is modal: it is read and answered from the event loop it runs.
    QStringList shown;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&shown, &answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        for (QAbstractButton* button : box->buttons())
            shown << button->text();
        box->buttons().constFirst()->click();
    });
    answer.start(10);
    const QString title = QStringLiteral("操作错误");
    const QString text = QStringLiteral("通讯口未打开");
    switch (kind) {
    case MessageBoxes::Kind::Question:
        QVERIFY(MessageBoxes::question(nullptr, title, text));
        break;
    case MessageBoxes::Kind::Information:
        MessageBoxes::information(nullptr, title, text);
        break;
    case MessageBoxes::Kind::Critical:
        MessageBoxes::critical(nullptr, title, text);
        break;
    }
    QCOMPARE(shown, buttons);
}

void tst_qt_translations::dialogButtons() {
    const QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

QTEST_MAIN(tst_qt_translations)
#include "tst_qt_translations.moc"
