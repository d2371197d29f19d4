// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zonemap.h"

#include <zcountry.h>
#include <zcountrysubdivision.h>
#include <ztimezone.h>

#include <QSaveFile>
#include <QtEndian>

#include <array>
#include <cmath>
#include <optional>

namespace {

// Draws a world map by asking the place lookups about the centre of each pixel and writes it as a
// PNG file. runMapCommand checks the options, then the ZoneMap constructor fills a grid with one
// number per pixel: the sea, no answer, or 2 plus an index into the list of colours. toPng later
// reads that grid through rgb, which puts borders first, and makes no further lookups. The encoder
// builds the PNG chunks and checksums itself and leaves the compression to Qt.
constexpr double NorthEdge = 80;
constexpr double SouthEdge = -60;
constexpr double WestEdge = -180;
constexpr double EastEdge = 180;

// FNV-1a: a hash that stays the same across runs, builds and Qt versions,
// so that a zone keeps its colour from one map to the next.
quint32 stableHash(QByteArrayView bytes)
{
    quint32 hash = 2166136261u;
    for (const char c : bytes) {
        // FNV-1a mixes the byte in before it multiplies. The cast keeps bytes above 0x7f from
        // being sign-extended where char is signed, which would make colours differ between
        // platforms. The product wraps at 32 bits, as the hash requires.
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

quint32 fromHsv(double hue, double saturation, double value)
{
    // Expects a hue from 0 up to but not including 360, and the other two from 0 to 1. Hue 120,
    // saturation 0.5 and value 0.8 give chroma 0.4, x 0 and m 0.4, hence red 0.4, green 0.8, blue
    // 0.4, or 0x66CC66.
    const double chroma = value * saturation;
    const double h = hue / 60.0;
    const double x = chroma * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1)
        r = chroma, g = x;
    else if (h < 2)
        r = x, g = chroma;
    else if (h < 3)
        g = chroma, b = x;
    else if (h < 4)
        g = x, b = chroma;
    else if (h < 5)
        r = x, b = chroma;
    else
        r = chroma, b = x;
    const double m = value - chroma;
    const auto channel = [m](double c) { return quint32(std::lround((c + m) * 255)); };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

constexpr std::array<quint32, 256> crcTable()
{
    // Computed by the compiler, since crc32 stores it as constexpr. Entry n is the remainder of
    // the byte n after eight shifts, lowest bit first, which is why the polynomial stands in its
    // reversed form.
    std::array<quint32, 256> table {};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// The CRC-32 that PNG chunks carry (ISO 3309, as zlib computes it).
quint32 crc32(QByteArrayView bytes)
{
    static constexpr std::array<quint32, 256> table = crcTable();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray &png, QByteArrayView type, QByteArrayView data)
{
    // The length counts the data alone, while the checksum covers type and data. So start is taken
    // after the length is written, and the checksum is computed before it is appended. An empty
    // chunk still has a checksum, that of its type.
    appendBigEndian(png, quint32(data.size()));
    const qsizetype start = png.size();
    png.append(type);
    png.append(data);
    appendBigEndian(png, crc32(QByteArrayView(png).sliced(start)));
}

} // namespace

ZoneMap::ZoneMap(Layer layer, int width)
    : m_layer(layer)
    , m_size(width, heightFor(width))
{
    // One entry per pixel, row by row from the north-west corner. The grid must have its full size
    // before the loops write to it by index.
    m_answers.resize(qsizetype(m_size.width()) * m_size.height());
    for (int y = 0; y < m_size.height(); ++y) {
        // The half steps aim at the centre of the pixel: on a map 360 pixels wide and 140 high the
        // first row lies at 79.5 degrees and the last at -59.5.
        const double latitude = NorthEdge - (y + 0.5) * (NorthEdge - SouthEdge) / m_size.height();
        for (int x = 0; x < m_size.width(); ++x) {
            const double longitude = WestEdge + (x + 0.5) * (EastEdge - WestEdge) / m_size.width();
            m_answers[qsizetype(y) * m_size.width() + x] = answerAt(latitude, longitude);
        }
    }
}

int ZoneMap::heightFor(int width)
{
    // Gives a degree the same length in both directions: 140 degrees of latitude to 360 of
    // longitude, so a width of 2048 gives 2048 * 140 / 360 = 796.4, rounded to 796.
    return int(std::lround(width * (NorthEdge - SouthEdge) / (EastEdge - WestEdge)));
}

quint32 ZoneMap::answerColour(QByteArrayView answer)
{
    // Hue, saturation and value come from different bits of the one hash: saturation runs from
    // 0.45 to 0.74 and value from 0.70 to 0.94. The colour depends on the answer's bytes alone,
    // not on the order in which answers are met, and two answers may share one.
    const quint32 hash = stableHash(answer);
    // Saturated enough never to meet the sea, "no answer" or border colours.
    return fromHsv(hash % 360, 0.45 + (hash >> 9) % 30 / 100.0, 0.70 + (hash >> 17) % 25 / 100.0);
}

int ZoneMap::answerAt(double latitude, double longitude)
{
    const float lat = float(latitude);
    const float lon = float(longitude);
    const char *zone = ZTimeZone::fromLocation(lat, lon);
    const ZCountry country = ZCountry::fromLocation(lat, lon);
    // Sea means neither a zone nor a country, whatever the layer. The test reads the first byte of
    // zone, so it counts on an empty string, not a null pointer, where there is no zone.
    if (*zone == '\0' && !country.isValid())
        return Sea;
    QByteArray answer;
    switch (m_layer) {
    case Layer::Zone:
        // Wraps the lookup's bytes without copying them, which avoids an allocation for every
        // pixel. The insert below makes a copy of its own for the key.
        answer = QByteArray::fromRawData(zone, qstrlen(zone));
        break;
    case Layer::Country:
        if (country.isValid())
            answer = country.alpha2().toLatin1();
        break;
    case Layer::Subdivision:
        answer = ZCountrySubdivision::fromLocation(lat, lon).code().toLatin1();
        break;
    }
    // There is a zone or a country here, but the chosen layer has nothing to say, such as land for
    // which no subdivision is found.
    if (answer.isEmpty())
        return NoAnswer;
    auto known = m_answerIndex.constFind(answer);
    if (known == m_answerIndex.constEnd()) {
        // The size before the append is the index the new colour will get, so the insert must come
        // first. The first answer gets index 0 and is stored in the grid as 2; rgb takes the 2 off
        // again.
        known = m_answerIndex.insert(QByteArray(answer.constData(), answer.size()),
                                     int(m_colours.size()));
        m_colours.append(answerColour(answer));
    }
    return 2 + known.value();
}

bool ZoneMap::isBorder(int x, int y) const
{
    const qsizetype at = qsizetype(y) * m_size.width() + x;
    // Looks only to the left and up, which makes a border one pixel wide, drawn on its eastern or
    // southern side. Looking at all four neighbours would double it. Coasts count as borders, and
    // the left and right edges of the map are not compared with each other.
    return (x > 0 && m_answers[at - 1] != m_answers[at])
        || (y > 0 && m_answers[at - m_size.width()] != m_answers[at]);
}

quint32 ZoneMap::rgb(int x, int y) const
{
    if (isBorder(x, y))
        return BorderColour;
    const int answer = m_answers[qsizetype(y) * m_size.width() + x];
    if (answer == Sea)
        return SeaColour;
    if (answer == NoAnswer)
        return NoAnswerColour;
    return m_colours[answer - 2];
}

// 8-bit RGB, every row with the "up" filter, which turns the long vertical
// runs of a map into zeros for the compressor.
QByteArray ZoneMap::toPng() const
{
    const int width = m_size.width();
    const int height = m_size.height();
    // Each row is one filter byte followed by three bytes a pixel.
    const qsizetype stride = 1 + qsizetype(width) * 3;
    // Left uninitialised because the loop below writes every byte, the filter byte included.
    QByteArray raw(stride * height, Qt::Uninitialized);
    // PNG takes the row above the first as all zeros, so the first row is stored unchanged.
    QByteArray above(stride, '\0');
    QByteArray row(stride, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const quint32 colour = rgb(x, y);
            row[1 + x * 3] = char(colour >> 16);
            row[2 + x * 3] = char(colour >> 8);
            row[3 + x * 3] = char(colour);
        }
        char *out = raw.data() + y * stride;
        out[0] = 2; // up
        // The difference wraps at 256, as the filter requires: 10 below 250 is stored as 16, and
        // the reader gets 250 + 16 = 266, which is 10 again. It starts at 1 because the filter
        // byte is not filtered.
        for (qsizetype i = 1; i < stride; ++i)
            out[i] = char(quint8(row[i]) - quint8(above[i]));
        // The finished row becomes the one above without a copy. What row then holds is stale, but
        // the next pass overwrites all its pixels.
        std::swap(above, row);
    }

    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    // The length is given because the bytes contain NULs, at which a plain string append would
    // stop. With the two sizes this makes the 13 bytes of an IHDR.
    header.append("\x08\x02\x00\x00\x00",
                  5); // depth 8, RGB, deflate, adaptive filters, no interlace

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // qCompress writes the zlib stream that PNG wants after a 4-byte length.
    appendChunk(png, "IDAT", QByteArrayView(qCompress(raw, 9)).sliced(4));
    appendChunk(png, "IEND", {});
    return png;
}

namespace {

// Must equal the value of the same name in main.cpp, since finishMap returns the outcome's status
// as the exit status.
constexpr int BadInput = 2;

MapOutcome badInput(const ZLocalizedString &message)
{
    return {BadInput, message};
}

std::optional<ZoneMap::Layer> layerNamed(const QString &name)
{
    if (name == QLatin1String("zone"))
        return ZoneMap::Layer::Zone;
    if (name == QLatin1String("country"))
        return ZoneMap::Layer::Country;
    if (name == QLatin1String("subdivision"))
        return ZoneMap::Layer::Subdivision;
    return std::nullopt;
}

} // namespace

MapOutcome runMapCommand(const QStringList &arguments)
{
    QString layerName;
    QString file;
    QString widthText;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Points at the variable that the option fills, or is null when the argument is not one of
        // the three options. An option given twice keeps its last value.
        QString *value = argument == QLatin1String("--by") ? &layerName
            : argument == QLatin1String("--png")           ? &file
            : argument == QLatin1String("--width")         ? &widthText
                                                           : nullptr;
        if (!value && argument.startsWith(QLatin1Char('-'))) {
            return badInput(zxi18nc("@info:shell",
                                    "Unknown option <command>%1</command>. See <command>zlocale "
                                    "--help</command>.")
                                .subs(argument));
        }
        if (!value) {
            return badInput(zxi18nc("@info:shell",
                                    "<command>map</command> takes only options, not "
                                    "<resource>%1</resource>. See <command>zlocale "
                                    "--help</command>.")
                                .subs(argument));
        }
        // The next argument is taken as the value whatever it looks like, even with a leading
        // dash; this check keeps the ++i below within the list.
        if (i + 1 == arguments.size()) {
            return badInput(zxi18nc("@info:shell",
                                    "<command>%1</command> needs a value. See <command>zlocale "
                                    "--help</command>.")
                                .subs(argument));
        }
        *value = arguments[++i];
    }
    if (layerName.isEmpty()) {
        return badInput(zxi18nc("@info:shell",
                                "Which map? Give <command>--by zone</command>, <command>--by "
                                "country</command> or <command>--by subdivision</command>."));
    }
    const std::optional<ZoneMap::Layer> layer = layerNamed(layerName);
    if (!layer) {
        return badInput(zxi18nc("@info:shell",
                                "Maps are drawn by zone, country or subdivision, not by "
                                "<resource>%1</resource>.")
                            .subs(layerName));
    }
    if (file.isEmpty()) {
        return badInput(zxi18nc("@info:shell",
                                "Give the file to write with <command>--png</command> "
                                "<placeholder>file</placeholder>."));
    }
    bool ok = true;
    const int width = widthText.isEmpty() ? ZoneMap::DefaultWidth : widthText.toInt(&ok);
    // ok starts as true, so that the default width passes without being parsed. Text that is no
    // whole number, such as "12.5", fails through ok, and everything else through the range.
    if (!ok || width < ZoneMap::MinWidth || width > ZoneMap::MaxWidth) {
        return badInput(zxi18nc("@info:shell",
                                "The width must be a whole number of pixels from %1 to %2, not "
                                "<resource>%3</resource>.")
                            .subs(ZoneMap::MinWidth)
                            .subs(ZoneMap::MaxWidth)
                            .subs(widthText));
    }

    const ZoneMap map(*layer, width);
    QSaveFile out(file);
    // QSaveFile writes to a temporary file that replaces the target only in commit(), so a failure
    // on the way leaves an existing map as it was. Without commit() nothing would appear under the
    // name.
    if (!out.open(QIODevice::WriteOnly) || out.write(map.toPng()) < 0 || !out.commit()) {
        return badInput(zxi18nc("@info:shell", "Cannot write <filename>%1</filename>: %2")
                            .subs(file)
                            .subs(out.errorString()));
    }
    return {0,
            zxi18nc("@info:shell", "<filename>%1</filename>: a map of %2 × %3 pixels.")
                .subs(file)
                .subs(map.size().width())
                .subs(map.size().height())};
}

ZLocalizedString mapHelp()
{
    return zxi18nc("@info:shell",
                   "<para><command>zlocale map --by</command> zone|country|subdivision "
                   "<command>--png</command> <placeholder>file</placeholder> "
                   "[<command>--width</command> <placeholder>pixels</placeholder>]: draws "
                   "what the place lookups answer between the latitudes 80 and -60 as a world "
                   "map into a PNG file, 2048 pixels wide unless given: each zone, country or "
                   "subdivision in a colour of its own, the sea light blue, land without a "
                   "single answer grey, borders dark.</para>");
}
