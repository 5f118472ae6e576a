/*
 * Keeps at most one Qt translator, in a function-local static, and swaps it on request. The old
 * one is taken out first and the new one recorded only once it is loaded and installed, so a
 * failure leaves Qt's English and an empty language name.
 */
#include "platform/ui/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace ui {

namespace {

struct TInstalled {
    std::unique_ptr<QTranslator> Translator;
    std::string Language;
};

TInstalled& Installed() {
    static TInstalled installed;
    return installed;
}

} // namespace

bool SetQtLanguage(const std::string& name) {
    TInstalled& installed = Installed();
    // A failed load leaves Language empty, so asking for that language again repeats the attempt.
    if (name == installed.Language) return installed.Translator != nullptr;
    if (installed.Translator) QCoreApplication::removeTranslator(installed.Translator.get());
    installed = {};
    if (name.empty() || name == "en" || !QCoreApplication::instance()) return false;
    // "qt_xx" gathers every module's catalogue of the language (qtbase_xx...).
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qt_") + QString::fromStdString(name),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        translator->isEmpty() || !QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = {std::move(translator), name};
    return true;
}

std::string QtLanguage() { return Installed().Language; }

} // namespace ui
