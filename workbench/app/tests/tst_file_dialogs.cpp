// The file dialogs of Open and Save As list a folder without opening any of
// its files: a file whose first read blocks (/proc/kmsg, a file of a mount
// whose server hangs) must not freeze the window.  Types and icons come from
// the names; inotify tells whether a listed file was opened.
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

#include <memory>

#include "test_support.h"
#include "workbench/app/brumora_app.h"
#include "workbench/app/brumora_doc.h"
#include "workbench/app/file_dialogs.h"

using namespace brumora;

namespace {

// Names of the files of a folder opened or read since the watch began.
class OpenedFiles {
public:
    explicit OpenedFiles(const QString& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          m_watch(m_fd < 0 ? -1
                           : ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS)) {}
    ~OpenedFiles() {
        if (m_fd >= 0) ::close(m_fd);
    }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    bool watching() const { return m_watch >= 0; }
    // The files (not the folder itself) opened or read so far.
    QStringList names() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const QString name = event->len ? QFile::decodeName(event->name) : QString();
                if (!name.isEmpty() && !m_names.contains(name)) m_names.append(name);
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return m_names;
    }

private:
    int m_fd;
    int m_watch;
    QStringList m_names;
};

// Makes in folder the icon theme name, whose one icon is iconName.
bool MakeIconTheme(const QString& folder, const QString& name, const QString& iconName) {
    const QString theme = folder + QLatin1Char('/') + name;
    if (!QDir().mkpath(theme + QStringLiteral("/16x16/mimetypes"))) return false;
    QFile index(theme + QStringLiteral("/index.theme"));
    const QByteArray text = "[Icon Theme]\nName=" + name.toUtf8() +
                            "\nDirectories=16x16/mimetypes\n\n[16x16/mimetypes]\nSize=16\nType=Fixed\n";
    if (!index.open(QIODevice::WriteOnly) || index.write(text) != text.size()) return false;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    return image.save(theme + QStringLiteral("/16x16/mimetypes/") + iconName + QStringLiteral(".png"));
}

QString CommentOf(const char* mimeType) {
    const QMimeType mime = QMimeDatabase().mimeTypeForName(QString::fromLatin1(mimeType));
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

}  // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    QTemporaryDir m_folder;
    // Files whose content tells a type that the name does not.
    const QStringList m_names{QStringLiteral("notes"), QStringLiteral("picture"), QStringLiteral("prices.json")};

private slots:
    void initTestCase() {
        test::PrepareEnvironment(m_settings);
        QVERIFY(m_folder.isValid());
        const QByteArray contents[] = {"plain text that a look at the content would call text\n",
                                       QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "{\"price\": 1}\n"};
        for (int i = 0; i < m_names.size(); ++i) {
            QFile file(m_folder.filePath(m_names[i]));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(contents[i]) == contents[i].size());
        }
    }

    void typesComeFromTheNames();
    void themeAskedOncePerType();
    void dialogsListWithoutOpening_data();
    void dialogsListWithoutOpening();
};

// The provider names types and icons without opening a file.
void TestFileDialogs::typesComeFromTheNames() {
    OpenedFiles opened(m_folder.path());
    QVERIFY(opened.watching());
    const CFileTypesByName types;
    QStringList shown;
    for (const QString& name : m_names) {
        const QFileInfo info(m_folder.filePath(name));
        shown << types.type(info);
        QVERIFY(!types.icon(info).isNull());
    }
    QCOMPARE(opened.names(), QStringList());
    QCOMPARE(shown, (QStringList{CommentOf("application/octet-stream"), CommentOf("application/octet-stream"),
                                 CommentOf("application/json")}));
    QCOMPARE(types.type(QFileInfo(m_folder.path())), QFileIconProvider().type(QFileInfo(m_folder.path())));
}

// The icon theme is asked once per type, not once per file (asked for each
// file, it froze the dialog in a folder of thousands).  The theme changes
// between two files of one type: the second gets the first one's icon, so
// the theme was not asked again; a type not met yet gets the new theme's.
void TestFileDialogs::themeAskedOncePerType() {
    QTemporaryDir icons;
    QVERIFY(icons.isValid());
    QVERIFY(MakeIconTheme(icons.path(), QStringLiteral("json-only"), QStringLiteral("application-json")));
    QVERIFY(MakeIconTheme(icons.path(), QStringLiteral("csv-only"), QStringLiteral("text-csv")));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    });
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(QStringLiteral("json-only"));

    const CFileTypesByName types;
    const QIcon first = types.icon(QFileInfo(m_folder.filePath(QStringLiteral("first.json"))));
    QCOMPARE(first.name(), QStringLiteral("application-json"));
    QIcon::setThemeName(QStringLiteral("csv-only"));
    QCOMPARE(types.icon(QFileInfo(m_folder.filePath(QStringLiteral("second.json")))).cacheKey(), first.cacheKey());
    QCOMPARE(types.icon(QFileInfo(m_folder.filePath(QStringLiteral("table.csv")))).name(), QStringLiteral("text-csv"));
}

void TestFileDialogs::dialogsListWithoutOpening_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("document");  // the document's file in the folder; empty: none yet
    for (const QString& command : {QStringLiteral("Apri"), QStringLiteral("Salva con nome")}) {
        QTest::addRow("%s, a new document", qPrintable(command)) << command << QString();
        QTest::addRow("%s, a document of the folder", qPrintable(command)) << command << m_names[0];
    }
}

// The dialog of each command, turned to the folder as a user who types its
// name does, lists every file with a type and opens none, not even the
// document's own file that Save As suggests.
void TestFileDialogs::dialogsListWithoutOpening() {
    QFETCH(QString, command);
    QFETCH(QString, document);
    CBrumoraApp app;
    QVERIFY(app.InitInstance({}));
    if (!document.isEmpty()) app.Document()->SetPathName(m_folder.filePath(document));
    OpenedFiles opened(m_folder.path());
    QVERIFY(opened.watching());
    QString caption;
    QString suggested;
    QStringList listedTypes;
    bool allListed = false;
    const bool shown = test::WhileShown<QFileDialog>(
        [&](QFileDialog& dialog) {
            caption = dialog.windowTitle();
            suggested = QFileInfo(dialog.selectedFiles().value(0)).fileName();
            dialog.setDirectory(m_folder.path());
            const auto* model = dialog.findChild<QFileSystemModel*>();
            if (model) {
                const QModelIndex folder = model->index(m_folder.path());
                // Column 2 is the type column.
                allListed = QTest::qWaitFor([&] {
                    listedTypes.clear();
                    for (int row = 0; row < model->rowCount(folder); ++row) {
                        const QString type = model->index(row, 2, folder).data().toString();
                        if (!type.isEmpty()) listedTypes << type;
                    }
                    return listedTypes.size() == m_names.size();
                });
            }
            dialog.reject();
        },
        [&] {
            if (command == QStringLiteral("Apri")) app.OnFileOpen();
            else QVERIFY(!app.OnFileSaveAs());
        });
    QVERIFY(shown);
    QCOMPARE(caption, command);
    if (command == QStringLiteral("Salva con nome"))
        QCOMPARE(suggested, document.isEmpty() ? app.Document()->GetTitle() : document);
    QVERIFY2(allListed, qPrintable(listedTypes.join(QStringLiteral(", "))));
    QCOMPARE(opened.names(), QStringList());
}

QTEST_MAIN(TestFileDialogs)
#include "tst_file_dialogs.moc"
