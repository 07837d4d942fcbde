// Numbers shown to the player: the shortest general decimal form (10, 7.5, -3, 0.1).
#pragma once

#include <string>

namespace wg {

std::string formatNumber(int value);
std::string formatNumber(long long value);
// Shortest text that reads back as the same float: 0.1f gives "0.1", 37.5f gives "37.5".
std::string formatNumber(float value);
std::string formatNumber(double value);

}  // namespace wg
