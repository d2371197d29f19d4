#ifndef ZLOCALIZEDTRANSLATOR_P_H
#define ZLOCALIZEDTRANSLATOR_P_H

#include <QSet>
#include <QString>

class ZLocalizedTranslatorPrivate
{
public:
    QString translationDomain;
    QSet<QString> monitoredContexts;
};

#endif
