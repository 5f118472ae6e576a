#pragma once
// A language file of the process-wide translation store for one test: the
// given (section, name, text) rows are its translations while it lives; the
// store answers its French defaults again afterwards.
#include <initializer_list>
#include <string>

#include "racedb/timing_program.h"
#include "racedb/translation_store.h"
#include "support/temp_dir.h"

namespace testsupport {

struct Translation {
    std::string Section;
    std::string Name;
    std::string Text; // UTF-8
};

class LanguageFile {
public:
    explicit LanguageFile(std::initializer_list<Translation> translations) {
        GetMessageInstance()->Open(FDir.Wide("en.kvlg"), false);
        TimingProgram file(FDir.Narrow("en.kvlg"));
        for (const Translation& t : translations)
            file.Exec("INSERT INTO TMESSAGE VALUES('" + t.Section + "','" + t.Name + "','" +
                      t.Text + "')");
    }
    ~LanguageFile() { GetMessageInstance()->Close(); }
    LanguageFile(const LanguageFile&) = delete;
    LanguageFile& operator=(const LanguageFile&) = delete;

private:
    TempDir FDir;
};

} // namespace testsupport
