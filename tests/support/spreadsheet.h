// A spreadsheet program reading a file: LibreOffice, headless, opens a
// tab-separated text file and writes what it read as CSV.
#pragma once

#include <string>
#include <vector>

namespace testutil {

// The soffice program, or an empty text when it is not installed.
std::string FindSoffice();

// How LibreOffice is to split the file's lines into cells.
enum class SpreadsheetFilter {
    Tabs,   // as a user who opens it with tab as the separator
    Usual,  // as it opens a text file on its own, which splits at commas
};

// Has LibreOffice (soffice) read the tab-separated file at path and returns
// its cells row by row as LibreOffice writes them (numbers in its own
// notation, 65.3 for "65.30"). False with *why set when it could not be run.
bool ReadWithLibreOffice(const std::string& soffice, const std::string& path,
    std::vector<std::vector<std::string>>* rows, std::string* why,
    SpreadsheetFilter filter = SpreadsheetFilter::Tabs);

}  // namespace testutil
