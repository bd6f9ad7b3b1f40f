// The export opened by a spreadsheet program: LibreOffice reads the same
// texts and numbers that the records and statistics hold, and computes no
// text of a data file as a formula.
#include "meterdata/logged_data.h"
#include "meterfiles/data_file.h"
#include "meterfiles/export_table.h"
#include "meterfiles/file_store.h"

#include "support/spreadsheet.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <win32/text.h>

#include <cstdlib>

namespace {

TEST(ExportSpreadsheet, LibreOfficeReadsTheRecordsAndStatisticsBack)
{
    const std::string soffice = testutil::FindSoffice();
    if (soffice.empty())
        GTEST_SKIP() << "soffice not found: LibreOffice's reading of the export is not checked "
                        "(apt-get install libreoffice-calc-nogui to check it)";
    CObArray records;
    const double values[] = { 65.3, 5.3, 100.5, 0.0, 130.0, 42.25 };
    for (int i = 0; i < 6; ++i) {
        CString time;
        time.Format(L"08-12-2011,9:05:%.2d", 2 * i);
        records.Add(new CObjData(values[i], time, i % 2 ? L"dBC" : L"dBA", 1, 2.0));
    }
    // Texts of a data file that a spreadsheet would compute, or follow as a link.
    const struct {
        const wchar_t* dateTime;
        const wchar_t* unit;
        const char* dateTimeRead;  // when not the date-time after an apostrophe
    } formulas[] = {
        { L"=2+3", L"=1+1", nullptr }, { L"+2+3", L"-1", nullptr }, { L"-2+3", L"@A1", nullptr },
        { L"@SUM(1;2)", L"+A1", nullptr }, { L"\"=2+3\"", L"\"=1\"", nullptr },
        { L"=HYPERLINK(\"http://example.com/\";\"click\")", L"=A1", "'=HYPERLINK(\"http://example.com/\";'\"click\")" },
    };
    for (const auto& f : formulas)
        records.Add(new CObjData(50, f.dateTime, f.unit, 1, 2.0));
    SStatInfo stat;
    stat.startTime = L"08-12-2011,9:05:00";
    stat.max = 130.0;
    stat.maxTime = L"08-12-2011,9:05:08";
    stat.maxUnit = L"dBA";
    stat.min = 0.0;
    stat.minTime = L"08-12-2011,9:05:06";
    stat.minUnit = L"dBC";
    stat.average = 57.204;
    stat.interval = 2.0;

    testutil::TempDir dir;
    const std::string path = dir.path() + "/2026-2-3 9-5.xls";
    CString problem;
    ASSERT_TRUE(meterfiles::ReplaceFileContents(CString(path.c_str()),
        meterfiles::FormatExportTable(records, stat, meterfiles::EExportCopy::LoggedDataWindow), &problem));
    std::vector<std::vector<std::string>> rows;
    std::string why;
    ASSERT_TRUE(testutil::ReadWithLibreOffice(soffice, path, &rows, &why)) << why;

    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[0], (std::vector<std::string> { "StartTime", "08-12-2011,9:05:00" }));
    EXPECT_EQ(rows[1], (std::vector<std::string> { "Max", "130.00 @ 08-12-2011,9:05:08  dBA " }));
    EXPECT_EQ(rows[2], (std::vector<std::string> { "Min", "0.00 @ 08-12-2011,9:05:06  dBC" }));
    ASSERT_EQ(rows[3].size(), 2u);
    EXPECT_DOUBLE_EQ(std::atof(rows[3][1].c_str()), 57.2) << "the average as written, %.2f";
    EXPECT_EQ(rows[4], (std::vector<std::string> { "SampleRate", "2" }));
    EXPECT_EQ(rows[5], (std::vector<std::string> { "ID", "Unit", "Value", "DateTime" }));
    for (int i = 0; i < 6; ++i) {
        const std::vector<std::string>& row = rows[6 + i];
        ASSERT_EQ(row.size(), 4u) << i;
        EXPECT_EQ(std::atoi(row[0].c_str()), i + 1);
        EXPECT_EQ(row[1], i % 2 ? "dBC" : "dBA");
        EXPECT_DOUBLE_EQ(std::atof(row[2].c_str()), values[i]) << row[2];
        EXPECT_EQ(CString(row[3].c_str()), RecordAt(records, i)->m_strDateTime);
    }
    // They read back as the texts they are, after the apostrophe that keeps
    // them texts.
    for (size_t i = 0; i < sizeof formulas / sizeof formulas[0]; ++i) {
        const std::vector<std::string>& row = rows[12 + i];
        ASSERT_EQ(row.size(), 4u) << i;
        EXPECT_EQ(row[1], "'" + win32::Utf8FromWide(formulas[i].unit)) << i;
        EXPECT_EQ(row[3],
            formulas[i].dateTimeRead ? formulas[i].dateTimeRead : "'" + win32::Utf8FromWide(formulas[i].dateTime))
            << i;
    }
    DeleteAllRecords(&records);

    // A data file whose date-time holds a formula after its comma, opened as
    // LibreOffice opens a text file on its own, splitting at commas: the cells
    // after the comma, in the record and in Max and Min, stay the texts they
    // are, and the file's lines read back whole.
    const char file[] = "VELDMARK KV415 DATA LOGGER SamplingRate:1.0;\r\n"
                        "15-06-2011,13:30:00, 40.00, dBA\r\n"
                        "15-06-2011,=2+2, 65.30, dBA\r\n";
    CObArray read;
    ASSERT_EQ(meterfiles::ParseDataFile(file, sizeof file - 1, read), meterfiles::EDataFileRead::Read);
    SStatInfo readStat;
    ASSERT_TRUE(LoadedStatistics(read, &readStat));
    const std::string bytes = meterfiles::FormatExportTable(read, readStat, meterfiles::EExportCopy::LoggedDataWindow);
    DeleteAllRecords(&read);
    const std::string hostile = dir.path() + "/hostile.xls";
    ASSERT_TRUE(meterfiles::ReplaceFileContents(CString(hostile.c_str()), bytes, &problem));
    ASSERT_TRUE(testutil::ReadWithLibreOffice(soffice, hostile, &rows, &why, testutil::SpreadsheetFilter::Usual))
        << why;
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    ASSERT_EQ(lines.size(), 8u);
    ASSERT_EQ(rows.size(), lines.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string joined;
        for (size_t c = 0; c < rows[i].size(); ++c) {
            EXPECT_NE(rows[i][c], "4") << "row " << i << ": a formula was computed";
            EXPECT_EQ(rows[i][c].find("Err:"), std::string::npos) << "row " << i << ": " << rows[i][c];
            joined += (c > 0 ? "," : "") + rows[i][c];
        }
        EXPECT_EQ(joined, lines[i]) << "row " << i;
    }
    EXPECT_EQ(rows[1].back(), "'=2+2  dBA \t");
    EXPECT_EQ(rows[7].back(), "'=2+2\t");
}

}  // namespace
