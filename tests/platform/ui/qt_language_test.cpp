// Qt's own texts in the language chosen: the real file dialog, shown
// offscreen without a modal hook, read and grabbed.
#include "platform/ui/qt_language.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "platform/ui/application.h"
#include "platform/ui/controls/dialogs.h"
#include "platform/ui/modal_hook.h"
#include "support/temp_dir.h"

namespace {

struct TShown {
    QStringList Buttons;
    QString Title;
    bool Grabbed = false;
};

// Shows a real save dialog, keeps its buttons' texts and a picture of it
// (beside the test's output), and cancels it.
TShown ShowSaveDialog(const std::string& grabName) {
    TShown shown;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible() && !button->text().isEmpty())
                shown.Buttons << QString(button->text()).remove(QChar('&'));
        shown.Title = dialog->windowTitle();
        std::filesystem::create_directories(LUMENO_GRAB_DIR);
        const std::string path = std::string(LUMENO_GRAB_DIR) + "/" + grabName;
        shown.Grabbed = dialog->grab().save(QString::fromStdString(path));
        testing::Test::RecordProperty("grab_" + grabName, path);
        dialog->close();
    });
    const ui::TScopedModalHook person{TModalHook{}}; // the real dialog, not a script's answer
    testsupport::TempDir dir;
    TSaveDialog save(nullptr);
    save.InitialDir = dir.Wide("");
    EXPECT_FALSE(save.Execute());
    return shown;
}

TEST(QtLanguage, TheFileDialogSpeaksTheChosenLanguage) {
    Application->Initialize();
    const struct {
        const char* Language;
        bool Translated;
        const char* Save;
        const char* Cancel;
    } cases[] = {
        {"de", true, "Speichern", "Abbrechen"}, {"fr", true, "Enregistrer", "Annuler"},
        {"", false, "Save", "Cancel"},          {"en", false, "Save", "Cancel"},
        {"xx", false, "Save", "Cancel"}, // no translation: English
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::SetQtLanguage(c.Language), c.Translated) << c.Language;
        EXPECT_EQ(ui::QtLanguage(), c.Translated ? c.Language : "") << c.Language;
        const TShown shown = ShowSaveDialog(std::string("save_dialog_") + c.Language + ".png");
        EXPECT_TRUE(shown.Grabbed) << c.Language;
        EXPECT_TRUE(shown.Buttons.contains(c.Save))
            << c.Language << ": " << shown.Buttons.join(' ').toStdString();
        EXPECT_TRUE(shown.Buttons.contains(c.Cancel))
            << c.Language << ": " << shown.Buttons.join(' ').toStdString();
    }
    ui::SetQtLanguage("");
}

// Every language of the settings but English has its translation in Qt's.
TEST(QtLanguage, EveryLanguageOfTheSettingsHasQtsTranslation) {
    Application->Initialize();
    for (const char* language :
         {"fr", "de", "nl", "it", "es", "ca", "pt_PT", "ru", "pl", "sl", "cs", "zh_CN"}) {
        EXPECT_TRUE(ui::SetQtLanguage(language)) << language;
        EXPECT_EQ(ui::QtLanguage(), language);
    }
    ui::SetQtLanguage("");
}

} // namespace
