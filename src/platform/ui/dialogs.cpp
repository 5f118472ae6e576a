/*
 * Runs the common dialogs for files, colours, fonts and folders on top of Qt's own. Execute either
 * hands the dialog to an installed modal hook or calls the ShowDialog of the class at hand. Each
 * ShowDialog fills a Qt dialog from the fields, runs it and writes the choice back only when the
 * person accepts. The filter functions split a "description|patterns" text, both for the list in
 * the file dialog and for testing a name without any dialog.
 */
#include "platform/ui/dialogs.h"

#include "platform/rtl/wildcard.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include "platform/graphics/colors.h"
#include "platform/ui/modal_hook.h"
#include "platform/ui/qt_view.h"

namespace {

char16_t Lower(char16_t c) { return QChar(c).toLower().unicode(); }

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty part.
// ParseFileFilter needs this to keep descriptions and patterns in pairs.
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
        // Only a letter with two cases gets a bracket pair; digits, dots and wildcards go through
        // unchanged.
        if (q.isLetter() && q.toLower() != q.toUpper())
            glob += QStringLiteral("[") + q.toLower() + q.toUpper() + QStringLiteral("]");
        else
            glob += q;
    }
    return glob;
}

} // namespace

bool TCommonDialog::Execute() {
    // Cleared first, so that an acceptance from an earlier run is not returned when the hook
    // leaves the flag alone.
    FAccepted = false;
    if (ui::ModalHookInstalled()) {
        TModalRequest request{nullptr, this};
        ui::RunModalHook(request);
        return FAccepted;
    }
    EnsureWidgetApplication();
    return ShowDialog();
}

std::vector<TFileFilter> ParseFileFilter(const WideString& filter) {
    std::vector<TFileFilter> filters;
    if (filter.empty()) return filters;
    const std::vector<WideString> parts = Split(filter, u'|');
    // Parts are taken in pairs and a last one without a partner is dropped: "Text|*.txt;*.md|All"
    // gives the single filter Text with two patterns.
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
    // FilterIndex counts from 1; 0, a negative number or one past the list falls back to the first
    // filter.
    const size_t index = FilterIndex >= 1 && static_cast<size_t>(FilterIndex) <= filters.size()
                             ? static_cast<size_t>(FilterIndex - 1)
                             : 0;
    // Without a separator find_last_of gives npos, and adding 1 wraps to 0, so the whole name is
    // kept; "a/b.txt" gives "b.txt".
    const WideString name = fileName.substr(fileName.find_last_of(u"/\\") + 1);
    for (const WideString& pattern : filters[index].Patterns)
        if (MatchesFilePattern(name, pattern)) return true;
    return false;
}

bool TOpenDialog::ShowDialog() {
    QFileDialog dialog(nullptr, ToQ(Title), ToQ(InitialDir));
    dialog.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A file to be saved may not exist yet, so ExistingFile applies only when opening with
    // ofFileMustExist.
    dialog.setFileMode(Saving() || !(Options & ofFileMustExist) ? QFileDialog::AnyFile
                                                                : QFileDialog::ExistingFile);
    if (!(Options & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList names;
    for (const TFileFilter& filter : ParseFileFilter(Filter)) {
        QStringList globs;
        for (const WideString& pattern : filter.Patterns)
            globs << CaseFreeGlob(pattern);
        // Qt reads the patterns from the parentheses, separated by spaces: Text with *.c and *.h
        // becomes "Text (*.[cC] *.[hH])".
        names << ToQ(filter.Description) + QStringLiteral(" (") + globs.join(QChar(' ')) +
                     QStringLiteral(")");
    }
    dialog.setNameFilters(names);
    if (FilterIndex >= 1 && FilterIndex <= names.size())
        dialog.selectNameFilter(names[FilterIndex - 1]);
    if (!FileName.empty()) dialog.selectFile(ToQ(FileName));
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(ToQ(DefaultExt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = FromQ(dialog.selectedFiles().front());
    // indexOf counts from 0 and gives -1 for a name not in the list, so the second filter is
    // stored as 2 and an empty Filter leaves 0.
    FilterIndex = static_cast<int>(names.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

bool TColorDialog::ShowDialog() {
    const TColor rgb = ColorToRGB(Color);
    const QColor chosen = QColorDialog::getColor(
        QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF), nullptr, ToQ(Title));
    if (!chosen.isValid()) return false;
    // Red sits in the low byte, then green, then blue: red 255, green 128 and blue 0 give 0x80FF.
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
    // The colour button below goes into the dialog's Qt layout, which a native dialog does not
    // offer.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(ToQ(Title));
    QColor color = QtColorOf(FFont.Color());
    const bool effects = (Options & fdEffects) != 0;
    if (effects) {
        // The colour among the effects: a button under the dialog's lists.
        auto* button = new QPushButton(QColorDialog::tr("Select Color"), &dialog);
        ShowSwatch(*button, color);
        // The captured references hold because clicks arrive only while exec runs below. The new
        // colour stays in the local variable until the dialog is accepted, so cancelling leaves
        // FFont as it was.
        QObject::connect(button, &QPushButton::clicked, [&dialog, button, &color] {
            const QColor chosen = QColorDialog::getColor(color, &dialog);
            if (!chosen.isValid()) return;
            color = chosen;
            ShowSwatch(*button, color);
        });
        // rowCount is the index of the first row after those in use, so the button covers none of
        // the dialog's own widgets.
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
    // Underline and strikeout are taken from the dialog only with fdEffects, the option that also
    // brings the colour button.
    if (effects && chosen.underline()) styles.Include(TFontStyle::fsUnderline);
    if (effects && chosen.strikeOut()) styles.Include(TFontStyle::fsStrikeOut);
    FFont.SetStyle(styles);
    if (effects)
        FFont.SetColor(
            static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16)));
    return true;
}

bool TFolderDialog::ShowDialog() {
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, ToQ(Title), ToQ(Directory));
    // Cancelling gives an empty path, and Directory then keeps its value.
    if (chosen.isEmpty()) return false;
    Directory = FromQ(chosen);
    return true;
}
