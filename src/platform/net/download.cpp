#include "platform/net/download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include "platform/net/event_loop.h"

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

} // namespace

TDownloadResult DownloadToFile(const WideString& url, const WideString& fileName,
                               const TDownloadProgress& progress, uint32_t timeoutMs) {
    EnsureEventLoop();
    TDownloadResult result;
    QSaveFile file(ToQ(fileName));
    if (!file.open(QIODevice::WriteOnly)) {
        result.Error = FromQ(file.errorString());
        return result;
    }
    QNetworkRequest request{QUrl(ToQ(url))};
    request.setTransferTimeout(static_cast<int>(timeoutMs));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = Manager().get(request);
    QEventLoop loop;
    bool written = true;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        if (file.write(reply->readAll()) < 0) {
            written = false;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, [&](qint64 received, qint64 total) {
        if (!progress || result.Cancelled) return;
        const QString status =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (progress(received, total < 0 ? 0 : total, StatusOf(*reply), FromQ(status))) {
            result.Cancelled = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    file.write(reply->readAll());
    const int status = StatusOf(*reply);
    if (result.Cancelled) {
        result.Error = u"Opération abandonnée";
    } else if (!written) {
        result.Error = FromQ(file.errorString());
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Only the transfer's bound cancels a download the handler did not.
        result.Error =
            FromQ(QStringLiteral("Aucune réponse du serveur en %1 s")
                      .arg(QString::number(timeoutMs / 1000.0, 'g').replace(u'.', u',')));
    } else if (reply->error() != QNetworkReply::NoError) {
        result.Error = FromQ(reply->errorString());
    } else if (status >= 400) {
        result.Error =
            FromQ(QString::number(status) + u' ' +
                  reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else {
        result.Ok = file.commit();
        if (!result.Ok) result.Error = FromQ(file.errorString());
    }
    reply->deleteLater();
    return result;
}

} // namespace net
