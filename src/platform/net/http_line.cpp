/*
 * Runs a GET on the event loop and hands the first line of its body to a handler. Each Start makes
 * a new shared state, which the request object owns and the Qt callbacks reach through weak
 * pointers. Body bytes collect there until a line feed or the size limit. Enough bytes, the
 * reply's end, an error status and the timer all lead to the same finish step, which stops the
 * reply and timer before calling the handler. A null Reply marks a request as over, so later
 * signals do nothing.
 */
#include "platform/net/http_line.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <utility>

#include "platform/net/event_loop.h"

namespace net {

namespace {

// Apart from the downloads' manager: a line request never waits behind a file.
// Freed at exit, before whatever was set up earlier (the fonts, the window
// system): freeing it stops and joins its thread, which a request just
// cancelled may have left connecting while the process ends.
QNetworkAccessManager& LineManager() {
    static QNetworkAccessManager manager;
    return manager;
}

WideString ErrorText(const QString& text) {
    return WideString(reinterpret_cast<const char16_t*>(text.utf16()),
                      static_cast<size_t>(text.size()));
}

AnsiString FirstLine(const QByteArray& body, size_t maxBytes) {
    AnsiString line(body.constData(), static_cast<size_t>(body.size()));
    // "abc\r\ndef" gives "abc", a body that starts with a line break gives an empty line, and one
    // without a break is taken whole, up to maxBytes.
    const size_t end = line.find_first_of("\r\n");
    if (end != AnsiString::npos) line.resize(end);
    if (line.size() > maxBytes) line.resize(maxBytes);
    return line;
}

// An error status's body is the server's page, never the line asked for.
bool ErrorStatus(const QNetworkReply& reply) {
    // Without a status the attribute is empty and toInt() gives 0, which does not count as an
    // error.
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400;
}

WideString StatusText(const QNetworkReply& reply) {
    return ErrorText(reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toString());
}

} // namespace

struct THttpLineRequest::TState {
    QNetworkReply* Reply = nullptr;
    QTimer* Deadline = nullptr;
    QByteArray Body;
    size_t MaxBytes = 0;
    bool Connected = false;
    THttpLineHandler Handler;

    // May be called again, since both pointers are cleared. The reply is disconnected before
    // abort() so that the signals of aborting reach no callback. Both objects are freed with
    // deleteLater() because this can run inside a signal of either one. Handler is left in place
    // for finish to take.
    void Stop() {
        if (Deadline) Deadline->deleteLater();
        Deadline = nullptr;
        if (!Reply) return;
        QNetworkReply* reply = std::exchange(Reply, nullptr);
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        reply->deleteLater();
    }
};

THttpLineRequest::THttpLineRequest() : FState(std::make_shared<TState>()) {}

THttpLineRequest::~THttpLineRequest() { FState->Stop(); }

bool THttpLineRequest::Running() const { return FState->Reply != nullptr; }

void THttpLineRequest::Start(const AnsiString& url, uint32_t connectMs, uint32_t readMs,
                             size_t maxBytes, THttpLineHandler handler) {
    FState->Stop();
    EnsureEventLoop();
    auto state = std::make_shared<TState>();
    // A new state rather than the old one reset: callbacks of an earlier request still point to
    // the old one, and so cannot touch this request.
    FState = state;
    state->MaxBytes = maxBytes;
    state->Handler = std::move(handler);
    QNetworkRequest request{
        QUrl(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())))};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = LineManager().get(request);
    state->Reply = reply;
    std::weak_ptr<TState> weak = state;
    const auto finish = [weak](bool ok, const WideString& error) {
        const std::shared_ptr<TState> s = weak.lock();
        if (!s || !s->Reply) return;
        THttpLine answer;
        answer.Ok = ok;
        answer.Error = error;
        if (ok) answer.Line = FirstLine(s->Body, s->MaxBytes);
        s->Stop();
        // Taken after Stop, so Running() is already false in the handler and it may call Start
        // again. The local s keeps this state alive even if the handler frees the request.
        const THttpLineHandler done = std::move(s->Handler);
        if (done) done(answer);
    };
    // The request sent (or, failing that signal, the headers or the first
    // bytes) ends the connect time and starts the read time.
    const auto connected = [weak, readMs] {
        const std::shared_ptr<TState> s = weak.lock();
        // Only the first of the three signals counts; otherwise each later one would start the
        // read time afresh.
        if (!s || s->Connected) return;
        s->Connected = true;
        // Restarts the running timer. With connectMs 2000 and readMs 5000, a request sent after
        // 300 ms times out 5300 ms from the start; further bytes do not extend that.
        if (s->Deadline) s->Deadline->start(static_cast<int>(readMs));
    };
    QObject::connect(reply, &QNetworkReply::requestSent, connected);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, connected);
    QObject::connect(reply, &QNetworkReply::readyRead, [weak, reply, finish, connected] {
        const std::shared_ptr<TState> s = weak.lock();
        if (!s) return;
        connected();
        if (ErrorStatus(*reply)) return finish(false, StatusText(*reply));
        // Body never grows past MaxBytes: with a limit of 64 and 60 bytes held, at most 4 more are
        // read. A lone '\r' does not end the reading, though FirstLine cuts there afterwards.
        const qint64 room = static_cast<qint64>(s->MaxBytes) - s->Body.size();
        if (room > 0) s->Body += reply->read(room);
        // Enough for the line: the rest is never read.
        if (static_cast<size_t>(s->Body.size()) >= s->MaxBytes || s->Body.contains('\n'))
            finish(true, {});
    });
    // Succeeds here when the body ends before a line feed or the limit: what has come is the
    // answer, and an empty body gives an empty line.
    QObject::connect(reply, &QNetworkReply::finished, [weak, reply, finish] {
        const std::shared_ptr<TState> s = weak.lock();
        if (!s) return;
        if (reply->error() != QNetworkReply::NoError)
            finish(false, ErrorText(reply->errorString()));
        else if (ErrorStatus(*reply))
            finish(false, StatusText(*reply));
        else
            finish(true, {});
    });
    state->Deadline = new QTimer();
    state->Deadline->setSingleShot(true);
    QObject::connect(state->Deadline, &QTimer::timeout, [finish] { finish(false, u"time-out"); });
    state->Deadline->start(static_cast<int>(connectMs));
}

AnsiString PercentEncode(const AnsiString& text) {
    static const char kHex[] = "0123456789ABCDEF";
    AnsiString out;
    for (const char c : text) {
        // char may be signed; a negative value would index kHex before its start.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                           c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            // High half first: byte 0xE9 gives 14 and 9, so "%E9".
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

} // namespace net
