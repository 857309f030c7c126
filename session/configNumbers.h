#pragma once

#include <QString>

// How a configuration writes its numbers, in the file and in its texts.
namespace configNumbers {

// Decimetres as metres, and as their text with one decimal: 30 dm is "3.0".
double metres(int decimetres);
QString metresText(int decimetres);
// The shortest text that reads back as the same float32: 77 is "77", 0.1f is "0.1".
QString floatText(float value);

} // namespace configNumbers
