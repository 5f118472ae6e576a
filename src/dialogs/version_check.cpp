/*
 * Asks a service for a version text, judges it against the local version and reports the outcome.
 * TKVVersionCheck::Start sends the question; the answer passes through JudgeVersion, or
 * FailedVersionCheck when there is none, then Report shows what the mode allows, and the caller's
 * callback comes last. The service comes from a process-wide maker that can be exchanged, so the
 * same path runs with or without HTTP.
 */
#include "dialogs/version_check.h"

#include <utility>

#include "dialogs/kv_dialog_msg.h"
#include "foundation/text_utils.h"
#include "racedb/translation_store.h"

namespace {

// The integer of field k (from 0) of a "."-separated version; 0 when it is
// not a number of at most 9 digits.
int VersionField(const AnsiString& version, int k) {
    // Skips k dots, then reads up to the next dot or the end: field 1 of "3.12.1" is 12, and field
    // 1 of "3" is 0 as there is no dot to skip.
    size_t start = 0;
    for (int i = 0; i < k; ++i) {
        start = version.find('.', start);
        if (start == AnsiString::npos) return 0;
        ++start;
    }
    const size_t end = version.find('.', start);
    const AnsiString field =
        version.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
    // Nine digits reach at most 999,999,999, which fits an int, so the sum below cannot overflow.
    if (field.empty() || field.size() > 9) return 0;
    int value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Printable characters only, blanks at the ends left out.
AnsiString Clean(const AnsiString& text) {
    AnsiString out;
    // The cast matters where char is signed: bytes of 128 and above would be negative, and the
    // letters of a UTF-8 text would be dropped as control characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 32 && c != 127) out += c;
    const size_t first = out.find_first_not_of(' ');
    if (first == AnsiString::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// The version as UTF-8; a text that is not (cut inside a character, or
// binary) keeps its ASCII, with "?" for every other byte, instead of
// converting to nothing.
WideString VersionText(const AnsiString& remote) {
    WideString text = Utf8ToWide(remote);
    if (!text.empty() || remote.empty()) return text;
    for (const char c : remote)
        text += static_cast<unsigned char>(c) < 128 ? static_cast<char16_t>(c) : u'?';
    return text;
}

WideString WithVersion(const WideString& message, const AnsiString& remote) {
    WideString text = message;
    // Only the first "%s" is replaced, and the inserted text is not searched again, so a "%s"
    // inside the remote version stays plain text. A message without the mark is returned
    // unchanged.
    const size_t at = text.find(u"%s");
    if (at != WideString::npos) text.replace(at, 2, VersionText(remote));
    return text;
}

// A static inside the function exists from its first use, whatever order other files' globals are
// set up in.
TVersionServiceMaker& ServiceMaker() {
    static TVersionServiceMaker maker;
    return maker;
}

} // namespace

TVersionServiceMaker SetVersionServiceMaker(TVersionServiceMaker maker) {
    TVersionServiceMaker previous = std::move(ServiceMaker());
    ServiceMaker() = std::move(maker);
    return previous;
}

std::unique_ptr<TKVVersionService> MakeVersionService() {
    if (ServiceMaker()) return ServiceMaker()();
    return std::make_unique<THttpVersionService>(kVersionServiceBase);
}

THttpVersionService::THttpVersionService(AnsiString base, uint32_t connectMs, uint32_t readMs)
    : FBase(std::move(base)), FConnectMs(connectMs), FReadMs(readMs) {}

AnsiString THttpVersionService::UrlFor(const AnsiString& software) const {
    return FBase + "/media/exe_soft/version.php?software=" + net::PercentEncode(software);
}

void THttpVersionService::Ask(const AnsiString& software, TAnswer answer) {
    // The answer is moved into the request's callback, so it lives on after Ask has returned.
    FRequest.Start(
        UrlFor(software), FConnectMs, FReadMs, kMaxVersionText,
        [answer = std::move(answer)](const net::THttpLine& line) { answer(line.Ok, line.Line); });
}

// Fields are compared as numbers: local 5.2 against remote 5.10 gives 827, since 10 is more than
// 2, and 5.9 against 6.0 gives 826. From 5.2.1 to 5.2.9 nothing is reported, as the third field is
// not read.
TVersionVerdict JudgeVersion(const AnsiString& local, const AnsiString& remoteText) {
    // The cut comes before the cleaning and counts bytes, so it may split a UTF-8 character;
    // VersionText copes with that.
    const AnsiString remote = Clean(remoteText.substr(0, kMaxVersionText));
    TVersionVerdict verdict;
    const int localMajor = VersionField(local, 0), remoteMajor = VersionField(remote, 0);
    if (!remote.empty() && localMajor < remoteMajor) {
        verdict = {826, true,
                   GetCommonMessage(826, u"Une nouvelle VERSION (version %s) est disponible sur "
                                         u"notre site internet.")};
    } else if (!remote.empty() && localMajor == remoteMajor &&
               VersionField(local, 1) < VersionField(remote, 1)) {
        verdict = {827, true,
                   GetCommonMessage(827, u"Une nouvelle mise à jour (version %s) est disponible "
                                         u"sur notre site internet.")};
    } else {
        // The verdict keeps its defaults, 828 and not newer, and returns before a version is put
        // into the text.
        verdict.Text = GetCommonMessage(828, u"Vous disposez de la dernière version disponible.");
        return verdict;
    }
    verdict.Text = WithVersion(verdict.Text, remote);
    return verdict;
}

TVersionVerdict FailedVersionCheck() {
    return {225, false,
            GetCommonMessage(225, u"Problème lors de la connexion. Vérifier que vous êtes bien "
                                  u"connecté à Internet.")};
}

TKVVersionCheck::TKVVersionCheck(TKVVersionService& service, TOpenSite openSite)
    : FService(service), FOpenSite(std::move(openSite)) {}

void TKVVersionCheck::Start(const AnsiString& software, const AnsiString& local, int mode,
                            TDone done) {
    // The local version, the mode and the callback are held by value, because Start returns before
    // the answer comes. The check itself is held by pointer and must still exist when the answer
    // runs.
    FService.Ask(software, [this, local, mode, done = std::move(done)](bool ok,
                                                                       const AnsiString& version) {
        const TVersionVerdict verdict = ok ? JudgeVersion(local, version) : FailedVersionCheck();
        Report(verdict, mode);
        if (done) done(verdict);
    });
}

// A newer version is handled first, since modes 0 and 1 treat it alike; every other outcome is
// shown in mode 0 only. The site is opened once ShowInformation has returned.
void TKVVersionCheck::Report(const TVersionVerdict& verdict, int mode) const {
    if (verdict.Newer) {
        if (mode == 2) return;
        ShowInformation(verdict.Text);
        if (FOpenSite) FOpenSite();
        return;
    }
    if (mode != 0) return;
    // The message number, not a flag, tells a failed connection from an up-to-date program.
    if (verdict.Message == 225)
        ShowError(verdict.Text);
    else
        ShowInformation(verdict.Text);
}
