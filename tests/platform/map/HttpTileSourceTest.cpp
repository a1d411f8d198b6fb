#include "platform/map/HttpTileSource.h"

#include "platform/map/TileServer.h"
#include "support/Waiting.h"

#include <QTemporaryDir>

namespace cardreel {

using namespace Qt::StringLiterals;
using test::TileServer;
using Manner = TileServer::Manner;
using Status = TileSource::Status;

class HttpTileSourceTest : public QObject
{
    Q_OBJECT

    struct Result
    {
        std::optional<Status> status;
        QByteArray bytes;
    };

    static constexpr TileKey m_key{5, 7, 11};
    std::optional<QTemporaryDir> m_folder;
    std::unique_ptr<TileServer> m_server;

    std::unique_ptr<HttpTileSource> source(const HttpLimits& limits = {})
    {
        return std::make_unique<HttpTileSource>(m_server->url(),
                                                std::make_shared<HttpClient>(m_folder->path(), limits));
    }

    Result fetch(TileSource& source)
    {
        Result result;
        source.fetch(m_key, [&result](Status status, const QByteArray& bytes) { result = {status, bytes}; });
        [&] { WAIT_FOR(result.status); }();
        return result;
    }

    /// As a loader does: what is at hand and current isn't asked for.
    Result get(TileSource& source)
    {
        const std::optional<TileSource::Held> held = source.atHand(m_key);
        return held && held->isCurrent ? Result{Status::Found, held->bytes} : fetch(source);
    }

    static QByteArray httpText(int secondsFromNow)
    {
        const QDateTime date = QDateTime::currentDateTimeUtc().addSecs(secondsFromNow);
        return QLocale::c().toString(date, u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s).toLatin1();
    }

private Q_SLOTS:
    void init()
    {
        m_folder.emplace();
        m_server = std::make_unique<TileServer>();
    }

    void templates_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("isTemplate");
        QTest::newRow("nothing") << u""_s << false;
        QTest::newRow("other scheme") << u"ftp://tiles.example/{z}/{x}/{y}.png"_s << false;
        QTest::newRow("host by the level") << u"https://{z}.tiles.example/{z}/{x}/{y}.png"_s << false;
        QTest::newRow("password") << u"https://me:secret@tiles.example/{z}/{x}/{y}.png"_s << false;
        QTest::newRow("plain") << u"https://tiles.example/{z}/{x}/{y}.png"_s << true;
        QTest::newRow("dollars") << u"http://tiles.example/${z}/${x}/${y}.png"_s << true;
        QTest::newRow("query") << u"https://tiles.example/get?l={z}&c={x}&r={y}&key=a%20b"_s << true;
    }
    void templates()
    {
        QFETCH(QString, location);
        QTEST(HttpTileSource::isTemplate(location), "isTemplate");
    }

    void answers_data()
    {
        QTest::addColumn<TileServer::Reply>("reply");
        QTest::addColumn<Status>("status");
        QTest::addColumn<int>("requests");
        const QByteArray png = test::tilePng();
        const QByteArray large(2 << 20, 'x');
        const auto row = [](const char* name, const TileServer::Reply& reply, Status status, int requests = 1) {
            QTest::newRow(name) << reply << status << requests;
        };
        row("not found", {404, "no"}, Status::Missing);
        row("gone", {410, "no"}, Status::Missing);
        row("forbidden", {403, png}, Status::Failed);
        row("error", {500, png}, Status::Failed);
        row("cut", {200, png, {}, Manner::Cut}, Status::Failed);
        row("closed", {200, {}, {}, Manner::Closed}, Status::Failed, 2); // tried again by the network classes
        row("too large", {200, large}, Status::Failed);
        row("too large, no length", {200, large, {}, Manner::Endless}, Status::Failed);
        row("redirect to a file", {302, {}, "Location: file:///etc/hostname\r\n"}, Status::Failed);
        row("redirect in a circle", {302, {}, "Location: /5/7/11.png\r\n"}, Status::Failed, 6);
        row("well", {200, png}, Status::Found);
        row("well, no length", {200, png, {}, Manner::Endless}, Status::Found);
    }
    void answers()
    {
        QFETCH(TileServer::Reply, reply);
        m_server->answer = [&reply](const auto&) { return reply; };
        const auto tiles = source();
        const Result result = fetch(*tiles);
        QTEST(*result.status, "status");
        QCOMPARE(result.bytes, *result.status == Status::Found ? reply.body : QByteArray());
        QCOMPARE(tiles->atHand(m_key).has_value(), *result.status == Status::Found);
        QTEST(static_cast<int>(m_server->requests.size()), "requests");
        QCOMPARE(m_server->requests.front().path, "/5/7/11.png");
    }

    void neverWaitsForEver()
    {
        m_server->answer = [](const auto&) { return TileServer::Reply{.manner = Manner::Held}; };
        for (const HttpLimits& limits : {HttpLimits{.silenceMs = 20}, HttpLimits{.totalMs = 20}})
            QCOMPARE(*fetch(*source(limits)).status, Status::Failed);
        m_server->close();
        QCOMPARE(*fetch(*source()).status, Status::Failed);
    }

    void saysWhoAsksAndKeepsNoCookies()
    {
        m_server->answer = [](const auto&) {
            return TileServer::Reply{200, test::tilePng(), "Set-Cookie: a=b\r\nCache-Control: no-store\r\n"};
        };
        const auto tiles = source();
        fetch(*tiles);
        fetch(*tiles);
        QCOMPARE(m_server->requests.size(), size_t(2));
        const auto& headers = m_server->requests.back().headers;
        const QString agent = QString::fromLatin1(headers.at("user-agent"));
        const QRegularExpression expected(u"^Cardreel/\\d+\\.\\d+\\.\\d+ \\(\\S+\\)$"_s);
        QVERIFY2(expected.match(agent).hasMatch(), qPrintable(agent));
        QVERIFY(!headers.contains("cookie"));
    }

    void cachesAsTheServerSays_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QString>("atHand"); // later, without a network
        QTest::addColumn<QByteArray>("condition");
        const QByteArray etag = "\r\nETag: \"v1\"";
        const QByteArray modified = "\r\nLast-Modified: Sun, 06 Nov 1994 08:49:37 GMT";
        const auto row = [](const char* name, const QByteArray& headers, const QString& atHand,
                            const QByteArray& condition = {}) {
            QTest::newRow(name) << headers + "\r\n" << atHand << condition;
        };
        row("no-store", "Cache-Control: no-store" + etag, u"nothing"_s);
        row("no-cache", "Cache-Control: no-cache" + etag, u"old"_s, "if-none-match");
        row("over, strict", "Cache-Control: max-age=0, must-revalidate" + etag, u"nothing"_s, "if-none-match");
        row("over, with a tag", "Cache-Control: max-age=0" + etag, u"old"_s, "if-none-match");
        row("over, with a date", "Cache-Control: max-age=0" + modified, u"old"_s, "if-modified-since");
        row("over, by date", "Expires: Sun, 06 Nov 1994 08:49:37 GMT", u"old"_s);
        row("over, by a number", "Expires: 0", u"old"_s);
        row("over on its way", "Cache-Control: max-age=100\r\nAge: 101", u"old"_s);
        row("a while", "Cache-Control: public, max-age=3600", u"current"_s);
        row("a while, strict", "Cache-Control: max-age=3600, must-revalidate" + etag, u"current"_s);
        row("until a date", "Expires: " + httpText(3600), u"current"_s);
        row("nothing said", "X-Anything: else", u"current"_s);
    }
    void cachesAsTheServerSays()
    {
        QFETCH(QByteArray, headers);
        QFETCH(QString, atHand);
        QFETCH(QByteArray, condition);
        const QByteArray png = test::tilePng();
        m_server->answer = [&](const TileServer::Request& request) {
            const bool isConditional = request.headers.contains(condition);
            return isConditional ? TileServer::Reply{304, {}, headers} : TileServer::Reply{200, png, headers};
        };
        QCOMPARE(get(*source()).bytes, png);
        // Another run of the program.
        const auto tiles = source();
        const std::optional<TileSource::Held> held = tiles->atHand(m_key);
        QCOMPARE(held ? held->isCurrent ? u"current"_s : u"old"_s : u"nothing"_s, atHand);
        QCOMPARE(held ? held->bytes : png, png);
        QCOMPARE(get(*tiles).bytes, png);
        QCOMPARE(m_server->requests.size(), size_t(atHand == "current"_L1 ? 1 : 2));
        QCOMPARE(m_server->requests.back().headers.contains(condition), !condition.isEmpty());
    }

    void aRenewedTileIsCurrentAgain()
    {
        m_server->answer = [](const TileServer::Request& request) {
            return request.headers.contains("if-none-match")
                       ? TileServer::Reply{304, {}, "Cache-Control: max-age=100\r\n"}
                       : TileServer::Reply{200, test::tilePng(), "ETag: \"1\"\r\nCache-Control: max-age=0\r\n"};
        };
        const auto tiles = source();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(get(*tiles).bytes, test::tilePng());
        QCOMPARE(m_server->requests.size(), size_t(2));
    }

    void oldTilesOutliveFailuresOnly_data()
    {
        QTest::addColumn<TileServer::Reply>("reply");
        QTest::addColumn<bool>("stays");
        QTest::newRow("not found") << TileServer::Reply{404, "no"} << false;
        QTest::newRow("not to be kept") << TileServer::Reply{200, "new", "Cache-Control: no-store\r\n"} << false;
        QTest::newRow("refused") << TileServer::Reply{403, "no"} << true;
        QTest::newRow("error") << TileServer::Reply{503, "no"} << true;
        QTest::newRow("cut") << TileServer::Reply{200, "new", {}, Manner::Cut} << true;
    }
    void oldTilesOutliveFailuresOnly()
    {
        QFETCH(TileServer::Reply, reply);
        m_server->answer = [](const auto&) { return TileServer::Reply{200, "old", "Cache-Control: max-age=0\r\n"}; };
        const auto tiles = source();
        fetch(*tiles);
        m_server->answer = [&reply](const auto&) { return reply; };
        fetch(*tiles);
        QTEST(tiles->atHand(m_key).has_value(), "stays");
        tiles->reject(m_key);
        QVERIFY(!tiles->atHand(m_key));
    }

    void followsFiveRedirectsAndRejectsWhereTheyLed()
    {
        m_server->answer = [](const TileServer::Request& request) {
            return request.path.endsWith("+++++") ? TileServer::Reply{200, test::tilePng()}
                                                  : TileServer::Reply{302, {}, "Location: " + request.path + "+\r\n"};
        };
        const auto tiles = source();
        for (const size_t requests : {6U, 12U}) {
            QCOMPARE(*fetch(*tiles).status, Status::Found);
            QCOMPARE(m_server->requests.size(), requests);
            tiles->reject(m_key);
        }
    }

    void retryAfter()
    {
        const auto tiles = source();
        for (const auto& [text, seconds] : {std::pair<QByteArray, int>{"soon", 0},
                                            {"-5", 0},
                                            {"120", 120},
                                            {"9999999999", 86'400},
                                            {httpText(3600), 3600}}) {
            TileServer::Reply reply{429, {}, "Retry-After: " + text + "\r\n"};
            m_server->answer = [&reply](const auto&) { return reply; };
            fetch(*tiles);
            QVERIFY2(std::abs(tiles->pauseMs() / 1000 - seconds) <= seconds / 10, text.constData());
        }
    }
};

} // namespace cardreel

QTEST_GUILESS_MAIN(cardreel::HttpTileSourceTest)
#include "HttpTileSourceTest.moc"
