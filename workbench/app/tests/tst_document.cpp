// The document: Save, New and Open bring the inputs back; a broken file is
// reported and leaves the open document as it was; a failed save keeps the
// document's name; Save never replaces what is not a regular file and keeps
// the permissions, the owner and the group of the file it replaces.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "test_support.h"
#include "workbench/app/brumora_app.h"
#include "workbench/app/brumora_doc.h"
#include "workbench/app/brumora_view.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/main_frame.h"
#include "workbench/gridkit/archive.h"

using namespace brumora;

namespace {

// Leaves a UNIX socket named path (bound, then closed: the name stays).
bool MakeSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(name.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

}  // namespace

class TestDocument : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    QTemporaryDir m_files;
    std::unique_ptr<CBrumoraApp> m_app;
    CGridWnd* input() { return m_app->View()->InputGrid(); }
    QString title() { return m_app->Frame()->windowTitle(); }
    QString file(const char* name) { return m_files.filePath(QString::fromUtf8(name)); }
    void TypeValues(const QStringList& values) {
        for (int r = 1; r <= values.size(); ++r) {
            const QModelIndex cell = input()->model()->index(r - 1, 1);
            QVERIFY(input()->model()->setData(cell, values[r - 1]));
        }
    }
    QStringList Values(int rows) {
        QStringList v;
        for (int r = 1; r <= rows; ++r) v << input()->GetValueRowCol(r, 2);
        return v;
    }
    // After a refused open: the document open before (the grid object
    // before, "2222" and "1500" typed, saved as good) is untouched, its name
    // and path too, and the refused file is not among the recent files.
    void ExpectDocumentKept(gridkit::CGXGridParam* before, const QString& good, const QString& refused) {
        QCOMPARE(m_app->Document()->m_pParam.get(), before);
        QCOMPARE(input()->GetParam(), before);
        QCOMPARE(Values(2), QStringList({"2222", "1500"}));
        QCOMPARE(title(), QStringLiteral("good - Brumora"));
        QCOMPARE(m_app->Document()->GetPathName(), QFileInfo(good).absoluteFilePath());
        QVERIFY(!m_app->RecentFiles().contains(QFileInfo(refused).absoluteFilePath()));
    }

private slots:
    void initTestCase() {
        test::PrepareEnvironment(m_settings);
        QVERIFY(m_files.isValid());
    }
    void init() {
        m_app = std::make_unique<CBrumoraApp>();
        QVERIFY(m_app->InitInstance({}));
    }
    void cleanup() { m_app.reset(); }

    void saveNewOpenBringsInputsBack();
    void brokenFileKeepsOpenDocument_data();
    void brokenFileKeepsOpenDocument();
    void deviceOrFifoIsRefused_data();
    void deviceOrFifoIsRefused();
    void failedSaveKeepsNameAndFile();
    void saveRefusesWhatIsNotAFile_data();
    void saveRefusesWhatIsNotAFile();
    void saveKeepsThePermissions_data();
    void saveKeepsThePermissions();
    void saveKeepsTheOwnerAndGroup_data();
    void saveKeepsTheOwnerAndGroup();
    void commandLineFile();
    void newRestoresFormGrids();
    void newShowsTheValueColumnAgain();
};

void TestDocument::saveNewOpenBringsInputsBack() {
    test::MessageRecorder messages;
    test::QuestionRecorder questions(Answer::No);
    QStringList typed = {"2000", "1500", "30000", "1500", "1.013", "", "1", "2"};
    TypeValues(typed);
    input()->SetValueRange(30, 2, QStringLiteral("7.5"));  // a row without caption
    const QString path = file("duct");
    QVERIFY(m_app->DoSave(path));
    QCOMPARE(title(), QStringLiteral("duct - Brumora"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(
        saved.read(18).startsWith(QByteArray("\xFF\xFF\x01\x00\x0C\x00"
                                             "CGXGridParam",
                                             18)));
    saved.close();

    // New keeps what the form shows; only the name goes.
    m_app->OnFileNew();
    QCOMPARE(title(), QStringLiteral("Senza nome - Brumora"));
    QCOMPARE(m_app->Document()->GetPathName(), QString());
    QCOMPARE(Values(8), typed);

    TypeValues({"900", "600", "1", "1", "1", "1", "1", "1"});
    input()->SetValueRange(30, 2, QString());
    QVERIFY(m_app->OpenDocumentFile(path));
    QCOMPARE(Values(8), typed);
    QCOMPARE(input()->GetValueRowCol(30, 2), QStringLiteral("7.5"));
    QCOMPARE(input()->GetValueRowCol(1, 1), QStringLiteral("Duct width (mm)"));
    QCOMPARE(input()->GetRowCount(), 30);
    QCOMPARE(input()->GetParam(), m_app->Document()->m_pParam.get());
    QCOMPARE(title(), QStringLiteral("duct - Brumora"));
    QCOMPARE(m_app->RecentFiles().first(), QFileInfo(path).absoluteFilePath());
    QVERIFY(messages.texts.isEmpty());
    // Only what was typed after New was asked about, before the open.
    QCOMPARE(questions.texts, QStringList{QStringLiteral("Salvare le modifiche apportate a Senza nome?")});

    // The grid edits the loaded object.
    TypeValues({"2100"});
    QCOMPARE(m_app->Document()->m_pParam->GetValue(1, 2), std::u16string(u"2100"));
}

void TestDocument::brokenFileKeepsOpenDocument_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "al byte 0: il file termina a metà di un valore";
    QTest::newRow("text") << QByteArray("not a document\n") << "oltre gli oggetti letti";
    QTest::newRow("unknown class") << QByteArray(
                                          "\xFF\xFF\x01\x00\x05\x00"
                                          "CNope",
                                          11)
                                   << "classe sconosciuta \"CNope\"";
    QTest::newRow("null root") << QByteArray("\0\0", 2) << "al byte 2: il documento non contiene una griglia";
    // Filled in from a saved document.
    QTest::newRow("truncated") << QByteArray() << "il file termina a metà di ";
}

void TestDocument::brokenFileKeepsOpenDocument() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    test::MessageRecorder messages;
    test::QuestionRecorder questions(Answer::No);
    TypeValues({"2000", "1500"});
    const QString good = file("good");
    QVERIFY(m_app->DoSave(good));
    if (QByteArray(QTest::currentDataTag()) == "truncated") {
        QFile f(good);
        QVERIFY(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
        bytes.chop(bytes.size() / 2);
    }
    TypeValues({"2222"});  // typed after the save
    const QString broken = file("broken");
    {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    gridkit::CGXGridParam* before = m_app->Document()->m_pParam.get();

    QVERIFY(!m_app->OpenDocumentFile(broken));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].startsWith(QStringLiteral("Impossibile aprire il documento")),
             qPrintable(messages.texts[0]));
    // The reason is given in the workbench's language too.
    QVERIFY2(messages.texts[0].contains(QStringLiteral("documento danneggiato al byte ")),
             qPrintable(messages.texts[0]));
    QVERIFY2(messages.texts[0].contains(reason), qPrintable(messages.texts[0]));
    const QString why = messages.texts[0].section(QLatin1Char('\n'), 1);
    for (const char* english : {"broken", "the file", " ends ", "unknown", " where ", "expected", "points past"})
        QVERIFY2(!why.contains(QLatin1String(english)), qPrintable(why));
    QCOMPARE(input()->GetRowCount(), 30);
    QCOMPARE(input()->GetColCount(), 2);
    ExpectDocumentKept(before, good, broken);
    if (QTest::currentTestFailed()) return;
    // The program goes on: computing and saving still work.
    QVERIFY(m_app->DoSave(good));
}

// A device, a FIFO or a socket is not a document: it is refused at once
// with the reason, never read or waited for, and the open document stays.
void TestDocument::deviceOrFifoIsRefused_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("device") << QStringLiteral("/dev/zero");
    QTest::newRow("link to a device") << QStringLiteral("zero-link");
    QTest::newRow("FIFO without a writer") << QStringLiteral("fifo");
    QTest::newRow("socket") << QStringLiteral("socket");
}

void TestDocument::deviceOrFifoIsRefused() {
    QFETCH(QString, path);
    const QString fifo = file("fifo");
    if (!QFileInfo::exists(fifo)) QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (!QFileInfo(file("zero-link")).isSymLink()) QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file("zero-link")));
    if (!QFileInfo::exists(file("socket"))) QVERIFY(MakeSocket(file("socket")));
    if (!path.startsWith(QLatin1Char('/'))) path = file(qPrintable(path));
    const QString reason =
        QStringLiteral("il percorso non indica un file ordinario (è un dispositivo, una FIFO o un socket)");

    test::MessageRecorder messages;
    test::QuestionRecorder questions(Answer::No);
    TypeValues({"2000", "1500"});
    const QString good = file("good");
    QVERIFY(m_app->DoSave(good));
    TypeValues({"2222"});  // typed after the save
    gridkit::CGXGridParam* before = m_app->Document()->m_pParam.get();

    bool opened = true;
    QElapsedTimer timer;
    timer.start();
    QVERIFY2(!test::NeededAWriter(fifo, [&] { opened = m_app->OpenDocumentFile(path); }),
             "the open waited for a writer");
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!opened);
    QCOMPARE(messages.texts.size(), 1);
    QCOMPARE(messages.texts[0],
             QStringLiteral("Impossibile aprire il documento \"%1\".\n%2").arg(QDir::toNativeSeparators(path), reason));
    ExpectDocumentKept(before, good, path);
    if (QTest::currentTestFailed()) return;

    // Named on the command line, it ends start-up after the same message.
    m_app = std::make_unique<CBrumoraApp>();
    bool started = true;
    QVERIFY2(!test::NeededAWriter(fifo, [&] { started = m_app->InitInstance({path}); }),
             "start-up waited for a writer");
    QVERIFY(!started);
    QCOMPARE(messages.texts.size(), 2);
    QVERIFY2(messages.texts[1].endsWith(QLatin1Char('\n') + reason), qPrintable(messages.texts[1]));
}

void TestDocument::failedSaveKeepsNameAndFile() {
    test::MessageRecorder messages;
    TypeValues({"2000"});
    const QString good = file("kept");
    QVERIFY(m_app->DoSave(good));
    QFile f(good);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // A path below a plain file cannot be written.
    TypeValues({"3000"});
    QVERIFY(!m_app->DoSave(good + QStringLiteral("/inside")));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].startsWith(QStringLiteral("Impossibile salvare il documento")));
    QCOMPARE(title(), QStringLiteral("kept - Brumora"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_files.path()).entryList(QStringList{QStringLiteral("kept*")}, QDir::Files),
             QStringList{QStringLiteral("kept")});
}

// A path that exists and is not a regular file is neither replaced nor
// opened, by Save As and by Save (when the document's own file has become
// such a node): refused at once with the reason that Open gives; the node,
// the document's name and its modified mark stay as they were.
void TestDocument::saveRefusesWhatIsNotAFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ownFile");  // Save of the document's own file; else Save As
    for (const char* kind : {"device", "link to a device", "FIFO", "socket", "folder"})
        for (const bool own : {false, true})
            QTest::addRow("%s, %s", kind, own ? "Salva" : "Salva con nome") << QString::fromUtf8(kind) << own;
}

void TestDocument::saveRefusesWhatIsNotAFile() {
    QFETCH(QString, kind);
    QFETCH(bool, ownFile);
    test::MessageRecorder messages;
    QTemporaryDir dir;  // a folder of its own: nothing may be left beside the node
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("node"));
    TypeValues({"2000"});
    if (ownFile) {
        QVERIFY(m_app->DoSave(path));
        QVERIFY(QFile::remove(path));
    }
    const QByteArray name = QFile::encodeName(path);
    if (kind.contains(QStringLiteral("device"))) {
        // /dev/full's numbers: writing to it fails, reading gives zeros.
        const QString device = kind == QStringLiteral("device") ? path : dir.filePath(QStringLiteral("full"));
        if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
            QSKIP("device nodes cannot be made here");
        if (device != path) QVERIFY(QFile::link(device, path));
    } else if (kind == QStringLiteral("FIFO")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == QStringLiteral("socket")) {
        QVERIFY(MakeSocket(path));
    } else {
        QVERIFY(QDir().mkdir(path));
    }
    struct stat before {};
    QCOMPARE(::lstat(name.constData(), &before), 0);
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const QString title = this->title();
    TypeValues({"3000"});
    QVERIFY(m_app->Document()->IsModified());

    bool saved = true;
    QElapsedTimer timer;
    timer.start();
    QVERIFY2(!test::NeededAReader(path, [&] { saved = ownFile ? m_app->OnFileSave() : m_app->DoSave(path); }),
             "the save waited for a reader");
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!saved);
    const QString reason =
        kind == QStringLiteral("folder")
            ? QStringLiteral("il percorso indica una cartella")
            : QStringLiteral("il percorso non indica un file ordinario (è un dispositivo, una FIFO o un socket)");
    QCOMPARE(messages.texts, QStringList{QStringLiteral("Impossibile salvare il documento \"%1\".\n%2")
                                             .arg(QDir::toNativeSeparators(path), reason)});
    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), entries);
    QCOMPARE(this->title(), title);
    QVERIFY(m_app->Document()->IsModified());
}

// Save replaces the document's file with one of exactly its permissions: a
// document made read-only stays read-only, also when root (who may write
// it) saves over it.
void TestDocument::saveKeepsThePermissions_data() {
    QTest::addColumn<uint>("mode");
    QTest::addRow("read-only") << 0444u;
    QTest::addRow("read-only, for owner and group alone") << 0440u;
    QTest::addRow("owner writes, group reads") << 0640u;
    QTest::addRow("others read, group not") << 0604u;
}

void TestDocument::saveKeepsThePermissions() {
    QFETCH(uint, mode);
    if (!(mode & S_IWUSR) && ::geteuid() != 0) QSKIP("only root may save over a document its owner cannot write");
    test::MessageRecorder messages;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kept"));
    const QByteArray name = QFile::encodeName(path);
    TypeValues({"2000"});
    QVERIFY(m_app->DoSave(path));
    QCOMPARE(::chmod(name.constData(), mode), 0);

    TypeValues({"3000"});
    QVERIFY(m_app->OnFileSave());
    struct stat after {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QCOMPARE(QString::number(after.st_mode & 07777, 8), QString::number(mode, 8));
    QVERIFY(m_app->OpenDocumentFile(path));  // the file was replaced
    QCOMPARE(Values(1), QStringList{QStringLiteral("3000")});
    QVERIFY(messages.texts.isEmpty());
}

// Save replaces the document's file with one of its owner and group: root
// saving a colleague's document leaves it the colleague's, and a document
// shared with a group stays readable to the group.
void TestDocument::saveKeepsTheOwnerAndGroup_data() {
    QTest::addColumn<uint>("uid");
    QTest::addColumn<uint>("gid");
    QTest::addColumn<uint>("mode");
    QTest::addRow("another user's") << 65534u << 65534u << 0644u;
    QTest::addRow("shared with a group") << 0u << 65534u << 0640u;
}

void TestDocument::saveKeepsTheOwnerAndGroup() {
    QFETCH(uint, uid);
    QFETCH(uint, gid);
    QFETCH(uint, mode);
    if (::geteuid() != 0) QSKIP("only root may give a document to another user");
    test::MessageRecorder messages;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shared"));
    const QByteArray name = QFile::encodeName(path);
    TypeValues({"2000"});
    QVERIFY(m_app->DoSave(path));
    QCOMPARE(::chown(name.constData(), uid_t(uid), gid_t(gid)), 0);
    QCOMPARE(::chmod(name.constData(), mode), 0);

    TypeValues({"3000"});
    QVERIFY(m_app->OnFileSave());
    struct stat after {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QCOMPARE(uint(after.st_uid), uid);
    QCOMPARE(uint(after.st_gid), gid);
    QCOMPARE(QString::number(after.st_mode & 07777, 8), QString::number(mode, 8));
    QVERIFY(m_app->OpenDocumentFile(path));  // the file was replaced
    QCOMPARE(Values(1), QStringList{QStringLiteral("3000")});
    QVERIFY(messages.texts.isEmpty());
}

void TestDocument::commandLineFile() {
    test::MessageRecorder messages;
    TypeValues({"1800", "1200"});
    const QString path = file("start");
    QVERIFY(m_app->DoSave(path));
    m_app = std::make_unique<CBrumoraApp>();
    QVERIFY(m_app->InitInstance({path}));
    QCOMPARE(Values(2), QStringList({"1800", "1200"}));
    QCOMPARE(input()->GetValueRowCol(2, 1), QStringLiteral("Duct height (mm)"));
    QCOMPARE(title(), QStringLiteral("start - Brumora"));

    // A file that cannot be opened ends start-up after the message.
    m_app = std::make_unique<CBrumoraApp>();
    QVERIFY(!m_app->InitInstance({file("missing")}));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].endsWith(QStringLiteral("\nil file non esiste")), qPrintable(messages.texts[0]));
}

void TestDocument::newRestoresFormGrids() {
    test::MessageRecorder messages;
    test::QuestionRecorder questions(Answer::No);
    // A sound document of another shape: 3 rows by 1 column, a caption of
    // its own.  It opens as it is.
    gridkit::CGXGridParam other;
    other.InitGridObjects();
    other.SetRowCount(3);
    other.SetColCount(1);
    other.SetValue(1, 1, u"Altro", gridkit::ValueKind::Text);
    const QString path = file("narrow");
    std::string error;
    QVERIFY2(gridkit::SaveDocumentFile(QFile::encodeName(path).toStdString(), &other, error), error.c_str());
    QVERIFY(m_app->OpenDocumentFile(path));
    QCOMPARE(input()->GetRowCount(), 3);
    QCOMPARE(input()->GetColCount(), 1);
    QCOMPARE(input()->GetValueRowCol(1, 1), QStringLiteral("Altro"));

    // New brings back the form: 30 rows, 2 columns, the captions; what is
    // typed into the value column then stays from one New to the next.
    m_app->OnFileNew();
    QCOMPARE(input()->GetRowCount(), 30);
    QCOMPARE(input()->GetColCount(), 2);
    QCOMPARE(input()->model()->rowCount(), 30);
    QCOMPARE(input()->model()->columnCount(), 2);
    QCOMPARE(input()->GetColWidth(0), 20);
    QCOMPARE(input()->GetValueRowCol(1, 1), QStringLiteral("Duct width (mm)"));
    QCOMPARE(input()->GetValueRowCol(21, 1), QStringLiteral("Inverse osmosis system (0: No - 1: Yes)"));
    QCOMPARE(input()->GetValueRowCol(22, 1), QString());
    QCOMPARE(input()->GetParam(), m_app->Document()->m_pParam.get());
    TypeValues({"2000", "1500", "20000"});
    input()->SetValueRange(30, 2, QStringLiteral("7.5"));
    QCOMPARE(m_app->View()->ReadInputs()[0], 2000.0);
    QCOMPARE(m_app->View()->ReadInputs()[29], 7.5);

    // A second New keeps the values.
    m_app->OnFileNew();
    QCOMPARE(Values(3), QStringList({"2000", "1500", "20000"}));
    QCOMPARE(input()->GetValueRowCol(30, 2), QStringLiteral("7.5"));
    QVERIFY(messages.texts.isEmpty());
}

// A document of the form's shape whose value column is hidden (width 0)
// opens as it is; New gives the value column back its width, so that the
// values can be seen and typed again.
void TestDocument::newShowsTheValueColumnAgain() {
    test::MessageRecorder messages;
    const int width = input()->GetColWidth(2);
    QVERIFY(width > 0);
    gridkit::CGXGridParam hidden;
    hidden.InitGridObjects();
    hidden.SetRowCount(30);
    hidden.SetColCount(2);
    hidden.SetColWidthPixels(2, 0);
    const QString path = file("hidden");
    std::string error;
    QVERIFY2(gridkit::SaveDocumentFile(QFile::encodeName(path).toStdString(), &hidden, error), error.c_str());
    QVERIFY(m_app->OpenDocumentFile(path));
    QCOMPARE(input()->GetColWidth(2), 0);

    m_app->OnFileNew();
    QCOMPARE(input()->GetColWidth(2), width);
    QCOMPARE(input()->columnWidth(1), width);
    QVERIFY(messages.texts.isEmpty());
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
