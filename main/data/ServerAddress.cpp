#include "data/ServerAddress.h"

#include "data/AppPaths.h"
#include "data/DataTexts.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

std::optional<ServerAddress> ServerAddress::parse(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        return std::nullopt;
    ServerAddress a;
    if (!url.host().isEmpty())
        a.host = url.host();
    a.port = url.port(5432);
    a.user = url.userName(QUrl::FullyDecoded);
    a.password = url.password(QUrl::FullyDecoded);
    a.database = url.path(QUrl::FullyDecoded).mid(1);
    if (a.port <= 0 || a.database.isEmpty() || a.database.contains(QLatin1Char('/')))
        return std::nullopt;
    return a;
}

QString ServerAddress::describe() const
{
    return DataTexts::serverName.arg(host).arg(port).arg(database, user);
}

QString ServerSettingsFileName()
{
    return QStringLiteral("Pelorin.conf");
}

std::optional<ServerAddress> ConfiguredServer(QString *error)
{
    if (error)
        error->clear();
    QString url = qEnvironmentVariable("PELORIN_DATABASE_URL");
    QString where = QStringLiteral("PELORIN_DATABASE_URL");
    if (url.isEmpty()) {
        const QString conf = AppPaths::inDataDir(ServerSettingsFileName());
        if (!QFileInfo::exists(conf))
            return std::nullopt;
        QSettings settings(conf, QSettings::IniFormat);
        url = settings.value(QStringLiteral("database/database")).toString();
        where = conf;
        if (url.isEmpty())
            return std::nullopt;
    }
    std::optional<ServerAddress> address = ServerAddress::parse(url);
    if (!address && error)
        *error = DataTexts::badServerAddress.arg(where);
    return address;
}
