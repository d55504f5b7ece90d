// Internal: the profile's INI text: applications of named byte-string values, escaped so that every byte survives.
#pragma once

#include <map>
#include <string>

// application -> key -> value (any bytes)
using PrfIni = std::map<std::string, std::map<std::string, std::string>>;

// Parses the text. Lines that cannot be understood (a damaged or hand-edited file) are passed
// over; everything readable is kept. Returns the number of lines passed over.
int PrfParseIni(const std::string& text, PrfIni& ini);

std::string PrfFormatIni(const PrfIni& ini);
