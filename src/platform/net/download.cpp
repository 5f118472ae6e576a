/*
 * Downloads a URL into a file while a nested event loop keeps the thread's events running. Bytes
 * go from the reply to a QSaveFile as they arrive, and the progress callback may cancel. When the
 * program itself stops the transfer, it records a reason and aborts the reply, which ends the
 * loop. After the loop that reason, the reply's error and the HTTP status are examined in turn,
 * and the file is committed only if none of them tells of a failure.
 */
#include "platform/net/download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"

namespace net {

namespace {

QString ToQ(const WideString& text) { return QString::fromUtf16(text.data(), text.size()); }

WideString FromQ(const QString& text) {
    return WideString(reinterpret_cast<const char16_t*>(text.utf16()),
                      static_cast<size_t>(text.size()));
}

QNetworkAccessManager& Manager() {
    static auto* manager = new QNetworkAccessManager();
    return *manager;
}

int StatusOf(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Seconds as the messages write them: "0,3", "600".
QString Seconds(uint32_t milliseconds) {
    return QString::number(milliseconds / 1000.0, 'g', 10).replace(u'.', u',');
}

// Why a download stopped before its end, when the program stopped it.
enum class TStop { None, Written, Cancelled, TooLong, TooLarge };

} // namespace

TDownloadResult DownloadToFile(const WideString& url, const WideString& fileName,
                               const TDownloadProgress& progress, uint32_t timeoutMs) {
    TDownloadBounds bounds;
    bounds.IdleMs = timeoutMs;
    return DownloadToFile(url, fileName, progress, bounds);
}

TDownloadResult DownloadToFile(const WideString& url, const WideString& fileName,
                               const TDownloadProgress& progress, const TDownloadBounds& bounds) {
    // Must come before Manager() and the loop: both need the application object.
    EnsureEventLoop();
    TDownloadResult result;
    QSaveFile file(ToQ(fileName));
    if (!file.open(QIODevice::WriteOnly)) {
        result.Error = FromQ(file.errorString());
        return result;
    }
    QNetworkRequest request{QUrl(ToQ(url))};
    // Qt aborts the reply itself when nothing is transferred for this long; 0 turns this bound
    // off.
    request.setTransferTimeout(static_cast<int>(bounds.IdleMs));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    const uint64_t started = GetTickCount64();
    QNetworkReply* reply = Manager().get(request);
    QEventLoop loop;
    TStop stop = TStop::None;
    int64_t written = 0;
    const auto halt = [&](TStop why) {
        // The first reason stays. It is set before abort(), which can emit signals at once, so the
        // handlers it enters again see that the download has stopped.
        if (stop != TStop::None) return;
        stop = why;
        reply->abort();
    };
    // The bounds are checked as bytes come: a silent server meets the idle
    // bound, a talking one these.
    const auto take = [&] {
        // The idle bound closes the reply without setting stop, hence the second test.
        if (stop != TStop::None || !reply->isOpen()) return;
        const QByteArray bytes = reply->readAll();
        // The call after the loop checks the time too, so even a complete download fails if it
        // took longer than TotalMs.
        if (GetTickCount64() - started > bounds.TotalMs) return halt(TStop::TooLong);
        // Tested before writing: with MaxBytes at 100 and 90 written, a block of 10 still goes in,
        // while one of 11 stops the download with none of it written.
        if (written + bytes.size() > bounds.MaxBytes) return halt(TStop::TooLarge);
        if (file.write(bytes) < 0) return halt(TStop::Written);
        written += bytes.size();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, take);
    QObject::connect(reply, &QNetworkReply::downloadProgress, [&](qint64 received, qint64 total) {
        // An announced size over the limit ends the download early. An unknown size is -1 and
        // passes here, leaving the count in take to enforce the limit.
        if (total > bounds.MaxBytes) return halt(TStop::TooLarge);
        if (!progress || stop != TStop::None) return;
        const QString status =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (progress(received, total < 0 ? 0 : total, StatusOf(*reply), FromQ(status)))
            halt(TStop::Cancelled);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply had already finished, its signal would be past and exec() would not be ended by
    // it.
    if (!reply->isFinished()) loop.exec();
    // Picks up bytes still buffered when the reply finished.
    take();
    const int status = StatusOf(*reply);
    result.Cancelled = stop == TStop::Cancelled;
    // The program's own stops are tested before the reply's error, because abort() leaves
    // OperationCanceledError there, which would otherwise be reported as a silent server.
    if (result.Cancelled) {
        result.Error = u"Opération abandonnée";
    } else if (stop == TStop::Written) {
        result.Error = FromQ(file.errorString());
    } else if (stop == TStop::TooLong) {
        result.Error = FromQ(
            QStringLiteral("Le téléchargement a duré plus de %1 s").arg(Seconds(bounds.TotalMs)));
    } else if (stop == TStop::TooLarge) {
        result.Error = FromQ(QStringLiteral("Le fichier dépasse la taille permise (%1 octets)")
                                 .arg(bounds.MaxBytes));
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Only the transfer's bound cancels a download the program did not.
        result.Error =
            FromQ(QStringLiteral("Aucune réponse du serveur en %1 s").arg(Seconds(bounds.IdleMs)));
    } else if (reply->error() != QNetworkReply::NoError) {
        result.Error = FromQ(reply->errorString());
    } else if (status >= 400) {
        result.Error =
            FromQ(QString::number(status) + u' ' +
                  reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else {
        // An error page's body may have been written as well; without this commit the QSaveFile
        // discards it when destroyed.
        result.Ok = file.commit();
        if (!result.Ok) result.Error = FromQ(file.errorString());
    }
    reply->deleteLater();
    return result;
}

} // namespace net
