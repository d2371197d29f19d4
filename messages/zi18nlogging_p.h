#ifndef ZI18NLOGGING_P_H
#define ZI18NLOGGING_P_H

#include <QLoggingCategory>

// "zx.i18n": messages, catalogs, the QML context and Qt translations.
Q_DECLARE_LOGGING_CATEGORY(ZI18N_LOG)

#endif
