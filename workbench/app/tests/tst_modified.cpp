// The document's modified mark: typing into the input grid marks the
// document modified; New, Open, Esci and the window's close box then ask
// whether to save it (Sì saves, No goes on without saving, Annulla stays)
// and ask nothing about a document that is not modified.  Saving and
// opening clear the mark; computing leaves it as it is.
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>

#include "test_support.h"
#include "workbench/app/brumora_app.h"
#include "workbench/app/brumora_doc.h"
#include "workbench/app/brumora_view.h"
#include "workbench/app/commands.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/main_frame.h"
#include "workbench/gridkit/archive.h"

using namespace brumora;

namespace {

// The value column of row in the document file at path.
QString SavedValue(const QString& path, int row) {
    std::string error;
    const std::unique_ptr<gridkit::CGXGridParam> param =
        gridkit::LoadDocumentFile(QFile::encodeName(path).toStdString(), error);
    if (!param) return QStringLiteral("(not readable: %1)").arg(QString::fromStdString(error));
    return QString::fromStdU16String(param->GetValue(uint32_t(row), 2));
}

const QString kNew = QStringLiteral("Nuovo");
const QString kOpen = QStringLiteral("Apri");
const QString kExit = QStringLiteral("Esci");
const QString kCloseBox = QStringLiteral("close box");

}  // namespace

class TestModified : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    QTemporaryDir m_files;
    std::unique_ptr<CBrumoraApp> m_app;
    QString m_base;   // the open document's file: row 1 holds "2000"
    QString m_other;  // another document: row 1 holds "900"
    CGridWnd* input() { return m_app->View()->InputGrid(); }
    CBrumoraDoc* doc() { return m_app->Document(); }
    CMainFrame* frame() { return m_app->Frame(); }
    QString file(const char* name) { return m_files.filePath(QString::fromUtf8(name)); }
    // Types value into row's value cell as the user does.
    void Type(int row, const QString& value) {
        QVERIFY(input()->model()->setData(input()->model()->index(row - 1, 1), value));
    }
    // Runs the command; true when it went on: New gave a document without
    // a file, Open opened the other document, the window closed.
    bool Run(const QString& command) {
        if (command == kNew) {
            frame()->Action(ID_FILE_NEW)->trigger();
            return doc()->GetPathName().isEmpty();
        }
        if (command == kOpen) {
            m_app->OpenDocumentFile(m_other);
            return doc()->GetPathName() == QFileInfo(m_other).absoluteFilePath();
        }
        if (command == kExit) frame()->Action(ID_APP_EXIT)->trigger();
        else frame()->windowHandle()->close();  // as the window system's close box does
        return !frame()->isVisible();
    }
    // The command did not go on: the document, its file and what it shows
    // are as they were, and it is still modified.
    void ExpectStayed(const QString& typed) {
        QVERIFY(frame()->isVisible());
        QCOMPARE(doc()->GetPathName(), QFileInfo(m_base).absoluteFilePath());
        QCOMPARE(frame()->windowTitle(), QStringLiteral("base - Brumora"));
        QCOMPARE(input()->GetValueRowCol(1, 2), typed);
        QVERIFY(doc()->IsModified());
        QCOMPARE(SavedValue(m_base, 1), QStringLiteral("2000"));
    }

private slots:
    void initTestCase() {
        test::PrepareEnvironment(m_settings);
        QVERIFY(m_files.isValid());
        m_base = file("base");
        m_other = file("other");
        gridkit::CGXGridParam other;
        other.InitGridObjects();
        other.SetRowCount(30);
        other.SetColCount(2);
        other.SetValue(1, 2, u"900", gridkit::ValueKind::Text);
        std::string error;
        QVERIFY2(gridkit::SaveDocumentFile(QFile::encodeName(m_other).toStdString(), &other, error), error.c_str());
    }
    // A shown window with the document "base" just saved.
    void init() {
        m_app = std::make_unique<CBrumoraApp>();
        QVERIFY(m_app->InitInstance({}));
        m_app->ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(frame()));
        QVERIFY(!doc()->IsModified());
        Type(1, QStringLiteral("2000"));
        QVERIFY(doc()->IsModified());
        QVERIFY(m_app->DoSave(m_base));
        QVERIFY(!doc()->IsModified());
    }
    void cleanup() { m_app.reset(); }

    void asksOnlyAfterAnEdit_data();
    void asksOnlyAfterAnEdit();
    void answers_data();
    void answers();
    void yesWithoutAFileAsksForAName_data();
    void yesWithoutAFileAsksForAName();
    void valueBeingTypedCounts();
    void saveAndOpenClearTheMark();
    void computeKeepsTheMark_data();
    void computeKeepsTheMark();
    void questionBox_data();
    void questionBox();
};

void TestModified::asksOnlyAfterAnEdit_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typed");  // empty: nothing typed
    QTest::addColumn<bool>("asked");
    for (const QString& command : {kNew, kOpen, kExit, kCloseBox}) {
        QTest::addRow("%s, nothing typed", qPrintable(command)) << command << QString() << false;
        QTest::addRow("%s, a value typed", qPrintable(command)) << command << QStringLiteral("2100") << true;
        QTest::addRow("%s, the same value typed again", qPrintable(command))
            << command << QStringLiteral("2000") << false;
    }
}

// Asked, Annulla keeps everything as it was; not asked, the command goes on.
void TestModified::asksOnlyAfterAnEdit() {
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(bool, asked);
    test::QuestionRecorder questions(Answer::Cancel);
    if (!typed.isEmpty()) Type(1, typed);
    QCOMPARE(doc()->IsModified(), asked);
    const bool wentOn = Run(command);
    if (!asked) {
        QCOMPARE(questions.texts, QStringList());
        QVERIFY(wentOn);
        return;
    }
    QCOMPARE(questions.texts, QStringList{QStringLiteral("Salvare le modifiche apportate a base?")});
    QVERIFY(!wentOn);
    ExpectStayed(typed);
}

void TestModified::answers_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    for (const QString& command : {kNew, kOpen, kExit, kCloseBox}) {
        QTest::addRow("%s, Sì", qPrintable(command)) << command << int(Answer::Yes);
        QTest::addRow("%s, No", qPrintable(command)) << command << int(Answer::No);
        QTest::addRow("%s, Annulla", qPrintable(command)) << command << int(Answer::Cancel);
    }
}

// Sì saves the document into its file and the command goes on; No goes on
// without saving; Annulla stays.
void TestModified::answers() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    test::MessageRecorder messages;
    test::QuestionRecorder questions{Answer(answer)};
    Type(1, QStringLiteral("2100"));
    const bool wentOn = Run(command);
    QCOMPARE(questions.texts.size(), 1);
    QVERIFY(messages.texts.isEmpty());
    if (Answer(answer) == Answer::Cancel) {
        QVERIFY(!wentOn);
        ExpectStayed(QStringLiteral("2100"));
        return;
    }
    QVERIFY(wentOn);
    QCOMPARE(SavedValue(m_base, 1), Answer(answer) == Answer::Yes ? QStringLiteral("2100") : QStringLiteral("2000"));
    // The document that New or Open gave is not modified.
    if (command == kNew || command == kOpen) QVERIFY(!doc()->IsModified());
    if (command == kOpen) QCOMPARE(input()->GetValueRowCol(1, 2), QStringLiteral("900"));
}

void TestModified::yesWithoutAFileAsksForAName_data() {
    QTest::addColumn<bool>("named");
    QTest::newRow("a name given") << true;
    QTest::newRow("the file dialog cancelled") << false;
}

// Sì on a document that has no file yet saves it as Save As does; when the
// file dialog is cancelled, nothing is saved and the window stays.
void TestModified::yesWithoutAFileAsksForAName() {
    QFETCH(bool, named);
    test::QuestionRecorder questions(Answer::Yes);
    m_app->OnFileNew();
    QVERIFY(questions.texts.isEmpty());
    Type(1, QStringLiteral("2500"));
    const QString path = file(named ? "named" : "never");
    const bool dialog = test::WhileShown<QFileDialog>(
        [&](QFileDialog& d) {
            if (!named) return d.reject();
            d.selectFile(path);
            static_cast<QDialog&>(d).accept();  // as the dialog's button does
        },
        [&] { Run(kExit); });
    QVERIFY(dialog);
    QCOMPARE(questions.texts, QStringList{QStringLiteral("Salvare le modifiche apportate a Senza nome?")});
    QCOMPARE(frame()->isVisible(), !named);
    QCOMPARE(doc()->IsModified(), !named);
    if (named) QCOMPARE(SavedValue(path, 1), QStringLiteral("2500"));
    else QVERIFY(!QFileInfo::exists(path));
}

// The walk that lost a value: 7 typed into row 22 and still in the cell's
// editor when Esci is chosen.  The program asks, and Sì saves the 7.
void TestModified::valueBeingTypedCounts() {
    test::QuestionRecorder questions(Answer::Yes);
    const QModelIndex cell = input()->model()->index(21, 1);
    input()->setCurrentIndex(cell);
    input()->edit(cell);
    QPointer<QLineEdit> editor = input()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("7"));
    QVERIFY(Run(kExit));
    QCOMPARE(questions.texts.size(), 1);
    QCOMPARE(SavedValue(m_base, 22), QStringLiteral("7"));
}

void TestModified::saveAndOpenClearTheMark() {
    test::MessageRecorder messages;
    test::QuestionRecorder questions(Answer::No);
    // Saving clears it.
    Type(2, QStringLiteral("1500"));
    QVERIFY(doc()->IsModified());
    m_app->OnFileSave();
    QVERIFY(!doc()->IsModified());
    QCOMPARE(SavedValue(m_base, 2), QStringLiteral("1500"));
    // Opening clears it.
    Type(2, QStringLiteral("1600"));
    QVERIFY(m_app->OpenDocumentFile(m_other));
    QVERIFY(!doc()->IsModified());
    // What the program writes into the grid is no edit: New writes the
    // captions back.
    m_app->OnFileNew();
    QVERIFY(!doc()->IsModified());
    QCOMPARE(input()->GetValueRowCol(1, 1), QStringLiteral("Duct width (mm)"));
    QCOMPARE(questions.texts, QStringList{QStringLiteral("Salvare le modifiche apportate a base?")});
    // A save or an open that fails leaves the mark.
    Type(2, QStringLiteral("1700"));
    QVERIFY(!m_app->DoSave(m_base + QStringLiteral("/inside")));
    QVERIFY(doc()->IsModified());
    QVERIFY(!m_app->OpenDocumentFile(file("missing")));
    QVERIFY(doc()->IsModified());
    QCOMPARE(messages.texts.size(), 2);
}

void TestModified::computeKeepsTheMark_data() {
    QTest::addColumn<bool>("modified");
    QTest::newRow("modified") << true;
    QTest::newRow("not modified") << false;
}

void TestModified::computeKeepsTheMark() {
    QFETCH(bool, modified);
    test::MessageRecorder messages;
    for (int r = 1; r <= 21; ++r) Type(r, QString::fromUtf8(test::kSampleRequest[r - 1]));
    QVERIFY(m_app->DoSave(m_base));
    if (modified) Type(1, QStringLiteral("2000.0"));  // the same duct
    QCOMPARE(doc()->IsModified(), modified);
    frame()->Action(ID_CALCOLA)->trigger();
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('|'))));
    QCOMPARE(m_app->View()->ResultGrid()->GetValueRowCol(26, 2), QStringLiteral("0"));
    QCOMPARE(doc()->IsModified(), modified);
}

void TestModified::questionBox_data() {
    QTest::addColumn<QString>("press");  // a button's text, or "Esc"
    QTest::addColumn<bool>("wentOn");
    QTest::addColumn<QString>("saved");
    QTest::newRow("Sì") << QStringLiteral("&Sì") << true << QStringLiteral("2100");
    QTest::newRow("No") << QStringLiteral("&No") << true << QStringLiteral("2000");
    QTest::newRow("Annulla") << QStringLiteral("Annulla") << false << QStringLiteral("2000");
    QTest::newRow("Esc") << QStringLiteral("Esc") << false << QStringLiteral("2000");
}

// The question as it shows: the program's name as caption, the document's
// name in the text, the buttons Sì (the default), No and Annulla.
void TestModified::questionBox() {
    QFETCH(QString, press);
    QFETCH(bool, wentOn);
    QFETCH(QString, saved);
    Type(1, QStringLiteral("2100"));
    // The box itself, not a recorder, answers here.
    struct RealBox {
        QuestionHook previous = SetQuestionHook(nullptr);
        ~RealBox() { SetQuestionHook(std::move(previous)); }
    } realBox;
    QString caption, text, defaultButton;
    QStringList buttons;
    bool ran = false;
    const bool shown = test::WhileShown<QMessageBox>(
        [&](QMessageBox& box) {
            caption = box.windowTitle();
            text = box.text();
            for (QAbstractButton* b : box.buttons()) buttons << b->text();
            buttons.sort();
            if (box.defaultButton()) defaultButton = box.defaultButton()->text();
            if (press == QStringLiteral("Esc")) return QTest::keyClick(&box, Qt::Key_Escape);
            for (QAbstractButton* b : box.buttons())
                if (b->text() == press) return b->click();
        },
        [&] { ran = Run(kNew); });
    QVERIFY(shown);
    QCOMPARE(caption, QStringLiteral("Brumora"));
    QCOMPARE(text, QStringLiteral("Salvare le modifiche apportate a base?"));
    QCOMPARE(buttons, QStringList({"&No", "&Sì", "Annulla"}));
    QCOMPARE(defaultButton, QStringLiteral("&Sì"));
    QCOMPARE(ran, wentOn);
    QCOMPARE(SavedValue(m_base, 1), saved);
    QCOMPARE(doc()->IsModified(), !wentOn);
}

QTEST_MAIN(TestModified)
#include "tst_modified.moc"
