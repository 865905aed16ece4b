// Cost of listing a folder in the file dialogs of Open and Save As, with the
// name-only provider of the workbench and with Qt's own, which reads files:
//   BM_ProviderOverFolder  icon and type of every file of a folder, from a
//                          new provider as each dialog has (CPU time)
//   BM_DialogListsFolder   Qt's dialog with the provider as the workbench
//                          sets it, from its opening on the folder until its
//                          model lists every file with a type (wall time and
//                          the CPU time of the whole process, the model's
//                          gathering thread included)
// The dialog is Qt's even where the platform has one of its own, and it is
// shown on the offscreen platform unless QT_QPA_PLATFORM names another.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIcon>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <iterator>
#include <map>
#include <memory>

#include "workbench/app/file_dialogs.h"

namespace {

// A folder of count small files whose names carry a handful of types; one
// name in eight has no extension.  Made once per count, removed at exit.
QString Folder(int count) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir>& folder = folders[count];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        const char* const extensions[] = {".csv", ".json", ".txt", ".pdf", ".png", ".dat", ".hum", ""};
        for (int i = 0; i < count; ++i) {
            QFile file(folder->filePath(QStringLiteral("file%1%2")
                                            .arg(i, 5, 10, QLatin1Char('0'))
                                            .arg(QLatin1String(extensions[i % std::size(extensions)]))));
            if (!file.open(QIODevice::WriteOnly) || file.write("1;2\n") != 4) return QString();
        }
    }
    return folder->path();
}

// A folder with no file in it, made once.
QString EmptyFolder() {
    static const QTemporaryDir folder;
    return folder.path();
}

// The files of the folder as the model's gathering thread hands them to the
// provider: already examined (stat), never read.
template <class Provider>
void BM_ProviderOverFolder(benchmark::State& state) {
    const QString folder = Folder(static_cast<int>(state.range(0)));
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    if (files.size() != state.range(0)) {
        state.SkipWithError("the folder could not be made");
        return;
    }
    for (auto _ : state) {
        const Provider provider;
        for (const QFileInfo& info : files) {
            QIcon icon = provider.icon(info);
            QString type = provider.type(info);
            benchmark::DoNotOptimize(icon);
            benchmark::DoNotOptimize(type);
        }
    }
    state.SetItemsProcessed(state.iterations() * files.size());
}

// True once the model has count rows under folder, each with a type.
bool Listed(const QFileSystemModel& model, const QModelIndex& folder, int count) {
    if (model.rowCount(folder) != count) return false;
    for (int row = 0; row < count; ++row) {
        // Column 2 is the type column.
        if (model.index(row, 2, folder).data().toString().isEmpty()) return false;
    }
    return true;
}

// range(1): 1 for the name-only provider, 0 for Qt's own.
void BM_DialogListsFolder(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool byName = state.range(1) != 0;
    state.SetLabel(byName ? "by name" : "Qt's own provider");
    const QString folder = Folder(count);
    if (folder.isEmpty()) {
        state.SkipWithError("the folder could not be made");
        return;
    }
    for (auto _ : state) {
        // As AskFileName: the provider outlives the dialog.
        brumora::CFileTypesByName types;
        QFileDialog dialog(nullptr, QStringLiteral("Apri"), folder);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (byName) dialog.setIconProvider(&types);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.show();
        const auto* model = dialog.findChild<QFileSystemModel*>();
        if (!model) {
            state.SkipWithError("the dialog has no file system model");
            return;
        }
        const QModelIndex root = model->index(folder);
        QEventLoop loop;
        const auto check = [&] {
            if (Listed(*model, root, count)) loop.quit();
        };
        // The rows come in batches; a type that came later shows as a change.
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &loop, check);
        QObject::connect(model, &QAbstractItemModel::dataChanged, &loop, check);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &loop, check);
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, check);
        QTimer::singleShot(600000, &loop, [&] { loop.exit(1); });
        if (!Listed(*model, root, count) && loop.exec() != 0) {
            state.SkipWithError("the dialog did not list the folder within ten minutes");
            return;
        }
        // A new dialog lists the folder the last one showed before its own:
        // the next one starts from an empty folder.
        dialog.setDirectory(EmptyFolder());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_ProviderOverFolder, QFileIconProvider)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ProviderOverFolder, brumora::CFileTypesByName)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogListsFolder)
    ->ArgsProduct({{2000, 20000}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const bool offscreen = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (offscreen) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The dialogs keep their history and last folder in Qt's settings: the
    // benchmark's own, not the user's.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QApplication app(argc, argv);
    // The offscreen platform has no icon theme, where a desktop has one, and
    // the dialogs' cost lies in looking icons up in it.  Offscreen, the icons
    // are looked up as on a desktop session: in the theme BRUMORA_ICON_THEME
    // names (GNOME's Adwaita when unset), wherever the session's data
    // folders hold themes, and in a hicolor folder without an icon cache, as
    // a user's ~/.local/share/icons/hicolor or flatpak's exported icons
    // commonly are: there Qt looks for a missing name in every size folder.
    QTemporaryDir userIcons;
    if (offscreen) {
        QStringList folders{userIcons.path()};
        QDir(userIcons.path()).mkdir(QStringLiteral("hicolor"));
        folders << QDir::homePath() + QStringLiteral("/.icons")
                << QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                             QStandardPaths::LocateDirectory);
        QIcon::setThemeSearchPaths(folders);
        QIcon::setFallbackSearchPaths({QStringLiteral("/usr/share/pixmaps")});
        QIcon::setThemeName(qEnvironmentVariable("BRUMORA_ICON_THEME", QStringLiteral("Adwaita")));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
