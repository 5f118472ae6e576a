// The real file and folder dialogs (Qt's, offscreen), driven through their
// widgets as a person would: no modal hook answers them here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/net/event_loop.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/modal_hook.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"

namespace {

QString Q(const WideString& text) { return QString::fromUtf16(text.data(), text.size()); }

// Runs the dialog for real; drive acts on its window once it shows. A
// window still open after 20 s is closed with a failure.
bool RunReal(TCommonDialog& dialog, const std::function<void(QFileDialog&)>& drive) {
    const ui::TScopedModalHook none(nullptr);
    const TForm application(nullptr); // Qt's application, before the timers
    bool driven = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!window || driven) return;
        driven = true;
        drive(*window);
    });
    poll.start(10);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* window = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the dialog stayed open";
            window->reject();
        }
    });
    watchdog.start(20000);
    return dialog.Execute();
}

QLineEdit& NameEdit(QFileDialog& window) {
    return *window.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Types a name and confirms it with Return, as a person does.
void Type(QFileDialog& window, const QString& name) {
    QLineEdit& edit = NameEdit(window);
    edit.setFocus();
    edit.setText(name);
    QTest::keyClick(&edit, Qt::Key_Return);
}

// Pumps the events until the condition holds (at most 10 s).
bool WaitFor(const std::function<bool()>& condition) { return net::PumpUntil(condition, 10000); }

struct RealDialogs : ::testing::Test {
    RealDialogs() {
        for (const char* name : {"a.dis", "B.DIS", "c.txt", "hidden.dis"})
            std::ofstream(Dir.Narrow(name)) << "x";
        std::filesystem::create_directories(Dir.Narrow("sub"));
        std::ofstream(Dir.Narrow("sub/d.dis")) << "x";
    }
    testsupport::TempDir Dir;
};

// The filter's patterns (any case), OnIncludeItem and a choice of two files.
TEST_F(RealDialogs, TheOpenDialogListsWhatItsFilterAndOnIncludeItemLetThroughAndTakesTwoFiles) {
    TOpenDialog dialog(nullptr);
    dialog.Filter = u"Modèles (*.dis)|*.dis|Tout|*.*";
    dialog.InitialDir = Dir.Wide("");
    dialog.Options |= ofAllowMultiSelect;
    std::vector<WideString> asked;
    dialog.OnIncludeItem = [&](TObject*, const WideString& path, bool& include) {
        asked.push_back(path);
        include = path.find(u"hidden") == WideString::npos;
    };
    QStringList listed;
    const bool chosen = RunReal(dialog, [&](QFileDialog& window) {
        // The filter as its text gives it; the patterns match any case.
        auto* types = window.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        EXPECT_EQ(types->currentText(), QStringLiteral("Modèles (*.dis)"));
        auto* view = window.findChild<QListView*>(QStringLiteral("listView"));
        WaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 3; });
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        Type(window, QStringLiteral("\"a.dis\" \"B.DIS\""));
    });
    ASSERT_TRUE(chosen);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"B.DIS", "a.dis", "sub"}));
    EXPECT_FALSE(asked.empty());
    ASSERT_EQ(dialog.Files.size(), 2u);
    EXPECT_EQ(dialog.Files[0], Dir.Wide("a.dis"));
    EXPECT_EQ(dialog.Files[1], Dir.Wide("B.DIS"));
    EXPECT_EQ(dialog.FileName, Dir.Wide("a.dis"));
}

// A close check that takes no folder: a folder typed is entered all the
// same, and the file typed there is asked of the check.
TEST_F(RealDialogs, AFolderTypedIsEnteredWithoutAskingTheCloseCheck) {
    TOpenDialog dialog(nullptr);
    dialog.InitialDir = Dir.Wide("");
    std::vector<WideString> asked;
    dialog.OnCanClose = [&](TObject*, bool& canClose) {
        asked.push_back(dialog.FileName);
        canClose = dialog.FileName.find(u".dis") != WideString::npos;
    };
    const bool chosen = RunReal(dialog, [&](QFileDialog& window) {
        Type(window, QStringLiteral("sub"));
        EXPECT_EQ(window.directory().absolutePath(), Q(Dir.Wide("sub")));
        Type(window, QStringLiteral("e.txt")); // refused: the dialog stays
        EXPECT_TRUE(window.isVisible());
        Type(window, QStringLiteral("d.dis"));
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(asked, (std::vector<WideString>{Dir.Wide("sub/e.txt"), Dir.Wide("sub/d.dis")}));
    EXPECT_EQ(dialog.FileName, Dir.Wide("sub/d.dis"));
}

// The folder dialog's root is the top: leaving it goes back, a folder
// outside it is not taken, one inside it is.
TEST_F(RealDialogs, TheFolderDialogStaysInsideItsRoot) {
    TFolderDialog dialog(nullptr);
    dialog.Root = Dir.Wide("sub");
    dialog.Directory = Dir.Wide("sub");
    std::filesystem::create_directories(Dir.Narrow("sub/inner"));
    const bool left = RunReal(dialog, [&](QFileDialog& window) {
        EXPECT_EQ(window.directory().absolutePath(), Q(Dir.Wide("sub")));
        // The parent folder's button: the dialog goes back to the root.
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("toParentButton")),
                          Qt::LeftButton);
        EXPECT_EQ(window.directory().absolutePath(), Q(Dir.Wide("sub"))) << "back to the root";
        Type(window, Q(Dir.Wide("")));
        EXPECT_TRUE(window.isVisible()) << "a folder outside the root is not taken";
        window.reject();
    });
    EXPECT_FALSE(left);
    EXPECT_EQ(dialog.Directory, Dir.Wide("sub"));
    const bool chosen = RunReal(dialog, [&](QFileDialog& window) { Type(window, "inner"); });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(dialog.Directory, Dir.Wide("sub/inner"));
}

} // namespace
