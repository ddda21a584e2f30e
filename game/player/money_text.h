#pragma once

#include <cstdint>
#include <string>

// The money text of a coin count (each coin is worth 10): "$9990", "$10,000", "$1,000,000".
std::string FormatMoney(int32_t coins);
