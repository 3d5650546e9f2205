#include "TestHttpServer.h"
#include "updater/FileDownloader.h"
#include "updater/UpdaterWindowTexts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(TestHttpServer::Answer)

using Answer = TestHttpServer::Answer;

namespace {

const QString kInfo = QStringLiteral("events: Getting file information");
const QString kReset = QStringLiteral("errors: The connection with the server was reset.");
const QString kEmpty = QStringLiteral("errors: ") + UpdaterWindowTexts::EmptyDownload;
const QString kCurlFailure = QStringLiteral("re:^errors: Error: .+ occurred\\.$");

QByteArray bodyOf(int size)
{
    QByteArray body(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        body[i] = char('a' + i % 26);
    return body;
}

QStringList progress(std::initializer_list<int> percents)
{
    QStringList events;
    for (int p : percents)
        events << QStringLiteral("progress: %1").arg(p);
    return events;
}

// A head sent at once, then the body in pieces of \a piece bytes, one every
// \a delayMs.
Answer slowly(const QByteArray &head, const QByteArray &body, int piece, int delayMs)
{
    Answer answer { { { 0, head } } };
    for (qsizetype i = 0; i < body.size(); i += piece)
        answer.pieces.append({ delayMs, body.mid(i, piece) });
    return answer;
}

QByteArray lengthHead(qint64 length)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

const QByteArray kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

QByteArray chunk(const QByteArray &bytes)
{
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}

int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A certificate for 127.0.0.1 that no system store trusts (self-signed).
const char kUntrustedCertificate[] = "-----BEGIN CERTIFICATE-----\n"
                                     "MIIBkDCCATagAwIBAgIUQIUtLmPz49jnDpIBcsqO+6027skwCgYIKoZIzj0EAwIw\n"
                                     "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMTE0NTI0NloYDzIxMjYxMTE3\n"
                                     "MTQ1MjQ2WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
                                     "PQMBBwNCAASAXRm6btws9Ers7oJaLHEfcG3Xyx/0sDZiRGFBf5nGrfRB6ejatLVK\n"
                                     "PqQucXkUmX/ny6xusxaTvdkoAL9iorPBo2QwYjAdBgNVHQ4EFgQUyTtCkqX49rWN\n"
                                     "p4PFTcmCcQuOk10wHwYDVR0jBBgwFoAUyTtCkqX49rWNp4PFTcmCcQuOk10wDwYD\n"
                                     "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC\n"
                                     "IQCUP/g4ev5WjtlP69oNbsaseeZXssGkPcqGnuiso9Jn7QIgGl11TdyP33jCp7aN\n"
                                     "qogoPspHEHxpGzVnw37DG6fF6sk=\n"
                                     "-----END CERTIFICATE-----\n";
const char kUntrustedKey[] = "-----BEGIN PRIVATE KEY-----\n"
                             "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgLxVaNgUzfpSaAuqK\n"
                             "E+R5NNXurKJUg1PltfmvkfuARBShRANCAASAXRm6btws9Ers7oJaLHEfcG3Xyx/0\n"
                             "sDZiRGFBf5nGrfRB6ejatLVKPqQucXkUmX/ny6xusxaTvdkoAL9iorPB\n"
                             "-----END PRIVATE KEY-----\n";

} // namespace

class TestFileDownloader : public QObject
{
    Q_OBJECT

private slots:
    void download_data();
    void download();
    void requestLines();
    void credentialsOnlyWhenAsked_data();
    void credentialsOnlyWhenAsked();
    void folderMadeOneLevel();
    void folderCannotBeMade();
    void httpsChecksTheCertificate();
};

void TestFileDownloader::download_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("oldFile");
    QTest::addColumn<int>("cancelAtProgress");
    QTest::addColumn<int>("cancelAfterMs");
    QTest::addColumn<int>("lowSpeedSeconds");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("file"); // null: no file remains

    const QString url = QStringLiteral("%URL%/Soft/pelorin/setup-Pelorin.exe");
    const QByteArray body = bodyOf(3000);
    const QStringList whole = QStringList { kInfo } << progress({ 34, 68, 100, 100 }) << QStringLiteral("complete");

    QTest::newRow("200 with length") << TestHttpServer::file(body) << url << QByteArray() << 0 << 0 << 30 << whole
                                     << true << body;
    QTest::newRow("206 with the whole body")
        << TestHttpServer::file(body, 206) << url << QByteArray() << 0 << 0 << 30 << whole << true << body;
    QTest::newRow("older longer file is cut")
        << TestHttpServer::file(body) << url << bodyOf(10000) << 0 << 0 << 30 << whole << true << body;
    QTest::newRow("one-byte body") << TestHttpServer::file("x") << url << QByteArray() << 0 << 0 << 30
                                   << (QStringList { kInfo } << progress({ 100 }) << QStringLiteral("complete")) << true
                                   << QByteArray("x");
    QTest::newRow("one byte of five") << TestHttpServer::reply(lengthHead(5) + "x") << url << QByteArray() << 0 << 0
                                      << 30 << (QStringList { kInfo } << progress({ 20 }) << kReset) << false
                                      << QByteArray();
    QTest::newRow("body shorter than announced")
        << TestHttpServer::reply(lengthHead(3000) + body.left(1500)) << url << QByteArray() << 0 << 0 << 30
        << (QStringList { kInfo } << progress({ 34, 50, 50 }) << kReset) << false << QByteArray();
    // Content-Length frames the message: bytes after it are not the file's.
    QTest::newRow("body longer than announced")
        << TestHttpServer::reply(lengthHead(10) + body.left(20)) << url << QByteArray() << 0 << 0 << 30
        << (QStringList { kInfo } << progress({ 100, 100 }) << QStringLiteral("complete")) << true << body.left(10);
    // With chunked framing the announced length is wrong and the counts differ.
    QTest::newRow("chunked body longer than announced")
        << TestHttpServer::reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nTransfer-Encoding: chunked\r\n\r\n14\r\n"
               + body.left(20) + "\r\n0\r\n\r\n")
        << url << QByteArray() << 0 << 0 << 30 << (QStringList { kInfo } << progress({ 200, 200 }) << kReset) << false
        << QByteArray();
    // Without a length the body is read until the answer ends; there is no
    // percentage to show meanwhile.
    QTest::newRow("no Content-Length, read until closed")
        << TestHttpServer::reply("HTTP/1.1 200 OK\r\n\r\n" + body) << url << QByteArray() << 0 << 0 << 30
        << QStringList { kInfo, QStringLiteral("complete") } << true << body;
    QTest::newRow("chunked without length")
        << TestHttpServer::reply(kChunkedHead + chunk(body.left(1000)) + chunk(body.mid(1000)) + "0\r\n\r\n") << url
        << QByteArray() << 0 << 0 << 30 << QStringList { kInfo, QStringLiteral("complete") } << true << body;
    QTest::newRow("chunked cut short") << TestHttpServer::reply(kChunkedHead + "bb8\r\n" + body.left(1500)) << url
                                       << QByteArray() << 0 << 0 << 30 << QStringList { kInfo, kReset } << false
                                       << QByteArray();
    QTest::newRow("length 0 is empty") << TestHttpServer::file("") << url << QByteArray("old") << 0 << 0 << 30
                                       << QStringList { kInfo, kEmpty } << false << QByteArray();
    QTest::newRow("no length, nothing before the close")
        << TestHttpServer::reply("HTTP/1.1 200 OK\r\n\r\n") << url << QByteArray() << 0 << 0 << 30
        << QStringList { kInfo, kEmpty } << false << QByteArray();
    QTest::newRow("chunked and empty") << TestHttpServer::reply(kChunkedHead + "0\r\n\r\n") << url << QByteArray() << 0
                                       << 0 << 30 << QStringList { kInfo, kEmpty } << false << QByteArray();
    QTest::newRow("head too large") << TestHttpServer::reply(
        "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nX-Pad: " + QByteArray(200000, 'p') + "\r\n\r\nabc")
                                    << url << QByteArray() << 0 << 0 << 30 << QStringList { kInfo, kCurlFailure }
                                    << true << QByteArray();
    QTest::newRow("204") << TestHttpServer::reply("HTTP/1.1 204 No Content\r\n\r\n") << url << QByteArray() << 0 << 0
                         << 30 << QStringList { kInfo, QStringLiteral("errors: Nothing to download!") } << true
                         << QByteArray();
    QTest::newRow("401 without credentials")
        << TestHttpServer::reply("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\n"
                                 "Content-Length: 0\r\n\r\n")
        << url << QByteArray() << 0 << 0 << 30 << QStringList { kInfo, QStringLiteral("errors: Authorization failed!") }
        << true << QByteArray();
    QTest::newRow("404 names the URL")
        << TestHttpServer::reply("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nNot found") << url << QByteArray()
        << 0 << 0 << 30
        << QStringList { kInfo,
               QStringLiteral("errors: The file, \"%URL%/Soft/pelorin/setup-Pelorin.exe\" was not found!") }
        << true << QByteArray();
    QTest::newRow("404 keeps an older file")
        << TestHttpServer::reply("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n") << url << QByteArray("old") << 0
        << 0 << 30
        << QStringList { kInfo,
               QStringLiteral("errors: The file, \"%URL%/Soft/pelorin/setup-Pelorin.exe\" was not found!") }
        << true << QByteArray("old");
    QTest::newRow("eleven-character head")
        << TestHttpServer::reply("HTTP/1.1 \r\n\r\n") << url << QByteArray() << 0 << 0 << 30
        << QStringList { kInfo, QStringLiteral("errors: Cannot establish connection.") } << true << QByteArray();
    QTest::newRow("500 with its status line")
        << TestHttpServer::reply("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops") << url
        << QByteArray() << 0 << 0 << 30
        << QStringList { kInfo,
               QStringLiteral("errors: The server returned the following response:\r\r"
                              "HTTP/1.1 500 Internal Server Error\r") }
        << true << QByteArray();
    QTest::newRow("redirect is not followed, head without CR")
        << TestHttpServer::reply("HTTP/1.1 302 Found\nLocation: /elsewhere\nContent-Length: 0\n\n") << url
        << QByteArray() << 0 << 0 << 30
        << QStringList { kInfo, QStringLiteral("errors: The server returned the following response:\r\r<nothing>") }
        << true << QByteArray();
    QTest::newRow("not an HTTP answer") << TestHttpServer::reply("SSH-2.0-OpenSSH\r\n\r\n") << url << QByteArray() << 0
                                        << 0 << 30
                                        << QStringList { kInfo,
                                               QStringLiteral("errors: The server returned the "
                                                              "following response:\r\rSSH-2.0-OpenSSH\r") }
                                        << true << QByteArray();
    QTest::newRow("not enough free space deletes an older file")
        << TestHttpServer::reply(lengthHead(Q_INT64_C(1) << 60)) << url << QByteArray("old") << 0 << 0 << 30
        << QStringList { kInfo, QStringLiteral("errors: There is not enough free space on disk for this file.") }
        << false << QByteArray();
    QTest::newRow("slow body cancelled mid-way")
        << slowly(lengthHead(102400), bodyOf(102400), 1024, 20) << url << QByteArray() << 3 << 0 << 30
        << (QStringList { kInfo } << progress({ 1, 2, 3 })) << false << QByteArray();
    QTest::newRow("slow head cancelled while waiting")
        << Answer { { { 3000, TestHttpServer::file(body).pieces[0].bytes } } } << url << QByteArray() << 0 << 300 << 30
        << QStringList { kInfo } << true << QByteArray();
    QTest::newRow("stalled head times out")
        << Answer { { { 10000, QByteArray() } } } << url << QByteArray() << 0 << 0 << 1
        << QStringList { kInfo, QStringLiteral("re:^errors: Error: .+ occurred\\.$") } << true << QByteArray();
    QTest::newRow("stalled body is reported")
        << Answer { { { 0, lengthHead(5000) + body.left(1024) }, { 10000, QByteArray() } }, true } << url
        << QByteArray() << 0 << 0 << 1 << (QStringList { kInfo } << progress({ 20, 20 }) << kCurlFailure) << false
        << QByteArray();
    // Two bytes a second stay under the low-speed limit (1 KB/s, here for 1 s).
    Answer trickle { { { 0, lengthHead(100000) + "ab" } }, true };
    for (int i = 0; i < 10; ++i)
        trickle.pieces.append({ 1000, "ab" });
    QTest::newRow("trickling body is too slow")
        << trickle << url << QByteArray() << 0 << 0 << 1
        << (QStringList { kInfo } << progress({ 0, 0 })
                                  << QStringLiteral("re:^errors: Error: Operation too slow\\..* occurred\\.$"))
        << false << QByteArray();
    Answer trickledHead { { { 0, "HTTP/1.1 200 OK\r\n" } }, true };
    for (int i = 0; i < 10; ++i)
        trickledHead.pieces.append({ 1000, "X: y\r\n" });
    QTest::newRow("trickling head is too slow")
        << trickledHead << url << QByteArray() << 0 << 0 << 1
        << QStringList { kInfo, QStringLiteral("re:^errors: Error: Operation too slow\\..* occurred\\.$") } << true
        << QByteArray();
    QTest::newRow("unreachable port") << Answer()
                                      << QStringLiteral("http://127.0.0.1:%1/setup-Pelorin.exe").arg(closedPort())
                                      << QByteArray() << 0 << 0 << 30
                                      << QStringList { kInfo,
                                             QStringLiteral("re:^errors: Error: .*127\\.0\\.0\\.1.* occurred\\.$") }
                                      << true << QByteArray();
}

void TestFileDownloader::download()
{
    QFETCH(Answer, answer);
    QFETCH(QString, url);
    QFETCH(QByteArray, oldFile);
    QFETCH(int, cancelAtProgress);
    QFETCH(int, cancelAfterMs);
    QFETCH(int, lowSpeedSeconds);
    QFETCH(QStringList, events);
    QFETCH(bool, result);
    QFETCH(QByteArray, file);

    TestHttpServer server;
    QVERIFY(server.start([answer](const QByteArray &) { return answer; }));
    const QString base = server.url(QString());
    url.replace(QStringLiteral("%URL%"), base);
    for (QString &event : events)
        event.replace(QStringLiteral("%URL%"), base);

    QTemporaryDir dir;
    const QString destination = dir.filePath(QStringLiteral("setup-Pelorin.exe"));
    if (!oldFile.isNull()) {
        QFile old(destination);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(oldFile);
    }

    FileDownloader downloader;
    downloader.setTimeouts(5, lowSpeedSeconds);
    QStringList seen;
    int progressCount = 0;
    connect(&downloader, &FileDownloader::DownloadEvents, this,
        [&](const QString &m) { seen << QStringLiteral("events: ") + m; });
    connect(&downloader, &FileDownloader::DownloadErrors, this,
        [&](const QString &m) { seen << QStringLiteral("errors: ") + m; });
    connect(&downloader, &FileDownloader::DowloadComplete, this, [&] { seen << QStringLiteral("complete"); });
    connect(&downloader, &FileDownloader::DownloadProgress, this, [&](const QString &p) {
        seen << QStringLiteral("progress: ") + p;
        if (++progressCount == cancelAtProgress)
            downloader.Cancel();
    });
    if (cancelAfterMs > 0)
        QTimer::singleShot(cancelAfterMs, &downloader, &FileDownloader::Cancel);

    const bool ok = downloader.DownloadFile(url, destination);

    QCOMPARE(seen.size(), events.size());
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (events[i].startsWith(QStringLiteral("re:")))
            QVERIFY2(QRegularExpression(events[i].mid(3)).match(seen[i]).hasMatch(), qPrintable(seen[i]));
        else
            QCOMPARE(seen[i], events[i]);
    }
    QCOMPARE(ok, result);
    QCOMPARE(QFile::exists(destination), !file.isNull());
    if (!file.isNull()) {
        QFile saved(destination);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), file);
        // Made runnable only after its signature check, elsewhere.
        QVERIFY(!(saved.permissions() & QFileDevice::ExeOwner));
    }
}

void TestFileDownloader::requestLines()
{
    TestHttpServer server;
    QVERIFY(server.start([](const QByteArray &) { return TestHttpServer::file("abc"); }));
    QTemporaryDir dir;
    FileDownloader downloader;
    QVERIFY(downloader.DownloadFile(server.url(QStringLiteral("/f.exe")), dir.filePath(QStringLiteral("f.exe"))));
    QCOMPARE(server.requests().size(), 1);
    const QByteArray request = server.requests().first();
    QVERIFY2(request.startsWith("GET /f.exe HTTP/1.1\r\n"), request.constData());
    QVERIFY(request.contains("\r\nRange: bytes=0-\r\n"));
    QVERIFY(request.contains("\r\nAccept-Encoding: identity\r\n"));
    QVERIFY(!request.contains("Authorization"));
}

void TestFileDownloader::credentialsOnlyWhenAsked_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("accepted") << QStringLiteral("secret")
                              << (QStringList { kInfo } << progress({ 100, 100 }) << QStringLiteral("complete"));
    QTest::newRow("refused") << QStringLiteral("wrong")
                             << QStringList { kInfo, QStringLiteral("errors: Authorization failed!") };
}

void TestFileDownloader::credentialsOnlyWhenAsked()
{
    QFETCH(QString, password);
    QFETCH(QStringList, events);

    const QByteArray expected = "Authorization: Basic " + QByteArray("pelorin:secret").toBase64() + "\r\n";
    TestHttpServer server;
    QVERIFY(server.start([expected](const QByteArray &request) {
        if (request.contains(expected))
            return TestHttpServer::file("0123456789");
        return TestHttpServer::reply("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"setup\"\r\n"
                                     "Content-Length: 6\r\n\r\ndenied");
    }));
    QTemporaryDir dir;
    const QString destination = dir.filePath(QStringLiteral("f.exe"));
    FileDownloader downloader;
    QStringList seen;
    connect(&downloader, &FileDownloader::DownloadEvents, this,
        [&](const QString &m) { seen << QStringLiteral("events: ") + m; });
    connect(&downloader, &FileDownloader::DownloadErrors, this,
        [&](const QString &m) { seen << QStringLiteral("errors: ") + m; });
    connect(&downloader, &FileDownloader::DowloadComplete, this, [&] { seen << QStringLiteral("complete"); });
    connect(&downloader, &FileDownloader::DownloadProgress, this,
        [&](const QString &p) { seen << QStringLiteral("progress: ") + p; });

    QVERIFY(downloader.DownloadFile(
        server.url(QStringLiteral("/f.exe")), destination, QStringLiteral("pelorin"), password));
    QCOMPARE(seen, events);
    QCOMPARE(server.requests().size(), 2);
    QVERIFY(!server.requests()[0].contains("Authorization"));
    QVERIFY(server.requests()[1].contains("Authorization: Basic "));
}

void TestFileDownloader::folderMadeOneLevel()
{
    TestHttpServer server;
    QVERIFY(server.start([](const QByteArray &) { return TestHttpServer::file("abc"); }));
    QTemporaryDir dir;
    FileDownloader downloader;
    const QString destination = dir.filePath(QStringLiteral("new/f.exe"));
    QVERIFY(downloader.DownloadFile(server.url(QStringLiteral("/f.exe")), destination));
    QFile saved(destination);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("abc"));
}

void TestFileDownloader::folderCannotBeMade()
{
    TestHttpServer server;
    QVERIFY(server.start([](const QByteArray &) { return TestHttpServer::file("abc"); }));
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    FileDownloader downloader;
    QStringList errors;
    connect(&downloader, &FileDownloader::DownloadErrors, this, [&](const QString &m) { errors << m; });
    // A folder below a plain file cannot be made.
    const QString destination = dir.filePath(QStringLiteral("plain/sub/f.exe"));
    QVERIFY(!downloader.DownloadFile(server.url(QStringLiteral("/f.exe")), destination));
    QCOMPARE(errors, QStringList { QStringLiteral("Cannot write file to disk.\r\rError 20: Not a directory") });
    QVERIFY(!QFile::exists(destination));
}

void TestFileDownloader::httpsChecksTheCertificate()
{
    QSslServer server;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(QByteArray(kUntrustedCertificate)));
    tls.setPrivateKey(QSslKey(QByteArray(kUntrustedKey), QSsl::Ec));
    server.setSslConfiguration(tls);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir dir;
    FileDownloader downloader;
    QStringList errors;
    connect(&downloader, &FileDownloader::DownloadErrors, this, [&](const QString &m) { errors << m; });
    const QString url = QStringLiteral("https://127.0.0.1:%1/Soft/pelorin/setup-Pelorin.exe").arg(server.serverPort());
    downloader.DownloadFile(url, dir.filePath(QStringLiteral("setup-Pelorin.exe")));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(QStringLiteral("Error: SSL certificate problem")), qPrintable(errors[0]));
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestFileDownloader)
#include "tst_filedownloader.moc"
