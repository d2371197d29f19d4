// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALE_ZONEMAP_H
#define ZLOCALE_ZONEMAP_H

#include <zlocalizedstring.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// A world map of what the location lookups answer: the grid's latitudes 80
// to -60 and longitudes -180 to 180 in plain latitude/longitude, one lookup
// at the centre of every pixel. Each answer has its own colour; borders are
// drawn where neighbouring pixels answer differently.
class ZoneMap
{
public:
    enum class Layer { Zone, Country, Subdivision };

    static constexpr quint32 SeaColour = 0xC9DDEE; // no zone and no country
    static constexpr quint32 NoAnswerColour = 0x8F8F8F; // no single zone, no subdivision
    static constexpr quint32 BorderColour = 0x333333;
    static constexpr int DefaultWidth = 2048;
    static constexpr int MinWidth = 16;
    static constexpr int MaxWidth = 8192;

    ZoneMap(Layer layer, int width);

    QSize size() const { return m_size; }
    // 0xRRGGBB of a pixel, borders included.
    quint32 rgb(int x, int y) const;
    QByteArray toPng() const;

    // The colour of an answer (a zone name, alpha-2 or subdivision code):
    // the same in every map and every run.
    static quint32 answerColour(QByteArrayView answer);
    // Height of a map of that width: the grid's 140 by 360 degrees.
    static int heightFor(int width);

private:
    static constexpr int Sea = 0;
    static constexpr int NoAnswer = 1;

    int answerAt(double latitude, double longitude);
    bool isBorder(int x, int y) const;

    Layer m_layer;
    QSize m_size;
    QList<int> m_answers; // per pixel: Sea, NoAnswer or 2 + index into m_colours
    QList<quint32> m_colours;
    QHash<QByteArray, int> m_answerIndex;
};

// What the map command did, for zlocale to print: status 0 (answered) with a
// note for standard output, or 2 (bad input) with the error.
struct MapOutcome
{
    int status = 0;
    ZLocalizedString message;
};

// zlocale map --by zone|country|subdivision --png FILE [--width N]
MapOutcome runMapCommand(const QStringList &arguments);
// The command's paragraph of zlocale --help.
ZLocalizedString mapHelp();

#endif
