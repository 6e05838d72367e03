// SPDX-License-Identifier: GPL-3.0-or-later
// halbeet-server run as the separate program it is, on the loopback address: its answers and
// exit statuses, its stop on SIGTERM with tables in progress and its start with them again,
// and TLS with a throwaway certificate made for the run.

#include "core/game.h"
#include "net/table_store.h"
#include "table/table_view.h"
#include "test_certificates.h"
#include "ws_client.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace halbeet;
using namespace halbeet::net;
using halbeet::testing::waitUntil;
using halbeet::testing::written;
using halbeet::testing::WsClient;

namespace {

const QString Program = QStringLiteral(HALBEET_SERVER_PROGRAM);

// The server in its own process; what it logs is collected as it comes.
class ServerProcess {
  public:
    explicit ServerProcess(const QString& home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.remove(QStringLiteral("XDG_STATE_HOME"));
        process.setProcessEnvironment(environment);
        QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                         [this] { log += QString::fromLocal8Bit(process.readAllStandardError()); });
    }
    ~ServerProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // Started and listening: true once the log names the port.
    // host: where the log says it listens, as a URL writes it.
    bool start(const QStringList& arguments, const QString& host = QStringLiteral("127.0.0.1"))
    {
        process.start(Program,
                      QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
        const QRegularExpression listening(
            QStringLiteral("listening on %1:(\\d+)").arg(QRegularExpression::escape(host)));
        const bool up = waitUntil(
            [&] {
                return listening.match(log).hasMatch() || process.state() == QProcess::NotRunning;
            },
            10000);
        const QRegularExpressionMatch match = listening.match(log);
        if (!up || !match.hasMatch())
            return false;
        port = match.captured(1).toUShort();
        return true;
    }
    // Sends the signal and waits for the end; the exit status, -1 when it did not end normally.
    int stop(int signal = SIGTERM)
    {
        ::kill(static_cast<pid_t>(process.processId()), signal);
        if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10000))
            return -1;
        log += QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QProcess process;
    QString log;
    quint16 port = 0;
};

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// The program run to its end with these arguments.
Finished run(const QStringList& arguments, const QString& home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_STATE_HOME"));
    process.setProcessEnvironment(environment);
    process.start(Program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QByteArray fileText(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

class TstServerProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    halbeet::testing::TestCertificate m_tls;

  private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY2(QFile::exists(Program), qPrintable(Program));
    }

    void answersAndRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0
                                << "^Usage: halbeet-server \\[options\\]\n.*--tls-cert"
                                << "^$";
        QTest::newRow("--version")
            << QStringList{"--version"} << 0 << "^halbeet-server \\d+\\.\\d+\n$"
            << "^$";
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << 2 << "^$"
            << "^halbeet-server: Unknown option 'bogus'.*Try 'halbeet-server --help'";
        QTest::newRow("bad port") << QStringList{"--port", "http"} << 2 << "^$"
                                  << "--port wants a number";
        QTest::newRow("half of TLS") << QStringList{"--tls-key", "k.pem"} << 2 << "^$"
                                     << "go together";
        QTest::newRow("missing certificate") << QStringList{"--port",     "0",
                                                            "--tls-cert", "/nonexistent/cert.pem",
                                                            "--tls-key",  "/nonexistent/key.pem"}
                                             << 1 << "^$"
                                             << "^cannot use TLS: /nonexistent/cert.pem: ";
        QTest::newRow("state folder under a file")
            << QStringList{"--port", "0", "--state-dir", "/dev/null/state"} << 1 << "^$"
            << "^cannot use the state folder";
    }
    void answersAndRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Finished finished = run(arguments, m_home.path());
        QCOMPARE(finished.status, status);
        QVERIFY2(QRegularExpression(out, QRegularExpression::DotMatchesEverythingOption)
                     .match(finished.out)
                     .hasMatch(),
                 qPrintable(finished.out));
        QVERIFY2(QRegularExpression(err, QRegularExpression::DotMatchesEverythingOption)
                     .match(finished.err)
                     .hasMatch(),
                 qPrintable(finished.err));
    }

    // Another program holds the port: the server says so and exits 1 at once.
    void aPortInUse()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        const Finished finished =
            run({"--listen", "127.0.0.1", "--port", QString::number(holder.serverPort())},
                m_home.path());
        QCOMPARE(finished.status, 1);
        QVERIFY2(finished.err.startsWith(
                     QStringLiteral("cannot listen on 127.0.0.1:%1: ").arg(holder.serverPort())),
                 qPrintable(finished.err));
    }

    // An IPv6 address: the log writes it as a URL does, and a client reaches it there.
    void listensOnIpv6Loopback()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHostIPv6, 0))
            QSKIP("no IPv6 loopback here");
        probe.close();
        ServerProcess server(m_home.path());
        QVERIFY2(server.start({"--listen", "::1", "--state-dir", m_home.path() + "/ipv6-state"},
                              QStringLiteral("[::1]")),
                 qPrintable(server.log));
        WsClient client(server.port, QStringLiteral("ws"), QStringLiteral("[::1]"));
        QVERIFY(client.waitOpen());
        QVERIFY(client.hello("Six"));
        QCOMPARE(client.seat, 1);
        QCOMPARE(server.stop(), 0);
    }

    // The page's address is in the log; a page listed with --allow-origin takes a seat through
    // its browser, one from elsewhere is refused and the refusal logged.
    void allowedOriginsAndThePage()
    {
        ServerProcess server(m_home.path());
        QVERIFY2(server.start({"--allow-origin", "https://Cards.Example.org", "--state-dir",
                               m_home.path() + "/origin-state"}),
                 qPrintable(server.log));
        // The lines after the one start() waits for may come in a later read.
        const QRegularExpression page(QStringLiteral("web page: (\\S.*)\n"));
        const QString allowedLine = QStringLiteral("pages allowed to take a seat from: https://cards.example.org\n");
        QVERIFY2(waitUntil([&] { return server.log.contains(allowedLine); }, 5000), qPrintable(server.log));
        const QString where = page.match(server.log).captured(1);
        const QStringList expected{QStringLiteral("http://127.0.0.1:%1/").arg(server.port),
                                   QStringLiteral("none built into this program")};
        QVERIFY2(expected.contains(where), qPrintable(server.log));

        const auto opens = [&](const QString& origin) {
            QWebSocket socket(origin);
            bool closed = false;
            QObject::connect(&socket, &QWebSocket::disconnected, &socket, [&] { closed = true; });
            QWebSocketHandshakeOptions options;
            options.setSubprotocols({QStringLiteral("halbeet.v1")});
            socket.open(QNetworkRequest(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.port))), options);
            waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState || closed; }, 5000);
            return socket.state() == QAbstractSocket::ConnectedState;
        };
        QVERIFY(opens(QStringLiteral("https://cards.example.org")));
        QVERIFY(!opens(QStringLiteral("https://evil.example")));
        QVERIFY2(waitUntil([&] { return server.log.contains(QStringLiteral("closed: origin not allowed")); }, 5000),
                 qPrintable(server.log));
        QCOMPARE(server.stop(), 0);
    }

    // Stopped with two tables in progress, the server exits 0 having written both; started
    // again on the same folder it offers both under their codes. A player coming back with his
    // token sits where he sat and is shown the table as it was kept; a wrong token and the
    // used one are refused; a damaged file is set aside without stopping the start.
    void tablesOutliveARestart()
    {
        const QString state = m_home.path() + QStringLiteral("/restart-state");
        ServerProcess first(m_home.path());
        QVERIFY2(first.start({"--state-dir", state}), qPrintable(first.log));

        // Table A: four people, standing still at someone's turn after the first trick.
        std::vector<std::unique_ptr<WsClient>> four;
        for (int i = 0; i < 4; ++i) {
            four.push_back(std::make_unique<WsClient>(first.port));
            QVERIFY(four.back()->waitOpen());
            four.back()->answersLeft = 2;
        }
        QVERIFY(four[0]->hello("Host"));
        for (int i = 1; i < 4; ++i)
            QVERIFY(four[static_cast<std::size_t>(i)]->hello("Friend" + std::to_string(i),
                                                             four[0]->table));
        four[0]->say(StartMessage{});
        QVERIFY(waitUntil(
            [&] {
                return std::any_of(four.begin(), four.end(),
                                   [](const auto& c) { return c->holdsTheTable(); });
            },
            15000));
        // Table B: one person and three computers, playing on.
        WsClient alone(first.port);
        QVERIFY(alone.waitOpen());
        QVERIFY(alone.hello("Solo"));
        alone.say(StartMessage{});
        QVERIFY(waitUntil([&] { return alone.events > 0; }, 5000));
        // Table C: everyone left; nobody could come back to it, so it is not kept.
        WsClient gone(first.port);
        QVERIFY(gone.waitOpen());
        QVERIFY(gone.hello("Gone"));
        gone.say(StartMessage{});
        gone.say(LeaveMessage{});
        QVERIFY(waitUntil([&] { return gone.closed; }, 5000));

        const QString codeA = QString::fromStdString(four[0]->table);
        const QString codeB = QString::fromStdString(alone.table);
        QCOMPARE(first.stop(SIGTERM), 0);
        for (const QString& code : {codeA, codeB, QString::fromStdString(gone.table)})
            QVERIFY2(first.log.contains(QStringLiteral("table %1 opened").arg(code)),
                     qPrintable(first.log));
        QVERIFY2(first.log.contains(QStringLiteral("stopping on SIGTERM")), qPrintable(first.log));
        QVERIFY2(first.log.contains(QStringLiteral("stopped; 2 table(s) saved")),
                 qPrintable(first.log));
        const TableStore store(state);
        QStringList expected{codeA, codeB};
        expected.sort();
        QCOMPARE(store.codes(), expected);
        const QByteArray keptA = fileText(store.pathOf(codeA));
        // Neither the log nor the files hold a token.
        for (const auto& client : four) {
            QVERIFY(!keptA.contains(QByteArray::fromStdString(client->token)));
            QVERIFY(!first.log.contains(QString::fromStdString(client->token)));
        }
        const std::optional<HostedTable::Saved> savedA = DecodeSavedTable(keptA.toStdString());
        QVERIFY(savedA);
        GameModel keptGame([] { return std::uint32_t{1}; });
        QVERIFY(keptGame.load(savedA->game));
        QVERIFY(keptGame.dealInProgress());

        QFile damaged(store.pathOf(QStringLiteral("ZZZ999")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("{ not quite");
        damaged.close();

        ServerProcess second(m_home.path());
        QVERIFY2(second.start({"--state-dir", state}), qPrintable(second.log));
        // The tables are taken up once the server listens: a client may be turned away as
        // "no such table" for that moment, never seated at a wrong one.
        const QStringList taken{QStringLiteral("table %1 restored").arg(codeA),
                                QStringLiteral("table %1 restored").arg(codeB),
                                QStringLiteral("table-ZZZ999.json not used (not JSON); moved to ")};
        QVERIFY2(waitUntil(
                     [&] {
                         return std::all_of(taken.begin(), taken.end(), [&](const QString& line) {
                             return second.log.contains(line);
                         });
                     },
                     5000),
                 qPrintable(second.log));
        QVERIFY(store.codes().isEmpty());
        QCOMPARE(QDir(state)
                     .entryList({QStringLiteral("table-ZZZ999.json.unreadable-*")}, QDir::Files)
                     .size(),
                 1);

        WsClient& was = *four[2];
        WsClient back(second.port);
        back.answersLeft = 0;
        QVERIFY(back.waitOpen());
        QVERIFY(back.hello("Friend2", was.table, was.token));
        QCOMPARE(back.seat, was.seat);
        QVERIFY(waitUntil([&] { return back.snapshots == 1; }, 5000));
        QCOMPARE(written(back.snapshot.view), written(TableViewOf(keptGame, was.seat)));

        for (const std::string& token :
             {was.token, std::string("0123456789abcdef0123456789abcdef")}) {
            WsClient stranger(second.port);
            QVERIFY(stranger.waitOpen());
            QVERIFY(!stranger.hello("Stranger", was.table, token));
            QVERIFY(waitUntil([&] { return stranger.closed; }, 5000));
            QCOMPARE(stranger.byeReason, QStringLiteral("unknown token"));
        }
        WsClient soloBack(second.port);
        QVERIFY(soloBack.waitOpen());
        QVERIFY(soloBack.hello("Solo", alone.table, alone.token));
        QCOMPARE(soloBack.seat, 1);

        QCOMPARE(second.stop(SIGINT), 0);
        QVERIFY2(second.log.contains(QStringLiteral("stopping on SIGINT")), qPrintable(second.log));
        // The two refusals are one line: what clients cause is logged once a minute at most.
        QCOMPARE(
            second.log.count(QStringLiteral("connection from 127.0.0.1 closed: unknown token\n")),
            1);
        QCOMPARE(TableStore(state).codes(), expected);
    }

    void makeCertificates()
    {
        m_tls = halbeet::testing::MakeTestCertificate(m_home.path());
        if (m_tls.certificate.isEmpty())
            QSKIP("openssl is not installed or made no certificate");
    }

    // With its certificate a wss client plays a hello; a plain ws client gets nowhere on that
    // port, and the server serves on.
    void tlsConnections()
    {
        if (m_tls.certificate.isEmpty())
            QSKIP("no certificate");
        ServerProcess server(m_home.path());
        QVERIFY2(server.start({"--tls-cert", m_tls.certificate, "--tls-key", m_tls.key,
                               "--state-dir", m_home.path() + QStringLiteral("/tls-state")}),
                 qPrintable(server.log));
        QVERIFY2(server.log.contains(QStringLiteral("(wss)")), qPrintable(server.log));
        // With TLS the page is https too, when there is one.
        QVERIFY2(waitUntil([&] { return server.log.contains(QStringLiteral("web page: ")); }, 5000),
                 qPrintable(server.log));
        QVERIFY2(!server.log.contains(QStringLiteral("web page: http:")), qPrintable(server.log));

        WsClient plain(server.port);
        QVERIFY(!plain.waitOpen());
        QVERIFY(plain.closed);

        WsClient secure(server.port, QStringLiteral("wss"));
        QVERIFY(secure.waitOpen());
        QVERIFY(secure.hello("Secure"));
        QCOMPARE(secure.seat, 1);
        QCOMPARE(secure.table.size(), TableCodeLength);
        QCOMPARE(server.stop(), 0);
    }

    void badTlsFiles_data()
    {
        // Which file goes where: 0 the certificate, 1 its key, 2 garbage, 3 an RSA key, 4 another
        // key of the certificate's kind.
        QTest::addColumn<int>("certificate");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("says");
        QTest::newRow("key for certificate") << 1 << 1 << "no PEM certificate";
        QTest::newRow("certificate for key") << 0 << 0 << "no RSA or EC private key";
        QTest::newRow("garbage key") << 0 << 2 << "no RSA or EC private key";
        QTest::newRow("another kind of key") << 0 << 3 << "is not the key of the certificate";
        QTest::newRow("another key of its kind") << 0 << 4 << "do not make a TLS server";
    }
    void badTlsFiles()
    {
        if (m_tls.certificate.isEmpty())
            QSKIP("no certificate");
        QFETCH(int, certificate);
        QFETCH(int, key);
        QFETCH(QString, says);
        const QString garbage = m_home.path() + QStringLiteral("/garbage.pem");
        QFile out(garbage);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("-----BEGIN PRIVATE KEY-----\nnot base64 at all\n-----END PRIVATE KEY-----\n");
        out.close();
        const QString files[] = {m_tls.certificate, m_tls.key, garbage, m_tls.rsaKey,
                                 m_tls.otherKey};
        const Finished finished =
            run({"--port", "0", "--tls-cert", files[certificate], "--tls-key", files[key]},
                m_home.path());
        QCOMPARE(finished.status, 1);
        QVERIFY2(finished.err.startsWith(QStringLiteral("cannot use TLS: ")) &&
                     finished.err.contains(says),
                 qPrintable(finished.err));
    }
};

QTEST_GUILESS_MAIN(TstServerProgram)
#include "tst_server_program.moc"
