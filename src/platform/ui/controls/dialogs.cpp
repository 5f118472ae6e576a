/*
 * Runs the common dialogs: file, colour, font and folder. Execute has an installed modal hook
 * answer a modal dialog, and otherwise calls the class's ShowDialog, which opens a Qt dialog and
 * copies the result into the fields. CanClose can refuse a file or folder answer on both paths:
 * Execute asks it after each round of the hook, while TCheckedFileDialog asks it before the Qt
 * dialog closes. The hook loop then asks again, and the Qt dialog stays open.
 */
#include "platform/ui/controls/dialogs.h"

#include "platform/rtl/wildcard.h"

#include <utility>

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QUrl>

#include "platform/graphics/colors.h"
#include "platform/ui/application.h"
#include "platform/ui/modal_hook.h"
#include "platform/ui/qt_view.h"

namespace {

char16_t Lower(char16_t c) { return QChar(c).toLower().unicode(); }

// Gives one part more than there are separators, empty ones included: "a||b" gives "a", "" and
// "b", and an empty text gives one empty part.
std::vector<WideString> Split(const WideString& text, char16_t separator) {
    std::vector<WideString> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == WideString::npos ? WideString::npos : end - start));
        if (end == WideString::npos) return parts;
        start = end + 1;
    }
}

// A pattern the Qt file dialog matches without regard to case: "*.dis" -> "*.[dD][iI][sS]".
QString CaseFreeGlob(const WideString& pattern) {
    QString glob;
    for (char16_t c : pattern) {
        const QChar q(c);
        // Digits, wildcards and letters without two cases go through unchanged.
        if (q.isLetter() && q.toLower() != q.toUpper())
            glob += QStringLiteral("[") + q.toLower() + q.toUpper() + QStringLiteral("]");
        else
            glob += q;
    }
    return glob;
}

} // namespace

bool TCommonDialog::Execute() {
    FAccepted = false;
    Starting();
    // CanClose isn't called on this path, since the file and folder dialogs ask it themselves
    // while they are open.
    if (!Modal() || !ui::ModalHookInstalled()) {
        EnsureWidgetApplication();
        if (!ShowDialog()) return false;
        Accepted();
        return true;
    }
    // Each round is one answer of the hook; one that gives none cancels.
    for (;;) {
        // Reset for each round, so that the answer just refused can't count as the next one.
        FAccepted = false;
        TModalRequest request{nullptr, this};
        ui::RunModalHook(request);
        if (!FAccepted) return false;
        if (CanClose()) break;
    }
    Accepted();
    return true;
}

std::vector<TFileFilter> ParseFileFilter(const WideString& filter) {
    std::vector<TFileFilter> filters;
    if (filter.empty()) return filters;
    const std::vector<WideString> parts = Split(filter, u'|');
    // Parts are taken in pairs, description then patterns, and a last part without a partner is
    // dropped: "Text|*.txt;*.log|All" gives one filter with two patterns.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFileFilter entry{parts[i], {}};
        for (const WideString& pattern : Split(parts[i + 1], u';'))
            if (!pattern.empty()) entry.Patterns.push_back(pattern);
        filters.push_back(std::move(entry));
    }
    return filters;
}

bool MatchesFilePattern(const WideString& fileName, const WideString& pattern) {
    return rtl::MatchesWildcard(pattern, fileName, Lower);
}

bool TOpenDialog::MatchesFilter(const WideString& fileName) const {
    const std::vector<TFileFilter> filters = ParseFileFilter(Filter);
    if (filters.empty()) return true;
    // FilterIndex counts from 1. Anything out of range falls back to the first filter: with two
    // filters, both 0 and 3 select index 0.
    const size_t index = FilterIndex >= 1 && static_cast<size_t>(FilterIndex) <= filters.size()
                             ? static_cast<size_t>(FilterIndex - 1)
                             : 0;
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    const WideString name = fileName.substr(fileName.find_last_of(u"/\\") + 1);
    for (const WideString& pattern : filters[index].Patterns)
        if (MatchesFilePattern(name, pattern)) return true;
    return false;
}

bool TOpenDialog::DoIncludeItem(const WideString& path) {
    bool include = true;
    if (OnIncludeItem) OnIncludeItem(this, path, include);
    return include;
}

bool TOpenDialog::CanClose() {
    // An answer may have set just FileName; it then becomes the one entry of Files. Otherwise
    // FileName follows the first file, so the two agree before OnCanClose looks at them.
    if (Files.empty() && !FileName.empty()) Files.push_back(FileName);
    if (!Files.empty()) FileName = Files.front();
    bool canClose = true;
    if (OnCanClose) OnCanClose(this, canClose);
    if (!canClose) Files.clear(); // the next answer brings its own
    return canClose;
}

namespace {

// Lists only the items the dialog's OnIncludeItem lets through.
class TIncludeFilter : public QSortFilterProxyModel {
public:
    explicit TIncludeFilter(TOpenDialog& owner) : FOwner(owner) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Paths can be read from a file system model alone; rows of another model are let through.
        if (!files) return true;
        return FOwner.DoIncludeItem(FromQ(files->filePath(files->index(row, 0, parent))));
    }

private:
    TOpenDialog& FOwner;
};

// Asks the owner's close check with the selected files before it closes on a
// confirmed choice; a refusal keeps it open.
class TCheckedFileDialog : public QFileDialog {
public:
    using TCheck = std::function<bool(const QStringList& selected)>;
    TCheckedFileDialog(TCommonDialog& owner, const QString& title, const QString& directory,
                       TCheck check)
        : QFileDialog(nullptr, title, directory), FOwner(owner), FCheck(std::move(check)) {
        // The close check hangs on Qt's own dialog calling accept(), and the include filter on its
        // taking a proxy model; a native dialog does neither.
        setOption(QFileDialog::DontUseNativeDialog);
    }
    void accept() override {
        const QStringList selected = selectedFiles();
        // A folder typed and confirmed in a file dialog is entered, not chosen:
        // the close check is for the answer.
        if (fileMode() != QFileDialog::Directory && selected.size() == 1 &&
            QFileInfo(selected.front()).isDir())
            return QFileDialog::accept();
        // Starts as false, so the dialog can close just when the check has run to its end and
        // agreed.
        bool canClose = false;
        ui::Guarded(&FOwner, [&] { canClose = FCheck(selected); });
        // Qt may still refuse here, for a missing file or a declined overwrite, so a passed check
        // isn't yet an accepted dialog. ShowDialog therefore goes by the result of exec().
        if (canClose) QFileDialog::accept();
    }

private:
    TCommonDialog& FOwner;
    TCheck FCheck;
};

} // namespace

bool TOpenDialog::ShowDialog() {
    TCheckedFileDialog dialog(*this, ToQ(Title), ToQ(InitialDir), [this](const QStringList& files) {
        // Each confirmation replaces the list, so files from a refused attempt don't pile up.
        Files.clear();
        for (const QString& file : files)
            Files.push_back(FromQ(file));
        return CanClose();
    });
    dialog.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    // Multiple selection is tested first and wins when both options are set. A save dialog stays
    // with AnyFile, since its file need not exist yet.
    if (!Saving() && (Options & ofAllowMultiSelect))
        mode = QFileDialog::ExistingFiles;
    else if (!Saving() && (Options & ofFileMustExist))
        mode = QFileDialog::ExistingFile;
    dialog.setFileMode(mode);
    // The dialog becomes the filter's parent and frees it.
    if (OnIncludeItem) dialog.setProxyModel(new TIncludeFilter(*this));
    if (!(Options & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList names;
    for (const TFileFilter& filter : ParseFileFilter(Filter)) {
        QStringList globs;
        for (const WideString& pattern : filter.Patterns)
            globs << CaseFreeGlob(pattern);
        // Qt reads the patterns from the closing parentheses: "Text" with "*.txt" becomes "Text
        // (*.[tT][xX][tT])".
        names << ToQ(filter.Description) + QStringLiteral(" (") + globs.join(QChar(' ')) +
                     QStringLiteral(")");
    }
    // The person sees each filter as its text gives it, not the patterns
    // made to match any case.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(names);
    if (FilterIndex >= 1 && FilterIndex <= names.size())
        dialog.selectNameFilter(names[FilterIndex - 1]);
    if (!FileName.empty()) dialog.selectFile(ToQ(FileName));
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(ToQ(DefaultExt));
    // The test for an empty list also guards the front() below.
    if (dialog.exec() != QDialog::Accepted || Files.empty()) return false;
    FileName = Files.front();
    // Back to counting from 1: the second name has index 1 and gives 2. A name not found gives -1
    // + 1 = 0, which MatchesFilter treats as the first filter.
    FilterIndex = static_cast<int>(names.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

bool TColorDialog::ShowDialog() {
    const TColor rgb = ColorToRGB(Color);
    const QColor chosen = QColorDialog::getColor(
        QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF), nullptr, ToQ(Title));
    // Cancelling gives an invalid colour, and Color stays as it was.
    if (!chosen.isValid()) return false;
    // Red goes in the lowest byte: red 255, green 128, blue 0 pack to 0x0080FF.
    Color = static_cast<TColor>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
    return true;
}

namespace {

QColor QtColorOf(TColor color) {
    const auto rgb = static_cast<uint32_t>(ColorToRGB(color));
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

// A swatch of the colour on the button that chooses it.
void ShowSwatch(QPushButton& button, const QColor& color) {
    QPixmap swatch(16, 16);
    swatch.fill(color);
    button.setIcon(QIcon(swatch));
}

} // namespace

bool TFontDialog::ShowDialog() {
    QFont initial(ToQ(FFont.Name()));
    initial.setPointSize(FFont.Size());
    initial.setBold(FFont.Style().Contains(TFontStyle::fsBold));
    initial.setItalic(FFont.Style().Contains(TFontStyle::fsItalic));
    initial.setUnderline(FFont.Style().Contains(TFontStyle::fsUnderline));
    initial.setStrikeOut(FFont.Style().Contains(TFontStyle::fsStrikeOut));
    QFontDialog dialog(initial);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(ToQ(Title));
    // A working copy that the button changes; it reaches FFont after the dialog is accepted, so
    // cancelling loses the choice.
    QColor color = QtColorOf(FFont.Color());
    const bool effects = (Options & fdEffects) != 0;
    if (effects) {
        // The colour among the effects: a button under the dialog's lists.
        auto* button = new QPushButton(QColorDialog::tr("Select Color"), &dialog);
        ShowSwatch(*button, color);
        // The references hold because clicks arrive during exec(), while the dialog and the colour
        // are both alive.
        QObject::connect(button, &QPushButton::clicked, [&dialog, button, &color] {
            const QColor chosen = QColorDialog::getColor(color, &dialog);
            if (!chosen.isValid()) return;
            color = chosen;
            ShowSwatch(*button, color);
        });
        // rowCount() is the first row past the existing ones, so the button covers nothing.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(button, grid->rowCount(), 0, 1, 1);
        else if (dialog.layout())
            dialog.layout()->addWidget(button);
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QFont chosen = dialog.selectedFont();
    FFont.SetName(FromQ(chosen.family()));
    FFont.SetSize(chosen.pointSize());
    TFontStyles styles;
    if (chosen.bold()) styles.Include(TFontStyle::fsBold);
    if (chosen.italic()) styles.Include(TFontStyle::fsItalic);
    // Underline, strikeout and colour are taken from the dialog just when the effects were
    // offered.
    if (effects && chosen.underline()) styles.Include(TFontStyle::fsUnderline);
    if (effects && chosen.strikeOut()) styles.Include(TFontStyle::fsStrikeOut);
    FFont.SetStyle(styles);
    if (effects)
        FFont.SetColor(
            static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16)));
    return true;
}

bool TFolderDialog::CanClose() {
    if (Root.empty()) return true;
    // Compared as cleaned paths: "root/../elsewhere" lies outside the root.
    const WideString directory = FromQ(QDir::cleanPath(ToQ(Directory)));
    WideString top = FromQ(QDir::cleanPath(ToQ(Root)));
    if (directory == top) return true;
    // The closing separator keeps siblings out: with the root "/data", "/data/x" matches "/data/"
    // but "/data2" doesn't. A root such as "/" already ends in one.
    if (top.back() != u'/' && top.back() != u'\\') top += u'/';
    return directory.compare(0, top.size(), top) == 0;
}

bool TFolderDialog::ShowDialog() {
    // CanClose tests the current Directory, so a starting folder outside the root is replaced by
    // the root.
    const WideString start = !Directory.empty() && CanClose() ? Directory : Root;
    TCheckedFileDialog dialog(*this, ToQ(Title), ToQ(start), [this](const QStringList& chosen) {
        if (chosen.isEmpty()) return false;
        // A folder refused leaves Directory as it was.
        const WideString before = std::exchange(Directory, FromQ(chosen.front()));
        // CanClose reads Directory rather than a parameter, which is why the candidate is stored
        // before the test and put back on refusal.
        if (CanClose()) return true;
        Directory = before;
        return false;
    });
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!Root.empty()) {
        // The root is the top of the tree: the dialog never leaves it.
        dialog.setSidebarUrls({QUrl::fromLocalFile(ToQ(Root))});
        QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                         [this, &dialog](const QString& entered) {
                             // Directory is borrowed for the test and restored afterwards, so
                             // browsing doesn't change the dialog's result.
                             const WideString before = Directory;
                             Directory = FromQ(entered);
                             if (!CanClose()) dialog.setDirectory(ToQ(Root));
                             Directory = before;
                         });
    }
    return dialog.exec() == QDialog::Accepted;
}
