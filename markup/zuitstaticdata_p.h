#ifndef ZUITSTATICDATA_P_H
#define ZUITSTATICDATA_P_H

#include "zlocalizedstring.h"
#include "zuit_p.h"
#include "zuitentityresolver_p.h"
#include "zuitsetup.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

// The markup's process-wide tables and the registry of per-domain setups.
class ZuitStaticData
{
public:
    ZuitStaticData();
    ~ZuitStaticData();

    ZuitStaticData(const ZuitStaticData &) = delete;
    ZuitStaticData &operator=(const ZuitStaticData &) = delete;

    // Created on first use; null once destroyed at process exit.
    static ZuitStaticData *instance();

    // The domain's setup, created with the built-in tags on first request.
    static ZuitSetup &setupForDomain(const QByteArray &domain);

    QHash<QString, QString> entityTexts;
    ZuitEntityResolver entityResolver;
    QHash<QString, Zuit::Role> roleIds;
    QHash<QString, Zuit::Cue> cueIds;
    QHash<QString, Zuit::VisualFormat> formatIds;
    QHash<Zuit::VisualFormat, QString> formatNames;
    QHash<Zuit::Role, QSet<Zuit::Cue>> roleCues;
    QHash<Zuit::VisualFormat, ZLocalizedString> keyDelimiters;
    QHash<Zuit::VisualFormat, ZLocalizedString> pathDelimiters;
    QHash<QString, ZLocalizedString> keyNames;
    QHash<QByteArray, ZuitSetup *> setups;

private:
    void setRolesAndCues();
    void setKeyNamesAndDelimiters();
};

#endif
