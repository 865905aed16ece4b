/*
 * Keeps the workbench's command tables as constant arrays and hands them out as spans, so callers
 * read them without copying. A command's text is looked up by number and split at its first
 * newline into the status-bar prompt and the tool tip. Recent-file numbers share one prompt and
 * are matched before the table. The menu is a table of menus, each pointing at its own entry
 * array. The accelerator table is the one piece built at run time, on the first call.
 */
#include "workbench/app/commands.h"

#include <array>
#include <vector>

namespace brumora {
namespace {

// Pairs a command number with its prompt text in UTF-8. A text without "\n", such as ID_CALCOLA's,
// has a status prompt but no tool tip.
struct CommandText {
    int id;
    const char* text;
};

// Status-bar prompts; the part after "\n" is the tool tip.
constexpr CommandText kCommandTexts[] = {
    {ID_FILE_NEW, "Crea un nuovo documento\nNuovo"},
    {ID_FILE_OPEN, "Apre un documento esistente\nApri"},
    {ID_FILE_SAVE, "Salva il documento attivo\nSalva"},
    {ID_FILE_SAVE_AS, "Salva il documento attivo con un nuovo nome\nSalva con nome"},
    {ID_FILE_PRINT_SETUP, "Modifica le impostazioni relative alla stampante e alla stampa\nImposta stampante"},
    {ID_FILE_PRINT, "Stampa il documento attivo\nStampa"},
    {ID_FILE_PRINT_DIRECT, "Stampa il documento attivo con le impostazioni correnti\nStampa immediata"},
    {ID_FILE_PRINT_PREVIEW, "Visualizza le pagine per intero\nAnteprima di stampa"},
    {ID_EDIT_UNDO, "Annulla l'ultima azione\nAnnulla"},
    {ID_EDIT_CUT, "Taglia la selezione e la pone negli Appunti\nTaglia"},
    {ID_EDIT_COPY, "Copia la selezione e la pone negli Appunti\nCopia"},
    {ID_EDIT_PASTE, "Inserisce il contenuto degli Appunti\nIncolla"},
    {ID_APP_ABOUT, "Visualizza le informazioni sul programma, il numero di versione e il copyright\nInformazioni su"},
    {ID_APP_EXIT, "Esce dall'applicazione e chiede di salvare i documenti\nEsci"},
    {ID_NEXT_PANE, "Passa al riquadro successivo della finestra\nRiquadro successivo"},
    {ID_PREV_PANE, "Torna al riquadro precedente della finestra\nRiquadro precedente"},
    {ID_VIEW_TOOLBAR, "Mostra o nasconde la barra degli strumenti\nMostra/nascondi barra degli strumenti"},
    {ID_VIEW_STATUS_BAR, "Mostra o nasconde la barra di stato\nMostra/nascondi barra di stato"},
    {ID_CALCOLA, "Calcola sistema BRUMORA"},
};

// The text after '&' gives the mnemonic, and the text after the tab is only shown, not bound as a
// key. Entries with nullptr and ID_NONE are separators.
constexpr MenuEntry kFileMenu[] = {
    {"&Nuovo\tCtrl+N", ID_FILE_NEW},
    {"&Apri...\tCtrl+A", ID_FILE_OPEN},
    {"&Salva\tCtrl+S", ID_FILE_SAVE},
    {"Sa&lva con nome...", ID_FILE_SAVE_AS},
    {nullptr, ID_NONE},
    {"Stam&pa...\tCtrl+P", ID_FILE_PRINT},
    {"Antepri&ma di stampa", ID_FILE_PRINT_PREVIEW},
    {"Imposta s&tampante...", ID_FILE_PRINT_SETUP},
    {nullptr, ID_NONE},
    {"Ultimo file usato", ID_FILE_MRU_FILE1},
    {nullptr, ID_NONE},
    {"&Esci", ID_APP_EXIT},
};
constexpr MenuEntry kEditMenu[] = {
    {"&Annulla\tCtrl+Z", ID_EDIT_UNDO},  {nullptr, ID_NONE},
    {"Tag&lia\tCtrl+X", ID_EDIT_CUT},    {"&Copia\tCtrl+C", ID_EDIT_COPY},
    {"&Incolla\tCtrl+V", ID_EDIT_PASTE},
};
constexpr MenuEntry kViewMenu[] = {
    {"Barra degli st&rumenti", ID_VIEW_TOOLBAR},
    {"Barra di st&ato", ID_VIEW_STATUS_BAR},
};
constexpr MenuEntry kHelpMenu[] = {
    {"Infor&mazioni su Brumora...", ID_APP_ABOUT},
};
// Each menu's span is made from one of the arrays above. Those arrays have static storage, so the
// spans stay valid for as long as the program runs.
constexpr MenuDef kMenu[] = {
    {"&File", kFileMenu},
    {"&Modifica", kEditMenu},
    {"&Visualizza", kViewMenu},
    {"&?", kHelpMenu},
};

// Separators are ID_NONE, as in the menus. The four dialog commands come after the about button.
constexpr int kToolbar[] = {
    ID_FILE_NEW,  ID_FILE_OPEN, ID_FILE_SAVE,     ID_NONE,         ID_CALCOLA,       ID_NONE,
    ID_APP_ABOUT, ID_DLG_QVEN,  ID_DLG_CALDAXION, ID_DLG_RIVALUME, ID_DLG_VIBRALUNE,
};

constexpr const char* kIndicators[] = {"MA", "NUM", "BS"};

}  // namespace

QString AppName() { return QStringLiteral("Brumora"); }
QString IdlePrompt() { return QStringLiteral("Pronto"); }

QString CommandString(int id) {
    // The 16 numbers from ID_FILE_MRU_FILE1 (57616 to 57631) are matched before the table, so they
    // need no entries in it. For example, 57619 gets "Apre questo documento".
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 16) return QStringLiteral("Apre questo documento");
    // A linear search where the first match wins. An id that isn't in the table falls through and
    // returns an empty string.
    for (const CommandText& c : kCommandTexts)
        if (c.id == id) return QString::fromUtf8(c.text);
    return {};
}

// With no newline, section returns the whole text, so ID_CALCOLA's prompt is its full text. An
// unknown id gives an empty prompt.
QString StatusPrompt(int id) { return CommandString(id).section(QLatin1Char('\n'), 0, 0); }

QString ToolTipText(int id) {
    const QString s = CommandString(id);
    const qsizetype nl = s.indexOf(QLatin1Char('\n'));
    // With no newline there is no tool tip. Otherwise everything after the first newline is
    // returned, including any further newlines.
    return nl < 0 ? QString() : s.mid(nl + 1);
}

std::span<const MenuDef> MainMenu() { return kMenu; }
std::span<const int> ToolbarButtons() { return kToolbar; }
std::span<const char* const> StatusIndicators() { return kIndicators; }

std::span<const Accelerator> Accelerators() {
    // QKeySequence can't be constexpr, so the table is a function-local static. It is built once
    // on the first call, and the span refers to it for the rest of the program. Undo, cut, copy
    // and paste each have two keys.
    static const std::vector<Accelerator> table = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
    };
    return table;
}

}  // namespace brumora
