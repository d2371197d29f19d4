#ifndef ZLOCALIZEDCONTEXT_P_H
#define ZLOCALIZEDCONTEXT_P_H

#include <QString>

class ZLocalizedContextPrivate
{
public:
    QString translationDomain;
};

#endif
