// The packets the sender queues: block 0, the data blocks and their CRC.

#include "YModemMorvik.h"

#include <QVector>

#include <array>

namespace {

constexpr quint16 kPolynomial = 0x1021;

constexpr std::array<quint16, 256> makeCrcTable() {
    std::array<quint16, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        quint16 crc = quint16(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ kPolynomial) : quint16(crc << 1);
        table[std::size_t(byte)] = crc;
    }
    return table;
}

constexpr std::array<quint16, 256> kCrcTable = makeCrcTable();

QString fromCodePoints(const QVector<uint>& codePoints) {
    return QString::fromUcs4(codePoints.constData(), codePoints.size());
}

int utf8Size(const QVector<uint>& codePoints) {
    return fromCodePoints(codePoints).toUtf8().size();
}

} // namespace

quint16 Ymodem::calc_crc(const QByteArray& data, quint16 crc) {
    for (const char byte : data)
        crc = quint16((crc << 8) ^ kCrcTable[((crc >> 8) ^ quint8(byte)) & 0xFF]);
    return crc;
}

quint16 Ymodem::calc_crc(const QString& text, quint16 crc) {
    return calc_crc(text.toUtf8(), crc);
}

QByteArray Ymodem::_make_edge_packet_header() {
    return _make_data_packet_header(kHeaderBlockSize, 0);
}

QByteArray Ymodem::_make_data_packet_header(int blockSize, quint8 sequence) {
    QByteArray header;
    header.append(blockSize == kHeaderBlockSize ? SOH : STX);
    header.append(char(sequence));
    header.append(char(0xFF - sequence));
    return header;
}

QByteArray Ymodem::_make_send_checksum(const QByteArray& data) {
    const quint16 crc = calc_crc(data);
    QByteArray checksum;
    checksum.append(char(crc >> 8));
    checksum.append(char(crc & 0xFF));
    return checksum;
}

// Only a name with characters outside ASCII can outgrow block 0 (100 ASCII characters, 19
// digits and two 00 bytes take 121 bytes). Such a name loses whole characters - never part of
// one - from the end of its stem, so that its suffix (".bin"), which may tell the radar what the
// file is, survives; a suffix too long to leave room for any stem is cut from its end instead.
QString Ymodem::headerName(const QString& fileName, qint64 size) {
    QVector<uint> name = fileName.toUcs4();
    if (name.size() > kNameLimit)
        name.resize(kNameLimit);
    const int budget = kHeaderBlockSize - 2 - QByteArray::number(size).size();
    if (utf8Size(name) <= budget)
        return fromCodePoints(name);

    const int dot = int(name.lastIndexOf(uint('.')));
    QVector<uint> suffix = dot > 0 ? name.mid(dot) : QVector<uint>();
    if (utf8Size(suffix) >= budget)
        suffix.clear();
    QVector<uint> stem = name.mid(0, name.size() - suffix.size());
    while (!stem.isEmpty() && utf8Size(stem + suffix) > budget)
        stem.removeLast();
    return fromCodePoints(stem + suffix);
}

QByteArray Ymodem::headerPacket(const QString& name, qint64 size) const {
    QByteArray data = name.toUtf8();
    data.append('\0');
    data.append(QByteArray::number(size));
    data.append('\0');
    data.append(QByteArray(kHeaderBlockSize - data.size(), header_pad));
    return _make_edge_packet_header() + data + _make_send_checksum(data);
}

QByteArray Ymodem::finalHeaderPacket() {
    const QByteArray data(kHeaderBlockSize, '\0');
    return _make_edge_packet_header() + data + _make_send_checksum(data);
}

QByteArray Ymodem::dataPacket(const QByteArray& chunk, quint8 sequence) const {
    QByteArray data = chunk;
    data.append(QByteArray(kDataBlockSize - chunk.size(), data_pad));
    return _make_data_packet_header(kDataBlockSize, sequence) + data + _make_send_checksum(data);
}
