#pragma once

#include <QByteArray>

// Command codes (two bytes) and codes with their first payload byte (three bytes) on which the
// scheduler and the reply handling decide.
namespace commandCodes {

inline const QByteArray output = QByteArray::fromHex("0188");
inline const QByteArray stopOutput = QByteArray::fromHex("018800");
inline const QByteArray startOutput = QByteArray::fromHex("018801");
inline const QByteArray enterUpgrade = QByteArray::fromHex("0188ee");
inline const QByteArray readArea = QByteArray::fromHex("3001");
inline const QByteArray setArea = QByteArray::fromHex("3101");
inline const QByteArray setTargetTime = QByteArray::fromHex("8100");

} // namespace commandCodes
